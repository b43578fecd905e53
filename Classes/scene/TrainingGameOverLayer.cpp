/*
 * Shows the outcome of a training run: score or time, verdict, rank badge, next goal and a row of
 * figures. The data comes from RunResultStore once, at the start of init, and the init steps then
 * read it from result. Each step builds its widgets and also registers them in
 * actionPlayer->moveNodes, so the appear action started at the end covers them all. The steps
 * depend on each other's leftovers, namely the score label's position, menuHeight and
 * newRankShown, so their order matters.
 */
#include "scene/TrainingGameOverLayer.h"

#include <cstdio>

#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "platform/ShareText.h"
#include "scene/TrainingModeItem.h"
#include "scene/RunResultStore.h"
#include "util/ActionPlayerNode.h"
#include "view/RvLabel.h"
#include "view/RvNumberLabel.h"

using namespace eng;

namespace {
// Between the centres of the run's figures in their row.
const float kFigureSpacing = 460;
}  // namespace

TrainingGameOverLayer* TrainingGameOverLayer::create() {
    return createWith<TrainingGameOverLayer>(&TrainingGameOverLayer::init);
}

bool TrainingGameOverLayer::init() {
    if (!GameOverLayerBase::init()) return false;
    // Cleared before initTrainingResult, which may set it, and read afterwards by
    // initTrainingModeTargetInfo.
    newRankShown = false;
    // Stored already, the rating check with it; the screen only shows it.
    result = RunResultStore::takeForScreen(true);
    initScore();
    initTrainingResult();
    initTrainingModeTargetInfo();
    initRunFigures();
    // Needs the menuHeight worked out in initTrainingResult, so it cannot move above that call.
    initMenu(menuHeight, !result.verdict.rankUp);
    shareAction = [] { ShareText::shareInvitation(); };
    // Started last, when the steps above have filled moveNodes. The upgrade effect needs both a
    // rank up and a badge that could be made, while checkRateAndAD is called with or without one.
    actionPlayer->runAppearAction([this] {
        if (result.verdict.rankUp && rankBadge) {
            MusicManager::getInstance()->playEffect(EffectType::NewRecord);
            EffectPlayer::getInstance()->showUpgradeEffect(this, rankBadge->getPosition(),
                                            GlobalData::getInstance()->getEnemyModeRank(), rankBadge->getSize());
        }
        checkRateAndAD(result.ratingCount);
    });
    return true;
}

void TrainingGameOverLayer::initScore() {
    const Size win = Director::getInstance()->getWinSize();
    const run::RunFigures& d = result.figures;
    scoreLabel = RvNumberLabel::create(d.score, 250, 1);
    scoreLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    scoreLabel->setPosition(win.width / 2 - 460, win.height / 2 + 270);
    scoreLabel->setTextColor(textColor());
    addChild(scoreLabel, 2);
    // This mode is judged by reaction, so the average time takes the score's place: 0.456 shows as
    // "0.46s".
    if (GlobalData::getInstance()->getEnemyModeType() == ZenMode) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2fs", static_cast<double>(d.averageTime));
        scoreLabel->setString(text);
    }
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{scoreLabel, 0, false});
}

void TrainingGameOverLayer::initTrainingResult() {
    const Size win = Director::getInstance()->getWinSize();
    const run::RunFigures& d = result.figures;
    const run::DrillVerdict& verdict = result.verdict;
    GlobalData* g = GlobalData::getInstance();
    LanguageService* lang = LanguageService::getInstance();
    const std::string font = RvLabel::getLanguageFontName();
    // The verdict, note and badge share the score's centre line, which is why initScore has to run
    // first.
    const float sx = scoreLabel->getPositionX();
    const float b = win.height / 2 + 50;

    verdictLabel = RvLabel::create("", 120, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER, font);
    verdictLabel->setTextColor(textColor());
    verdictLabel->setPosition(sx, b - verdictLabel->getContentSize().height / 2);
    addChild(verdictLabel, 10);
    noteLabel = RvLabel::create("", 60, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER, font);
    noteLabel->setTextColor(textColor());
    noteLabel->setPosition(sx, b - 210);
    addChild(noteLabel, 10);
    rankBadge = TrainingModeItem::create(0, g->getEnemyModeType());
    if (rankBadge) {
        rankBadge->changeTexture(true);
        rankBadge->setPosition(sx, b - 330);
        addChild(rankBadge, 10);
        // Both branches end at the same height, with or without a badge: in a window 1080 high, b
        // is 590, the badge sits at 260 and menuHeight is 190, the same as b - 400.
        menuHeight = rankBadge->getPositionY() - 70;
    } else {
        menuHeight = b - 400;
    }

    if (verdict.goalReached) {
        verdictLabel->setString(lang->getText("挑战成功!"));
        if (verdict.rankUp) {
            // Tells initTrainingModeTargetInfo, which runs later, to title the goal as a new one.
            newRankShown = true;
            noteLabel->setString(lang->getText("新难度解锁!"));
        }
    } else {
        if (g->getEnemyModeType() == ZenMode && d.missCount > 0) {
            // A missed shot in this mode leaves no time worth showing, so the miss text takes over
            // the spot. The score label is hidden rather than removed because its position is
            // still read here and in showBestScore.
            scoreLabel->setVisible(false);
            missLabel = RvLabel::create(lang->getText("击空"), 180, Size::ZERO, TextHAlignment::CENTER,
                                        TextVAlignment::CENTER, font);
            missLabel->setTextColor(textColor());
            missLabel->setPosition(scoreLabel->getPosition());
            addChild(missLabel, 10);
            actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{missLabel, 0, false});
        }
        verdictLabel->setString(lang->getText("挑战失败!"));
    }
    // Independent of the verdict: a failed run shows the best result too when the flag is set.
    if (result.showsDrillBest) showBestScore();

    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{verdictLabel, 0, false});
    actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{noteLabel, 0, false});
    if (rankBadge) actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{rankBadge, 0, false});
}

void TrainingGameOverLayer::initTrainingModeTargetInfo() {
    const Size win = Director::getInstance()->getWinSize();
    targetInfo = TrainingItemInfo::create();
    targetInfo->setPosition(win.width / 2 + 450, win.height / 2 + 120);
    addChild(targetInfo);
    targetInfo->resetInfoWithType(GlobalData::getInstance()->getEnemyModeType());
    // Comes after resetInfoWithType, which fills the panel for the mode, so that the new title is
    // the last one written.
    if (newRankShown) targetInfo->changeTitle(LanguageService::getInstance()->getText("新目标"));
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{targetInfo, 0, false});
}

void TrainingGameOverLayer::showBestScore() {
    const Size win = Director::getInstance()->getWinSize();
    const EnemyModeType mode = GlobalData::getInstance()->getEnemyModeType();

    const std::string bestWord = LanguageService::getInstance()->getText("最佳");
    bestLabel = RvNumberLabel::create(0, 80, 1);
    bestLabel->setPrependString(bestWord + " ");
    bestLabel->setPosition(scoreLabel->getPositionX(), win.height / 2 - 150);
    bestLabel->setTextColor(textColor());
    bestLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(bestLabel, 2);
    actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{bestLabel, 0, false});

    if (mode == ZenMode) {
        char text[48];
        std::snprintf(text, sizeof text, " %.2fs", static_cast<double>(result.drillBestTime));
        // The text is written whole here, word included, with the space coming from the format;
        // the other modes pass just a number and rely on the prepended word.
        bestLabel->setString(bestWord + text);
    } else {
        bestLabel->setNumber(result.drillBestScore);
    }
}

void TrainingGameOverLayer::initRunFigures() {
    const Size win = Director::getInstance()->getWinSize();
    const run::RunFigures& d = result.figures;
    LanguageService* lang = LanguageService::getInstance();
    char accuracy[16], reaction[24];
    // No shots gives 0 instead of a division by zero. The 100.0 makes the division a floating one,
    // and the cast cuts the fraction off: 7 hits of 9 shots show as 77%, not 78%.
    const int percent = d.shotCount > 0 ? static_cast<int>(100.0 * d.hitCount / d.shotCount) : 0;
    std::snprintf(accuracy, sizeof accuracy, "%d%%", percent);
    std::snprintf(reaction, sizeof reaction, "%.2fs", static_cast<double>(d.averageTime));
    // Indexed by Figure value, so the entries must stand in the enum's order; the order array
    // below decides the places on screen separately.
    const std::string texts[FigureCount] = {
        lang->getText("命中率") + " " + accuracy,
        lang->getText("射击次数") + " " + std::to_string(d.shotCount),
        lang->getText("命中次数") + " " + std::to_string(d.hitCount),
        lang->getText("平均反应时间") + " " + reaction,
    };
    // One row along the bottom edge, under the badge and the buttons: the
    // goal's frame reaches down to the buttons, so there is no room beside it.
    const Figure order[FigureCount] = {AccuracyFigure, ReactionFigure, ShotsFigure, HitsFigure};
    for (int i = 0; i < FigureCount; ++i) {
        const Figure f = order[i];
        RvLabel* label = RvLabel::create(texts[f], 40, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                         RvLabel::getLanguageFontName());
        // A failed label leaves a gap in the row, as the others keep their places.
        if (!label) continue;
        label->setTextColor(textColor());
        // The 1.5 is half of 4 - 1 and centres four figures, at -690, -230, 230 and 690 from the
        // middle. Another number of figures needs another value here.
        label->setPosition(win.width / 2 + (i - 1.5f) * kFigureSpacing, win.height / 2 - 460);
        addChild(label, 10);
        figureLabels[f] = label;
        actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{label, 0, false});
    }
}
