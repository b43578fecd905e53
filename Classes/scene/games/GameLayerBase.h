#pragma once
// The screen of one run, for the main mode, every drill and the sensitivity
// test alike. It builds the run's parts, starts and stops them, handles the
// three ways a run ends and an attack that lands, and completes GameData.
// It owns the run's RunSession: the rules change the state, the parts show
// what the events tell them. A part the run does not have is returned as nullptr.
#include <memory>

#include "run/RunSession.h"
#include "scene/SceneBaseLayer.h"
#include "scene/games/AIPlayer.h"
#include "scene/games/AimNode.h"
#include "scene/games/GameOperation.h"

namespace eng {
class Node;
class PhysicsContact;
}

class GameMap;
class GameOperation;
class ScoreNode;
class DownTimeNode;
class AimNode;
class LifeNode;
class EnemyCreator;
class FeverEnergyBar;
class GuideNode;
class GameAcceleration;
class GameSensitivityNode;
class AIPlayer;
class PauseBoard;
class SensitivityFinderRun;

class GameLayerBase : public SceneBaseLayer,
                      public AimNode::Context,
                      public GameOperation::Context,
                      public AIPlayer::Context {
public:
    static GameLayerBase* create();
    // The run's layer on the stage of `scene` (or inside its transition), if any.
    static GameLayerBase* findRunning(eng::Node* scene);
    bool init() override;
    ~GameLayerBase() override;

    virtual bool eventContactSeparate(eng::PhysicsContact& contact);
    virtual bool dealWithPhysicsNodeSeparate(eng::Node* a, eng::Node* b, const eng::Vec2& point);
    virtual bool getGameOver() { return gameOverDone; }
    virtual bool getGameStopped() { return gameStopped; }
    GameMap* getGameMap() override { return gameMap; }
    virtual GameOperation* getGameOperation() { return gameOperation; }
    ActionPlayerNode* getActionPlayer() override { return SceneBaseLayer::getActionPlayer(); }
    bool isOnStage() const override { return *onStage; }
    virtual ScoreNode* getScoreNode() { return scoreNode; }
    virtual DownTimeNode* getDownTimeNode() { return downTimeNode; }
    AimNode* getAimNode() override { return aimNode; }
    float getAimSensitivity() override;
    virtual LifeNode* getLifeNode() { return lifeNode; }
    EnemyCreator* getEnemyCreator() override { return enemyCreator; }
    virtual FeverEnergyBar* getFeverEnergyBar() { return feverEnergyBar; }
    virtual GuideNode* getGuideNode() { return guideNode; }
    virtual GameAcceleration* getGameAcceleration() { return gameAcceleration; }

    // The ready countdown after "GO" (main mode) or readyGame (drills).
    void startGame();
    // After the entry animation or the guide: countdown in the main mode,
    // start at once in a drill.
    void readyGame();
    // The guide was touched: drop it, build the rest and ready the run.
    void hideGuide();
    // The countdown reached zero; deferred while an attack plays.
    void onTimeOver();
    // A target begins its attack: no other attack timer runs, nothing spawns.
    void onEnemyStartAttacked();
    // The attack landed: shake, flash, the life goes.
    void onEnemyAttacked();
    // The end mark has shown: figures, rank, exit to the result screen.
    void gameover(float delay);
    void stopGame();
    // GameData as a filled copy of the run's state, for the screens.
    void calculateGameData();

    // The crosshair fired: the spawner answers, the rules book it.
    void shootAt(const eng::Vec2& worldPoint) override;
    RunSessionPtr getRunSession() override { return session; }
    const RunState& getRunState() const { return session->state; }
    // The auto-player is done with a run that has no end of its own (the
    // sensitivity test): its figures are printed as a finished run's, and it
    // leaves by the back button.
    void leaveAsAutoPlayer() override;
    // Works out what the run leaves (best, histories, a drill's rank-up) and stores it at once.
    void storeResult();

    bool getTimeUp() const { return timeUp; }
    bool getUnderAttack() const { return session->state.underAttack; }
    bool getTimeOverPending() const { return session->state.timeOverPending; }
    // startGame has run (the spawner and the countdown are going).
    bool getRunStarted() const { return runStarted; }

    void onEnter() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;
    // Escape / the device's back key opens the pause board (leaves while the
    // end mark shows, as the back button does); R restarts.
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

    // The run and everything on its scene stand still under the pause board
    // until it is resumed; its clock, spawns and actions go on where they were.
    void pauseRun();
    void resumeRun();
    // A fresh run of the same mode and rank; nothing of this one is stored.
    void restartRun();
    bool getPaused() const { return pauseBoard != nullptr; }
    bool isPaused() const override { return getPaused(); }
    PauseBoard* getPauseBoard() const { return pauseBoard; }
    SensitivityFinderRun* getFinderRun() const { return finderRun; }

private:
    void initGameMap();
    void initGameAcceleration();
    void initTime();
    void initGameSensivityBar();
    void initMenu();
    void initEnemyCreator();
    void showGuide();
    void initAfterGuide();
    void initOperation();
    void initAimNode();
    void initScore();
    void initLife();
    void initEnergyBar();
    void startAIPlayer();
    void leaveRun();
    void showEndMark(int endType);
    void onRunEvent(const RunEvent& e);

    // Made in init; shared with the parts, which the scene graph may release after this layer's members.
    RunSessionPtr session;
    // False once the layer is off the stage: a target's late attack is no longer ours.
    std::shared_ptr<bool> onStage = std::make_shared<bool>(true);
    bool timeUp = false;
    bool gameOverDone = false;
    bool gameStopped = false;

    // Children of this layer (or of the map, for the spawner); the scene
    // graph owns them.
    GameMap* gameMap = nullptr;
    GameOperation* gameOperation = nullptr;
    ScoreNode* scoreNode = nullptr;
    DownTimeNode* downTimeNode = nullptr;
    AimNode* aimNode = nullptr;
    LifeNode* lifeNode = nullptr;
    EnemyCreator* enemyCreator = nullptr;
    FeverEnergyBar* feverEnergyBar = nullptr;
    GuideNode* guideNode = nullptr;
    GameAcceleration* gameAcceleration = nullptr;
    GameSensitivityNode* sensitivityNode = nullptr;
    AIPlayer* aiPlayer = nullptr;
    PauseBoard* pauseBoard = nullptr;  // a child of the scene while the run is paused
    SensitivityFinderRun* finderRun = nullptr;  // the finder's blocks, in that mode only
    float physicsSpeed = 1.f;
    int pausedAtMs = 0;
    int pausedMs = 0;  // wall-clock time spent paused, kept out of the hit times
    bool leaving = false;
    bool runStarted = false;
    float runSeconds = 0;
};
