// Hit and score effects, and how targets and effects look by day and night.
#include "TargetsFixture.h"

#include <cstdlib>
#include <set>

#include "scene/games/EffectPlayer.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "scene/BaseLayer.h"
#include "scene/games/Enemy/EnemyCreatorFangshoufanji.h"

using namespace eng;

namespace {

// The game background is built by a method of SceneBaseLayer, so the tests need a layer object to
// call it on. This class adds only the engine's create() to that base.
class Screen : public SceneBaseLayer {
public:
    ENG_CREATE_FUNC(Screen)
};

// Adds one duty to the shared targets fixture, which is to empty the effect player after each
// test.
class EffectsTest : public targets::TargetsTest {
protected:
    void TearDown() override {
        // EffectPlayer is a singleton and outlives the test. Clearing it before the base fixture
        // tears down keeps the current remark and combo nodes from carrying over into the next
        // test.
        EffectPlayer::getInstance()->clear();
        TargetsTest::TearDown();
    }
};

// A remark is one holder node in the scene, with the word picture as child 0 and the score label
// as child 1. Showing a second remark 0.1 s into the first must take the first out at once instead
// of letting both overlap.
TEST_F(EffectsTest, ANewRemarkReplacesTheLastOne) {
    EffectPlayer* fx = EffectPlayer::getInstance();
    fx->showRemark(3, 8, Vec2(960, 100));
    // The reference keeps the first holder alive after it is replaced. Its parent can then still
    // be read, and the second holder cannot land on the same address and spoil the inequality
    // check below.
    RefPtr<Node> first(fx->getCurrentRemarkNode());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getParent(), scene);
    EXPECT_EQ(first->getLocalZOrder(), 5);
    ASSERT_EQ(first->getChildrenCount(), 2u);
    auto* number = dynamic_cast<Label*>(first->getChildren()[1]);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getString(), ":8");
    // The number is anchored at its top middle and the word at its bottom middle, so when they
    // scale they grow away from each other and not into each other.
    EXPECT_EQ(number->getAnchorPoint(), Vec2(0.5f, 1.f));
    EXPECT_EQ(first->getChildren()[0]->getAnchorPoint(), Vec2(0.5f, 0.f));
    EXPECT_FLOAT_EQ(first->getChildren()[0]->getGlobalZOrder(), 10.f);
    advance(0.1f);
    fx->showRemark(5, 20, Vec2(960, 100));
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(fx->getCurrentRemarkNode(), first.get());
    EXPECT_EQ(fx->getLevelWord(5), "Bullseye!!!");
    EXPECT_EQ(fx->getLevelColor(2), Color3B(4, 58, 202));
}

// The checks fall at 0.25, 0.95, 1.25 and 1.55 s after the call, one in each stage: popped in,
// holding, rising while fading, and removed.
TEST_F(EffectsTest, TextEffectPopsHoldsRisesAndGoes) {
    // The effect takes the sprite out of the scene when it ends, so the test holds its own
    // reference to read the parent afterwards.
    RefPtr<Sprite> s(Sprite::create("enemy_1.png"));
    scene->addChild(s);
    s->setPosition(100, 100);
    showTextEffect(s, 0.2f);
    // The second argument is a delay. The sprite stays hidden for 0.2 s, and the next check comes
    // 0.05 s after that.
    EXPECT_FALSE(s->isVisible());
    EXPECT_EQ(s->getColor(), Color3B(0, 0, 0));  // day style
    advance(0.25f);
    EXPECT_TRUE(s->isVisible());
    // At 0.95 s the pop has settled at scale 1, and the sprite has not yet left its starting
    // height of 100.
    advance(0.7f);
    EXPECT_NEAR(s->getScale(), 1.f, 0.01f);
    EXPECT_NEAR(s->getPositionY(), 100, 0.5f);
    // At 1.25 s the rise and the fade run together: more than 20 points up and opacity already
    // under 200.
    advance(0.3f);
    EXPECT_GT(s->getPositionY(), 120);
    EXPECT_LT(s->getOpacity(), 200);
    advance(0.3f);
    EXPECT_EQ(s->getParent(), nullptr);
}

TEST_F(EffectsTest, ComboBannerUsesTheCriticalTextOnlyForOne) {
    EffectPlayer* fx = EffectPlayer::getInstance();
    // The cache hands out one texture object per picture, so the banner's texture can be compared
    // by pointer below.
    Texture2D* critical = TextureCache::getInstance()->addImage("combo_critical_text.png");
    Texture2D* plain = TextureCache::getInstance()->addImage("combo_text.png");
    // 1 is the single count with the critical text, and 2 and 7 stand for the rest. The loop never
    // clears the banner between counts, so it also exercises replacement.
    for (int count : {1, 2, 7}) {
        fx->showComboScore(count);
        Node* banner = fx->getCurrentComboNode();
        ASSERT_NE(banner, nullptr);
        ASSERT_EQ(banner->getChildrenCount(), 3u);
        auto* text = dynamic_cast<Sprite*>(banner->getChildren()[1]);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getTexture(), count == 1 ? critical : plain) << count;
        EXPECT_EQ(dynamic_cast<Label*>(banner->getChildren()[2])->getString(), ":" + std::to_string(count));
        // The banner is centred across the 1920-point window, 220 points under its top edge, at y
        // = 860.
        EXPECT_EQ(banner->getPosition(), Vec2(960, 1080 - 220));
        // Laid out in a row left to right.
        EXPECT_LT(banner->getChildren()[0]->getPositionX(), text->getPositionX());
        EXPECT_LT(text->getPositionX(), banner->getChildren()[2]->getPositionX());
        // The banner overshoots to 1.44 at 0.2 s, which is 1.2 times its resting scale, and has
        // settled at 1.2 by 0.55 s.
        advance(0.2f);
        EXPECT_NEAR(banner->getScale(), 1.44f, 0.02f);
        advance(0.35f);
        EXPECT_NEAR(banner->getScale(), 1.2f, 0.02f);
    }
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // each banner replaced the one before
    // By 1.55 s after the last show the banner has shrunk to nothing, yet the player still returns
    // it as the current combo node.
    advance(1.f);
    EXPECT_NEAR(fx->getCurrentComboNode()->getScale(), 0.f, 0.01f);
}

// The shards are children of one batch node placed at the blast point, so their positions are
// offsets from the blast's centre.
TEST_F(EffectsTest, BlastThrowsTwelveShardsAlternatelyRed) {
    Node* parent = Node::create();
    scene->addChild(parent);
    EffectPlayer::getInstance()->showEnemyBlast(parent, Vec2(300, 400));
    ASSERT_EQ(parent->getChildrenCount(), 1u);
    auto* batch = dynamic_cast<SpriteBatchNode*>(parent->getChildren()[0]);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->getChildrenCount(), 12u);
    std::vector<Vec2> starts;
    for (size_t i = 0; i < 12; ++i) {
        auto* p = static_cast<Sprite*>(batch->getChildren()[i]);
        // Even shards keep the picture's own colours under a white tint, and odd ones are tinted
        // red.
        EXPECT_EQ(p->getColor(), i % 2 ? Color3B(190, 9, 9) : Color3B(255, 255, 255)) << i;
        // The size is drawn at random, so the width on screen, content width times scale, is
        // checked against a range: 45 is allowed and 60 is not.
        const float w = p->getContentSize().width * p->getScale();
        EXPECT_GE(w, 45.f);
        EXPECT_LT(w, 60.f);
    }
    // At 0.25 s the shards are still in flight, far enough from the centre for their direction to
    // be measured.
    advance(0.25f);
    for (size_t i = 0; i < 12; ++i) {
        const Vec2 d = batch->getChildren()[i]->getPosition();
        const float angle = std::atan2(d.y, d.x);
        // Shard i flies at i times 30 degrees. Shard 4 is expected at 120 degrees, while shard 9
        // gives 270 and is brought down to -90 to match the range of atan2.
        float expected = static_cast<float>(i) * 3.14159265f / 6;
        if (expected > 3.14159265f) expected -= 2 * 3.14159265f;
        // Shard 6 flies at 180 degrees, where a tiny rounding in y makes atan2 return either +180
        // or -180. The remainder folds a difference of a full turn back to 0, so both pass.
        EXPECT_NEAR(std::remainder(angle - expected, 2 * 3.14159265f), 0, 0.01f) << i;
    }
    // At 0.55 s the shards have removed themselves from the batch. The empty batch follows later
    // and is gone by 2.05 s.
    advance(0.3f);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    advance(1.5f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

namespace {
// Holds what can be seen of one shard at one moment, so that two blasts can be compared shard by
// shard.
struct ShardLook {
    Vec2 position;
    float rotation, scale;
    Color3B color;
    uint8_t opacity;
    bool operator==(const ShardLook& o) const {
        // The floats are compared exactly, without a tolerance. The same seed and the same time
        // steps must give the same values, so the smallest difference means some state was left
        // over.
        return position == o.position && rotation == o.rotation && scale == o.scale && color == o.color &&
               opacity == o.opacity;
    }
};

// The list follows the order of the batch's children, so a reused batch must also hold its shards
// in the same order to compare equal.
std::vector<ShardLook> looks(Node* batch) {
    std::vector<ShardLook> out;
    for (Node* p : batch->getChildren())
        out.push_back({p->getPosition(), p->getRotation(), p->getScale(), p->getColor(), p->getOpacity()});
    return out;
}
}  // namespace

// A blast cut short (its parent cleared mid-flight, a shard faded and given
// an action of its own) is reused for the next one, which must look and move
// exactly as the first did from the same draws.
TEST_F(EffectsTest, APooledBlastCutShortComesBackLikeTheFirst) {
    EffectPlayer* fx = EffectPlayer::getInstance();
    // The tests above get their effects without this call. Here the pool has to be filled first,
    // because the test is about one of its batches coming back.
    fx->preparePools();
    // Two separate parents let the first be emptied to cut its blast short while the second
    // receives the reused batch.
    RefPtr<Node> first(Node::create()), second(Node::create());
    scene->addChild(first);
    scene->addChild(second);
    // The blast draws random numbers for its shards. Seeding before the first blast, and again
    // with the same value before the second, is what makes the two comparable.
    seedRandom(7);
    fx->showEnemyBlast(first, Vec2(300, 400));
    // The reference keeps the batch valid once its parent is emptied. It also means that the
    // pointer match further down proves reuse, since no new node can take this address.
    RefPtr<Node> batch(first->getChildren().at(0));
    advance(0.25f);
    // Copied by value in mid-flight, because the same shard nodes are changed and reused below.
    const std::vector<ShardLook> before = looks(batch);
    ASSERT_EQ(before.size(), 12u);
    Node* shard = batch->getChildren()[3];
    // Spoils one shard in two ways that a plain restart would miss. An opacity left at 40 or an
    // endless rotation still running would show up in the checks after reuse.
    shard->setOpacity(40);
    shard->runAction(RepeatForever::create(RotateBy::create(1.f, 90)));
    // Ends the blast from outside, before its shards or its batch have run their own course. The
    // batch must count as free again all the same.
    first->removeAllChildren();
    ASSERT_EQ(batch->getParent(), nullptr);

    seedRandom(7);
    fx->showEnemyBlast(second, Vec2(300, 400));
    ASSERT_EQ(second->getChildrenCount(), 1u);
    EXPECT_EQ(second->getChildren()[0], batch.get());
    ASSERT_EQ(batch->getChildrenCount(), 12u);
    for (Node* p : batch->getChildren()) {
        EXPECT_EQ(p->getParent(), batch.get());
        // One action is the shard's own flight. A second would be the rotation added above or a
        // flight left over from the blast that was cut short.
        EXPECT_EQ(p->getNumberOfRunningActions(), 1u);
        EXPECT_EQ(p->getOpacity(), 255);
        EXPECT_EQ(p->getPosition(), Vec2::ZERO);
    }
    // The same 0.25 s as for the first blast. Any other time would compare different points of the
    // flight.
    advance(0.25f);
    EXPECT_EQ(looks(batch), before);
    advance(2.f);
    EXPECT_EQ(second->getChildrenCount(), 0u);
}

// More blasts at once than the pool holds: the extra ones are made afresh
// and show in full.
TEST_F(EffectsTest, BlastsBeyondThePoolStillShowInFull) {
    EffectPlayer* fx = EffectPlayer::getInstance();
    fx->preparePools();
    Node* parent = Node::create();
    scene->addChild(parent);
    // All twenty start before any time passes, so no batch can finish and return to the pool in
    // between.
    for (int i = 0; i < 20; ++i) fx->showEnemyBlast(parent, Vec2(100.f + 50 * i, 400));
    ASSERT_EQ(parent->getChildrenCount(), 20u);
    std::set<Node*> batches;
    for (Node* b : parent->getChildren()) {
        batches.insert(b);
        EXPECT_EQ(b->getChildrenCount(), 12u);
    }
    // Twenty different nodes show that no batch in use was handed out a second time.
    EXPECT_EQ(batches.size(), 20u);
    advance(2.1f);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

// Remarks from the pool: two nodes in turn, each coming back as new whether
// the last one was cut short or played out, in the normal or fever digits.
TEST_F(EffectsTest, PooledRemarksComeBackAsNew) {
    EffectPlayer* fx = EffectPlayer::getInstance();
    fx->preparePools();
    // The cases switch between normal and fever digits and between short and long scores, so each
    // reuse has to change the picture, the digit strip and the text width.
    const struct {
        int level, score;
        bool fever;
        // Counted from the moment the remark is shown. The loop plays 0.3 s in any case for its
        // own checks, so a value of 0 still means 0.3 s, and 0.9 adds another 0.6.
        float then;  // seconds played before the next remark
    } cases[] = {{3, 8, false, 0.9f}, {5, 20, true, 0.3f}, {1, 1234, false, 2.f}, {4, 7, true, 0.9f}, {2, 56, false, 0.f}};
    // Only the addresses are compared at the end, so plain pointers are enough here.
    std::vector<Node*> nodes;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        fx->showRemark(c.level, c.score, Vec2(900, 300), c.fever);
        Node* node = fx->getCurrentRemarkNode();
        ASSERT_NE(node, nullptr);
        nodes.push_back(node);
        EXPECT_EQ(node->getParent(), scene);
        EXPECT_EQ(node->getPosition(), Vec2(900, 300));
        // A holder or child that was fading when it was cut short must be back at full opacity the
        // moment it is shown again.
        EXPECT_EQ(node->getOpacity(), 255);
        EXPECT_EQ(node->getScale(), 1.f);
        ASSERT_EQ(node->getChildrenCount(), 2u);
        auto* picture = dynamic_cast<Sprite*>(node->getChildren()[0]);
        auto* number = dynamic_cast<Label*>(node->getChildren()[1]);
        ASSERT_NE(picture, nullptr);
        ASSERT_NE(number, nullptr);
        // The level and the fever flag choose the picture: level 5 in fever gives
        // fever_bonustext_5.png.
        const std::string word = (c.fever ? "fever_bonustext_" : "normal_bonustext_") + std::to_string(c.level) + ".png";
        // Measured against a freshly made sprite, which catches a pooled picture that still has
        // the size of the word it showed last.
        EXPECT_EQ(picture->getContentSize(), Sprite::create(word)->getContentSize());
        EXPECT_EQ(picture->getPosition(), Vec2(20, 5));
        EXPECT_EQ(picture->getAnchorPoint(), Vec2(0.5f, 0.f));
        EXPECT_EQ(picture->getOpacity(), 255);
        EXPECT_EQ(picture->getColor(), Color3B(255, 255, 255));
        // A single action means the pop was started once and nothing of the previous showing still
        // runs beside it.
        EXPECT_EQ(picture->getNumberOfRunningActions(), 1u);
        const std::string text = ":" + std::to_string(c.score);
        EXPECT_EQ(number->getString(), text);
        // A normal digit cell is 49 by 56 points and a fever one 50 by 57, and the colon takes a
        // cell too. ":1234" is five cells, 245 by 56, and ":20" in fever is three, 150 by 57.
        EXPECT_EQ(number->getContentSize(),
                  Size(static_cast<float>(text.size() * (c.fever ? 50 : 49)), c.fever ? 57.f : 56.f));
        EXPECT_EQ(number->getPosition(), Vec2(0, -5));
        EXPECT_EQ(number->getColor(), Color3B(0, 0, 0));  // day style
        EXPECT_EQ(number->getOpacity(), 255);
        // The number starts hidden and pops in after the word. By 0.3 s it has appeared.
        EXPECT_FALSE(number->isVisible());
        EXPECT_EQ(number->getNumberOfRunningActions(), 1u);
        advance(0.3f);
        EXPECT_TRUE(number->isVisible());
        EXPECT_GT(picture->getScale(), 0.5f);
        if (c.then > 0.3f) advance(c.then - 0.3f);
    }
    // In turn: never the one just replaced, and no more than the pool's two.
    for (size_t i = 1; i < nodes.size(); ++i) EXPECT_NE(nodes[i], nodes[i - 1]);
    // With two nodes taken in turn, the third remark gets the first node back and the fourth gets
    // the second.
    EXPECT_EQ(nodes[2], nodes[0]);
    EXPECT_EQ(nodes[3], nodes[1]);
}

// Combo banners from the pool, cut short or played out (faded to nothing):
// each comes back at full opacity, scaled from 0, with its own text and count.
TEST_F(EffectsTest, PooledComboBannersComeBackAsNew) {
    EffectPlayer* fx = EffectPlayer::getInstance();
    fx->preparePools();
    Texture2D* critical = TextureCache::getInstance()->addImage("combo_critical_text.png");
    Texture2D* plain = TextureCache::getInstance()->addImage("combo_text.png");
    // Each reuse changes something: the text goes from critical to plain and back, and the count
    // goes from one digit to two, which alters the width of the row.
    const struct {
        int count;
        // Seconds from show to the next banner, including the 0.2 s the loop plays for its scale
        // check. 1.5 lets the banner shrink away, while 0.3 and 0.5 cut it off while it is still
        // showing.
        float then;
    } cases[] = {{1, 1.5f}, {2, 0.3f}, {17, 1.5f}, {1, 0.5f}, {3, 0.f}};
    std::vector<Node*> banners;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        fx->showComboScore(c.count);
        Node* banner = fx->getCurrentComboNode();
        ASSERT_NE(banner, nullptr);
        banners.push_back(banner);
        EXPECT_EQ(banner->getParent(), scene);
        EXPECT_EQ(banner->getOpacity(), 255);
        // The pop grows from nothing, so a reused banner must not start at the scale at which it
        // was cut off.
        EXPECT_EQ(banner->getScale(), 0.f);
        EXPECT_EQ(banner->getNumberOfRunningActions(), 1u);
        ASSERT_EQ(banner->getChildrenCount(), 3u);
        auto* text = dynamic_cast<Sprite*>(banner->getChildren()[1]);
        auto* number = dynamic_cast<Label*>(banner->getChildren()[2]);
        ASSERT_NE(text, nullptr);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(text->getTexture(), c.count == 1 ? critical : plain);
        // The two texts are different pictures, so a reused sprite must take over the new size
        // along with the texture, or the row would be laid out with the old width.
        EXPECT_EQ(text->getContentSize(), (c.count == 1 ? critical : plain)->getContentSize());
        EXPECT_EQ(number->getString(), ":" + std::to_string(c.count));
        EXPECT_LT(banner->getChildren()[0]->getPositionX(), text->getPositionX());
        EXPECT_LT(text->getPositionX(), number->getPositionX());
        // The row is centred: its ends are as far from the middle on each side.
        const Node* logo = banner->getChildren()[0];
        // The banner's own middle is x = 0. Each outer edge is a child's centre minus or plus half
        // its width, so a left edge at -200 asks for a right edge at 200.
        const float left = logo->getPositionX() - logo->getContentSize().width / 2;
        const float right = number->getPositionX() + number->getContentSize().width / 2;
        EXPECT_NEAR(left, -right, 0.01f);
        advance(0.2f);
        EXPECT_NEAR(banner->getScale(), 1.44f, 0.02f);
        if (c.then > 0.2f) advance(c.then - 0.2f);
    }
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // Neighbouring banners must be different nodes: the one being replaced is not rebuilt in place
    // for the next count.
    for (size_t i = 1; i < banners.size(); ++i) EXPECT_NE(banners[i], banners[i - 1]);
    EXPECT_EQ(banners[2], banners[0]);
}

// All 84 shards are made at once, 7 waves of 12, and stay hidden until their wave starts. Half of
// them, 42, carry the tint that goes with level 3.
TEST_F(EffectsTest, RankUpBurstsSevenWavesOfTwelve) {
    Node* parent = Node::create();
    scene->addChild(parent);
    EffectPlayer::getInstance()->showUpgradeEffect(parent, Vec2(960, 540), 3, Size(300, 200));
    auto* batch = dynamic_cast<SpriteBatchNode*>(parent->getChildren().at(0));
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->getChildrenCount(), 84u);
    int tinted = 0;
    for (Node* n : batch->getChildren()) {
        tinted += n->getColor() == Color3B(21, 97, 173) ? 1 : 0;
        EXPECT_FALSE(n->isVisible());
    }
    EXPECT_EQ(tinted, 42);
    // Counts only shards still in the batch, so one that has finished and removed itself no longer
    // adds to the number.
    auto visible = [&] {
        int v = 0;
        for (Node* n : batch->getChildren()) v += n->isVisible() ? 1 : 0;
        return v;
    };
    // At 0.3 s only the first wave of 12 is out. At 0.7 s two waves' worth can be seen together.
    advance(0.3f);
    EXPECT_EQ(visible(), 12);
    advance(0.4f);
    EXPECT_EQ(visible(), 24);
    // By 3.7 s all seven waves have flown and removed their shards.
    advance(3.0f);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    EXPECT_EQ(batch->getParent(), parent);  // the batch node stays
}

TEST_F(EffectsTest, HitFlashCoversTheWindowAndGoes) {
    EffectPlayer::getInstance()->showShootedAction();
    Scale9Sprite* flash = nullptr;
    // The flash is found by its type among the scene's children, as nothing else in this scene is
    // a Scale9Sprite.
    for (Node* n : scene->getChildren())
        if (auto* s = dynamic_cast<Scale9Sprite*>(n)) flash = s;
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->getContentSize(), Size(1920, 1080));
    EXPECT_EQ(flash->getOpacity(), 0);
    advance(0.5f);
    EXPECT_GT(flash->getOpacity(), 240);
    advance(0.55f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(EffectsTest, LabelAtlasReadsTheDigitStrip) {
    // The strip is read as equal cells starting at "0". The colon follows "9" in the character
    // table, so it is cell 10, and three cells of 28 by 39 make a label 84 points wide.
    Label* l = createLabelAtlas(":45", "combo_number.png", 28, 39, "0");
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getString(), ":45");
    EXPECT_NEAR(l->getContentSize().width, 3 * 28, 0.5f);
    EXPECT_NEAR(l->getContentSize().height, 39, 0.5f);
    // A strip that cannot be loaded gives a null label, so callers have to check the result before
    // using it.
    EXPECT_EQ(createLabelAtlas("1", "no_such_strip.png", 28, 39, "0"), nullptr);
}

// How a player sees targets and effects, by day and by night.
class LookTest : public EffectsTest, public ::testing::WithParamInterface<bool> {
protected:
    // These tests read pixels from a rendered frame, so they ask the fixture for real drawing.
    bool wantsGL() const override { return true; }
    // The test parameter picks the style: false is day and true is night.
    bool night() const override { return GetParam(); }
    // Writes the frame to disk only when the environment variable names a folder, so an ordinary
    // run leaves no files behind. The style is added to the name, as in targets_night.png, so the
    // two runs do not overwrite each other.
    void keep(Image* img, const std::string& name) {
        if (const char* dir = std::getenv("VEYRANT_TARGET_SHOTS"))
            img->saveToFile(std::string(dir) + "/" + name + (night() ? "_night.png" : "_day.png"));
    }
};

// Adds up the differences of the three channels, from 0 for equal colours to 765 for black against
// white, and ignores alpha. A pixel of (200, 240, 244) on the day background is 44 + 4 + 0 = 48
// away, under the limit of 60 used below.
int colourDistance(const Color4B& a, const Color3B& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_P(LookTest, TargetsRingsAndCountdownShowOnTheBackground) {
    // The plain field colour of each style. It has to match what createGameBackground paints, or
    // every distance measured below is off.
    const Color3B bg = night() ? Color3B(0, 0, 0) : Color3B(244, 244, 244);
    Screen* screen = Screen::create();
    scene->addChild(screen);
    screen->createGameBackground(true, false);
    std::vector<EnemyNode*> row;
    for (int kind = 1; kind <= 6; ++kind) {
        // The six kinds stand 300 points apart, at x = 160 up to 1660, so their discs can be
        // measured one by one.
        EnemyNode* e = makeTarget(kind, false, Vec2(160.f + 300.f * (kind - 1), 760));
        row.push_back(e);
    }
    EnemyNode* hurt = makeTarget(4, false, Vec2(260, 330));
    hurt->addHP(3);
    EnemyNode* ringed = makeTarget(3, false, Vec2(660, 330));
    // The ring starts after the pop-in of 0.25 s and the wait of 0.01 s, and runs for 4 s. At 0.9
    // s about 0.64 s of it is used, so most of the circle is still there to be seen.
    ringed->runEnemyAction(0.01f, 4);
    EnemyNode* decoy1 = makeTarget(2, true, Vec2(1060, 330));
    EnemyNode* attacker = makeTarget(5, false, Vec2(1460, 330));
    // With both times at 0.01 s the attack begins at about 0.27 s, which leaves time for the gun
    // to fire before the frame is taken.
    attacker->runEnemyAction(0.01f, 0.01f);
    (void)decoy1;
    advance(0.9f);  // the ring runs down; the attacker has fired its bullets
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    keep(img, "targets");

    // Each target stands out from the background over most of its disc.
    for (EnemyNode* e : row) {
        const Vec2 c = e->getPosition();
        // The square measured has sides of 0.8 of the radius. Its corners lie about 0.57 of the
        // radius from the centre, so no background outside the disc is counted.
        const float r = radiusOf(e) * 0.8f;
        const auto region = gametest::measure(img, Rect(c.x - r / 2, c.y - r / 2, r, r), [&](const Color4B& px) {
            return colourDistance(px, bg) > 60;
        });
        EXPECT_GT(region.coverage, 0.5) << "kind " << e->getKind();
    }
    // The countdown ring: red pixels just outside the target's own disc.
    const float r = radiusOf(ringed);
    const Vec2 c = ringed->getPosition();
    // The square reaches 10 points past the disc on every side, which is as far as the ring
    // extends. The ring is thin against this area, so 4 per cent of red is enough.
    const auto band = gametest::measure(img, Rect(c.x - r - 10, c.y - r - 10, 2 * r + 20, 2 * r + 20),
                                        [](const Color4B& px) { return px.r > 150 && px.g < 90 && px.b < 90; });
    EXPECT_GT(band.coverage, 0.04) << "countdown ring not visible";
    // Four bullets fly out diagonally from the attacker's gun.
    const Vec2 a = attacker->getPosition();
    int bulletsSeen = 0;
    for (int i = 0; i < 4; ++i) {
        // The bullets fly at 45, 135, 225 and 315 degrees. At 200 points out the first is looked
        // for about 141 points right of and above the gun, in a box wide enough to allow for its
        // exact distance.
        const float angle = (90.f * i + 45.f) * 3.14159265f / 180.f;
        const Vec2 p = a + Vec2(std::cos(angle), std::sin(angle)) * 200.f;
        const auto box = gametest::measure(img, Rect(p.x - 45, p.y - 45, 90, 90), [](const Color4B& px) {
            return px.r > 200 && px.g > 140 && px.b < 120;
        });
        if (box.coverage > 0.02) ++bulletsSeen;
    }
    EXPECT_EQ(bulletsSeen, 4);
}

TEST_P(LookTest, RemarkComboAndBlastShow) {
    const Color3B bg = night() ? Color3B(0, 0, 0) : Color3B(244, 244, 244);
    Screen* screen = Screen::create();
    scene->addChild(screen);
    screen->createGameBackground(true, false);
    EffectPlayer* fx = EffectPlayer::getInstance();
    // The word stands above the given point and the number hangs below it, which is why the two
    // areas measured below meet at y = 100.
    fx->showRemark(4, 16, Vec2(960, 100));
    fx->showComboScore(3);
    EnemyNode* e = makeTarget(5, false, Vec2(500, 500));
    advance(0.3f);
    // The target has had 0.3 s to pop in, and its blast is then 0.2 s old in the frame, while its
    // shards are still in flight.
    e->blast(true);
    advance(0.2f);  // the remark's number has popped, the shards are flying
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    keep(img, "effects");
    // Gives the share of an area that clearly differs from the plain background, whatever its
    // colour.
    auto off = [&](const Rect& area) {
        return gametest::measure(img, area, [&](const Color4B& px) { return colourDistance(px, bg) > 60; }).coverage;
    };
    EXPECT_GT(off(Rect(760, 100, 400, 150)), 0.05) << "remark word";
    EXPECT_GT(off(Rect(860, 20, 200, 80)), 0.05) << "remark number";
    EXPECT_GT(off(Rect(560, 760, 800, 200)), 0.05) << "combo banner";
    // The word keeps its colours in both styles (level 4 is magenta), so it
    // reads on either field instead of turning into a black blot by day.
    const auto word = gametest::measure(img, Rect(760, 100, 400, 150), [](const Color4B& px) {
        return px.r > 120 && px.b > 100 && px.g < 90;
    });
    EXPECT_GT(word.coverage, 0.05) << "remark word colour";
    // By day the number is dark text; by night it keeps the strip's light digits.
    const auto digits = gametest::measure(img, Rect(860, 20, 200, 80), [&](const Color4B& px) {
        // The three channels add up to 765 at most. Over 450 is an average above 150, a light
        // pixel, and under 150 is an average below 50, a dark one.
        return night() ? px.r + px.g + px.b > 450 : px.r + px.g + px.b < 150;
    });
    EXPECT_GT(digits.coverage, 0.05) << "remark number";
    // The square is centred on the target's place at (500, 500). Shards are small and scattered,
    // so 2 per cent of it is enough.
    EXPECT_GT(off(Rect(250, 250, 500, 500)), 0.02) << "blast";
}

TEST_P(LookTest, HitFlashReddensTheWindowAndRankUpBurstsShow) {
    Screen* screen = Screen::create();
    scene->addChild(screen);
    screen->createGameBackground(true, false);
    EffectPlayer::getInstance()->showShootedAction();
    Node* badge = Node::create();
    scene->addChild(badge, 50);
    EffectPlayer::getInstance()->showUpgradeEffect(badge, Vec2(960, 540), 5, Size(300, 300));
    // The flash is close to its full opacity at this time, and the first burst is already out.
    advance(0.5f);
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    keep(img, "flash");
    // The flash is strongest at the window's edges.
    const auto edge = gametest::measure(img, Rect(0, 0, 1920, 60));
    // Both backgrounds have equal channels, so a lead of 40 for red over green along this edge has
    // to come from the flash.
    EXPECT_GT(edge.r, edge.g + 40);
    // The first burst flies from the badge's centre.
    const auto burst = gametest::measure(img, Rect(660, 240, 600, 600), [](const Color4B& px) {
        // Accepts pixels close to the tint of level 5, with the three channel differences adding
        // up to less than 60, so that blending with what lies behind does not rule them all out.
        return std::abs(px.r - 109) + std::abs(px.g - 5) + std::abs(px.b - 77) < 60;
    });
    // Shards cover very little of the area: 0.001 of 600 by 600 is 360 square points.
    EXPECT_GT(burst.coverage, 0.001);
}

// Runs each LookTest once per style, including the guide line test further down, because an
// instantiation covers the whole suite. The names end in Day or Night.
INSTANTIATE_TEST_SUITE_P(Styles, LookTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("Night") : std::string("Day"); });

}  // namespace

namespace {

// The drills' own pieces on the play field: plate, blocks, cars, guide line, arrow.
class DrillLookTest : public targets::TargetsTest,
                      public ::testing::WithParamInterface<std::tuple<bool, EnemyModeType>> {
protected:
    bool wantsGL() const override { return true; }
    // The parameter is a pair: the style first, then the drill's mode.
    bool night() const override { return std::get<0>(GetParam()); }
};

TEST_P(DrillLookTest, TargetsStayVisibleAmongTheDrillsPieces) {
    const EnemyModeType mode = std::get<1>(GetParam());
    Screen* screen = Screen::create();
    scene->addChild(screen);
    playing(mode, 4);
    // The creator is added to the map, so moving the map moves all of its targets. The step for
    // Fangshoufanji below depends on this.
    map = screen->createGameBackground(true, false);
    creator = EnemyCreator::createEnemyCreator(mode);
    map->addChild(creator);
    creator->startCreateEnemy();
    // Long enough for the first block or car to show its target's countdown ring.
    run(mode == Saoche || mode == Zhangaiwu ? 6.5f : 1.4f);
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    if (const char* dir = std::getenv("VEYRANT_TARGET_SHOTS"))
        img->saveToFile(std::string(dir) + "/drill_" + std::to_string(static_cast<int>(mode)) +
                        (night() ? "_night.png" : "_day.png"));
    if (mode == Fangshoufanji) {
        // The arrow at the crosshair points the way; then turn to the target.
        auto* arrow = static_cast<EnemyCreatorFangshoufanji*>(creator.get())->getArrow();
        ASSERT_TRUE(arrow->isVisible());
        // The arrow's position is relative to the creator, while the frame is measured in window
        // coordinates, so it has to be converted first.
        const Vec2 a = creator->convertToWorldSpace(arrow->getPosition());
        const auto red = gametest::measure(img, Rect(a.x - 30, a.y - 30, 60, 60),
                                           [](const Color4B& px) { return px.r > 150 && px.g < 100; });
        EXPECT_GT(red.coverage, 0.1) << "arrow";
        const Vec2 target = creator->getEnemyNodes().front()->getWorldPosition();
        // Shifts the map by the gap between the window's centre and the target. A target at x =
        // 2000 moves the map 1040 points to the left.
        map->setPosition(map->getPosition() + Vec2(960, 540) - target);
        // The frame taken earlier still shows the map in its old place, so the target has to be
        // measured in a new one.
        img = frame();
    }
    int checked = 0;
    for (const auto& e : creator->getEnemyNodes()) {
        const Vec2 c = e->getWorldPosition();
        // A target outside the window has no pixels in the frame to measure.
        if (!Rect(0, 0, 1920, 1080).containsPoint(c)) continue;
        if (e->isInterference()) continue;
        // The target's own colours show at its centre, not the grey of the
        // background, the plate or the block.
        const float r = radiusOf(e) * 0.3f;
        // Half a side is 0.3 of the radius, so the corners stay at about 0.42 of it, well inside
        // the disc.
        const auto region = gametest::measure(img, Rect(c.x - r, c.y - r, 2 * r, 2 * r));
        // The gap between the strongest and the weakest channel tells colour from grey: (200, 200,
        // 200) gives 0, while (200, 60, 60) gives 140.
        const double hi = std::max({region.r, region.g, region.b}), lo = std::min({region.r, region.g, region.b});
        EXPECT_GT(hi - lo, 60) << "target at " << c.x << "," << c.y;
        ++checked;
    }
    // Without this the test would pass when every target was skipped as a decoy or as outside the
    // window.
    EXPECT_GT(checked, 0);
}

TEST_P(LookTest, MovingTargetsGuideLineShows) {
    const Color3B bg = night() ? Color3B(0, 0, 0) : Color3B(244, 244, 244);
    Screen* screen = Screen::create();
    scene->addChild(screen);
    playing(Yidong, 1);
    map = screen->createGameBackground(false, false);
    creator = EnemyCreator::createEnemyCreator(Yidong);
    map->addChild(creator);
    creator->startCreateEnemy();
    run(1.25f);  // the target at the far end of its 250-point leg
    ASSERT_EQ(seen.size(), 1u);
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    keep(img, "guide_line");
    // The line is measured from the place recorded for the target to where it is now. The check
    // that follows makes sure this is the full leg of 250 points.
    const Vec2 from = seen[0].world, to = seen[0].target->getWorldPosition();
    ASSERT_NEAR(from.distance(to), 250, 3);
    // Between the ends, clear of the target's disc, the dashes stand out.
    const float r = radiusOf(seen[0].target.get());
    int marked = 0, samples = 0;
    // Walks the line in steps of 5 points and stops 10 points short of the disc. With a radius of
    // 40 it ends before t = 0.8, which gives 38 samples.
    for (float t = 0.05f; t < 1.f - (r + 10) / 250; t += 0.02f) {
        const Vec2 p = from + (to - from) * t;
        ++samples;
        // The small box around each sample still finds the line when it lies a point or two to the
        // side.
        const auto box = gametest::measure(img, Rect(p.x - 3, p.y - 3, 6, 6), [&](const Color4B& px) {
            return colourDistance(px, bg) > 80;
        });
        if (box.coverage > 0.1) ++marked;
    }
    ASSERT_GT(samples, 5);
    // The gaps between dashes count as unmarked, so a third of the samples is enough. Out of 38,
    // at least 13 must be marked.
    EXPECT_GT(marked, samples / 3) << marked << " of " << samples;
}

// Two styles times seven modes give 14 runs.
INSTANTIATE_TEST_SUITE_P(Drills, DrillLookTest,
                         ::testing::Combine(::testing::Values(false, true),
                                            ::testing::Values(Boss, Zhangaiwu, Saoche, Yidong, Fangshoufanji,
                                                              Ganrao, SpeedBall)));

}  // namespace
