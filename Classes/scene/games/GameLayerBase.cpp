#include "scene/games/GameLayerBase.h"

#include <cmath>
#include <string>
#include <vector>

#include "scene/GameEvents.h"
#include "scene/SceneRouter.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "platform/PlatformUtil.h"
#include "scene/RunResultStore.h"
#include "scene/games/AIPlayer.h"
#include "scene/games/AimNode.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/ObstacleSprite.h"
#include "scene/games/FeverEnergyBar.h"
#include "scene/games/GameAcceleration.h"
#include "scene/games/GameData.h"
#include "scene/games/GameEndMark.h"
#include "scene/games/GameLevelController.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameOperation.h"
#include "scene/games/GameReadyEffect.h"
#include "scene/games/GameSensitivityNode.h"
#include "scene/games/GuideNode.h"
#include "scene/games/LifeNode.h"
#include "scene/games/ScoreNode.h"
#include "util/ActionPlayerNode.h"
#include "util/PhysicsUtil.h"
#include "view/RvScaleButton.h"

using namespace eng;

namespace {
constexpr int kMapEdgeTag = PhysicsUtil::kMapEdgeTag;
constexpr int kMovingObstacleTag = PhysicsUtil::kMovingObstacleTag;
constexpr EffectType kAttackLandedSound = EffectType::Attack;
constexpr float kEndMarkDelay = 0.5f;
constexpr float kGameOverDelay = 0.2f;

bool testingSensitivity() { return GlobalData::getInstance()->isTestingSensivity(); }
}  // namespace

GameLayerBase* GameLayerBase::create() {
    return createWith<GameLayerBase>(&GameLayerBase::init);
}

GameLayerBase::~GameLayerBase() {
    if (instance == this) instance = nullptr;
}

bool GameLayerBase::init() {
    if (!SceneBaseLayer::init()) return false;
    instance = this;
    timeUp = underAttack = timeOverPending = gameOverDone = gameStopped = false;

    GameData::getInstance()->clearData();
    GlobalData::getInstance()->clearDataForNewGame();
    EffectPlayer::getInstance()->clear();

    initGameMap();
    if (!gameMap) {
        if (instance == this) instance = nullptr;
        return false;
    }
    initGameAcceleration();
    if (testingSensitivity())
        initGameSensivityBar();
    else
        initTime();
    initMenu();
    initEnemyCreator();

    UserData* store = UserData::getInstance();
    const bool guide = store->getValue(GuideDone) == 0 && store->getValue(OperationType) == 1 &&
                       !GameData::getInstance()->autoPlay && !testingSensitivity();
    if (guide)
        showGuide();
    else
        initAfterGuide();

    if (testingSensitivity()) {
        readyGame();
        if (GameData::getInstance()->autoPlay) startAIPlayer();
    } else {
        actionPlayer->runAppearAction([this] {
            if (guideNode) return;
            readyGame();
            if (GameData::getInstance()->autoPlay) startAIPlayer();
        });
    }
    return true;
}

void GameLayerBase::initGameMap() {
    gameMap = createGameBackground(true, testingSensitivity());
    if (!gameMap) return;
    PhysicsUtil::instance()->tiePhysicsBox(gameMap, GLBitmask{1, 16, 16}, kMapEdgeTag, gameMap->getGameArea().size,
                                           false);
}

void GameLayerBase::initGameAcceleration() {
    if (!testingSensitivity() && UserData::getInstance()->getValue(TiltOn) == 0) return;
    gameAcceleration = GameAcceleration::create();
    if (gameAcceleration) addChild(gameAcceleration);
}

void GameLayerBase::initTime() {
    downTimeNode = DownTimeNode::create();
    if (!downTimeNode) return;
    const Size win = Director::getInstance()->getWinSize();
    downTimeNode->setPosition(win.width - 50.f, win.height - 60.f);
    addChild(downTimeNode, 10);
}

void GameLayerBase::initGameSensivityBar() {
    sensitivityNode = GameSensitivityNode::create();
    if (sensitivityNode) addChild(sensitivityNode, 100);
}

void GameLayerBase::initMenu() {
    RvScaleButton* back = createBackButton([this](Ref*) { leaveRun(); });
    if (!back) return;
    if (!testingSensitivity()) back->setOpacity(100);
    const Size win = Director::getInstance()->getWinSize();
    back->setPositionY(win.height - back->getContentSize().height * back->getScaleY() * 0.5f);
}

void GameLayerBase::leaveRun() {
    if (leaving) return;
    leaving = true;
    const bool home = !GlobalData::getInstance()->getTrainingMode() || testingSensitivity();
    if (!testingSensitivity()) PlatformUtil::getInstance()->checkFullpageAD();
    sceneRouter()->gotoScene(home ? Home : TrainingMode);
}

void GameLayerBase::leaveAsAutoPlayer() {
    if (leaving || gameOverDone) return;
    calculateGameData();
    GameEvents::postRunEnded(*GameData::getInstance());
    if (RvScaleButton* back = getBackButton())
        back->activate();
    else
        leaveRun();
    GameEvents::post(GameEventKind::LeftWithoutResult);
}

void GameLayerBase::initEnemyCreator() {
    enemyCreator = EnemyCreator::createEnemyCreator(GlobalData::getInstance()->getEnemyModeType());
    if (enemyCreator) gameMap->addChild(enemyCreator);
}

void GameLayerBase::showGuide() {
    guideNode = GuideNode::create();
    if (!guideNode) {
        initAfterGuide();
        return;
    }
    addChild(guideNode, 20);
    actionPlayer->fadeNodes.push_back(ActionNodeInfo{guideNode, 0, false});
}

void GameLayerBase::hideGuide() {
    if (!guideNode) return;
    guideNode->removeFromParent();
    guideNode = nullptr;
    actionPlayer->clearAll();
    initAfterGuide();
    actionPlayer->runAppearAction([this] { readyGame(); });
}

void GameLayerBase::initAfterGuide() {
    initOperation();
    initAimNode();
    if (testingSensitivity()) return;
    initScore();
    if (GlobalData::getInstance()->getCurrentEnemyModeData().hasLives) initLife();
    if (!GlobalData::getInstance()->getTrainingMode()) {
        if (GameLevelController* levels = GameLevelController::create()) addChild(levels);
        initEnergyBar();
    }
}

void GameLayerBase::initOperation() {
    gameOperation = GameOperation::create();
    if (gameOperation) addChild(gameOperation);
}

void GameLayerBase::initAimNode() {
    aimNode = AimNode::create();
    if (!aimNode) return;
    const Size win = Director::getInstance()->getWinSize();
    aimNode->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(aimNode, 5);
    actionPlayer->fadeNodes.push_back(ActionNodeInfo{aimNode, 0, false});
}

void GameLayerBase::initScore() {
    scoreNode = ScoreNode::create();
    if (!scoreNode) return;
    const Size win = Director::getInstance()->getWinSize();
    scoreNode->setPosition(win.width * 0.5f, win.height - 150.f);
    addChild(scoreNode, 10);
    actionPlayer->fadeNodes.push_back(ActionNodeInfo{scoreNode, 0, false});
}

void GameLayerBase::initLife() {
    lifeNode = LifeNode::create();
    if (!lifeNode) return;
    addChild(lifeNode, 5);
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{lifeNode, 0, false});
}

void GameLayerBase::initEnergyBar() {
    feverEnergyBar = FeverEnergyBar::create();
    if (feverEnergyBar) addChild(feverEnergyBar, 10);
}

void GameLayerBase::startAIPlayer() {
    if (aiPlayer) return;
    aiPlayer = AIPlayer::create();
    if (!aiPlayer) return;
    addChild(aiPlayer);
    aiPlayer->start();
}

void GameLayerBase::readyGame() {
    if (GlobalData::getInstance()->getTrainingMode()) {
        startGame();
        return;
    }
    if (GameReadyEffect* ready = GameReadyEffect::create()) addChild(ready, 10);
}

void GameLayerBase::startGame() {
    if (gameStopped || runStarted) return;
    runStarted = true;
    if (enemyCreator) enemyCreator->startCreateEnemy();
    if (downTimeNode) downTimeNode->start();
    if (gameOperation) gameOperation->setReady(true);
    if (gameAcceleration) gameAcceleration->checkAcceleration();
    // Seconds played, for runs without a countdown (the sensitivity test);
    // a countdown gives the play time itself.
    if (!downTimeNode) {
        schedule([this](float dt) {
            if (!gameStopped) runSeconds += dt;
        }, "runClock");
    }
    GameEvents::post(GameEventKind::RunStarted, this);
}

void GameLayerBase::stopGame() {
    if (gameStopped) return;
    gameStopped = true;
    if (enemyCreator) {
        enemyCreator->stopCreateEnemy();
        enemyCreator->blastAllEnemys();
    }
    if (downTimeNode) downTimeNode->pauseTime();
    if (gameOperation) gameOperation->setEnableTouch(false);
    if (gameAcceleration) gameAcceleration->stop();
    if (feverEnergyBar) feverEnergyBar->clearEnergy();
}

void GameLayerBase::showEndMark(int endType) {
    GameLayerBase* self = this;
    GameEndMark* mark = GameEndMark::create(static_cast<GameEndType>(endType), [self] {
        // The mark outlives nothing but its scene; still, a newer run is not ours to end.
        if (GameLayerBase::instance == self) self->gameover(kGameOverDelay);
    });
    // The crosshair would poke out between the mark's text and its logo.
    if (aimNode) aimNode->runAction(FadeOut::create(0.2f));
    if (mark) {
        mark->show();
        GameEvents::post(GameEventKind::RunEndShown, this);
    } else {
        gameover(kGameOverDelay);
    }
}

void GameLayerBase::onTimeOver() {
    timeOverPending = true;
    if (gameStopped || underAttack) return;
    timeUp = true;
    stopGame();
    scheduleOnce([this](float) { showEndMark(TimeOver); }, kEndMarkDelay, "timeOverFunc");
}

void GameLayerBase::onLoseLife() {
    if (gameStopped) return;
    stopGame();
    showEndMark(LifeOver);
}

void GameLayerBase::onHitEmpty() {
    GlobalData* g = GlobalData::getInstance();
    if (!g->getTrainingMode() || g->getEnemyModeType() != ZenMode || gameStopped) return;
    stopGame();
    showEndMark(Miss);
}

void GameLayerBase::onEnemyStartAttacked() {
    if (!enemyCreator) return;
    enemyCreator->stopAllEnemysAttacking();
    enemyCreator->stopCreateEnemy();
}

void GameLayerBase::onEnemyAttacked() {
    if (gameStopped) return;
    MusicManager::getInstance()->playEffect(kAttackLandedSound);
    EffectPlayer::getInstance()->showShootedAction();
    underAttack = true;
    if (lifeNode) lifeNode->loseLife();
    if (gameOperation) gameOperation->setEnableTouch(false);
    GameData::getInstance()->comboStreak = 0;

    const float a = kPI / 4.f;
    const Vec2 d(50.f * std::cos(a), 50.f * std::sin(a));
    std::vector<FiniteTimeAction*> steps;
    for (int group = 0; group < 4; ++group) {
        steps.push_back(MoveBy::create(0.05f, d));
        steps.push_back(MoveBy::create(0.05f, -d));
        steps.push_back(MoveBy::create(0.05f, -d));
        steps.push_back(MoveBy::create(0.05f, d));
    }
    steps.push_back(CallFunc::create([this] {
        Node* parent = getScene();
        if (!parent) parent = Director::getInstance()->getRunningScene();
        if (parent) {
            LayerColor* flash = LayerColor::create(Color4B(255, 255, 255, 255));
            parent->addChild(flash, 1000);
            flash->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create()));
        }
        if (enemyCreator) enemyCreator->removeAllEnemys();
        if (feverEnergyBar) feverEnergyBar->clearEnergy();
    }));
    steps.push_back(DelayTime::create(1.f));
    steps.push_back(CallFunc::create([this] {
        underAttack = false;
        if (lifeNode && lifeNode->getCurrentLifeNumber() == 0) {
            onLoseLife();
        } else if (timeOverPending) {
            onTimeOver();
        } else {
            if (gameOperation) gameOperation->setEnableTouch(true);
            if (enemyCreator) enemyCreator->resumeCreateEnemy();
        }
    }));
    gameMap->runAction(Sequence::create(steps));
}

void GameLayerBase::calculateGameData() {
    GameData* d = GameData::getInstance();
    if (downTimeNode)
        d->playTime = downTimeNode->getInitTime() - downTimeNode->getCurrentTime();
    else
        d->playTime = static_cast<int>(runSeconds);
    d->score = scoreNode ? scoreNode->getCurrentScore() : 0;
    if (lifeNode) d->lifeCount = lifeNode->getCurrentLifeNumber();
    if (d->killCount <= 0) {
        d->averageTime = 0;
        return;
    }
    const EnemyModeType mode = GlobalData::getInstance()->getEnemyModeType();
    if (mode == ZenMode || mode == Fangshoufanji)
        d->averageTime = d->reactionTimeTotal / static_cast<float>(d->killCount);
    else
        d->averageTime = static_cast<float>(d->playTime) / static_cast<float>(d->killCount);
}

void GameLayerBase::storeResult() { RunResultStore::storeRunEnd(timeUp); }

void GameLayerBase::gameover(float delay) {
    if (gameOverDone) return;
    gameOverDone = true;
    calculateGameData();
    // Stored before the figures line and before any result animation.
    storeResult();
    GameEvents::postRunEnded(*GameData::getInstance());
    const bool training = GlobalData::getInstance()->getTrainingMode();
    actionPlayer->runDisappearAction(
        [training] { sceneRouter()->gotoScene(training ? TrainingGameOver : GameOver); }, delay);
}

bool GameLayerBase::eventContactSeparate(PhysicsContact& contact) {
    Node* a = contact.getNodeA();
    Node* b = contact.getNodeB();
    if (!a || !b) return true;
    dealWithPhysicsNodeSeparate(a, b, Vec2::ZERO);
    dealWithPhysicsNodeSeparate(b, a, Vec2::ZERO);
    return true;
}

bool GameLayerBase::dealWithPhysicsNodeSeparate(Node* a, Node* b, const Vec2&) {
    if (a->getTag() != kMapEdgeTag || b->getTag() != kMovingObstacleTag) return true;
    auto* obstacle = dynamic_cast<ObstacleSprite*>(b);
    PhysicsBody* body = b->getPhysicsBody();
    if (!obstacle || !body) return true;
    const Vec2 v = body->getVelocity();
    const float theta = std::atan2(v.y, v.x);
    const float s = obstacle->getMoveVelocity().length();
    log("@velocity:%.2f newVelocity:%.2f", static_cast<double>(v.length()), static_cast<double>(s));
    body->setVelocity(Vec2(s * std::cos(theta), s * std::sin(theta)));
    return true;
}

void GameLayerBase::onEnter() {
    SceneBaseLayer::onEnter();
    auto* contact = EventListenerPhysicsContact::create();
    contact->onContactSeparate = [this](PhysicsContact& c) { eventContactSeparate(c); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(contact, this);
}

void GameLayerBase::onExit() {
    // Left without a game over: the figures were never computed, none are printed.
    if (runStarted && !gameOverDone) GameEvents::post(GameEventKind::RunLeft, this);
    if (!gameOverDone) RunResultStore::countLeftMainRun();
    // Off the stage the run is over for the parts that ask; a newer run has already taken over.
    if (instance == this) instance = nullptr;
    SceneBaseLayer::onExit();
}

void GameLayerBase::onEnterTransitionDidFinish() {
    SceneBaseLayer::onEnterTransitionDidFinish();
    playSceneBackgroundMusic(1);
}

void GameLayerBase::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::KEY_BACK) leaveRun();
}
