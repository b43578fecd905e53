// The countdown clock: its start value per mode, the tick, the warning at
// six seconds and the silence when a run is left early.
#include "DisplaysFixture.h"
#include "effect/MusicManager.h"
#include "engine/render/Label.h"
#include "scene/games/DownTimeNode.h"

using namespace displaystest;

namespace {

// The tests build a bare clock on the fixture's scene and step frames themselves, so start(),
// pauseTime() and removal happen at known times. The clock takes its mode and time limit when it
// is made, so both must be set before addClock().
class CountdownTest : public DisplaysTest {
protected:
    DownTimeNode* addClock() {
        DownTimeNode* clock = DownTimeNode::create();
        scene->addChild(clock);
        return clock;
    }
    // A basic drill's clock made with a countdown of `seconds`.
    DownTimeNode* addDrillClock(float seconds) {
        // Without these two calls the clock would follow the main-mode session that SetUp() leaves
        // behind.
        GlobalData::getInstance()->setTrainingMode(true);
        GlobalData::getInstance()->setEnemyModeType(JiChu);
        EnemyModeData& record = EnemyModeDataManager::getInstance()->getEnemyModeData(JiChu);
        // The record is a reference into the shared manager, so the changed limit would carry over
        // to later tests unless it is put back.
        const float kept = record.timeLimit;
        record.timeLimit = seconds;
        DownTimeNode* clock = addClock();
        // Restoring at once does no harm: the clock has taken its start value by now and counts
        // down from `seconds`.
        record.timeLimit = kept;
        return clock;
    }
    static std::string shown(DownTimeNode* c) { return c->getTimeLabel()->getString(); }
    int warnings() const { return effectStarts(MusicManager::getEffectFileName(EffectType::DownTime)); }
    // Counts over the whole audio log, so a test that needs a change checks for zero beforehand.
    int warningStops() const {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getLog())
            if (r.event == eng::AudioEvent::Stopped && r.file == MusicManager::getEffectFileName(EffectType::DownTime)) ++n;
        return n;
    }
};

TEST_F(CountdownTest, MainModeShowsAMinuteAndTicksOncePerSecondOnceStarted) {
    DownTimeNode* clock = addClock();
    EXPECT_EQ(shown(clock), "01:00");
    EXPECT_EQ(clock->getInitTime(), 60);
    advance(2.f);
    EXPECT_EQ(shown(clock), "01:00");  // not started
    clock->start();
    // 0.95 s and then 0.1 s bracket the first tick: nothing at 0.95, one second gone at 1.05. The
    // later 50 s make 51 ticks in total, hence 00:09.
    advance(0.95f);
    EXPECT_EQ(shown(clock), "01:00");
    advance(0.1f);
    EXPECT_EQ(shown(clock), "00:59");
    EXPECT_EQ(clock->getCurrentTime(), 59);
    advance(50.f);
    EXPECT_EQ(shown(clock), "00:09");
}

TEST_F(CountdownTest, DrillsStartFromTheWholeSecondsOfTheirTimeLimit) {
    struct Case {
        float limit;
        const char* text;
    };
    GlobalData::getInstance()->setTrainingMode(true);
    GlobalData::getInstance()->setEnemyModeType(JiChu);
    EnemyModeData& record = EnemyModeDataManager::getInstance()->getEnemyModeData(JiChu);
    const float kept = record.timeLimit;
    // The fraction is cut off, not rounded: 15.9 gives 15 and 0.5 gives 0.
    for (Case c : {Case{20.f, "00:20"}, Case{15.9f, "00:15"}, Case{90.f, "01:30"}, Case{0.5f, "00:00"}}) {
        record.timeLimit = c.limit;
        DownTimeNode* clock = addClock();
        EXPECT_EQ(shown(clock), c.text) << c.limit;
        EXPECT_EQ(clock->getInitTime(), static_cast<int>(c.limit));
        clock->removeFromParent();
    }
    record.timeLimit = kept;
}

TEST_F(CountdownTest, WarningStartsFourVoicesAtSixSecondsLeft) {
    DownTimeNode* clock = addDrillClock(8);
    clock->start();
    advance(1.05f);
    EXPECT_EQ(shown(clock), "00:07");
    EXPECT_EQ(warnings(), 0);
    advance(1.f);
    EXPECT_EQ(shown(clock), "00:06");
    EXPECT_EQ(warnings(), 4);
    EXPECT_EQ(clock->getWarningSoundIds().size(), 4u);
    // The clock passes five, four and three here, and the count staying at 4 shows that the
    // warning is not started again on later ticks.
    advance(3.f);
    EXPECT_EQ(warnings(), 4);
}

TEST_F(CountdownTest, LeavingBeforeTheEndSilencesTheWarning) {
    // Seven seconds put the first tick right on the six-second mark, so the warning is already
    // sounding when the clock is removed.
    DownTimeNode* clock = addDrillClock(7);
    clock->start();
    advance(1.05f);
    ASSERT_EQ(warnings(), 4);
    EXPECT_EQ(warningStops(), 0);
    clock->removeFromParent();
    step();
    EXPECT_EQ(warningStops(), 4);
}

TEST_F(CountdownTest, PauseFreezesTheClock) {
    DownTimeNode* clock = addClock();
    clock->start();
    advance(3.05f);
    clock->pauseTime();
    advance(5.f);
    // Three ticks before the pause leave 57, and the five paused seconds take nothing. They are
    // not caught up after resumeTime() either: one more second gives 56.
    EXPECT_EQ(clock->getCurrentTime(), 57);
    EXPECT_EQ(clock->getInitTime() - clock->getCurrentTime(), 3);
    clock->resumeTime();
    advance(1.f);
    EXPECT_EQ(clock->getCurrentTime(), 56);
}

TEST_F(CountdownTest, ReachingZeroStopsTheTickAndKeepsTheEndingWarning) {
    DownTimeNode* clock = addDrillClock(7);
    clock->start();
    advance(7.05f);
    EXPECT_EQ(shown(clock), "00:00");
    EXPECT_TRUE(clock->isTimeOverReached());
    // Three more seconds past the end show that the count stays at zero and does not go negative.
    advance(3.f);
    EXPECT_EQ(clock->getCurrentTime(), 0);
    // The warning plays out over the end mark.
    clock->removeFromParent();
    step();
    // Removal after zero stops no voice, unlike removal with time left, which stops the four.
    EXPECT_EQ(warningStops(), 0);
}

}  // namespace
