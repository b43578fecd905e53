// End values, easing curves, copies and reverses of the stock actions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ActionTestUtil.h"

using namespace eng;
using acttest::Probe;
using acttest::runUntilDone;

namespace {

// Checks the easing functions directly, then runs actions on local ActionManagers, with no
// director or scene involved. Tests either step a manager by hand to look at values midway, or let
// runToEnd carry an action through on a fresh node and inspect the result. Final values are mostly
// compared exactly, because an action has to land on its target and not merely near it, while
// computed middle values often get a tolerance. Bar is a node that also implements ProgressTarget,
// which the progress actions need in order to have something to drive.
struct Bar : Node, ProgressTarget {
    float pct = 0;
    void setPercentage(float p) override { pct = p; }
    float getPercentage() const override { return pct; }
};

TEST(EaseTest, CurvesHitTheirEndPointsAndFormulas) {
    // The back rows compute their expected values from this number, so it has to agree with the
    // one inside the ease functions.
    const float s = 1.70158f;
    struct Row {
        const char* name;
        std::function<float(float)> f;
        float at;
        double expect;
    };
    // The out curves are roots, not mirrored powers: out(0.25, 2) is the square root, 0.5, where 1
    // - 0.75^2 would give 0.4375. The second half of inOut is mirrored: at 0.75 it is 1 - 0.5 *
    // 0.5^2 = 0.875.
    const Row rows[] = {
        {"in2", [](float t) { return ease::in(t, 2); }, 0.5f, 0.25},
        {"in3", [](float t) { return ease::in(t, 3); }, 0.2f, 0.008},
        {"out2", [](float t) { return ease::out(t, 2); }, 0.25f, 0.5},
        {"out3", [](float t) { return ease::out(t, 3); }, 0.125f, 0.5},
        {"inOut2 first half", [](float t) { return ease::inOut(t, 2); }, 0.25f, 0.125},
        {"inOut2 second half", [](float t) { return ease::inOut(t, 2); }, 0.75f, 0.875},
        {"inOut3", [](float t) { return ease::inOut(t, 3); }, 0.4f, 0.5 * std::pow(0.8, 3)},
        {"backIn", [](float t) { return ease::backIn(t); }, 0.5f, 0.25 * ((s + 1) * 0.5 - s)},
        {"backOut", [](float t) { return ease::backOut(t); }, 0.5f, 0.25 * ((s + 1) * -0.5 + s) + 1},
        {"backOut late", [](float t) { return ease::backOut(t); }, 0.9f, 0.01 * ((s + 1) * -0.1 + s) + 1},
    };
    for (const Row& r : rows) {
        // The end points must be exact, since an eased action can only start and finish on its
        // true values if the curve gives precisely 0 and 1. Only the middle gets a tolerance.
        EXPECT_EQ(r.f(0.f), 0.f) << r.name;
        EXPECT_EQ(r.f(1.f), 1.f) << r.name;
        EXPECT_NEAR(r.f(r.at), r.expect, 1e-5) << r.name;
    }
    // With the formula above, backOut(0.7) is about 1.08 and backIn(0.2) about -0.046, so code fed
    // by these curves has to accept values outside 0..1.
    EXPECT_GT(ease::backOut(0.7f), 1.f);  // overshoots before settling
    EXPECT_LT(ease::backIn(0.2f), 0.f);
}

TEST(EaseTest, ActionsBendTimeAndEndExactly) {
    struct Row {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float midX;
    };
    // The middle position is 100 times the curve at 0.5. EaseOut gives about 70.7, EaseBackOut
    // about 108.8, already past the target, and EaseBackIn about -8.8, behind the start.
    const Row rows[] = {
        {"EaseIn", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 25.f},
        {"EaseOut", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 100.f * std::sqrt(0.5f)},
        {"EaseInOut", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 50.f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 100.f * ease::backOut(0.5f)},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, 100.f * ease::backIn(0.5f)},
    };
    for (const Row& r : rows) {
        ActionManager am;
        Node* n = Node::create();
        ActionInterval* a = r.wrap(MoveBy::create(1.f, Vec2(100, 0)));
        // Easing bends the progress within the action but leaves its length alone.
        EXPECT_FLOAT_EQ(a->getDuration(), 1.f);
        am.addAction(a, n, false);
        am.update(0.5f);
        EXPECT_NEAR(n->getPositionX(), r.midX, 1e-3) << r.name;
        am.update(0.5f);
        EXPECT_EQ(n->getPositionX(), 100.f) << r.name;
        EXPECT_EQ(am.getNumberOfRunningActionsInTarget(n), 0u) << r.name;
    }
}

// Runs `a` to its end on a fresh node prepared by `setup`; returns the node.
Node* runToEnd(Action* a, const std::function<void(Node*)>& setup = nullptr, float dt = 0.1f) {
    // One manager can serve all calls because each call adds a fresh node and waits only for the
    // actions of that node.
    static ActionManager am;
    Node* n = Node::create();
    // Must come before the action is added and stepped, as relative actions work from the values
    // the node has when they start.
    if (setup) setup(n);
    am.addAction(a, n, false);
    runUntilDone(am, n, dt);
    // The node is autoreleased and no director frame runs here to drain the pool, so the caller
    // can still read it after the manager has let go.
    return n;
}

TEST(StockTest, EndValues) {
    auto at = [](Vec2 p) { return [p](Node* n) { n->setPosition(p); }; };
    EXPECT_EQ(runToEnd(MoveBy::create(0.5f, Vec2(7, -3)), at({1, 1}))->getPosition(), Vec2(8, -2));
    // These fractions have no exact float form, so adding a scaled difference to the start could
    // miss the target by a rounding error. The exact comparison rules that out.
    EXPECT_EQ(runToEnd(MoveTo::create(0.5f, Vec2(0.3f, 0.7f)), at({0.1f, 0.2f}))->getPosition(), Vec2(0.3f, 0.7f));
    Node* s = runToEnd(ScaleTo::create(0.3f, 0.8f, 1.7f));
    EXPECT_EQ(s->getScaleX(), 0.8f);
    EXPECT_EQ(s->getScaleY(), 1.7f);
    // ScaleBy multiplies the current scale: 3 * 2 = 6 and 3 * 0.5 = 1.5.
    s = runToEnd(ScaleBy::create(0.3f, 2.f, 0.5f), [](Node* n) { n->setScale(3.f); });
    EXPECT_EQ(s->getScaleX(), 6.f);
    EXPECT_EQ(s->getScaleY(), 1.5f);
    // The result stays at 10 + 450 = 460 and is not wrapped into a single turn.
    EXPECT_EQ(runToEnd(RotateBy::create(0.3f, 450.f), [](Node* n) { n->setRotation(10); })->getRotation(), 460.f);
    EXPECT_EQ(runToEnd(FadeOut::create(0.3f))->getOpacity(), 0);
    EXPECT_EQ(runToEnd(FadeIn::create(0.3f), [](Node* n) { n->setOpacity(10); })->getOpacity(), 255);
    EXPECT_EQ(runToEnd(FadeTo::create(0.3f, 77))->getOpacity(), 77);
    EXPECT_EQ(runToEnd(TintTo::create(0.3f, 10, 20, 30))->getColor(), Color3B(10, 20, 30));
    // Green would reach 220 + 50 = 270 and stops at 255 instead of wrapping round to a small byte
    // value.
    EXPECT_EQ(runToEnd(TintBy::create(0.3f, -100, 50, 0), [](Node* n) { n->setColor(Color3B(200, 220, 5)); })
                  ->getColor(),
              Color3B(100, 255, 5));  // clamped
    EXPECT_FALSE(runToEnd(Hide::create())->isVisible());
    EXPECT_TRUE(runToEnd(Show::create(), [](Node* n) { n->setVisible(false); })->isVisible());
    EXPECT_EQ(runToEnd(Place::create(Vec2(4, 5)))->getPosition(), Vec2(4, 5));
    Node* seen = nullptr;
    Node* n = runToEnd(CallFuncN::create([&](Node* x) { seen = x; }));
    EXPECT_EQ(seen, n);
}

TEST(StockTest, MidValues) {
    ActionManager am;
    Node* n = Node::create();
    n->setColor(Color3B(0, 100, 200));
    am.addAction(Spawn::create({FadeTo::create(1.f, 55), TintTo::create(1.f, 100, 0, 200),
                                ScaleTo::create(1.f, 3.f), MoveTo::create(1.f, Vec2(10, 20))}),
                 n, false);
    am.update(0.5f);
    // Halfway from the default 255 to 55. The four spawned actions each write a different
    // property, so none disturbs another.
    EXPECT_EQ(n->getOpacity(), 155);
    EXPECT_EQ(n->getColor(), Color3B(50, 50, 200));
    EXPECT_FLOAT_EQ(n->getScaleX(), 2.f);
    EXPECT_EQ(n->getPosition(), Vec2(5, 10));
}

TEST(StockTest, RotateToTakesTheShortestWayAndEndsOnTheAngle) {
    struct Row { float from, to, mid; };
    // From 350 to 10 the short way is +20, through 360. From 0 to 270 it is -90, through -45. From
    // 720 to 90 the whole turns drop out, leaving +90 and a middle of 765.
    for (Row r : {Row{350, 10, 360}, Row{10, 350, 0}, Row{0, 270, -45}, Row{-170, 170, -180}, Row{720, 90, 765},
                  Row{45, 45, 45}}) {
        ActionManager am;
        Node* n = Node::create();
        n->setRotation(r.from);
        am.addAction(RotateTo::create(1.f, r.to), n, false);
        am.update(0.5f);
        EXPECT_FLOAT_EQ(n->getRotation(), r.mid) << r.from << "->" << r.to;
        am.update(0.5f);
        // The end is the angle as requested, not the one reached by turning: the 720 row would
        // arrive at 810 but must read 90.
        EXPECT_EQ(n->getRotation(), r.to);
    }
}

TEST(StockTest, MoveByStacksWithOtherMotion) {
    ActionManager am;
    Node* n = Node::create();
    am.addAction(MoveBy::create(1.f, Vec2(100, 0)), n, false);
    am.addAction(MoveBy::create(1.f, Vec2(0, 40)), n, false);
    am.update(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(50, 20));
    // MoveBy has to add its share to wherever the node is now. From (1050, 20) the second half
    // adds (50, 20), giving (1100, 40); writing start plus offset would lose the push.
    n->setPosition(n->getPosition() + Vec2(1000, 0));  // pushed by game code
    am.update(0.5f);
    EXPECT_EQ(n->getPosition(), Vec2(1100, 40));
}

TEST(StockTest, ReverseReturnsToTheStart) {
    struct Row {
        const char* name;
        std::function<FiniteTimeAction*()> make;
    };
    const Row rows[] = {
        {"MoveBy", [] { return MoveBy::create(0.4f, Vec2(30, -12)); }},
        {"RotateBy", [] { return RotateBy::create(0.4f, 75); }},
        {"ScaleBy", [] { return ScaleBy::create(0.4f, 2.f, 4.f); }},
        {"TintBy", [] { return TintBy::create(0.4f, 20, -30, 40); }},
        {"Sequence", [] { return Sequence::create(MoveBy::create(0.2f, Vec2(5, 0)), RotateBy::create(0.3f, 30)); }},
        {"Spawn", [] { return Spawn::create(MoveBy::create(0.2f, Vec2(5, 0)), RotateBy::create(0.5f, 30)); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(1, 2)), 3); }},
        {"EaseIn", [] { return EaseIn::create(MoveBy::create(0.4f, Vec2(9, 9)), 3); }},
        {"EaseOut", [] { return EaseOut::create(MoveBy::create(0.4f, Vec2(9, 9)), 3); }},
        {"EaseInOut", [] { return EaseInOut::create(MoveBy::create(0.4f, Vec2(9, 9)), 3); }},
        {"EaseBackOut", [] { return EaseBackOut::create(MoveBy::create(0.4f, Vec2(9, 9))); }},
    };
    for (const Row& r : rows) {
        FiniteTimeAction* a = r.make();
        // The reverse is taken before the action has run, so it has to follow from the action's
        // parameters alone, not from anything recorded on a target.
        FiniteTimeAction* back = a->reverse();
        ASSERT_NE(back, nullptr) << r.name;
        EXPECT_FLOAT_EQ(back->getDuration(), a->getDuration()) << r.name;
        // Non-default start values expose a reverse that goes back to a default instead of the
        // start. The grey of 100 also keeps TintBy within 70..140, since a clamped channel could
        // not be undone by subtracting the same amount.
        Node* n = runToEnd(Sequence::create(a, back), [](Node* x) {
            x->setPosition(4, 8);
            x->setScale(1.5f);
            x->setRotation(20);
            x->setColor(Color3B(100, 100, 100));
        });
        // Adding and subtracting float steps may leave a tiny rest, so position and rotation get a
        // tolerance, while the colour must return exactly.
        EXPECT_TRUE(n->getPosition().fuzzyEquals(Vec2(4, 8), 1e-4f)) << r.name;
        EXPECT_FLOAT_EQ(n->getScaleX(), 1.5f) << r.name;
        EXPECT_FLOAT_EQ(n->getScaleY(), 1.5f) << r.name;
        EXPECT_NEAR(n->getRotation(), 20.f, 1e-4) << r.name;
        EXPECT_EQ(n->getColor(), Color3B(100, 100, 100)) << r.name;
    }
}

TEST(StockTest, FadeReversesAndToActionsHaveNone) {
    Node* n = runToEnd(Sequence::create(FadeOut::create(0.2f), FadeOut::create(0.2f)->reverse()));
    EXPECT_EQ(n->getOpacity(), 255);
    EXPECT_EQ(runToEnd(FadeIn::create(0.2f)->reverse())->getOpacity(), 0);
    // A To-action knows only its end value, and the start depends on the node it will run on, so
    // reverse() returns null. Callers have to check for that before using the result.
    EXPECT_EQ(MoveTo::create(1, Vec2())->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(TintTo::create(1, Color3B())->reverse(), nullptr);
    EXPECT_EQ(ProgressTo::create(1, 2)->reverse(), nullptr);
    // A sequence holding a To-action has no reverse either.
    EXPECT_EQ(Sequence::create(DelayTime::create(1), MoveTo::create(1, Vec2()))->reverse(), nullptr);
}

TEST(StockTest, ClonesRunLikeTheOriginal) {
    struct Row {
        const char* name;
        std::function<ActionInterval*()> make;
    };
    const Row rows[] = {
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 2.5f); }},
        {"MoveTo", [] { return MoveTo::create(0.3f, Vec2(3, 4)); }},
        {"RotateTo", [] { return RotateTo::create(0.3f, 33); }},
        {"Sequence", [] { return Sequence::create(MoveBy::create(0.1f, Vec2(1, 0)), ScaleBy::create(0.2f, 3)); }},
        {"Ease+Repeat", [] { return EaseOut::create(Repeat::create(RotateBy::create(0.1f, 5), 3), 2); }},
    };
    for (const Row& r : rows) {
        ActionInterval* a = r.make();
        // Cloned before the original runs, so both copies start out unused.
        ActionInterval* c = a->clone();
        ASSERT_NE(c, nullptr) << r.name;
        EXPECT_NE(c, a);
        EXPECT_EQ(c->getDuration(), a->getDuration());
        Node* na = runToEnd(a);
        Node* nc = runToEnd(c);
        // Both nodes begin with the same defaults and get the same 0.1 s steps, so even rounding
        // should agree and the comparison can be exact.
        EXPECT_EQ(na->getPosition(), nc->getPosition()) << r.name;
        EXPECT_EQ(na->getScaleX(), nc->getScaleX()) << r.name;
        EXPECT_EQ(na->getRotation(), nc->getRotation()) << r.name;
    }
}

TEST(StockTest, ProgressActionsDriveAProgressTarget) {
    ActionManager am;
    // Bar has no create(), so the test does the init and autorelease itself.
    Bar* bar = new Bar();
    bar->init();
    bar->autorelease();
    bar->setPercentage(20);
    am.addAction(ProgressTo::create(1.f, 70), bar, false);
    am.update(0.5f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 45);
    am.update(0.5f);
    EXPECT_EQ(bar->getPercentage(), 70);
    // Unlike ProgressTo, this action carries both of its ends, so it can be reversed into a run
    // from 0 to 100.
    ProgressFromTo* ft = ProgressFromTo::create(1.f, 100, 0);
    am.addAction(Sequence::create(ft, ft->reverse()), bar, false);
    am.update(0.25f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 75);
    // This step crosses from one action into the next: 0.75 s finishes the way down to 0, and the
    // remaining 0.25 s brings the reverse up to 25. Dropping the leftover time at the boundary
    // would leave it at 0.
    am.update(1.f);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 25);
    am.update(0.75f);
    EXPECT_EQ(bar->getPercentage(), 100);
    // A node without the interface: time runs, nothing else happens.
    Node* plain = Node::create();
    am.addAction(ProgressTo::create(0.5f, 10), plain, false);
    EXPECT_EQ(runUntilDone(am, plain, 0.25f), 2);
}

}  // namespace
