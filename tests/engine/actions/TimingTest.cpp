// Time splitting of the compositions, driven straight through an ActionManager.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ActionTestUtil.h"

using namespace eng;
using acttest::Probe;
using acttest::runUntilDone;

namespace {

struct DtCase {
    float dt;
};

// The parameter is the frame length in seconds that the whole composition is played with.
class RepeatedSequenceTest : public ::testing::TestWithParam<float> {};

// Repeat(Sequence(MoveBy, Probe, MoveBy, CallFunc), 5) lasts 5 s. Whatever the
// frame length, each sub-action completes 5 times and the node ends exactly
// at 5 times the per-run displacement.
TEST_P(RepeatedSequenceTest, EverySubActionCompletesEachRunAndEndIsExact) {
    const float dt = GetParam();
    ActionManager am;
    Node* n = Node::create();
    n->setPosition(3, -2);
    Probe::Log probe;
    int calls = 0;
    std::string order;
    // The moves and the probe take 0.25 + 0.5 + 0.25 = 1 s and the CallFunc takes none, so the
    // callback falls on the very instant where one run ends and the next begins.
    auto* seq = Sequence::create(MoveBy::create(0.25f, Vec2(8, 0)), Probe::create(0.5f, &probe),
                                 MoveBy::create(0.25f, Vec2(0, 4)),
                                 CallFunc::create([&] { ++calls; order += 'c'; }));
    am.addAction(Repeat::create(seq, 5), n, false);
    int frames = runUntilDone(am, n, dt);

    EXPECT_EQ(probe.starts, 5);
    EXPECT_EQ(probe.completions, 5);
    EXPECT_EQ(calls, 5);
    // Each run adds (8, 4), so five add (40, 20) to the start. The start is off the origin to show
    // that MoveBy works from where the node stands.
    EXPECT_EQ(n->getPosition(), Vec2(3 + 40, -2 + 20));
    // A frame of 0.07 s gives 71.4 and so 72 frames, and 0.25 s gives exactly 20. The 1e-4 keeps a
    // quotient that rounding lifts just above a whole number from counting as one more frame.
    EXPECT_EQ(frames, static_cast<int>(std::ceil(5.0 / dt - 1e-4)));
    // Time left over from a long frame must not reach a sub-action as a ratio above 1.
    for (float t : probe.ts) {
        EXPECT_GE(t, 0.f);
        EXPECT_LE(t, 1.f);
    }
}

// The lengths run from a small part of a sub-action, through 0.25 s, which lands on the
// sub-actions' ends, to 1.3 s, which is longer than a run, and 10 s, which is longer than all
// five.
INSTANTIATE_TEST_SUITE_P(FrameLengths, RepeatedSequenceTest,
                         ::testing::Values(1.f / 60, 0.07f, 0.25f, 0.6f, 1.3f, 10.f));

TEST(TimingTest, LastStepPassesExactlyOneAndOthersBelowOne) {
    ActionManager am;
    Node* n = Node::create();
    Probe::Log log;
    am.addAction(Probe::create(1.f, &log), n, false);
    int frames = runUntilDone(am, n, 1.f / 60);
    EXPECT_EQ(frames, 60);
    ASSERT_EQ(log.ts.size(), 60u);
    // Writing i + 1 < size leaves out the last step without subtracting from an unsigned size.
    for (size_t i = 0; i + 1 < log.ts.size(); ++i) EXPECT_LT(log.ts[i], 1.f) << i;
    // The comparison is exact because a last step slightly below 1 would leave an action short of
    // its end value.
    EXPECT_EQ(log.ts.back(), 1.f);
    EXPECT_EQ(log.completions, 1);
    EXPECT_EQ(log.stops, 1);
    // Index 29 is the 30th step, and 30/60 is half way. The tolerance allows for rounding in the
    // summed frame times.
    EXPECT_NEAR(log.ts[29], 0.5f, 1e-5f);
}

TEST(TimingTest, RepeatForeverCarriesLeftoverTimeIntoTheNextRun) {
    ActionManager am;
    Node* n = Node::create();
    int runs = 0;
    // A run lasts 1 s and has no net displacement, so x shows the place within the current run
    // while the counter shows how many have ended.
    auto* seq = Sequence::create(MoveBy::create(0.5f, Vec2(2, 0)), MoveBy::create(0.5f, Vec2(-2, 0)),
                                 CallFunc::create([&] { ++runs; }));
    am.addAction(RepeatForever::create(seq), n, false);
    // The frames of a row come on top of the earlier rows, while runs and x are totals. The clock
    // stands at 0.75, 3 and 5.25 s: the last single update passes the ends at 4 and 5 s and is a
    // quarter second into the next run, where x is 1.
    struct Row { float dt; int frames; int runs; float x; };
    // Exact binary frame lengths, so the clock lands on the expected times.
    for (Row r : {Row{0.75f, 1, 0, 1.0f}, Row{0.75f, 3, 3, 0.f}, Row{2.25f, 1, 5, 1.0f}}) {
        for (int i = 0; i < r.frames; ++i) am.update(r.dt);
        EXPECT_EQ(runs, r.runs);
        EXPECT_FLOAT_EQ(n->getPositionX(), r.x);
    }
    EXPECT_EQ(am.getNumberOfRunningActionsInTarget(n), 1u);
}

TEST(TimingTest, SpawnPadsTheShorterActions) {
    ActionManager am;
    Node* n = Node::create();
    Probe::Log quarter;
    am.addAction(Spawn::create({MoveBy::create(1.f, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 50)),
                                Probe::create(0.25f, &quarter)}),
                 n, false);
    // The rows add up: the checks come at 0.125, 0.25, 0.5 and 1 s. Both moves go at 100 units a
    // second, so x and y agree until 0.5 s, after which y must hold at 50 while x goes on.
    struct Row { int frames; float x, y; int probeDone; };
    for (Row r : {Row{1, 12.5f, 12.5f, 0}, Row{1, 25.f, 25.f, 1}, Row{2, 50.f, 50.f, 1}, Row{4, 100.f, 50.f, 1}}) {
        for (int i = 0; i < r.frames; ++i) am.update(0.125f);
        EXPECT_EQ(n->getPosition(), Vec2(r.x, r.y));
        EXPECT_EQ(quarter.completions, r.probeDone);
    }
    EXPECT_EQ(am.getNumberOfRunningActionsInTarget(n), 0u);
    // The probe waits out 0.75 s after its end, and that wait must not start it again.
    EXPECT_EQ(quarter.starts, 1);
}

TEST(TimingTest, SpawnInsideSequenceWithOneLargeFrame) {
    ActionManager am;
    Node* n = Node::create();
    Probe::Log a, b;
    am.addAction(Sequence::create(Spawn::create(Probe::create(0.2f, &a), Probe::create(0.7f, &b)),
                                  MoveBy::create(0.3f, Vec2(9, 9))),
                 n, false);
    // The spawn lasts as long as its longer probe, 0.7 s, and the move ends at 1 s, so this one
    // update has to start and finish everything.
    am.update(5.f);
    EXPECT_EQ(a.completions, 1);
    EXPECT_EQ(b.completions, 1);
    EXPECT_EQ(n->getPosition(), Vec2(9, 9));
    EXPECT_EQ(am.getNumberOfRunningActionsInTarget(n), 0u);
}

TEST(TimingTest, SpeedScalesFrameTime) {
    // Two frames are 0.25 s of real time: at speed 2 that is half of the move, x = 30, and the
    // whole move takes 1 / (2 * 0.125) = 4 frames.
    struct Row { float speed; int frames; float xAfterTwo; };
    for (Row r : {Row{2.f, 4, 30.f}, Row{1.f, 8, 15.f}, Row{0.5f, 16, 7.5f}}) {
        ActionManager am;
        Node* n = Node::create();
        am.addAction(Speed::create(MoveBy::create(1.f, Vec2(60, 0)), r.speed), n, false);
        am.update(0.125f);
        am.update(0.125f);
        EXPECT_FLOAT_EQ(n->getPositionX(), r.xAfterTwo) << r.speed;
        // The two updates made by hand belong to the total, as runUntilDone counts just its own.
        EXPECT_EQ(2 + runUntilDone(am, n, 0.125f), r.frames) << r.speed;
        EXPECT_EQ(n->getPositionX(), 60.f);
    }
}

TEST(TimingTest, SpeedCanChangeWhileRunning) {
    ActionManager am;
    Node* n = Node::create();
    Speed* s = Speed::create(MoveBy::create(1.f, Vec2(80, 0)), 1.f);
    am.addAction(s, n, false);
    am.update(0.25f);
    s->setSpeed(3.f);
    am.update(0.125f);
    // The new speed counts from the change on: 0.25 s at speed 1 gives 20, then 0.125 * 3 = 0.375
    // s gives 30. Time already played is not scaled again.
    EXPECT_FLOAT_EQ(n->getPositionX(), 20.f + 30.f);
}

TEST(TimingTest, InstantsInASequenceFireOnceInOrder) {
    for (float dt : {0.01f, 0.3f, 0.5f, 4.f}) {
        ActionManager am;
        Node* n = Node::create();
        std::string order;
        auto mark = [&order](char c) { return CallFunc::create([&order, c] { order += c; }); };
        // b and c share the instant 0.5 s, while d, the empty delay and e share the end at 1 s, so
        // their order can come from their places in the list alone.
        am.addAction(Sequence::create({mark('a'), DelayTime::create(0.5f), mark('b'), mark('c'),
                                       DelayTime::create(0.5f), mark('d'), DelayTime::create(0.f), mark('e')}),
                     n, false);
        runUntilDone(am, n, dt);
        EXPECT_EQ(order, "abcde") << dt;
    }
}

TEST(TimingTest, InstantsMidwayFireWhenTheirTimeComes) {
    ActionManager am;
    Node* n = Node::create();
    int fired = 0;
    am.addAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++fired; }),
                                  DelayTime::create(0.5f)),
                 n, false);
    am.update(0.25f);
    EXPECT_EQ(fired, 0);
    // This update brings the clock to exactly 0.5 s, and the callback belongs to the frame that
    // reaches its time, not to the one after.
    am.update(0.25f);
    EXPECT_EQ(fired, 1);
    am.update(0.25f);
    EXPECT_EQ(fired, 1);
}

TEST(TimingTest, ZeroDurationRepeatOfInstantsFiresEachTime) {
    ActionManager am;
    Node* n = Node::create();
    int fired = 0;
    // Four times zero is still zero, so the repeats cannot be told apart by elapsed time and must
    // all run in the one update.
    am.addAction(Repeat::create(CallFunc::create([&] { ++fired; }), 4), n, false);
    am.update(1.f / 60);
    EXPECT_EQ(fired, 4);
    EXPECT_EQ(am.getNumberOfRunningActionsInTarget(n), 0u);
}

TEST(TimingTest, PausedTargetDoesNotAdvance) {
    ActionManager am;
    Node* n = Node::create();
    // The last argument adds the action with its target already paused.
    am.addAction(MoveBy::create(1.f, Vec2(10, 0)), n, true);
    am.update(0.5f);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_TRUE(am.isTargetPaused(n));
    am.resumeTarget(n);
    // The half second spent paused is not made up later, so x is 5 here and not 10.
    am.update(0.5f);
    EXPECT_EQ(n->getPositionX(), 5.f);
    am.pauseTarget(n);
    am.update(0.5f);
    EXPECT_EQ(n->getPositionX(), 5.f);
}

TEST(TimingTest, ActionsOfATargetRunInArrivalOrder) {
    ActionManager am;
    Node* n = Node::create();
    std::string order;
    for (char c : std::string("xyz"))
        am.addAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&order, c] { order += c; })), n, false);
    // All three callbacks are due at 0.1 s and this frame passes that time for each, so the order
    // in which they were added decides.
    am.update(0.2f);
    EXPECT_EQ(order, "xyz");
}

TEST(TimingTest, TagsFindAndStopActions) {
    ActionManager am;
    Node* n = Node::create();
    for (int tag : {1, 2, 1}) {
        Action* a = MoveBy::create(1.f, Vec2(1, 0));
        a->setTag(tag);
        am.addAction(a, n, false);
    }
    ASSERT_NE(am.getActionByTag(2, n), nullptr);
    EXPECT_EQ(am.getActionByTag(3, n), nullptr);
    // This removes by a tag that one action carries; the call below must take both actions tagged
    // 1.
    am.removeActionByTag(2, n);
    EXPECT_EQ(am.getNumberOfRunningActionsInTarget(n), 2u);
    am.removeAllActionsByTag(1, n);
    EXPECT_EQ(am.getNumberOfRunningActionsInTarget(n), 0u);
}

}  // namespace
