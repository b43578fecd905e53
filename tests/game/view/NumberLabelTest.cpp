/*
 * Checks a label that shows a number between two texts and rolls from one number to another over a
 * span of frames. The tests build their label through make, which adds it to the scene and ties
 * its stop and update callbacks to the fixture's counters. They then move time on with step or
 * advance and compare the number, the text and the counters. The label keeps the number shown and
 * the target of the last roll apart, and several tests pin down which of the two a call works
 * from.
 */
#include <limits>
#include <string>

#include "UiFixture.h"
#include "view/RvNumberLabel.h"

using namespace eng;
using uitest::UiTest;

namespace {

class NumberLabelTest : public UiTest {
protected:
    // The callbacks capture the fixture, and the counters run over all labels of a test. A test
    // that sets its own stop callback replaces the counting one.
    RvNumberLabel* make(int n, float factor = 1.f) {
        RvNumberLabel* l = RvNumberLabel::create(n, 40, factor);
        EXPECT_NE(l, nullptr);
        scene->addChild(l);
        l->setStopChangeFunc([this] { ++stops; });
        l->setUpdateChangeFunc([this] { ++updates; });
        return l;
    }
    // Frames until the roll stops (or `limit`).
    int runUntilStopped(RvNumberLabel* l, int limit = 1000) {
        // Counting starts at 1, so a roll that ends in the first frame gives 1. The result -1
        // means that it was still rolling at the limit.
        for (int f = 1; f <= limit; ++f) {
            step();
            if (!l->isChanging()) return f;
        }
        return -1;
    }
    int stops = 0, updates = 0;
};

// A factor below 1 multiplies the number and shows two decimals: 1234 * 0.01 gives 12.34 and 5 *
// 0.5 gives 2.50. With a factor of 1 or 2 the plain number appears, so -7 with factor 2 stays -7.
struct TextCase {
    int number;
    float factor;
    const char* prepend;
    const char* append;
    const char* shown;
};

class NumberTextTest : public NumberLabelTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(NumberTextTest, ShowsPrependNumberAppend) {
    const TextCase& c = GetParam();
    RvNumberLabel* l = make(c.number, c.factor);
    l->setPrependString(c.prepend);
    l->setAppendString(c.append);
    EXPECT_EQ(l->getString(), c.shown);
    EXPECT_EQ(l->getPrependString(), c.prepend);
    EXPECT_EQ(l->getAppendString(), c.append);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTextTest,
                         ::testing::Values(TextCase{1234, 0.01f, "", "", "12.34"}, TextCase{1234, 1.f, "", "", "1234"},
                                           TextCase{50, 1.f, "x", "%", "x50%"}, TextCase{-7, 2.f, "", "", "-7"},
                                           TextCase{5, 0.5f, "", "s", "2.50s"}, TextCase{0, 0.01f, "", "", "0.00"}));

TEST_F(NumberLabelTest, StartsWithEmptyAppendAndTheEnglishFont) {
    RvNumberLabel* l = make(3);
    EXPECT_EQ(l->getString(), "3");
    EXPECT_EQ(l->getFontFile(), "en_content.ttf");
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(l->getOriginScale(), 1.f);
}

// A roll and what must come of it. A step can take more than one frame: 0 to 10 in 1 s makes 10
// steps spread over 60 frames, so `updates` and `frames` differ.
struct RollCase {
    int from, to;
    float duration;
    int step;
    int frames;       // until it stops, one frame of 1/60 s each
    float realDuration;
    int updates;  // calls of the update callback, one per step
};

class RollTest : public NumberLabelTest, public ::testing::WithParamInterface<RollCase> {};

TEST_P(RollTest, StepsTicksAndRealDuration) {
    const RollCase& c = GetParam();
    RvNumberLabel* l = make(c.from);
    // The call returns how long the roll will really take, which can differ from the time asked
    // for because steps are whole numbers.
    const float real = l->changeNumberWithDuration(c.to, c.duration, 0);
    EXPECT_NEAR(real, c.realDuration, 1e-4);
    EXPECT_EQ(l->getChangeStep(), c.step);
    EXPECT_EQ(l->getTargetNumber(), c.to);
    const int frames = runUntilStopped(l);
    // One frame of slack allows for rounding in the summed frame times; the number of steps below
    // is checked exactly.
    EXPECT_NEAR(frames, c.frames, 1);
    EXPECT_EQ(l->getCurNumber(), c.to);
    EXPECT_EQ(l->getString(), std::to_string(c.to));
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(updates, c.updates);
    // Running on past the end shows that the roll is really over: no second stop callback and no
    // step beyond the target.
    advance(0.5f);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(l->getCurNumber(), c.to);
}

// From 0 to 1000 in half a second the step is 35, and 1000 / 35 needs 29 steps, the last one
// shorter so that it lands on 1000. The way down is not a mirror of the way up: 100 to 0 uses
// steps of -1 and takes 100 frames, while 0 to 100 takes 50.
INSTANTIATE_TEST_SUITE_P(Rolls, RollTest,
                         ::testing::Values(RollCase{0, 100, 1.f, 2, 50, 50.f / 60, 50},
                                           RollCase{0, 10, 1.f, 1, 60, 1.f, 10},
                                           RollCase{100, 0, 1.f, -1, 100, 100.f / 60, 100},
                                           RollCase{0, 37, 0.001f, 37, 1, 1.f / 60, 1},
                                           RollCase{0, 1000, 0.5f, 35, 29, 29.f / 60, 29},
                                           RollCase{10, 7, 0.3f, -1, 18, 0.3f, 3}));

// The logged figures fit together: 100 over 59 updates is about 1.7, raised to a step of 2; that
// makes 50 steps, and 50 / 60 s is 0.83.
TEST_F(NumberLabelTest, ZeroToHundredLogsItsArithmetic) {
    RvNumberLabel* l = make(0);
    l->changeNumberWithDuration(100, 1.f, 0);
    EXPECT_EQ(logLinesContaining(
                  "@updateCount:59 duration:1.00 factDuration:0.83, changeNumber:100, _updateChangeNumber:2"),
              1);
}

TEST_F(NumberLabelTest, DelayPostponesTheFirstTick) {
    RvNumberLabel* l = make(0);
    l->changeNumberWithDuration(10, 1.f, 0.5f);
    advance(0.45f);
    EXPECT_EQ(l->getCurNumber(), 0);
    // This roll steps once in 0.1 s, so at 0.55 s, just after the delay of 0.5 s, one step has
    // been made.
    advance(0.1f);
    EXPECT_EQ(l->getCurNumber(), 1);
}

TEST_F(NumberLabelTest, SameTargetChangesNothingAndCallsNothing) {
    RvNumberLabel* l = make(5);
    // With no distance to cover the call returns 0 and starts no roll, so code that waits for the
    // stop callback would get none.
    EXPECT_FLOAT_EQ(l->changeNumberWithDuration(5, 1.f, 0), 0.f);
    advance(1.f);
    EXPECT_EQ(l->getCurNumber(), 5);
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(updates, 0);
}

TEST_F(NumberLabelTest, AddTwiceAddsBothToTheTarget) {
    RvNumberLabel* l = make(0);
    l->addNumberWithDuration(50, 1.f);
    advance(0.2f);
    EXPECT_GT(l->getCurNumber(), 0);
    EXPECT_LT(l->getCurNumber(), 50);
    // The second add comes in mid-roll and counts from the target 50, not from the number on show,
    // so nothing of the first add is lost.
    l->addNumberWithDuration(30, 1.f);
    EXPECT_EQ(l->getTargetNumber(), 80);
    runUntilStopped(l);
    EXPECT_EQ(l->getCurNumber(), 80);
    EXPECT_EQ(stops, 1);  // the first roll was replaced, not finished
}

// setNumber only shows a number; an add counts from where the last roll was
// headed (0 before any roll).
TEST_F(NumberLabelTest, AddCountsFromTheLastRollTargetNotFromSetNumber) {
    struct Case {
        int created;
        int rollTo;  // a finished roll first; INT_MIN for none
        int setTo;   // setNumber before the add; INT_MIN for none
        int add;
        int target;
    };
    constexpr int kNone = std::numeric_limits<int>::min();
    // In the third case the label rolls to 100, is then set to show 7, and adding 5 aims at 105,
    // not 12. In the second, creating the label with 40 does not count as a roll, so adding 10
    // aims at 10.
    const Case cases[] = {
        {0, kNone, 500, 100, 100},  // not 600
        {40, kNone, kNone, 10, 10},
        {0, 100, 7, 5, 105},
        {0, 100, kNone, -30, 70},
    };
    for (const Case& c : cases) {
        RvNumberLabel* l = make(c.created);
        if (c.rollTo != kNone) {
            l->changeNumberWithDuration(c.rollTo, 0.5f, 0);
            runUntilStopped(l);
        }
        if (c.setTo != kNone) {
            l->setNumber(c.setTo);
            EXPECT_EQ(l->getString(), std::to_string(c.setTo));
        }
        l->addNumberWithDuration(c.add, 0.5f);
        EXPECT_EQ(l->getTargetNumber(), c.target) << c.created << " " << c.setTo << " " << c.add;
        runUntilStopped(l);
        EXPECT_EQ(l->getCurNumber(), c.target) << c.created << " " << c.setTo << " " << c.add;
        l->removeFromParent();
    }
}

TEST_F(NumberLabelTest, StopLeavesTheNumberWhereItIsWithoutCallback) {
    RvNumberLabel* l = make(0);
    l->changeNumberWithDuration(100, 1.f, 0);
    advance(0.2f);
    l->stopChangeNumber();
    // The exact number depends on the frames run, so it is read here and only has to stay the same
    // afterwards.
    const int at = l->getCurNumber();
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 100);
    advance(1.f);
    EXPECT_EQ(l->getCurNumber(), at);
    EXPECT_EQ(stops, 0);
}

TEST_F(NumberLabelTest, SetNumberDoesNotStopARoll) {
    RvNumberLabel* l = make(0);
    l->changeNumberWithDuration(100, 1.f, 0);
    advance(0.1f);
    // The number set shows at once, but the running roll goes on and still ends at its own target.
    l->setNumber(90);
    EXPECT_EQ(l->getString(), "90");
    EXPECT_TRUE(l->isChanging());
    runUntilStopped(l);
    EXPECT_EQ(l->getCurNumber(), 100);
    EXPECT_EQ(stops, 1);
}

TEST_F(NumberLabelTest, StopFunctionRunsBeforeTheLastRedraw) {
    RvNumberLabel* l = make(0);
    std::string seen;
    // At the time of this callback the label still has its old text: the roll takes a single step,
    // the callback reads "0", and "10" is drawn after it. Code run from the callback should not
    // read the result from the text.
    l->setStopChangeFunc([&] { seen = l->getString(); });
    l->changeNumberWithDuration(10, 0.001f, 0);
    step();
    EXPECT_EQ(seen, "0");
    EXPECT_EQ(l->getString(), "10");
}

TEST_F(NumberLabelTest, RemovingTheLabelStopsTheRoll) {
    RvNumberLabel* l = make(0);
    // The scene's reference goes with removeFromParent; this one keeps the label readable
    // afterwards.
    RefPtr<RvNumberLabel> keep(l);
    l->changeNumberWithDuration(100, 1.f, 0);
    advance(0.1f);
    l->removeFromParent();
    const int at = l->getCurNumber();
    advance(1.f);
    EXPECT_EQ(l->getCurNumber(), at);
    EXPECT_EQ(stops, 0);
}

TEST_F(NumberLabelTest, ExtremeTargetsDoNotOverflow) {
    RvNumberLabel* l = make(-2000000000);
    // The distance is 4,000,000,000, more than a 32-bit int can hold, although both ends fit. The
    // limit of 100 frames leaves ample room for a roll of half a second.
    l->changeNumberWithDuration(2000000000, 0.5f, 0);
    runUntilStopped(l, 100);
    EXPECT_EQ(l->getCurNumber(), 2000000000);
}

}  // namespace
