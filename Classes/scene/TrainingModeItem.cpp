/*
 * Builds a drill's plate and the panel that states its goal, both drawn for the rank stored in
 * UserData. Selecting a plate writes its list index, drill and rank to shared state, swaps the
 * picture and then tells the current selection screen, which reads the drill back from GlobalData
 * to refill the panel. A plate keeps the rank it read when it was created, while the panel reads
 * the stored rank anew at each reset. Goal texts pass a check of their printf conversions before
 * they are formatted.
 */
#include "scene/TrainingModeItem.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "data/EnemyModeDataManager.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "effect/MusicManager.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "scene/TrainingModeLayer.h"
#include "engine/core/Director.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {

// The pattern must hold exactly one integer conversion; names longer than 63 characters are cut.
std::string rankPicture(const char* pattern, int rank) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, rank);
    return name;
}

// A translated pattern is used only when its conversions are exactly the
// expected ones (a bad translation must not reach printf); else the key.
std::string checkedPattern(const std::string& pattern, const std::string& key, const char* expected) {
    // Gathers the conversion letters in order: "%d秒内击杀%d个靶子" gives "dd", and "%.2f" gives "f"
    // because digits and dots are skipped.
    std::string found;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%') continue;
        // "%%" prints a percent sign and takes no argument, so both characters are passed over.
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            ++i;
            continue;
        }
        // Only digits and dots are skipped, so "%ld" yields 'l', does not match "d" and falls back
        // to the key.
        size_t j = i + 1;
        while (j < pattern.size() && (pattern[j] == '.' || (pattern[j] >= '0' && pattern[j] <= '9'))) ++j;
        // A percent sign with no letter after it is no complete conversion; the key is used here
        // without a log line.
        if (j >= pattern.size()) return key;
        found += pattern[j];
        i = j;
    }
    if (found == expected) return pattern;
    log("TrainingItemInfo: translation '%s' does not fit; using the key", pattern.c_str());
    return key;
}

}  // namespace

TrainingModeItem* TrainingModeItem::create(int listIndex, EnemyModeType drill) {
    return createWith<TrainingModeItem>(&TrainingModeItem::initWithDrill, listIndex, drill);
}

bool TrainingModeItem::initWithDrill(int index, EnemyModeType mode) {
    if (!RecycleScrollNode::init()) return false;
    listIndex = index;
    drill = mode;
    rank = UserData::getInstance()->getEnemyModeRank(drill);
    buttonSprite = Sprite::create(rankPicture("tm_button_normal_%d.png", rank));
    if (!buttonSprite) {
        // An empty sprite stands in, so the later calls on buttonSprite always have an object to
        // work on.
        log("TrainingModeItem: no button picture for rank %d", rank);
        buttonSprite = Sprite::create();
    }
    buttonSprite->setScale(kButtonScale);
    addChild(buttonSprite);
    const std::string& name = EnemyModeDataManager::getInstance()->getEnemyModeData(drill).name;
    // size() counts bytes, not characters: in UTF-8 a Chinese character takes three, so four of
    // them (12 bytes) already get the smaller 45.
    const float size = name.size() < 10 ? 50.f : 45.f;
    nameLabel = RvLabel::create(name, size, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                RvLabel::getLanguageFontName());
    // The plates are dark in both styles, so the name stays white.
    nameLabel->setTextColor(Color4B(255, 255, 255, 255));
    nameLabel->setPosition(Vec2::ZERO);
    addChild(nameLabel, 1);
    // Long names shrink to the plate instead of running over its edge.
    const float room = buttonSprite->getContentSize().width * kButtonScale - 200.f;
    // A 1000-wide picture leaves 1000 x 0.85 - 200 = 650, so an 800-wide name is scaled to about
    // 0.81. Pictures of 235 or less leave no room, and the test on room then prevents a zero or
    // negative scale.
    if (room > 0 && nameLabel->getContentSize().width > room)
        nameLabel->setScale(room / nameLabel->getContentSize().width);
    return true;
}

void TrainingModeItem::changeTexture(bool selectedLook) {
    isSelectedLook = selectedLook;
    const char* pattern = selectedLook ? "tm_button_selected_%d.png" : "tm_button_normal_%d.png";
    // A missing picture keeps the old one (the engine logs it).
    buttonSprite->setTexture(rankPicture(pattern, rank));
    nameLabel->setPosition(selectedLook ? Vec2(-80, 0) : Vec2::ZERO);
}

// The drill must be in GlobalData before onItemChanged, because the screen takes it from there and
// not from this item. With no selection screen alive, the state is still stored and the sound
// still plays.
void TrainingModeItem::selected() {
    TrainingModeLayer::setRememberedIndex(listIndex);
    GlobalData::getInstance()->setEnemyModeType(drill);
    GlobalData::getInstance()->setEnemyModeRank(rank);
    changeTexture(true);
    if (TrainingModeLayer* screen = TrainingModeLayer::getCurrent()) screen->onItemChanged();
    MusicManager::getInstance()->playEffect(EffectType::TrainModeSelected);
}

void TrainingModeItem::noSelected() { changeTexture(false); }

// Measured on the picture before kButtonScale is applied: a 600 x 200 picture counts as 512 x 112
// while selected.
Size TrainingModeItem::getSize() const {
    Size s = buttonSprite->getContentSize();
    if (isSelectedLook) return Size(s.width - 88.f, s.height - 88.f);
    return s;
}

Rect TrainingModeItem::getPickArea() const { return buttonSprite->getBoundingBox(); }

// --- goal panel -----------------------------------------------------------

TrainingItemInfo* TrainingItemInfo::create() {
    return createWith<TrainingItemInfo>(&TrainingItemInfo::init);
}

// The panel starts with an empty goal and no frame; both come with the first resetInfoWithType.
// The layers here start at 1, leaving 0 for the frame, so a frame added later still lies beneath
// the text.
bool TrainingItemInfo::init() {
    if (!Node::init()) return false;
    const bool night = GlobalData::getInstance()->getNight();
    const std::string font = RvLabel::getLanguageFontName();
    titleLabel = RvLabel::create(LanguageService::getInstance()->getText("目标"), 80, Size::ZERO,
                                 TextHAlignment::CENTER, TextVAlignment::CENTER, font);
    titleLabel->setTextColor(GlobalData::getInstance()->getTextColor());
    if (night) titleLabel->enableGlow(Color4B(0, 0, 0, 255));
    titleLabel->setPosition(0, 130);
    addChild(titleLabel, 2);
    // Wrapped inside the frame: a window-wide line ran past the frame's edges.
    goalLabel = RvLabel::create("", 55, Size(kGoalWidth, 0), TextHAlignment::CENTER, TextVAlignment::CENTER, font);
    goalLabel->setTextColor(GlobalData::getInstance()->getTextColor());
    if (night) goalLabel->enableOutline(Color4B(0, 0, 0, 255), 1);
    goalLabel->setPosition(0, -60);
    addChild(goalLabel, 3);
    Sprite* line = Sprite::create("tm_split_line.png");
    if (line) {
        const Color4B c = GlobalData::getInstance()->getTextColor();
        line->setColor(Color3B(c.r, c.g, c.b));
        line->setPosition(0, 60);
        addChild(line, 1);
    }
    return true;
}

std::string TrainingItemInfo::goalText(EnemyModeType drill) {
    LanguageService* lang = LanguageService::getInstance();
    const int rank = UserData::getInstance()->getEnemyModeRank(drill);
    // Ranks count from 1 and the goal lists from 0, so rank 3 reads entry 2; a rank below 1 reads
    // the first entry.
    const size_t r = static_cast<size_t>(rank < 1 ? 0 : rank - 1);
    const EnemyModeData& m = EnemyModeDataManager::getInstance()->getEnemyModeData(drill);
    char text[512];
    // The two lines are checked apart and then joined. The second may hold no conversion at all,
    // as limit is the only argument passed.
    if (drill == ZenMode) {
        const std::string pattern =
            checkedPattern(lang->getText("平均反应时间低于%.2f秒"), "平均反应时间低于%.2f秒", "f") + "\n" +
            checkedPattern(lang->getText("不能击空"), "不能击空", "");
        // A rank beyond the end of the list gets 0 instead of reading past it.
        const float limit = r < m.reactionTimeLimits.size() ? m.reactionTimeLimits[r] : 0.f;
        std::snprintf(text, sizeof text, pattern.c_str(), limit);
    } else if (drill == Yali || drill == Ganrao) {
        std::snprintf(text, sizeof text, checkedPattern(lang->getText("坚持%d秒"), "坚持%d秒", "d").c_str(),
                      static_cast<int>(m.timeLimit));
    } else {
        const int seconds = static_cast<int>(m.timeLimit);
        const int kills = r < m.killGoals.size() ? m.killGoals[r] : 0;
        const std::string pattern = checkedPattern(lang->getText("%d秒内击杀%d个靶子"), "%d秒内击杀%d个靶子", "dd");
        // The order of the arguments follows the language: for 20 kills in 30 seconds English gets
        // 20, 30 and the others 30, 20. Both are ints, so the "dd" check cannot tell one order
        // from the other.
        if (lang->isEnglish())
            std::snprintf(text, sizeof text, pattern.c_str(), kills, seconds);
        else
            std::snprintf(text, sizeof text, pattern.c_str(), seconds, kills);
    }
    return text;
}

void TrainingItemInfo::resetInfoWithType(EnemyModeType drill) {
    // The old frame goes first and the pointer is cleared, so a missing picture leaves getFrame()
    // null rather than pointing at a removed node.
    if (frame) {
        frame->removeFromParent();
        frame = nullptr;
    }
    const int rank = UserData::getInstance()->getEnemyModeRank(drill);
    Scale9Sprite* f = Scale9Sprite::create(rankPicture("tm_frame_%d.png", rank));
    if (f) {
        addChild(f, 0);
        frame = f;
    } else {
        log("TrainingItemInfo: no frame picture for rank %d", rank);
    }
    goalLabel->setString(goalText(drill));
}

// The title survives resetInfoWithType, which changes only the frame and the goal.
void TrainingItemInfo::changeTitle(const std::string& text) { titleLabel->setString(text); }
