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

TrainingGameOverLayer* TrainingGameOverLayer::create() {
    return createWith<TrainingGameOverLayer>(&TrainingGameOverLayer::init);
}

bool TrainingGameOverLayer::init() {
    if (!GameOverLayerBase::init()) return false;
    newRankShown = false;
    // Stored already, the rating check with it; the screen only shows it.
    result = RunResultStore::takeForScreen(true);
    initScore();
    initTrainingResult();
    initTrainingModeTargetInfo();
    initMenu(menuHeight, !result.verdict.rankUp);
    shareAction = [] { ShareText::shareInvitation(); };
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
        menuHeight = rankBadge->getPositionY() - 70;
    } else {
        menuHeight = b - 400;
    }

    if (verdict.goalReached) {
        verdictLabel->setString(lang->getText("挑战成功!"));
        if (verdict.rankUp) {
            newRankShown = true;
            noteLabel->setString(lang->getText("新难度解锁!"));
        }
    } else {
        if (g->getEnemyModeType() == ZenMode && d.missCount > 0) {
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
        bestLabel->setString(bestWord + text);
    } else {
        bestLabel->setNumber(result.drillBestScore);
    }
}
