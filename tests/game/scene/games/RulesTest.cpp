// The figures a run computes at game over and the drills' rank rules.
#include "SessionFixture.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/ScoreNode.h"

using namespace eng;

namespace sessiontest {
namespace {

// Each row plays no real game: the run is started, the row's counters are written into GameData by
// hand, and storeResult is called directly to judge them. The verdict is then read in three
// places: the GameData flags, the stored rank and the session's rank.
TEST_F(SessionTest, RankUpgradeRules) {
    store()->setValue(GuideDone, 1);
    struct Case {
        const char* what;
        EnemyModeType mode;
        int rank;
        int kills, misses;
        float averageTime;
        bool timeUp;
        bool goal, rankUp;
        int storedAfter;
    };
    // The basic drill at rank 1 needs 20 kills: 20 raises the stored rank to 2, 19 leaves it at 1.
    // At rank 6 the goal can still be reached, but the rank stays 6 and rankUp stays false, so the
    // two flags are checked apart.
    const Case cases[] = {
        {"kill goal met", JiChu, 1, 20, 3, 1.f, false, true, true, 2},
        {"kill goal missed by one", JiChu, 1, 19, 0, 1.f, false, false, false, 1},
        {"goal met at the top rank", JiChu, 6, 30, 0, 1.f, false, true, false, 6},
        {"survived to the end", Yali, 2, 0, 0, 0.f, true, true, true, 3},
        {"kills do not count where surviving is the goal", Yali, 2, 100, 0, 1.f, false, false, false, 2},
        {"Zen: average on the limit, no miss", ZenMode, 1, 5, 0, 0.6f, false, true, true, 2},
        {"Zen: average over the limit", ZenMode, 1, 5, 0, 0.61f, false, false, false, 1},
        {"Zen: one miss spoils a good average", ZenMode, 1, 5, 1, 0.3f, false, false, false, 1},
        {"Zen: no average, no goal", ZenMode, 1, 0, 0, 0.f, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set again for every row, because a row that ranks up leaves a higher rank behind: the
        // first stores 2, while the second has to begin at 1.
        store()->setEnemyModeRank(c.mode, c.rank);
        startRun(c.mode, c.rank);
        ASSERT_TRUE(untilStarted());
        GameLayerBase* layer = run();
        // Ends the countdown by hand instead of waiting for it. The surviving goal depends on this
        // flag, as the two Yali rows show: no kills with time up succeeds, 100 kills without it
        // fails.
        if (c.timeUp) layer->onTimeOver();
        EXPECT_EQ(layer->getTimeUp(), c.timeUp);
        GameData* d = GameData::getInstance();
        // No frame runs between these writes and storeResult, so the running game can't change the
        // figures before they are judged.
        d->killCount = c.kills;
        d->missCount = c.misses;
        d->averageTime = c.averageTime;
        layer->storeResult();
        EXPECT_EQ(d->goalReached, c.goal);
        EXPECT_EQ(d->rankUp, c.rankUp);
        EXPECT_EQ(store()->getEnemyModeRank(c.mode), c.storedAfter);
        EXPECT_EQ(GlobalData::getInstance()->getEnemyModeRank(), c.rankUp ? c.rank + 1 : c.rank);
        // The old run has to be gone before the next row starts its own, and a scene switch takes
        // effect only with a following frame.
        SceneManager::getInstance()->gotoScene(Home);
        h().frames(2);
    }
}

// The drill's rank is stored as 2 beforehand and the kill count is set absurdly high, so a drill
// rule applied to main mode would show up as a reached goal or a changed rank.
TEST_F(SessionTest, MainModeNeverChangesADrillRank) {
    store()->setValue(GuideDone, 1);
    store()->setEnemyModeRank(JiChu, 2);
    startRun(Main, 1);
    ASSERT_TRUE(untilStarted());
    GameData::getInstance()->killCount = 500;
    run()->storeResult();
    EXPECT_FALSE(GameData::getInstance()->goalReached);
    EXPECT_FALSE(GameData::getInstance()->rankUp);
    EXPECT_EQ(store()->getEnemyModeRank(JiChu), 2);
}

// Two formulas are covered: main mode and the basic drill divide play time by kills, while
// counterattack and Zen divide the summed reaction time by kills. Zero kills must give 0 rather
// than a division by zero.
TEST_F(SessionTest, AverageTimeRules) {
    store()->setValue(GuideDone, 1);
    struct Case {
        const char* what;
        EnemyModeType mode;
        bool playToTheEnd;  // let the countdown run out (the auto-player keeps the run alive)
        int kills;
        float reactionTotal;
        int playTime;
        float averageTime;
    };
    // The unused figure is filled in as well, so a mix-up fails: 70 kills in 60 s give 0.857,
    // whereas the reaction total would give 9 / 70 = 0.129 and an integer division 0. Rows that
    // are not played out expect a play time of 0.
    const Case cases[] = {
        {"main mode: play time over kills, as a float", Main, true, 70, 9.f, 60, 60.f / 70.f},
        {"main mode: 30 kills in 60 s", Main, true, 30, 9.f, 60, 2.f},
        {"no kills: zero", JiChu, true, 0, 4.f, 20, 0.f},
        {"basic drill: play time over kills", JiChu, true, 30, 4.f, 20, 20.f / 30.f},
        {"counterattack: reaction time over kills", Fangshoufanji, false, 8, 6.f, 0, 0.75f},
        {"Zen: reaction time over kills", ZenMode, false, 3, 1.2f, 0, 0.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameData::getInstance()->autoPlay = c.playToTheEnd;
        startRun(c.mode, 1);
        ASSERT_TRUE(untilStarted());
        GameLayerBase* layer = run();
        if (c.playToTheEnd) {
            // The limit leaves 5 s beyond main mode's 60 s countdown. The time-up check that
            // follows rules out a run that stopped for another reason, whose play time would be
            // too short.
            until([&] { return layer->getGameStopped(); }, 65);
            ASSERT_TRUE(layer->getTimeUp());
        }
        GameData* d = GameData::getInstance();
        // The run's state holds the counters; GameData is filled from it.
        RunState& state = layer->getRunSession()->state;
        // Replaces whatever the auto-player scored, so the average rests on the row's numbers and
        // the real play time.
        state.kills = c.kills;
        state.reactionTimeTotal = c.reactionTotal;
        layer->calculateGameData();
        EXPECT_EQ(d->killCount, c.kills);
        EXPECT_FLOAT_EQ(d->reactionTimeTotal, c.reactionTotal);
        EXPECT_EQ(d->playTime, c.playTime);
        EXPECT_NEAR(d->averageTime, c.averageTime, 1e-4);
        EXPECT_EQ(d->score, layer->getScoreNode()->getCurrentScore());
        GameData::getInstance()->autoPlay = false;
        SceneManager::getInstance()->gotoScene(Home);
        h().frames(2);
    }
}

// The same drill is ended twice, first without a kill and then with one; only the second may set
// GuideDone.
TEST_F(SessionTest, GameOverStoresTheGuideOnlyAfterAKill) {
    store()->setValue(OperationType, 0);
    store()->setValue(GuideDone, 0);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    run()->gameover(0);
    EXPECT_EQ(store()->getValue(GuideDone), 0);
    EXPECT_TRUE(run()->getGameOver());
    run()->gameover(0);  // once only
    until([] { return sceneType() == TrainingGameOver; }, 3);

    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    targetAtCrosshair();
    run()->getAimNode()->shoot();
    ASSERT_EQ(GameData::getInstance()->killCount, 1);
    run()->gameover(0);
    EXPECT_EQ(store()->getValue(GuideDone), 1);
}

// A kill is made first, so the run would qualify for storing the guide if it ended normally. The
// play time of 12345 is a marker that survives only if leaving skips the calculation of the
// figures.
TEST_F(SessionTest, BackButtonLeavesWithoutFigures) {
    store()->setValue(GuideDone, 0);
    store()->setValue(OperationType, 0);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    targetAtCrosshair();
    run()->getAimNode()->shoot();
    GameData::getInstance()->playTime = 12345;
    leaveByKeys();
    h().frames(1);
    EXPECT_EQ(sceneType(), TrainingMode);
    EXPECT_EQ(run(), nullptr);
    EXPECT_EQ(GameData::getInstance()->playTime, 12345);
    EXPECT_EQ(store()->getValue(GuideDone), 0);

    EXPECT_FALSE(RunDriver::getInstance()->isRunInProgress());  // nothing to print at quit

    // Main mode and the sensitivity test go home.
    startRun(Main, 1);
    // One second in, the countdown is still running, so this leaves a run that has not started
    // yet.
    h().advance(1);
    leaveByKeys();
    EXPECT_EQ(sceneType(), Home);
    startRun(Sensivity, 3);
    leaveByKeys();
    EXPECT_EQ(sceneType(), Home);
}

// The first run is replaced without being ended. When its layer goes during the two frames, it
// must neither count as reported nor clear the in-progress state, which by then belongs to the new
// run.
TEST_F(SessionTest, AnAbandonedRunDoesNotTouchTheNextOnesFigures) {
    store()->setValue(GuideDone, 1);
    const int reported = RunDriver::getInstance()->getRunsReported();
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    EXPECT_TRUE(RunDriver::getInstance()->isRunInProgress());
    // The sensitivity test starts at once, before the old run has left the stage.
    startRun(Sensivity, 3);
    ASSERT_TRUE(run()->getRunStarted());
    h().frames(2);
    EXPECT_TRUE(RunDriver::getInstance()->isRunInProgress());
    EXPECT_EQ(RunDriver::getInstance()->getRunsReported(), reported);
}

}  // namespace
}  // namespace sessiontest
