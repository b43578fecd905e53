/*
 * Builds and animates the short pictures laid over a run: word and score, streak banner, hit
 * flash, shard blasts and rank-up bursts. preparePools makes the remark, banner and blast nodes
 * with their actions ahead of time; the show methods then take a free one, reset it, refill it and
 * run its kept action again. Remarks and banners fall back to an Afresh method when pictures or
 * pools are lacking, while blasts grow their pool instead. A pooled node counts as free once it
 * has no parent, so detaching is what hands it back. The pools and the lightened-texture cache are
 * file-wide state, emptied by clear.
 */
#include "scene/games/EffectPlayer.h"

#include <cmath>
#include <cstdio>

#include "util/GameCommon.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "platform/PlatformUtil.h"
#include "engine/render/Label.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "util/RvAction.h"
#include "util/RvMathUtil.h"
#include "util/Util.h"
#include "view/GLNode.h"
#include "view/GLSprite.h"

using namespace eng;

namespace {

// The format must take exactly one int; a result longer than 63 characters is cut short.
std::string format(const char* fmt, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, n);
    return buf;
}

// Displayed-width scale for a sprite; 0 when the picture is empty.
float scaleForWidth(Sprite* s, float width) {
    // A picture 30 wide asked to show 45 wide gets 1.5. The test keeps an empty picture from
    // dividing by zero.
    const float w = s->getContentSize().width;
    return w > 0 ? width / w : 0.f;
}

// Lightened copies of the remark and digit pictures, by source texture. A
// remark per kill would otherwise read the picture back every time. The
// source is held too, so a purged texture cache gives new keys, never a
// stale match.
struct LitEntry {
    RefPtr<Texture2D> source;
    RefPtr<Texture2D> lit;
};
// Never destroyed, like the player itself: textures must not be released
// from static destructors after the renderer has gone.
std::vector<LitEntry>& litCache() {
    static auto* cache = new std::vector<LitEntry>();
    return *cache;
}
constexpr size_t kLitCacheLimit = 32;

// Looks the sprite's texture up by address and lightens it on a miss. The cache entry holds the
// result, and a later miss can empty the cache, so a caller that keeps the texture takes its own
// reference, as RemarkPool does. Null means no sprite, no texture or no lightened copy, and
// callers have a fallback for it.
Texture2D* litTexture(Sprite* sprite) {
    Texture2D* source = sprite ? sprite->getTexture() : nullptr;
    if (!source) return nullptr;
    std::vector<LitEntry>& cache = litCache();
    for (const LitEntry& e : cache)
        if (e.source.get() == source) return e.lit.get();
    Texture2D* lit = Util::graylightWithSprite(sprite, true, 0);
    if (!lit) return nullptr;
    // At 32 entries the whole cache goes at once, so the 33rd different source starts it again at
    // one entry.
    if (cache.size() >= kLitCacheLimit) cache.clear();
    cache.push_back({source, lit});
    return lit;
}

}  // namespace

Label* createLabelAtlas(const std::string& text, const std::string& digitImage, int glyphWidth, int glyphHeight,
                        const std::string& firstCharacter) {
    Sprite* strip = Sprite::create(digitImage);
    if (!strip) return nullptr;
    Texture2D* texture = litTexture(strip);
    // Without a readable strip the engine's own copy of the picture still draws.
    if (!texture) texture = strip->getTexture();
    if (!texture) {
        log("createLabelAtlas: no picture for %s", digitImage.c_str());
        return nullptr;
    }
    // An empty string stands for '0', code 48. The cast keeps a byte above 127 from turning into a
    // negative code where char is signed.
    const int first = firstCharacter.empty() ? '0' : static_cast<unsigned char>(firstCharacter[0]);
    Label* label = Label::createWithCharMap(texture, glyphWidth, glyphHeight, first);
    if (!label) return nullptr;
    label->setString(text);
    return label;
}

namespace {
// After the delay the node pops to full size in 0.25 s, holds for 0.5 s and rises while fading for
// 0.5 s, so it is gone 1.25 s after the delay: at 1.45 s for a delay of 0.2. Show is needed
// because runTextEffect hides the node first, and RemoveSelf detaches the node the action runs on,
// not its holder.
Sequence* textEffect(float delay) {
    return Sequence::create(DelayTime::create(delay), Show::create(), EaseBackOut::create(ScaleTo::create(0.25f, 1.f)),
                            DelayTime::create(0.5f),
                            Spawn::create(MoveBy::create(0.5f, Vec2(0, 100)), FadeOut::create(0.5f)),
                            RemoveSelf::create());
}

// The pop-rise-fade (`run`, from textEffect); `blackByDay` is the day style's dark text.
void runTextEffect(Node* node, Action* run, bool blackByDay) {
    if (!node) return;
    // Hidden and at scale 0, the node stays out of sight through the delay, and the ScaleTo has
    // nothing to grow from but zero.
    node->setVisible(false);
    node->setScale(0.f);
    if (blackByDay && !GlobalData::getInstance()->getNight()) node->setColor(Color3B(0, 0, 0));
    node->runAction(run);
}

void runTextEffect(Node* node, float delay, bool blackByDay) {
    if (node) runTextEffect(node, textEffect(delay), blackByDay);
}

// The remark kept for the next one: a holder with the word picture and the
// score in the normal and the fever digits, and their pop-rise-fades.
struct Remark {
    RefPtr<Node> node;
    RefPtr<Sprite> picture;
    RefPtr<Label> numbers[2];  // normal, fever
    RefPtr<Sequence> pictureRun, numberRun;
};

struct RemarkPool {
    std::vector<std::unique_ptr<Remark>> remarks;
    // Lit word pictures by [fever][level - 1]; empty when there are none.
    RefPtr<Texture2D> pictures[2][5];
};

// Two: the one on screen and the next, so each remark is a node of its own.
constexpr size_t kRemarkPoolSize = 2;

// Never destroyed, like the lit cache: the nodes hold textures.
RemarkPool& remarkPool() {
    static auto* pool = new RemarkPool();
    return *pool;
}

const char* remarkDigits(bool fever) { return fever ? "fever_number_bonus.png" : "normal_number_bonus.png"; }

// Gives null when either digit strip cannot be made, so a pooled remark has both labels and
// showRemark can pick one without a test. The texts and the word picture stay empty until a remark
// is shown.
std::unique_ptr<Remark> makeRemark() {
    auto r = std::make_unique<Remark>();
    r->node = Node::create();
    r->picture = Sprite::create();
    for (int f = 0; f < 2; ++f) {
        r->numbers[f] = createLabelAtlas("", remarkDigits(f == 1), f ? 50 : 49, f ? 57 : 56, "0");
        if (!r->numbers[f]) return nullptr;
    }
    r->pictureRun = textEffect(0.f);
    // The score starts 0.2 s after the word, the same stagger that showRemarkAfresh uses.
    r->numberRun = textEffect(0.2f);
    return r;
}

// Grows past its size, settles at 1.2, holds, swells again and shrinks away, 1.1 s in all. There
// is no RemoveSelf: the finished banner stays on its parent at scale 0 until the next
// showComboScore detaches it.
Sequence* comboEffect() {
    return Sequence::create(ScaleTo::create(0.2f, 1.44f), ScaleTo::create(0.1f, 1.2f), DelayTime::create(0.5f),
                            ScaleTo::create(0.1f, 1.44f),
                            Spawn::create(ScaleTo::create(0.2f, 0.f), FadeOut::create(0.2f)));
}

// The combo banner kept for the next one: logo, text and count in a row.
struct Combo {
    RefPtr<GLNode> node;
    RefPtr<Sprite> logo, text;
    RefPtr<Label> number;
    RefPtr<Sequence> run;
    // Bare pointers to the three nodes held above, in left-to-right order; the order has to match
    // the gaps used in showComboScore.
    std::vector<Node*> row;
};

struct ComboPool {
    std::vector<std::unique_ptr<Combo>> combos;
    RefPtr<Texture2D> criticalText, plainText;
};

// Two, as for remarks: each banner is a node of its own.
constexpr size_t kComboPoolSize = 2;

ComboPool& comboPool() {
    static auto* pool = new ComboPool();
    return *pool;
}

// All three parts must exist, since showComboScore uses them without testing; a missing one gives
// null and the caller goes without this banner.
std::unique_ptr<Combo> makeCombo() {
    auto c = std::make_unique<Combo>();
    c->node = GLNode::create();
    c->logo = Sprite::create("combo_logo.png");
    c->text = Sprite::create("combo_text.png");
    c->number = createLabelAtlas("", "combo_number.png", 28, 39, "0");
    if (!c->logo || !c->text || !c->number) return nullptr;
    c->row = {c->logo.get(), c->text.get(), c->number.get()};
    c->run = comboEffect();
    return c;
}
}  // namespace

void showTextEffect(Node* node, float delay) { runTextEffect(node, delay, true); }

EffectPlayer::EffectPlayer() {
    levelColors = {Color3B(32, 163, 3), Color3B(4, 58, 202), Color3B(237, 9, 9), Color3B(207, 3, 197),
                   Color3B(255, 106, 10)};
    levelWords = {"Yes!", "Good!", "Great!", "Perfect!", "Bullseye!!!"};
}

// Levels count from 1 and the table from 0, so level 1 reads entry 0.
Color3B EffectPlayer::getLevelColor(int level) const {
    if (level < 1 || level > static_cast<int>(levelColors.size())) return Color3B(255, 255, 255);
    return levelColors[level - 1];
}

std::string EffectPlayer::getLevelWord(int level) const {
    if (level < 1 || level > static_cast<int>(levelWords.size())) return "";
    return levelWords[level - 1];
}

// Rank 1 reads entry 0 and rank 6 entry 5; 0, 7 or anything further out gives white, which as a
// tint leaves a picture's colours as they are.
Color3B EffectPlayer::getRankColor(int rank) {
    static const std::vector<Color3B> colors = {Color3B(99, 127, 43), Color3B(34, 107, 34), Color3B(21, 97, 173),
                                                Color3B(137, 9, 9),   Color3B(109, 5, 77),  Color3B(175, 119, 8)};
    if (rank < 1 || rank > static_cast<int>(colors.size())) return Color3B(255, 255, 255);
    return colors[rank - 1];
}

// Can be null when there is neither a run layer nor a running scene, so the show methods that call
// it test the result first.
Node* EffectPlayer::effectParent() const {
    if (runLayer) return runLayer;
    return Director::getInstance()->getRunningScene();
}

namespace {
// Declared ahead because clear() needs it here, while its body needs the Blast pool that is
// defined further down.
void clearPools();
}

// Releases references without detaching anything: a node still on the stage lives on through its
// parent. The two last pointers are plain addresses, so they go too; otherwise a later node made
// at the same address would be mistaken for the one last shown.
void EffectPlayer::clear() {
    currentRemark = nullptr;
    currentCombo = nullptr;
    lastRemark = nullptr;
    lastCombo = nullptr;
    litCache().clear();
    clearPools();
}

void EffectPlayer::showRemark(int level, int score, const Vec2& position, bool fever) {
    Node* parent = effectParent();
    if (!parent) return;
    // The level indexes a table of five below. Testing it before the old remark is removed means a
    // bad level leaves that remark standing.
    if (level < 1 || level > 5) {
        log("EffectPlayer: remark level %d out of 1..5", level);
        return;
    }
    // The word and score remove themselves, but their holder does not, so it is detached here. For
    // a pooled remark this is also what makes it free again.
    if (currentRemark) {
        currentRemark->removeFromParent();
        currentRemark = nullptr;
    }
    RemarkPool& pool = remarkPool();
    Texture2D* lit = pool.pictures[fever ? 1 : 0][level - 1].get();
    // Without a lit picture the remark is made afresh, as it falls back.
    if (!lit || pool.remarks.empty()) {
        showRemarkAfresh(parent, level, score, position, fever);
        return;
    }
    // Free means off the stage and not the node shown last. With A and B in the pool and A shown
    // last, A has just been detached but is skipped, so B is taken; the next call skips B and
    // takes A.
    Remark* remark = nullptr;
    for (const auto& r : pool.remarks)
        if (!r->node->getParent() && r->node.get() != lastRemark) {
            remark = r.get();
            break;
        }
    if (!remark) {
        // Static, so the shortage is logged once for the life of the program and not at each
        // remark that meets it.
        static bool told = false;
        if (!told) log("EffectPlayer: no pooled remark free (%zu in the pool); making more", pool.remarks.size());
        told = true;
        std::unique_ptr<Remark> made = makeRemark();
        if (!made) {
            showRemarkAfresh(parent, level, score, position, fever);
            return;
        }
        pool.remarks.push_back(std::move(made));
        remark = pool.remarks.back().get();
    }
    Node* node = remark->node.get();
    // The parts are reset along with the holder because a remark cut short leaves them attached
    // with their actions half run. Both digit labels are included, as the last use may have been
    // in the other style.
    for (Node* n : {node, static_cast<Node*>(remark->picture.get()), static_cast<Node*>(remark->numbers[0].get()),
                    static_cast<Node*>(remark->numbers[1].get())})
        resetPooledNode(n);
    parent->addChild(node, 5);
    node->setPosition(position);
    currentRemark = node;
    lastRemark = node;

    Sprite* picture = remark->picture.get();
    // The same sprite serves all levels, so it takes this remark's word before being placed.
    picture->initWithTexture(lit);
    node->addChild(picture);
    picture->setScale(1.f);
    picture->setGlobalZOrder(10);
    picture->setAnchorPoint(Vec2(0.5f, 0.f));
    picture->setPosition(20, 5);
    // The kept action is run again on the same sprite it was run on before; the reset above has
    // stopped it, so it starts from the beginning.
    runTextEffect(picture, remark->pictureRun.get(), false);

    Label* number = remark->numbers[fever ? 1 : 0].get();
    number->setString("");
    node->addChild(number);
    number->setPosition(0, -5);
    number->setGlobalZOrder(10);
    char text[16];
    // The colon is the character after '9', so in a strip that starts at '0' it is cell 10: a
    // score of 120 becomes ":120" and draws cells 10, 1, 2 and 0. A 32-bit int needs at most 11
    // characters, which with the colon and the ending zero fits in 16.
    std::snprintf(text, sizeof text, ":%d", score);
    number->setString(text);
    number->setAnchorPoint(Vec2(0.5f, 1.f));
    runTextEffect(number, remark->numberRun.get(), true);
}

// Makes a remark from new nodes with the same placing and timing as a pooled one. It also sets
// currentRemark, so the next remark removes it in the same way, whichever path that one takes.
void EffectPlayer::showRemarkAfresh(Node* parent, int level, int score, const Vec2& position, bool fever) {
    Node* node = Node::create();
    parent->addChild(node, 5);
    node->setPosition(position);
    currentRemark = node;
    lastRemark = node;

    const std::string pictureName = format(fever ? "fever_bonustext_%d.png" : "normal_bonustext_%d.png", level);
    const std::string digits = fever ? "fever_number_bonus.png" : "normal_number_bonus.png";
    const int glyphW = fever ? 50 : 49, glyphH = fever ? 57 : 56;

    GLSPrite* source = GLSPrite::create(pictureName);
    Sprite* picture = nullptr;
    // A missing picture passes through litTexture as null. If just the lightened copy fails, the
    // plain picture is used; if there is no picture at all, the score still appears alone.
    if (Texture2D* lit = litTexture(source))
        picture = Sprite::createWithTexture(lit);
    if (!picture) picture = source;
    if (picture) {
        node->addChild(picture);
        picture->setScale(1.f);
        picture->setGlobalZOrder(10);
        picture->setAnchorPoint(Vec2(0.5f, 0.f));
        picture->setPosition(20, 5);
        // The word pictures carry their own colours, outline and shadow: tinted
        // black they fill into one blot (Chinese strokes worst), so by day the
        // word keeps its colours, which read on the light field.
        runTextEffect(picture, 0.f, false);
    }
    if (Label* number = createLabelAtlas("", digits, glyphW, glyphH, "0")) {
        node->addChild(number);
        number->setPosition(0, -5);
        number->setGlobalZOrder(10);
        number->setString(format(":%d", score));
        number->setAnchorPoint(Vec2(0.5f, 1.f));
        showTextEffect(number, 0.2f);
    }
}

void EffectPlayer::showComboScore(int count) {
    Node* parent = effectParent();
    if (!parent) return;
    if (currentCombo) {
        currentCombo->removeFromParent();
        currentCombo = nullptr;
    }
    ComboPool& pool = comboPool();
    // A count of 1 has a word picture of its own; any other count takes the plain one.
    Texture2D* textPicture = (count == 1 ? pool.criticalText : pool.plainText).get();
    if (!textPicture || pool.combos.empty()) {
        showComboAfresh(parent, count);
        return;
    }
    Combo* combo = nullptr;
    // Same choice as for remarks: a banner off the stage that is not the one shown last, so two
    // banners take turns.
    for (const auto& c : pool.combos)
        if (!c->node->getParent() && c->node.get() != lastCombo) {
            combo = c.get();
            break;
        }
    if (!combo) {
        static bool told = false;
        if (!told) log("EffectPlayer: no pooled combo banner free (%zu in the pool); making more", pool.combos.size());
        told = true;
        std::unique_ptr<Combo> made = makeCombo();
        if (!made) {
            showComboAfresh(parent, count);
            return;
        }
        pool.combos.push_back(std::move(made));
        combo = pool.combos.back().get();
    }
    // The last run left the banner at scale 0 and faded out; the reset brings back its opacity and
    // frees the three parts from their old parent so that they can be added again.
    for (Node* n : {static_cast<Node*>(combo->node.get()), static_cast<Node*>(combo->logo.get()),
                    static_cast<Node*>(combo->text.get()), static_cast<Node*>(combo->number.get())})
        resetPooledNode(n);
    const Size win = Director::getInstance()->getWinSize();
    GLNode* node = combo->node.get();
    parent->addChild(node);
    node->setPosition(win.width * 0.5f, win.height - 220);
    currentCombo = node;
    lastCombo = node;

    combo->text->initWithTexture(textPicture);
    char text[16];
    std::snprintf(text, sizeof text, ":%d", count);
    combo->number->setString(text);
    // The picture and the count are already set at this point, so the row is laid out with the
    // sizes of this banner and not of the previous one.
    for (Node* n : combo->row) node->addChild(n);
    combo->number->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The gaps belong between logo and text (10) and text and number (30).
    static const std::vector<float> gaps = {10, 30};
    GameCommon::adjustNodesPointWithCenter(combo->row, gaps, Vec2::ZERO);

    // Set after the layout, so the banner pops from nothing while its parts keep their places
    // within it.
    node->setScale(0.f);
    node->runAction(combo->run.get());
}

// Builds the banner from new nodes and, unlike the pooled path, puts up with missing parts:
// whatever could be made is shown.
void EffectPlayer::showComboAfresh(Node* parent, int count) {
    const Size win = Director::getInstance()->getWinSize();
    GLNode* node = GLNode::create();
    parent->addChild(node);
    node->setPosition(win.width * 0.5f, win.height - 220);
    currentCombo = node;
    lastCombo = node;

    std::vector<Node*> row;
    Sprite* logo = Sprite::create("combo_logo.png");
    Sprite* text = Sprite::create(count == 1 ? "combo_critical_text.png" : "combo_text.png");
    Label* number = createLabelAtlas(format(":%d", count), "combo_number.png", 28, 39, "0");
    for (Node* n : {static_cast<Node*>(logo), static_cast<Node*>(text), static_cast<Node*>(number)}) {
        if (!n) continue;
        node->addChild(n);
        row.push_back(n);
    }
    if (number) number->setAnchorPoint(Vec2(0.5f, 0.5f));
    // The gaps belong between logo and text (10) and text and number (30).
    std::vector<float> gaps;
    // The gaps follow the parts that exist: all three give 10 and 30, logo and number without the
    // text give 30 alone, and a single part gives none.
    if (logo && text) gaps.push_back(10);
    if (text && number) gaps.push_back(30);
    else if (logo && number) gaps.push_back(30);
    // One gap fewer than there are nodes. The empty row is handled apart because size() is
    // unsigned and 0 - 1 would wrap to a huge count.
    gaps.resize(row.empty() ? 0 : row.size() - 1, 0.f);
    GameCommon::adjustNodesPointWithCenter(row, gaps, Vec2::ZERO);

    node->setScale(0.f);
    node->runAction(comboEffect());
}

void EffectPlayer::showShootedAction() {
    Node* parent = effectParent();
    if (!parent) return;
    const Size win = Director::getInstance()->getWinSize();
    Scale9Sprite* flash = Scale9Sprite::create("effect_shooted.png");
    if (flash) {
        flash->setContentSize(win);
        flash->setPosition(win.width / 2, win.height / 2);
        // Starts clear so that FadeIn has something to do; the flash then comes and goes in one
        // second and removes itself.
        flash->setOpacity(0);
        // Above the run's displays: the flash covers the whole window.
        parent->addChild(flash, 100);
        flash->runAction(Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f), RemoveSelf::create()));
    }
    // Outside the test for the flash, so the phone still shakes when the picture is missing,
    // provided the player's setting allows it.
    if (UserData::getInstance()->getValue(VibrationOn)) PlatformUtil::getInstance()->shakePhone();
}

namespace {
// A blast kept for the next one: its batch, its shards and their actions,
// set up anew each time (same draws, same steps as a blast made afresh).
struct Blast {
    RefPtr<SpriteBatchNode> batch;
    RefPtr<Sequence> expire;
    struct Shard {
        RefPtr<Sprite> sprite;
        // These three are the very objects nested inside run. They are held by name so that
        // showEnemyBlast can give them new values before run is started again.
        RefPtr<RvMoveVarBy> move;
        RefPtr<RvRotateVarBy> turn;
        RefPtr<ScaleTo> shrink;
        RefPtr<Sequence> run;
    };
    Shard shards[EffectPlayer::kBlastParticles];
};

// Enough for the blasts of a busy run at once (each lasts 2 s).
constexpr size_t kBlastPoolSize = 8;

// Never destroyed, like the lit cache: the nodes hold textures.
std::vector<std::unique_ptr<Blast>>& blastPool() {
    static auto* pool = new std::vector<std::unique_ptr<Blast>>();
    return *pool;
}

std::unique_ptr<Blast> makeBlast() {
    auto b = std::make_unique<Blast>();
    b->batch = SpriteBatchNode::create("enemy_particle.png", 29);
    if (!b->batch) return nullptr;
    // The shards are done after 0.5 s, well inside these 2 s. RemoveSelf then takes the batch off
    // its parent, which is what freeBlast looks for.
    b->expire = Sequence::create(DelayTime::create(2.f), RemoveSelf::create());
    for (Blast::Shard& s : b->shards) {
        // Made from the batch's own texture, since a batch node draws its children with that one
        // texture.
        s.sprite = Sprite::createWithTexture(b->batch->getTexture());
        if (!s.sprite) return nullptr;
        // Zero distance, zero turn and scale 1 merely fill the places; showEnemyBlast sets the
        // real values each time.
        s.move = RvMoveVarBy::create(0.5f, Vec2::ZERO, RvVar::VarTypeSlowDown);
        s.turn = RvRotateVarBy::create(0.5f, 0.f, RvVar::VarTypeSlowDown);
        s.shrink = ScaleTo::create(0.5f, 1.f);
        s.run = Sequence::create(Spawn::create(s.move.get(), s.turn.get(), s.shrink.get()), RemoveSelf::create());
    }
    return b;
}

// A blast not on the stage, stripped of whatever an earlier one left.
Blast* freeBlast() {
    std::vector<std::unique_ptr<Blast>>& pool = blastPool();
    Blast* found = nullptr;
    for (const auto& b : pool)
        if (!b->batch->getParent()) {
            found = b.get();
            break;
        }
    if (!found) {
        static bool told = false;
        if (!told) log("EffectPlayer: no pooled blast free (%zu in the pool); making more", pool.size());
        told = true;
        pool.push_back(makeBlast());
        found = pool.back().get();
        // makeBlast may have put a null in the pool. It is taken out again at once, because the
        // search above and later calls use the entries without testing them.
        if (!found) {
            pool.pop_back();
            return nullptr;
        }
    }
    found->batch->stopAllActions();
    // A batch can leave the stage before its shards have finished, so each shard is stopped and
    // detached here, ready to be added once more.
    for (Blast::Shard& s : found->shards) {
        s.sprite->stopAllActions();
        resetPooledNode(s.sprite.get());
    }
    found->batch->removeAllChildren();
    return found;
}
}  // namespace

// The node must not be null, and the caller needs its own reference, since leaving the parent may
// drop the last other one. Actions stop first so that none can write over the values set below.
// Anchor point, global z order, text and texture are not touched; whoever reuses the node sets
// those.
void resetPooledNode(Node* node) {
    node->stopAllActions();
    node->removeFromParent();
    node->setPosition(Vec2::ZERO);
    node->setRotation(0.f);
    node->setScale(1.f);
    node->setOpacity(255);
    node->setColor(Color3B(255, 255, 255));
    node->setVisible(true);
}

namespace {
// The pools belong to a run (and its renderer): the next one fills its own.
void clearPools() {
    blastPool().clear();
    // A fresh pool drops the ten word pictures as well as the remarks, so showRemark takes the
    // Afresh path until preparePools has run again.
    remarkPool() = RemarkPool();
    comboPool() = ComboPool();
}
}  // namespace

void EffectPlayer::preparePools() {
    // Made for this run's renderer: a later one may have new textures.
    clearPools();
    ComboPool& combos = comboPool();
    combos.criticalText = TextureCache::getInstance()->addImage("combo_critical_text.png");
    combos.plainText = TextureCache::getInstance()->addImage("combo_text.png");
    while (combos.combos.size() < kComboPoolSize) {
        std::unique_ptr<Combo> c = makeCombo();
        // All or none: a banner that cannot be made empties the pool, and showComboScore then sees
        // it empty and builds each banner afresh.
        if (!c) {
            log("EffectPlayer: a combo picture is missing; combos are not pooled");
            combos.combos.clear();
            break;
        }
        combos.combos.push_back(std::move(c));
    }
    RemarkPool& remarks = remarkPool();
    for (int f = 0; f < 2; ++f)
        for (int level = 1; level <= 5; ++level) {
            const std::string name = format(f ? "fever_bonustext_%d.png" : "normal_bonustext_%d.png", level);
            // A picture that cannot be lightened leaves its place null, which sends just that
            // level and style to showRemarkAfresh. The pool's own reference keeps the others alive
            // even if the lit cache is emptied.
            remarks.pictures[f][level - 1] = litTexture(GLSPrite::create(name));
        }
    while (remarks.remarks.size() < kRemarkPoolSize) {
        std::unique_ptr<Remark> r = makeRemark();
        if (!r) {
            log("EffectPlayer: no remark digits; remarks are not pooled");
            remarks.remarks.clear();
            break;
        }
        remarks.remarks.push_back(std::move(r));
    }
    std::vector<std::unique_ptr<Blast>>& pool = blastPool();
    while (pool.size() < kBlastPoolSize) {
        std::unique_ptr<Blast> b = makeBlast();
        if (!b) {
            log("EffectPlayer: no blast picture; blasts are not pooled");
            pool.clear();
            // No fallback is needed here as there is for remarks: with an empty pool freeBlast
            // tries makeBlast itself, and showEnemyBlast shows nothing if that fails too.
            return;
        }
        pool.push_back(std::move(b));
    }
}

void EffectPlayer::showEnemyBlast(Node* parent, const Vec2& position) {
    if (!parent) return;
    Blast* blast = freeBlast();
    if (!blast) return;
    SpriteBatchNode* batch = blast->batch.get();
    parent->addChild(batch);
    batch->setPosition(position);
    for (int i = 0; i < kBlastParticles; ++i) {
        Blast::Shard& shard = blast->shards[i];
        Sprite* p = shard.sprite.get();
        batch->addChild(p);
        // Every second shard is red, six of the twelve; the others keep the white set by the
        // reset.
        if (i % 2 == 1) p->setColor(Color3B(190, 9, 9));
        // The width is drawn first and turned into a scale: a draw of 0.5 asks for 52.5, which on
        // a picture 35 wide is a scale of 1.5.
        const float scale = scaleForWidth(p, random01() * 15 + 45);
        p->setScale(scale);
        // Steps of 30 degrees, so the twelve shards fill the circle evenly: shard 0 flies along x
        // and shard 3, at 90 degrees, along y. Distance and turn vary by shard; a draw of 0.5
        // gives 250 points and 225 degrees.
        const float angle = static_cast<float>(i) * kPI / 6;
        const float distance = random01() * 300 + 100;
        const float turn = random01() * 90 + 180;
        // The kept actions are set up again in place, not replaced, because run already points to
        // them. This has to be done before run starts, or the shard would repeat its earlier
        // flight.
        shard.move->initWithDuration(0.5f);
        shard.move->calVarData(Vec2(std::cos(angle), std::sin(angle)) * distance, RvVar::VarTypeSlowDown);
        shard.turn->initWithAngle(0.5f, turn, RvVar::VarTypeSlowDown);
        // Ends at a quarter of this shard's own scale, so larger shards stay larger to the end:
        // 1.5 shrinks to 0.375.
        shard.shrink->initWithDuration(0.5f, scale / 4, scale / 4);
        p->runAction(shard.run.get());
    }
    batch->runAction(blast->expire.get());
}

void EffectPlayer::showUpgradeEffect(Node* parent, const Vec2& position, int rank, const Size& size) {
    if (!parent) return;
    // Where each burst sits, as fractions of the badge's width and height from its lower left
    // corner.
    static const float centres[kUpgradeBursts][2] = {{0.5f, 0.5f}, {0.8f, 0.7f}, {0.3f, 0.2f}, {0.6f, 0.3f},
                                                     {0.2f, 0.8f}, {0.4f, 0.6f}, {0.6f, 0.4f}};
    SpriteBatchNode* batch = SpriteBatchNode::create("enemy_particle.png", 29);
    parent->addChild(batch);
    batch->setPosition(position);
    // The batch stands at the badge's centre, so the badge is described around the origin. For a
    // size of 100 by 80 it starts at (-50, -40), and the second burst, at 0.8 and 0.7, lands on
    // (30, 16).
    const Rect badge(-size.width / 2, -size.height / 2, size.width, size.height);
    const Color3B tint = getRankColor(rank);
    for (int k = 0; k < kUpgradeBursts; ++k) {
        const Vec2 c(badge.origin.x + size.width * centres[k][0], badge.origin.y + size.height * centres[k][1]);
        for (int j = 0; j < 12; ++j) {
            Sprite* p = Sprite::createWithTexture(batch->getTexture());
            if (!p) continue;
            batch->addChild(p);
            // All 84 shards are added at once, so each one waits hidden until the Show in its own
            // sequence.
            p->setVisible(false);
            const float scale = scaleForWidth(p, random01() * 15 + 30);
            p->setScale(scale);
            p->setRotation(random01() * 360);
            if (j % 2 == 1) p->setColor(tint);
            const float a = static_cast<float>(j) * kPI / 6;
            p->setPosition(c);
            float distance = random01() * 200 + 200;
            Vec2 edgeStart, edgeEnd, hit;
            // Adds the way from the burst's centre to the reported hit point, so a shard that
            // starts deep inside the badge travels further. With a draw of 0.5 and a hit 50 points
            // away, 300 becomes 350.
            if (RvMathUtil::getInstance()->getRectIntersect(badge, c, a, edgeStart, edgeEnd, hit))
                distance += hit.distance(c);
            const float turn = random01() * 90 + 180;
            // The bursts follow one another 0.4 s apart: the first starts at 0.25 s, the seventh
            // at 2.65 s, and with 0.75 s of flight the last shards are gone at 3.4 s.
            p->runAction(Sequence::create(
                DelayTime::create(static_cast<float>(k) * 0.4f + 0.25f), Show::create(),
                Spawn::create(RvMoveVarBy::create(0.75f, Vec2(std::cos(a), std::sin(a)) * distance,
                                                  RvVar::VarTypeSlowDown),
                              RvRotateVarBy::create(0.75f, turn, RvVar::VarTypeSlowDown),
                              ScaleTo::create(0.75f, scale / 4)),
                RemoveSelf::create()));
        }
    }
}

