/*
 * Shows a finished run's result as a timed sequence. init() takes the stored result and flies the
 * score and best labels in; once they have landed, initAchievement() builds the rows and hands one
 * step per row to a sequencer, whose last step calls showAchievementEnd() for the card, the menu
 * and then the stamp or the rating check. The rows share the screen's one score label and raise it
 * to totals already worked out in the result. A tap during the rows discards them and runs the
 * same steps again without animation, all within one call.
 */
#include "scene/GameOverLayer.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "effect/MusicManager.h"
#include "scene/AskShareBoard.h"
#include "scene/GameEvents.h"
#include "platform/PlatformUtil.h"
#include "engine/render/Sprite.h"
#include "scene/RunResultStore.h"
#include "scene/games/GameData.h"
#include "util/ActionPlayerNode.h"
#include "util/Util.h"
#include "view/GLSprite.h"
#include "view/RvLabel.h"
#include "view/RvNumberLabel.h"

using namespace eng;

namespace {

const Color4B kHighlight(255, 212, 0, 255);

void setLabelColor(Label* label, const Color4B& c) {
    if (label) label->setTextColor(c);
}

}  // namespace

// --- rewards ------------------------------------------------------------------

int GameOverLayer::hitRateReward(int h) { return run::hitRateReward(h); }
int GameOverLayer::averageTimeReward(float a) { return run::averageTimeReward(a); }
int GameOverLayer::playTimeReward(int playTime) { return run::playTimeReward(playTime); }

// --- screen -----------------------------------------------------------------

GameOverLayer* GameOverLayer::create() {
    return createWith<GameOverLayer>(&GameOverLayer::init);
}

bool GameOverLayer::init() {
    if (!GameOverLayerBase::init()) return false;
    rowsFinished = false;
    achievementContainer = nullptr;
    // Has to follow the base init(), which clears shareAction. The board is built while the
    // screen's buttons are hidden and entered once they are back.
    shareAction = [this] {
        AskShareBoard* board = nullptr;
        withoutOwnButtons([&] { board = AskShareBoard::create(false); });
        if (board) board->runEnter();
    };
    // Stored already; the rows only count up to it.
    result = RunResultStore::takeForScreen(false);
    // Reads result, so it has to come after takeForScreen().
    initScore();
    scheduleUpdate();
    const int playTime = result.figures.playTime;
    // A play time of exactly 60 is reported as time up, any other as a defeat.
    PlatformUtil::getInstance()->eventNew(playTime == 60 ? "正常模式_时间到" : "正常模式_被击败");
    return true;
}

void GameOverLayer::onEnter() {
    GameOverLayerBase::onEnter();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) {
        onTouchDown();
        return true;
    };
    // SceneBaseLayer::onExit removes it with the layer's other listeners.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GameOverLayer::onExit() {
    GameOverLayerBase::onExit();
    unscheduleUpdate();
}

void GameOverLayer::initScore() {
    const Size win = Director::getInstance()->getWinSize();
    const bool night = GlobalData::getInstance()->getNight();
    const float L = win.width / 2 - 640, T = win.height / 2 + 400;
    const int score = result.figures.score;

    scoreLabel = RvNumberLabel::create(score, 200, 1);
    scoreLabel->setAnchorPoint(Vec2(0, 0.5f));
    scoreLabel->setPosition(L - 20, T - scoreLabel->getContentSize().height / 2);
    scoreLabel->setTextColor(textColor());
    addChild(scoreLabel, 1);
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{scoreLabel, 0, false});
    const int digits = static_cast<int>(std::to_string(score).size());
    // Beyond four digits the label shrinks to keep roughly the width of four: five digits scale to
    // 0.8, eight to 0.5.
    if (digits > 4) scoreLabel->setScale(4.f / static_cast<float>(digits));

    const int best = result.bestBefore;
    // Starts at the larger of the two: a score of 1200 against an earlier best of 900 shows 1200
    // from the beginning, and update() raises it from there.
    bestLabel = RvNumberLabel::create(best > score ? best : score, 60, 1);
    bestLabel->setPrependString(LanguageService::getInstance()->getText("最佳") + " ");
    bestLabel->setPosition(L, T - scoreLabel->getContentSize().height - 40);
    bestLabel->setAnchorPoint(Vec2(0, 0.5f));
    bestLabel->setTextColor(night ? Color4B(148, 151, 152, 255) : Color4B(102, 102, 102, 255));
    addChild(bestLabel, 1);
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{bestLabel, 0, false});

    // The rows wait until both labels have arrived. Until then achievementContainer is null, which
    // makes onTouchDown() ignore taps. initBox() and initMenu() fill moveNodes again for the
    // second appearance.
    actionPlayer->runAppearAction([this] {
        actionPlayer->clearAll();
        initAchievement(true);
    });
}

void GameOverLayer::update(float) {
    // The best shown follows the score as it grows past it.
    if (scoreLabel && bestLabel && bestLabel->getCurNumber() < scoreLabel->getCurNumber())
        bestLabel->setNumber(scoreLabel->getCurNumber());
}

// Builds every row hidden, aligns them all, then starts the sequencer. It runs with animate true
// after the labels land, and once more with false if a tap cuts the rows short. The rows take
// their left edge from bestLabel, so initScore() must have run.
void GameOverLayer::initAchievement(bool animate) {
    const Size win = Director::getInstance()->getWinSize();
    const run::RunFigures& d = result.figures;
    LanguageService* lang = LanguageService::getInstance();
    achievementContainer = Node::create();
    addChild(achievementContainer, 2);
    const float x = bestLabel->getPositionX();
    const float y0 = win.height / 2 - 100;

    struct Row {
        const char* key;
        int number;
        const char* unit;
        float factor;
        float offset;
    };
    // The order has to match the indices in run, because result.rows[i] and run::AverageTimeRow
    // are applied by position. The average time travels as whole hundredths: 0.437 becomes 43, and
    // the factor 0.01 shows it as 0.43.
    const Row rows[run::RowCount] = {
        {"击杀数量", d.killCount, "", 1.f, 0},
        {"命中率", result.hitRate, "%", 1.f, 70},
        {"平均反应时间", static_cast<int>(d.averageTime * 100.f), "s", 0.01f, 140},
        {"连击", d.comboCount, "", 1.f, 210},
        {"游戏时间", d.playTime, "s", 1.f, 280},
    };
    std::vector<AchItemActionPlayer::Step> steps;
    std::vector<AchievementItem*> items;
    for (size_t i = 0; i < run::RowCount; ++i) {
        const Row& r = rows[i];
        AchievementItem* item = AchievementItem::create(lang->getText(r.key), r.number, r.unit, r.factor);
        item->setPosition(x, y0 - r.offset);
        achievementContainer->addChild(item);
        // Zero shows dashes in place of a time. Set before the widths are measured below, so the
        // column fits the text really shown.
        if (i == run::AverageTimeRow && d.averageTime == 0.f) item->getConntentLabel()->setString("--");
        items.push_back(item);
        const run::RewardRow reward = result.rows[i];
        RvNumberLabel* score = scoreLabel;
        // The step holds plain pointers to its row and the score label. The sequencer that keeps
        // the steps is a child of the same container as the rows, so removing the container takes
        // both away together.
        steps.push_back([item, reward, score, animate] {
            return item->show(reward.percent, reward.scoreAfter, score, animate);
        });
    }
    // One column for all values, right of the longest title, and underlines
    // that reach past the longest value: translations are longer than 320.
    float titles = 0, values = 0;
    for (AchievementItem* item : items) {
        titles = std::max(titles, item->getTitleWidth());
        values = std::max(values, item->getValueWidth());
    }
    // With a longest title of 300 and a longest value of 100, values start at max(320, 330) = 330
    // and the underlines end at max(420, 450) = 450.
    const float valueX = std::max(320.f, titles + 30);
    const float width = std::max(420.f, valueX + values + 20);
    for (AchievementItem* item : items) item->setColumns(valueX, width);
    // Needed before the steps start: showAchievementEnd() places the menu by it and can run inside
    // showNextFunction() below.
    gameTimeRowY = y0 - rows[4].offset;
    steps.push_back([this] {
        rowsFinished = true;
        showAchievementEnd();
        return 0.f;
    });
    AchItemActionPlayer* player = AchItemActionPlayer::create(steps, 0);
    // Without animation each step returns 0, so this one call runs them all, showAchievementEnd()
    // included, before the player joins the container.
    player->showNextFunction();
    achievementContainer->addChild(player);
}

void GameOverLayer::onTouchDown() {
    // Nothing to skip before the rows exist or after the last one is done; the touch is still
    // swallowed.
    if (!achievementContainer || rowsFinished) return;
    scoreLabel->stopChangeNumber();
    // The tick belongs to a row that goes with the container.
    scoreLabel->setUpdateChangeFunc(nullptr);
    // Back to the score before rewards, where the animated pass also began. Rows with a reward
    // then set their own totals, and rows without one leave the label alone.
    scoreLabel->setNumber(result.figures.score);
    achievementContainer->removeFromParent();
    achievementContainer = nullptr;
    // The callback that ends the highlight belonged to a badge that has just been removed, so the
    // colour is put back here.
    scoreLabel->setTextColor(textColor());
    // Sets rowsFinished before it returns, so a second tap does nothing.
    initAchievement(false);
}

void GameOverLayer::showAchievementEnd() {
    // A tap grows the score within one frame; the best label catches up at once.
    update(0);
    const bool newRecord = result.newBest;
    GameData::getInstance()->score = result.finalScore;
    initBox();
    initMenu(gameTimeRowY, true);
    // Only one of the two starts here. showNewrecord() calls checkRateAndAD() itself when it has
    // not asked for a share, so the share request and the rating check never both come up.
    actionPlayer->runAppearAction([this, newRecord] {
        if (newRecord)
            showNewrecord();
        else
            checkRateAndAD();
    });
}

void GameOverLayer::initBox() {
    const Size win = Director::getInstance()->getWinSize();
    const std::string picture = GlobalData::getInstance()->getRemarkCardImage(result.finalScore);
    weaponCard = GLSPrite::create(picture);
    weaponCard->setPosition(win.width / 2 + 450, win.height / 2 + 200);
    addChild(weaponCard, 1);
    RvLabel* caption =
        RvLabel::create(LanguageService::getInstance()->getText("根据您的水平\n推荐了这个武器"), 50,
                        Size(win.width, 0), TextHAlignment::CENTER, TextVAlignment::CENTER,
                        RvLabel::getLanguageFontName());
    caption->setTextColor(textColor());
    // Half the card's height, a gap of 30 and half the caption's own height, so the gap stays the
    // same however many lines a translation needs.
    caption->setPosition(weaponCard->getPositionX(),
                         weaponCard->getPositionY() - weaponCard->getContentSize().height / 2 - 30 -
                             caption->getContentSize().height / 2);
    addChild(caption, 1);
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{weaponCard, 0, false});
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{caption, 0, false});
}

void GameOverLayer::showNewrecord() {
    newRecordStamp = Sprite::create("newrecord.png");
    // An empty sprite stands in when the picture fails to load, because the share request and the
    // rating check hang on the action this node runs.
    if (!newRecordStamp) newRecordStamp = Sprite::create();
    // The score is anchored at its left edge and its content size ignores scaling, hence the
    // factor: a width of 500 at scale 0.8 puts the stamp 400 + 100 to the right.
    newRecordStamp->setPosition(scoreLabel->getPositionX() +
                                    scoreLabel->getContentSize().width * scoreLabel->getScaleX() + 100,
                                scoreLabel->getPositionY());
    newRecordStamp->setScale(10);
    newRecordStamp->setOpacity(0);
    addChild(newRecordStamp, 3);
    newRecordStamp->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(0.25f, 1.f), FadeIn::create(0.25f)), DelayTime::create(0.2f),
        CallFunc::create([this] {
            bool asked = false;
            const int current = result.finalScore;
            // The share request needs both Chinese and 1000 points, the fireworks only the points.
            // A new best of 1000 in another language gets fireworks and the rating check; 999 gets
            // just the rating check.
            if (LanguageService::getInstance()->isChinese() && current >= 1000) {
                PlatformUtil::getInstance()->eventNew("正常模式_弹出分享请求");
                AskShareBoard* board = nullptr;
                withoutOwnButtons([&] { board = AskShareBoard::create(true); });
                if (board) board->runEnter();
                asked = true;
            }
            if (current >= 1000) showFires(9);
            if (!asked) checkRateAndAD();
        })));
    // Halfway through the 0.25 s in which the stamp shrinks into place.
    scheduleOnce([](float) { MusicManager::getInstance()->playEffect(EffectType::Seal); }, 0.125f, "playSealSound");
}

// --- rows -------------------------------------------------------------------

AchievementItem* AchievementItem::create(const std::string& title, int number, const std::string& unit,
                                         float factor) {
    return createWith<AchievementItem>(&AchievementItem::initWithRow, title, number, unit, factor);
}

// Both labels start at scale 0 and stay unseen until show(), while the underline is visible at
// once. The columns set here are provisional; the screen replaces them after measuring all rows.
bool AchievementItem::initWithRow(const std::string& title, int number, const std::string& unit, float factor) {
    if (!Node::init()) return false;
    const Color4B color = GameOverLayerBase::textColor();
    titleLabel = RvLabel::create(title, 40, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                                 RvLabel::getLanguageFontName());
    titleLabel->setTextColor(color);
    titleLabel->setAnchorPoint(Vec2::ZERO);
    titleLabel->setPosition(0, 5);
    addChild(titleLabel);
    contentLabel = RvNumberLabel::create(number, 40, factor);
    contentLabel->setTextColor(color);
    contentLabel->setAnchorPoint(Vec2::ZERO);
    contentLabel->setAppendString(unit);
    contentLabel->setPosition(320, 5);
    addChild(contentLabel);
    underline = Sprite::create("line.png");
    if (underline) {
        underline->setColor(Color3B(color.r, color.g, color.b));
        addChild(underline);
    }
    setColumns(320, 420);
    titleLabel->setScale(0);
    contentLabel->setScale(0);
    return true;
}

void AchievementItem::setColumns(float valueX, float width) {
    rowWidth = width;
    contentLabel->setPosition(valueX, 5);
    if (!underline) return;
    const Size s = underline->getContentSize();
    // Stretches the picture to the row's width and a height of 2: a 100 by 4 picture at width 420
    // is scaled by 4.2 and 0.5. An empty picture is left unscaled to avoid dividing by zero.
    if (s.width > 0 && s.height > 0) underline->setScale(width / s.width, 2.f / s.height);
    underline->setPosition(width / 2, 0);
}

// Content size is independent of scale, so a row can be measured while its labels are still at
// scale 0.
float AchievementItem::getTitleWidth() const { return titleLabel->getContentSize().width; }
float AchievementItem::getValueWidth() const { return contentLabel->getContentSize().width; }

// Returns 0 when nothing is animated, which tells the sequencer to go on at once; 0.2 for a reveal
// alone; and the reveal plus the counting time when the score grows.
float AchievementItem::show(int rewardPercent, int target, RvNumberLabel* score, bool animate) {
    float d = 0;
    if (animate) {
        for (Node* n : {static_cast<Node*>(titleLabel), static_cast<Node*>(contentLabel)}) {
            // The labels pop up from their middle. The callback then restores the corner anchor
            // that the column positions are based on.
            Util::changeAnchorPoint(n, Vec2(0.5f, 0.5f));
            n->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.2f, 1.f)),
                                          CallFuncN::create([](Node* m) { Util::changeAnchorPoint(m, Vec2::ZERO); })));
        }
        d = 0.2f;
    } else {
        titleLabel->setScale(1);
        contentLabel->setScale(1);
    }
    // A row without a reward gets no badge and leaves the score as it is.
    if (rewardPercent <= 0 || !score) return d;

    rewardBadge = RvNumberLabel::create(0, 25, 1);
    rewardBadge->setPrependString("+");
    rewardBadge->setAppendString("%");
    rewardBadge->setAnchorPoint(Vec2(0, 1));
    // Sits 40 past the end of the underline, so setColumns() has to be called before show().
    rewardBadge->setPosition(rowWidth + 40, 60);
    rewardBadge->setTextColor(Color4B(0, 0, 0, 255));
    addChild(rewardBadge, 1);
    if (Sprite* bg = Sprite::create("rewardscore_bg.png")) {
        bg->setColor(Color3B(255, 212, 0));
        const Size b = rewardBadge->getContentSize();
        bg->setPosition(b.width / 2, b.height / 2);
        rewardBadge->addChild(bg, -1);
    }

    log("@ action:%d, targetScore:%d", animate ? 1 : 0, target);
    // Counting needs a target above the number now shown. A reward too small to raise the score
    // falls through and just shows its badge.
    if (animate && target > score->getCurNumber()) {
        rewardBadge->setVisible(false);
        rewardBadge->setNumber(rewardPercent);
        float t = score->changeNumberWithDuration(target, 1.f, d);
        // Runs as the number changes; tickAllowed limits the sound to one tick per 0.1 s. The
        // function captures this row, so it must be cleared from the score label before the row
        // goes away.
        score->setUpdateChangeFunc([this] {
            if (!tickAllowed) return;
            tickAllowed = false;
            MusicManager::getInstance()->playEffect(EffectType::UpdateScore);
            scheduleOnce([this](float) { tickAllowed = true; }, 0.1f, "enablePlaySoundFunc");
        });
        // Keeps the highlight for at least a second: a count of 0.6 s is held for 1 s, and the row
        // returns 0.2 + 1 = 1.2.
        if (t < 1.f) t = 1.f;
        RvLabel* title = titleLabel;
        RvNumberLabel* content = contentLabel;
        // The score is the screen's and outlives the row and its badge.
        rewardBadge->runAction(Sequence::create(
            DelayTime::create(d), CallFunc::create([title, content, score] {
                setLabelColor(title, kHighlight);
                setLabelColor(content, kHighlight);
                setLabelColor(score, kHighlight);
            }),
            Show::create(), DelayTime::create(t), CallFunc::create([title, content, score] {
                const Color4B c = GameOverLayerBase::textColor();
                setLabelColor(title, c);
                setLabelColor(content, c);
                setLabelColor(score, c);
            })));
        return d + t;
    }
    // Reached without animation, or when there was nothing to count up. The target is a total, not
    // an amount to add, so setting it twice does no harm.
    rewardBadge->setNumber(rewardPercent);
    score->setNumber(target);
    return d;
}

// --- sequencer --------------------------------------------------------------

AchItemActionPlayer* AchItemActionPlayer::create(const std::vector<Step>& steps, int index) {
    return createAutoreleased<AchItemActionPlayer>([&](AchItemActionPlayer* p) {
        if (!p->init()) return false;
        p->steps = steps;
        p->index = index;
        return true;
    });
}

// Runs the step at index, then arranges the next call according to the seconds the step returned.
// An index outside the list, as with no steps at all, does nothing.
void AchItemActionPlayer::showNextFunction() {
    if (index < 0 || index >= static_cast<int>(steps.size())) return;
    const float r = steps[static_cast<size_t>(index)]();
    if (index + 1 >= static_cast<int>(steps.size())) return;
    // Advanced before the next call is arranged, so that call finds the following step.
    ++index;
    // Instant steps chain by direct recursion within the same frame; a timer here would spread a
    // skipped screen over several frames.
    if (r == 0.f) {
        showNextFunction();
        return;
    }
    char key[48];
    // The key carries the index, so a timer set from inside the previous one's callback has a name
    // of its own. A row that returned 1.2 is followed 1.3 s later.
    std::snprintf(key, sizeof key, "showNextFunction%d", index);
    scheduleOnce([this](float) { showNextFunction(); }, r + 0.1f, key);
}
