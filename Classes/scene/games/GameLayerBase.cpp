/*
 * Runs one game from setup to the result screen. init builds the session and the parts around it,
 * readyGame leads to startGame, and from then on shots, attacks and the countdown are reported to
 * the session's rules. What the rules decide comes back as events in onRunEvent, which stops the
 * run and shows the end mark, or gives control back after an attack. The mark's callback leads to
 * gameover, which stores the result and changes the scene. The flags for started, stopped, leaving
 * and over keep these steps from running twice, and the shared stage flag tells late callbacks
 * that the layer is gone.
 */
#include "scene/games/GameLayerBase.h"

#include <cmath>
#include <string>
#include <vector>

#include "scene/GameEvents.h"
#include "scene/PauseBoard.h"
#include "scene/SceneRouter.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/PlatformUtil.h"
#include "scene/RunResultStore.h"
#include "scene/SensitivityFinderRun.h"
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
#include "util/Util.h"
#include "view/FocusRing.h"
#include "view/GameNotifications.h"
#include "view/RvScaleButton.h"

using namespace eng;

namespace {
constexpr int kMapEdgeTag = PhysicsUtil::kMapEdgeTag;
constexpr int kMovingObstacleTag = PhysicsUtil::kMovingObstacleTag;
constexpr EffectType kAttackLandedSound = EffectType::Attack;
constexpr float kEndMarkDelay = 0.5f;
constexpr float kGameOverDelay = 0.2f;

bool testingSensitivity() { return GlobalData::getInstance()->isTestingSensivity(); }
bool findingSensitivity() { return GlobalData::getInstance()->getEnemyModeType() == SensitivityFinder; }
}  // namespace

GameLayerBase* GameLayerBase::create() {
    return createWith<GameLayerBase>(&GameLayerBase::init);
}

// Searches the scene's children and one level below them. A layer counts only while it is running
// and its stage flag is still true, so one that has already exited is passed over.
GameLayerBase* GameLayerBase::findRunning(Node* scene) {
    if (!scene) return nullptr;
    for (Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<GameLayerBase*>(child))
            if (layer->isRunning() && layer->isOnStage()) return layer;
        // A transition holds the scenes it goes between.
        for (Node* inner : child->getChildren())
            if (auto* layer = dynamic_cast<GameLayerBase*>(inner))
                if (layer->isRunning() && layer->isOnStage()) return layer;
    }
    return nullptr;
}

// Target hooks and the end mark hold their own copies of the flag's pointer, so they can still
// read false from it after this layer has been destroyed.
GameLayerBase::~GameLayerBase() {
    *onStage = false;
    EffectPlayer::getInstance()->clearRunLayer(this);
}

// Fails only when the base layer or the map cannot be made. Other parts, such as the spawner or
// the controls, may stay null, which is why later code tests their pointers before use.
bool GameLayerBase::init() {
    if (!SceneBaseLayer::init()) return false;
    timeUp = gameOverDone = gameStopped = false;

    // These shared objects keep their values from one run to the next, so they are cleared before
    // the session takes its configuration and before any part is built.
    GameData::getInstance()->clearData();
    GlobalData::getInstance()->clearDataForNewGame();
    EffectPlayer::getInstance()->clear();
    EffectPlayer::getInstance()->preparePools();
    EffectPlayer::getInstance()->setRunLayer(this);
    // The session has to exist before the parts below, because the countdown, score, lives, level
    // controller and energy bar are each handed it when they are created.
    session = std::make_shared<RunSession>(GlobalData::getInstance()->makeRunConfig());
    session->events.subscribe([this](const RunEvent& e) { onRunEvent(e); });
    // The events kept are those of one frame.
    schedule([this](float) { session->events.clearFrame(); }, "runEventsFrame");

    // The map comes first among the parts: the spawner is added to it as a child, and tilt
    // readings move it.
    initGameMap();
    if (!gameMap) return false;
    // Space fires in a run and the arrows tilt; the sensitivity test's bar and buttons take focus.
    if (testingSensitivity())
        FocusRing::keepKeys(this, {KeyCode::KEY_SPACE});
    else
        FocusRing::stayOut(this);
    initGameAcceleration();
    if (testingSensitivity())
        initGameSensivityBar();
    else if (!findingSensitivity())  // the finder's blocks keep their own time
        initTime();
    initMenu();
    initEnemyCreator();
    if (findingSensitivity()) {
        finderRun = SensitivityFinderRun::create(this);
        if (finderRun) addChild(finderRun, 10);
    }

    UserData* store = UserData::getInstance();
    // The guide appears only while GuideDone is 0 and the operation type is 1, and not for the
    // auto-player or in the sensitivity test. While it is up, the controls, crosshair and score do
    // not exist yet; hideGuide builds them.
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
            // With the guide up, the end of this animation must not start anything. hideGuide
            // plays its own appear animation and readies the run from there.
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
    // The edge tag given here is the one dealWithPhysicsNodeSeparate looks for when an obstacle
    // leaves the border.
    PhysicsUtil::instance()->tiePhysicsBox(gameMap, GLBitmask{1, 16, 16}, kMapEdgeTag, gameMap->getGameArea().size,
                                           false);
}

void GameLayerBase::initGameAcceleration() {
    if (!testingSensitivity() && UserData::getInstance()->getValue(TiltOn) == 0) return;
    gameAcceleration = GameAcceleration::create([this] { return gameMap; });
    if (gameAcceleration) addChild(gameAcceleration);
}

void GameLayerBase::initTime() {
    downTimeNode = DownTimeNode::create(session);
    if (!downTimeNode) return;
    const Size win = Director::getInstance()->getWinSize();
    downTimeNode->setPosition(win.width - 50.f, win.height - 60.f);
    addChild(downTimeNode, 10);
}

void GameLayerBase::initGameSensivityBar() {
    // The bar is made before the controls, which initAfterGuide creates, so a value that arrives
    // earlier is dropped.
    sensitivityNode = GameSensitivityNode::create([this](float v) {
        if (gameOperation) gameOperation->setSensivityValue(v);
    });
    if (sensitivityNode) addChild(sensitivityNode, 100);
}

void GameLayerBase::initMenu() {
    RvScaleButton* back = createBackButton([this](Ref*) { leaveRun(); });
    if (!back) return;
    if (!testingSensitivity()) back->setOpacity(100);
    const Size win = Director::getInstance()->getWinSize();
    // Places the button half its scaled height below the top of the window: a height of 80 at
    // scale 0.5 puts it 20 down.
    back->setPositionY(win.height - back->getContentSize().height * back->getScaleY() * 0.5f);
}

void GameLayerBase::leaveRun() {
    // The back button, the back key, the pause board and the auto-player can all lead here, and
    // restartRun sets the same flag, so only the first request changes the scene.
    if (leaving) return;
    leaving = true;
    const bool home = !GlobalData::getInstance()->getTrainingMode() || testingSensitivity();
    if (!testingSensitivity()) PlatformUtil::getInstance()->checkFullpageAD();
    sceneRouter()->gotoScene(home ? Home : TrainingMode);
}

float GameLayerBase::getAimSensitivity() {
    // In the finder, whichever scheme it tunes aims with the block's value.
    if (finderRun && finderRun->getAppliedSensitivity() > 0) return finderRun->getAppliedSensitivity();
    // Before the controls exist, for instance while the guide is up, the answer is 0.
    return gameOperation ? gameOperation->getSensivityValue() : 0.f;
}

void GameLayerBase::leaveAsAutoPlayer() {
    if (leaving || gameOverDone) return;
    // The figures have to be filled in before postRunEnded, which is handed GameData as it stands.
    // This way out does not call storeResult.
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
    if (!enemyCreator) return;
    gameMap->addChild(enemyCreator);
    enemyCreator->setGameMap(gameMap);
    EnemyNode::Hooks hooks;
    // The blasted hook needs only the session, so it holds it weakly and does nothing once the
    // session is released. The two attack hooks call into the layer itself, so they test the stage
    // flag before they touch it.
    std::weak_ptr<RunSession> run = session;
    hooks.blasted = [run](int elapsedMs) {
        if (RunSessionPtr s = run.lock()) {
            s->rules.targetBlasted(s->state, elapsedMs);
            GameData::getInstance()->fillCounters(s->state);
        }
    };
    std::shared_ptr<bool> live = onStage;
    hooks.attackStarted = [this, live] {
        if (*live) onEnemyStartAttacked();
    };
    hooks.attackLanded = [this, live] {
        if (*live) onEnemyAttacked();
    };
    enemyCreator->setTargetHooks(hooks);
}

void GameLayerBase::showGuide() {
    guideNode = GuideNode::create([this] { hideGuide(); });
    if (!guideNode) {
        // Without a guide the rest is built at once, and since guideNode stays null, the appear
        // animation started in init goes on to ready the run.
        initAfterGuide();
        return;
    }
    addChild(guideNode, 20);
    actionPlayer->fadeNodes.push_back(ActionNodeInfo{guideNode, 0, false});
}

void GameLayerBase::hideGuide() {
    // A second call finds no guide and returns, so the controls and score are built only once.
    if (!guideNode) return;
    guideNode->removeFromParent();
    guideNode = nullptr;
    // The action player still lists the guide that was just removed. Its lists are emptied before
    // initAfterGuide registers the new nodes, so the appear animation does not work on a node that
    // is gone.
    actionPlayer->clearAll();
    initAfterGuide();
    actionPlayer->runAppearAction([this] { readyGame(); });
}

void GameLayerBase::initAfterGuide() {
    initOperation();
    initAimNode();
    // The sensitivity test gets controls and a crosshair only. Having no score node is also what
    // makes calculateGameData report a score of 0 for it.
    if (testingSensitivity()) return;
    initScore();
    if (GlobalData::getInstance()->getCurrentEnemyModeData().hasLives) initLife();
    if (!GlobalData::getInstance()->getTrainingMode()) {
        if (GameLevelController* levels = GameLevelController::create(session)) addChild(levels);
        initEnergyBar();
    }
}

void GameLayerBase::initOperation() {
    gameOperation = GameOperation::create(this);
    if (gameOperation) addChild(gameOperation);
}

void GameLayerBase::initAimNode() {
    aimNode = AimNode::create(this);
    if (!aimNode) return;
    const Size win = Director::getInstance()->getWinSize();
    aimNode->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(aimNode, 5);
    actionPlayer->fadeNodes.push_back(ActionNodeInfo{aimNode, 0, false});
}

void GameLayerBase::initScore() {
    scoreNode = ScoreNode::create(session);
    if (!scoreNode) return;
    const Size win = Director::getInstance()->getWinSize();
    scoreNode->setPosition(win.width * 0.5f, win.height - 150.f);
    addChild(scoreNode, 10);
    actionPlayer->fadeNodes.push_back(ActionNodeInfo{scoreNode, 0, false});
}

void GameLayerBase::initLife() {
    lifeNode = LifeNode::create(session);
    if (!lifeNode) return;
    addChild(lifeNode, 5);
    actionPlayer->moveNodes[MoveTypeTop].push_back(ActionNodeInfo{lifeNode, 0, false});
}

void GameLayerBase::initEnergyBar() {
    feverEnergyBar = FeverEnergyBar::create(session, actionPlayer);
    if (feverEnergyBar) addChild(feverEnergyBar, 10);
}

void GameLayerBase::startAIPlayer() {
    if (aiPlayer) return;
    aiPlayer = AIPlayer::create(this);
    if (!aiPlayer) return;
    addChild(aiPlayer);
    aiPlayer->start();
}

void GameLayerBase::readyGame() {
    if (GlobalData::getInstance()->getTrainingMode()) {
        startGame();
        return;
    }
    if (GameReadyEffect* ready = GameReadyEffect::create([this] { startGame(); })) addChild(ready, 10);
}

void GameLayerBase::startGame() {
    // Keeps a late ready callback from starting a run that has already been stopped, and a second
    // one from starting the spawner and the countdown again.
    if (gameStopped || runStarted) return;
    runStarted = true;
    if (enemyCreator) enemyCreator->startCreateEnemy();
    if (downTimeNode) downTimeNode->start();
    if (gameOperation) {
        gameOperation->setReady(true);
        gameOperation->setPointerCaptured(true);
    }
    // Tilt starts here and not during the countdown, so the rest pose is how the device is held
    // when play begins.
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
    // Set before the parts are stopped, so a repeated call returns at once and pauseRun refuses
    // from here on.
    gameStopped = true;
    // The rules are stopped before the targets are blown up, so the blasted hooks that follow
    // reach a state that has already been stopped.
    session->rules.stop(session->state);
    if (enemyCreator) {
        enemyCreator->stopCreateEnemy();
        enemyCreator->blastAllEnemys();
    }
    if (downTimeNode) downTimeNode->pauseTime();
    if (gameOperation) {
        gameOperation->setEnableTouch(false);
        gameOperation->setPointerCaptured(false);
    }
    if (gameAcceleration) gameAcceleration->stop();
    if (feverEnergyBar) feverEnergyBar->clearEnergy();
}

void GameLayerBase::showEndMark(int endType) {
    std::shared_ptr<bool> live = onStage;
    GameEndMark* mark = GameEndMark::create(static_cast<GameEndType>(endType), [this, live] {
        // The mark outlives nothing but its scene; still, a run off the stage is not ours to end.
        if (*live) gameover(kGameOverDelay);
    });
    // The crosshair would poke out between the mark's text and its logo.
    if (aimNode) aimNode->runAction(FadeOut::create(0.2f));
    if (mark) {
        mark->show();
        GameEvents::post(GameEventKind::RunEndShown, this);
    } else {
        // If the mark cannot be made, its callback will never come, so the run is ended from here.
        gameover(kGameOverDelay);
    }
}

void GameLayerBase::shootAt(const Vec2& worldPoint) {
    // No shot is booked while the pause board is up.
    if (pauseBoard) return;
    const EnemyCreator::HitResult hit = enemyCreator ? enemyCreator->shootAt(worldPoint) : EnemyCreator::HitResult{};
    // Time spent paused is taken off the clock: at 50000 with 3000 spent in pauses, the rules are
    // given 47000. Without a spawner, a default hit result is booked.
    session->rules.shot(session->state, hit.outcome, Util::getMicroSecond() - pausedMs, session->events);
    // Copied here as well as in onRunEvent, so the shot is counted whether or not it raised an
    // event.
    GameData::getInstance()->fillCounters(session->state);
}

// The counters are copied before the event is acted on, so GameData is up to date when the run is
// stopped or the end mark is shown.
void GameLayerBase::onRunEvent(const RunEvent& e) {
    GameData::getInstance()->fillCounters(session->state);
    switch (e.type) {
        case RunEventType::Ended:
            if (e.reason == RunEndReason::TimeOver) {
                timeUp = true;
                stopGame();
                // When time runs out, the mark waits 0.5 s after the stop; the other endings show
                // it at once. With the mark's own 1.45 s, gameover follows about 1.95 s after the
                // time is up.
                scheduleOnce([this](float) { showEndMark(TimeOver); }, kEndMarkDelay, "timeOverFunc");
            } else {
                stopGame();
                showEndMark(e.reason == RunEndReason::Miss ? Miss : LifeOver);
            }
            break;
        case RunEventType::AttackOver:
            // Undoes what the attack switched off: onEnemyAttacked disabled touch and
            // onEnemyStartAttacked stopped the spawner.
            if (gameOperation) gameOperation->setEnableTouch(true);
            if (enemyCreator) enemyCreator->resumeCreateEnemy();
            break;
        default: break;
    }
}

// Only tells the rules. When they end the run, the Ended event arrives in onRunEvent, and the
// stopping is done there.
void GameLayerBase::onTimeOver() { session->rules.timeOver(session->state, session->events); }

void GameLayerBase::onEnemyStartAttacked() {
    session->rules.attackStarted(session->state, session->events);
    if (!enemyCreator) return;
    enemyCreator->stopAllEnemysAttacking();
    // Spawning stays off until an AttackOver event resumes it.
    enemyCreator->stopCreateEnemy();
}

void GameLayerBase::onEnemyAttacked() {
    // An attack that lands after the run has ended costs nothing and plays no effect.
    if (session->state.ended) return;
    MusicManager::getInstance()->playEffect(kAttackLandedSound);
    EffectPlayer::getInstance()->showShootedAction();
    session->rules.attackLanded(session->state, session->events);
    if (gameOperation) gameOperation->setEnableTouch(false);
    GameData::getInstance()->fillCounters(session->state);

    // At 45 degrees a length of 50 gives a step of about (35.4, 35.4). Each group goes out, back,
    // out the other way and back, so its moves add up to zero and the shake leaves no offset. Four
    // groups of four moves at 0.05 s take 0.8 s.
    const float a = kPI / 4.f;
    const Vec2 d(50.f * std::cos(a), 50.f * std::sin(a));
    std::vector<FiniteTimeAction*> steps;
    for (int group = 0; group < 4; ++group) {
        steps.push_back(MoveBy::create(0.05f, d));
        steps.push_back(MoveBy::create(0.05f, -d));
        steps.push_back(MoveBy::create(0.05f, -d));
        steps.push_back(MoveBy::create(0.05f, d));
    }
    // Runs after the shake: a white layer over the scene fades in 0.5 s and removes itself, while
    // the targets and the fever energy are cleared beneath it.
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
    // The rules hear that the attack is over 1.8 s after it landed: 0.8 s of shaking and 1 s of
    // waiting. Touch stays disabled until their AttackOver event arrives, so dropping this step
    // would leave the controls dead.
    steps.push_back(CallFunc::create([this] { session->rules.attackOver(session->state, session->events); }));
    gameMap->runAction(Sequence::create(steps));
}

void GameLayerBase::calculateGameData() {
    GameData* d = GameData::getInstance();
    const RunState& s = session->state;
    d->fillCounters(s);
    // runSeconds grows only in runs without a countdown; the rules are given it together with the
    // state and work out the play time.
    d->playTime = session->rules.playTime(s, runSeconds);
    d->score = scoreNode ? s.score : 0;
    // Without a life node, lifeCount keeps the value it had.
    if (lifeNode) d->lifeCount = s.lives;
    // Needs the play time set above, so the order of these lines matters.
    d->averageTime = session->rules.averageTime(s, d->playTime);
}

void GameLayerBase::storeResult() { RunResultStore::storeRunEnd(timeUp); }

void GameLayerBase::gameover(float delay) {
    // Lets the figures be stored and the run's end be posted only once, even if a second end
    // callback arrives.
    if (gameOverDone) return;
    gameOverDone = true;
    calculateGameData();
    // Stored before the figures line and before any result animation.
    storeResult();
    GameEvents::postRunEnded(*GameData::getInstance());
    const bool training = GlobalData::getInstance()->getTrainingMode();
    // The scene changes when the disappear animation calls back. The mode is captured by value, so
    // the callback does not need this layer.
    actionPlayer->runDisappearAction(
        [training] { sceneRouter()->gotoScene(training ? TrainingGameOver : GameOver); }, delay);
}

bool GameLayerBase::eventContactSeparate(PhysicsContact& contact) {
    Node* a = contact.getNodeA();
    Node* b = contact.getNodeB();
    if (!a || !b) return true;
    // A contact may name its two nodes in either order, so both orders are tried; the handler
    // ignores the one that does not fit.
    dealWithPhysicsNodeSeparate(a, b, Vec2::ZERO);
    dealWithPhysicsNodeSeparate(b, a, Vec2::ZERO);
    return true;
}

// Gives an obstacle its set speed back after it leaves the map edge, keeping the direction the
// physics gave it. A velocity of (3, 4) with a set speed of 10 becomes (6, 8). A body at rest has
// angle 0 and so moves off along positive x. Other pairs of nodes are left alone.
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
#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    // A window that loses focus pauses the run (the phone's run freezes in the
    // background and goes on when it comes back, as it always has).
    NotificationCenter::getInstance()->addObserver(this, [this](Ref*) { pauseRun(); },
                                                   GameNotification::EnterBackground);
#endif
}

void GameLayerBase::onExit() {
    // The observer's lambda holds a pointer to this layer, so it must be removed before the layer
    // can be released.
    NotificationCenter::getInstance()->removeAllObservers(this);
    // Left without a game over: the figures were never computed, none are printed.
    if (runStarted && !gameOverDone) GameEvents::post(GameEventKind::RunLeft, this);
    // Off the stage the run is over for the parts that ask.
    *onStage = false;
    EffectPlayer::getInstance()->clearRunLayer(this);
    SceneBaseLayer::onExit();
}

void GameLayerBase::onEnterTransitionDidFinish() {
    SceneBaseLayer::onEnterTransitionDidFinish();
    playSceneBackgroundMusic(1);
}

void GameLayerBase::onKeyReleased(KeyCode code, Event*) {
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    // On the phone (also in its browser, whose back gesture is the back key)
    // the back key leaves the run, as the back button does; the pause menu is
    // the desktop's (Escape, Pause, a window losing focus).
    if (code == KeyCode::KEY_BACK) {
        leaveRun();
        return;
    }
#endif
    if (code == KeyCode::KEY_BACK || code == KeyCode::KEY_PAUSE) {
        if (gameStopped)
            leaveRun();
        else
            pauseRun();
    } else if (code == KeyCode::KEY_R) {
        restartRun();
    }
}

void GameLayerBase::pauseRun() {
    // Refuses a second board, a run that is already leaving or stopped, and a layer that is off
    // the stage.
    if (pauseBoard || leaving || gameStopped || !*onStage) return;
    Scene* scene = getScene();
    if (!scene) return;
    pauseBoard = PauseBoard::create([this](PauseBoard::Choice c) {
        if (c == PauseBoard::Resume)
            resumeRun();
        else if (c == PauseBoard::Restart)
            restartRun();
        else
            leaveRun();
    });
    if (!pauseBoard) {
        log("*pause: the pause board could not be made; the run goes on");
        return;
    }
    // The nodes are frozen before the board is added to the scene; the other way round, the board
    // would be frozen with them and could not be used.
    for (Node* n : scene->getChildren()) PauseBoard::freeze(n);
    if (PhysicsWorld* world = scene->getPhysicsWorld()) {
        // The world's own speed is remembered, so resumeRun restores that value instead of
        // assuming 1.
        physicsSpeed = world->getSpeed();
        world->setSpeed(0);
    }
    pausedAtMs = Util::getMicroSecond();
    scene->addChild(pauseBoard, 2000);
    // The board is worked with the pointer.
    if (gameOperation) gameOperation->setPointerCaptured(false);
}

void GameLayerBase::resumeRun() {
    if (!pauseBoard) return;
    Scene* scene = getScene();
    // resumeRun is called from the board's own callback, so this reference keeps the board alive
    // until the function returns, although it is taken out of the scene here.
    RefPtr<PauseBoard> board(pauseBoard);
    pauseBoard->removeFromParent();
    pauseBoard = nullptr;
    if (!scene) return;
    for (Node* n : scene->getChildren()) PauseBoard::thaw(n);
    if (PhysicsWorld* world = scene->getPhysicsWorld()) world->setSpeed(physicsSpeed);
    const int stood = Util::getMicroSecond() - pausedAtMs;
    // Adds up over several pauses, for the times shootAt passes to the rules. Targets already on
    // the map have their birth shifted by this pause alone: one born at 1000 counts as born at
    // 4000 after a pause of 3000, which keeps the pause out of its reaction time.
    pausedMs += stood;
    if (enemyCreator)
        for (const auto& e : enemyCreator->getEnemyNodes()) e->shiftBornTime(stood);
    // A pause taken before the run has started leaves the pointer free; startGame captures it when
    // play begins.
    if (gameOperation && runStarted && !gameStopped) gameOperation->setPointerCaptured(true);
}

void GameLayerBase::restartRun() {
    // Refused once gameover has begun, since the result is stored by then and the change to the
    // result screen is under way. Setting the flag also keeps leaveRun from asking for another
    // scene.
    if (leaving || gameOverDone) return;
    leaving = true;
    sceneRouter()->gotoScene(Game);
}
