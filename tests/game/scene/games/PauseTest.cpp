// The pause board over a run: everything of the run stands still while it is
// open and goes on afterwards exactly as an unpaused run of the same seed;
// Escape opens and closes it, R restarts, and a window losing focus pauses.
#include <SDL.h>

#include <sstream>
#include <string>

#include "game/scene/StoredFixture.h"

#include "data/GlobalData.h"
#include "data/RunModes.h"
#include "engine/core/Director.h"
#include "engine/render/ProgressTimer.h"
#include "engine/runtime/SdlInput.h"
#include "scene/HomeLayer.h"
#include "scene/PauseBoard.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/AimNode.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameMap.h"
#include "view/RvTextButton.h"

using namespace eng;
using stored::StoredTest;

namespace {

GameLayerBase* runLayer() { return GameLayerBase::findRunning(Director::getInstance()->getRunningScene()); }

// All that a run shows and counts, as text: two equal texts are the same
// moment of a run. The reaction times come from a millisecond clock that
// starts at the boot's wall time, so they are compared apart (reactionsNear).
std::string moment(GameLayerBase* run) {
    std::ostringstream o;
    const RunState& s = run->getRunState();
    o << "score=" << s.score << " kills=" << s.kills << " levelKills=" << s.levelKills << " shots=" << s.shots
      << " hits=" << s.hits << " misses=" << s.misses << " combos=" << s.combos << " streak=" << s.streak
      << " lives=" << s.lives << " timeLeft=" << s.timeLeft << " level=" << s.level << " fever=" << s.fever
      << " energy=" << s.feverEnergy << " lit=" << s.lighting << " hold=" << s.feverHold
      << " attack=" << s.underAttack << " ended=" << s.ended << " reactions=" << s.reactionTimes.size() << "\n";
    if (GameMap* map = run->getGameMap()) o << "map=" << map->getPosition().x << "," << map->getPosition().y << "\n";
    if (EnemyCreator* c = run->getEnemyCreator()) {
        for (const auto& e : c->getEnemyNodes()) {
            o << "target kind=" << e->getKind() << " at=" << e->getPosition().x << "," << e->getPosition().y
              << " hp=" << e->getHp() << " scale=" << e->getScale() << " dead=" << e->getDead();
            if (ProgressTimer* ring = e->getCountdownRing()) o << " countdown=" << ring->getPercentage();
            o << "\n";
        }
        // Obstacles and cars (a car moves by its physics body).
        for (Node* n : c->getChildren()) o << "child at=" << n->getPosition().x << "," << n->getPosition().y << "\n";
    }
    return o.str();
}

// Each reaction time within the clock's millisecond of the other's.
void reactionsNear(const std::vector<float>& a, const std::vector<float>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.0015) << i;
}

class PauseTest : public StoredTest {
protected:
    // A run of `mode` from the home screen, played by the auto-player until it has started.
    GameLayerBase* startRun(EnemyModeType mode, int rank) {
        autoPlay(true);
        RunSetup::prepare(mode, rank);
        sceneRouter()->gotoScene(SceneType::Game);
        EXPECT_TRUE(waitFor([] { return runLayer() && runLayer()->getRunStarted(); }, 6.0));
        return runLayer();
    }
    void focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
        harness->frames(1);
    }
};

struct FrozenCase {
    const char* name;
    EnemyModeType mode;
    double before;    // seconds played before the pause
    double pausedFor;  // seconds of the manual clock under the board
    double after;     // seconds played after it
    bool underAttack = false;  // an attack lands 0.3 s before the pause
};

class PausedRunTest : public PauseTest, public ::testing::WithParamInterface<FrozenCase> {
protected:
    void playUntilThePause(GameLayerBase* run, const FrozenCase& c) {
        if (!c.underAttack) {
            harness->advance(c.before);
            return;
        }
        harness->advance(c.before - 0.3);
        run->onEnemyAttacked();
        harness->advance(0.3);
        ASSERT_TRUE(run->getUnderAttack());
    }
};

TEST_P(PausedRunTest, StandsStillAndGoesOnAsTheUnpausedRunOfTheSameSeed) {
    const FrozenCase& c = GetParam();
    GameLayerBase* run = startRun(c.mode, 3);
    ASSERT_NE(run, nullptr);
    playUntilThePause(run, c);
    back();
    ASSERT_TRUE(run->getPaused());
    ASSERT_NE(harness->find<PauseBoard>(), nullptr);
    const std::string paused = moment(run);
    const std::vector<float> pausedReactions = run->getRunState().reactionTimes;
    harness->advance(c.pausedFor);
    EXPECT_EQ(moment(run), paused);
    EXPECT_EQ(run->getRunState().reactionTimes, pausedReactions);
    EXPECT_TRUE(run->getPaused());
    back();
    EXPECT_FALSE(run->getPaused());
    EXPECT_EQ(harness->find<PauseBoard>(), nullptr);
    harness->advance(c.after);
    const std::string resumed = moment(run);
    const std::vector<float> resumedReactions = run->getRunState().reactionTimes;
    EXPECT_NE(resumed, paused) << "the run did not go on after the pause";

    // The same seed without a pause; the two key presses took two running frames.
    restart();
    GameLayerBase* plain = startRun(c.mode, 3);
    ASSERT_NE(plain, nullptr);
    playUntilThePause(plain, c);
    harness->frames(2);
    harness->advance(c.after);
    EXPECT_EQ(moment(plain), resumed);
    reactionsNear(plain->getRunState().reactionTimes, resumedReactions);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PausedRunTest,
    ::testing::Values(FrozenCase{"Main", Main, 12, 7, 10}, FrozenCase{"MainDuringAnAttack", Main, 6, 4, 3, true}, FrozenCase{"Counterattack", Fangshoufanji, 6, 5, 6},
                      FrozenCase{"Obstacles", Zhangaiwu, 5, 5, 5},
                      FrozenCase{"Cars", Saoche, 5, 5, 5}, FrozenCase{"MovingTargets", Yidong, 5, 4, 5},
                      FrozenCase{"SensitivityTest", Sensivity, 4, 5, 4}),
    [](const ::testing::TestParamInfo<FrozenCase>& i) { return std::string(i.param.name); });

TEST_F(PauseTest, TheBoardsButtonsWorkByMouseAndByArrowsAndEnter) {
    GameLayerBase* run = startRun(JiChu, 2);
    ASSERT_NE(run, nullptr);
    harness->advance(2);
    back();
    PauseBoard* board = harness->find<PauseBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getMarked(), PauseBoard::Resume);
    // A click on resume closes it.
    tapNode(board->getButton(PauseBoard::Resume));
    EXPECT_FALSE(run->getPaused());
    EXPECT_EQ(runLayer(), run);

    // The mark goes round with the arrows; Enter on resume closes the board.
    back();
    board = harness->find<PauseBoard>();
    ASSERT_NE(board, nullptr);
    harness->key(SDLK_DOWN);
    EXPECT_EQ(board->getMarked(), PauseBoard::Restart);
    harness->key(SDLK_DOWN);
    EXPECT_EQ(board->getMarked(), PauseBoard::Leave);
    harness->key(SDLK_DOWN);
    EXPECT_EQ(board->getMarked(), PauseBoard::Resume);
    harness->key(SDLK_UP);
    EXPECT_EQ(board->getMarked(), PauseBoard::Leave);
    harness->key(SDLK_UP);
    harness->key(SDLK_UP);
    ASSERT_EQ(board->getMarked(), PauseBoard::Resume);
    harness->key(SDLK_RETURN);
    EXPECT_FALSE(run->getPaused());
    EXPECT_EQ(runLayer(), run);

    // Space, a right click or a shot button under the board fire nothing, and the crosshair stays still.
    back();
    const int shots = run->getRunState().shots;
    const std::string paused = moment(run);
    const float aimScale = run->getAimNode()->getScale();
    autoPlay(false);
    harness->key(SDLK_SPACE);
    SDL_Event right{};
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    right.button.state = SDL_PRESSED;
    SdlInput::getInstance()->handleEvent(right, Director::getInstance()->getOpenGLView());
    harness->frames(1);
    run->getAimNode()->shoot();
    harness->frames(1);
    EXPECT_EQ(run->getRunState().shots, shots);
    EXPECT_EQ(moment(run), paused);
    EXPECT_EQ(run->getAimNode()->getScale(), aimScale);
    EXPECT_TRUE(run->getPaused());

    // A click on leave goes back to the selection.
    tapNode(harness->find<PauseBoard>()->getButton(PauseBoard::Leave));
    EXPECT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 2.0));
}

enum class RestartBy { KeyInRun, KeyOnBoard, Button };

struct RestartCase {
    const char* name;
    EnemyModeType mode;
    int rank;
    RestartBy by;
};

class RestartTest : public PauseTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartTest, GivesAFreshRunOfTheSameModeAndRankAndStoresNothing) {
    const RestartCase& c = GetParam();
    UserData* u = UserData::getInstance();
    u->setValue(BestScore, 1);
    u->setStringValue("KEY_SCORES", "1.00");
    u->setStringValue("KEY_REACTIONTIMES", "0.90");
    restart();
    const stored::StoredResults before = storedResults();
    GameLayerBase* run = startRun(c.mode, c.rank);
    ASSERT_NE(run, nullptr);
    // Held, so that the fresh layer cannot take its address.
    RefPtr<GameLayerBase> old(run);
    harness->advance(8);
    ASSERT_GT(run->getRunState().kills, 0);
    ASSERT_GT(run->getRunState().shots, 0);
    const int limit = run->getRunState().timeLimit;
    const int mainRuns = u->getValue(NormalGameCount);

    switch (c.by) {
        case RestartBy::KeyInRun: harness->key(SDLK_r); break;
        case RestartBy::KeyOnBoard:
            back();
            ASSERT_TRUE(run->getPaused());
            harness->key(SDLK_r);
            break;
        case RestartBy::Button:
            back();
            ASSERT_NE(harness->find<PauseBoard>(), nullptr);
            tapNode(harness->find<PauseBoard>()->getButton(PauseBoard::Restart));
            break;
    }
    ASSERT_TRUE(waitFor([run] { return runLayer() && runLayer() != run && runLayer()->getRunStarted(); }, 6.0));
    GameLayerBase* fresh = runLayer();
    EXPECT_FALSE(fresh->getPaused());
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), c.mode);
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeRank(), c.rank);
    EXPECT_EQ(GlobalData::getInstance()->getTrainingMode(), c.mode != Main);
    EXPECT_EQ(fresh->getRunState().timeLimit, limit);
    EXPECT_EQ(fresh->getRunState().kills, 0);
    EXPECT_EQ(fresh->getRunState().score, 0);
    EXPECT_EQ(storedResults(), before);
    // A main run started again is counted as the result screen's replay counts it.
    EXPECT_EQ(u->getValue(NormalGameCount), mainRuns + (c.mode == Main ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(Ways, RestartTest,
                         ::testing::Values(RestartCase{"MainByKey", Main, 1, RestartBy::KeyInRun},
                                           RestartCase{"DrillByKey", JiChu, 4, RestartBy::KeyInRun},
                                           RestartCase{"DrillByKeyOnTheBoard", Yali, 3, RestartBy::KeyOnBoard},
                                           RestartCase{"MainByTheBoardsButton", Main, 1, RestartBy::Button},
                                           RestartCase{"DrillByTheBoardsButton", JiChu, 2, RestartBy::Button}),
                         [](const ::testing::TestParamInfo<RestartCase>& i) { return std::string(i.param.name); });

TEST_F(PauseTest, AWindowLosingFocusPausesTheRunUntilItIsResumed) {
    GameLayerBase* run = startRun(Main, 1);
    ASSERT_NE(run, nullptr);
    harness->advance(6);
    focus(false);
    ASSERT_TRUE(run->getPaused());
    const std::string paused = moment(run);
    harness->advance(3);
    focus(true);
    // Back in front, the board waits for the player.
    harness->advance(4);
    EXPECT_TRUE(run->getPaused());
    EXPECT_EQ(moment(run), paused);
    back();
    EXPECT_FALSE(run->getPaused());
    harness->advance(4);
    EXPECT_NE(moment(run), paused);
}

}  // namespace
