/*
 * Checks the movement, rotation, scale, circle, bezier and parabola actions, the angle and ray
 * helpers, and the player that flies screen widgets in and out. The action tests mostly skip the
 * frame loop: they start an action on a bare node, call update with a fraction of the duration and
 * compare the node with values worked out by hand. The player tests run a real scene through the
 * director's main loop, because step timing, scene switches and the event dispatcher's enabled
 * flag are what they measure. The dispatcher is shared through the director, so a test that leaves
 * input off would affect the next one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "util/ActionPlayerNode.h"
#include "util/RvAction.h"
#include "util/RvMathUtil.h"
#include "view/GrayDialog.h"

using namespace eng;

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Gives each action test one node outside any scene. The retain keeps it alive independently of
// the autorelease pool, and TearDown gives that reference back before it empties the pool.
struct BareTest : ::testing::Test {
    Node* node = nullptr;
    void SetUp() override {
        node = Node::create();
        node->retain();
    }
    void TearDown() override {
        node->release();
        AutoreleasePool::getInstance()->clear();
    }
};

// The direction is (300, 400) / 500 = (0.6, 0.8), which is where the factors on x and y below come
// from. Speeding up reaches 500 after 2 s, so a = 250 and the first second covers 125. Slowing
// down starts at 500 and covers 500 - 125 = 375 in the same second.
TEST_F(BareTest, MoveVarByProfilesAtHalfAndEnd) {
    struct Case {
        int type;
        float distanceAtHalf;
        float velocityAtHalf;
    };
    // delta (300, 400) over 2 s: L = 500.
    const Case cases[] = {
        {RvVar::VarTypeUniform, 250.f, 250.f},
        {RvVar::VarTypeSpeedUp, 125.f, 250.f},
        {RvVar::VarTypeSlowDown, 375.f, 250.f},
        {7, 375.f, 250.f},  // anything else slows down
    };
    for (const Case& c : cases) {
        node->setPosition(10, 20);
        auto* a = RvMoveVarBy::create(2.f, Vec2(300, 400), c.type);
        a->startWithTarget(node);
        // update takes a fraction of the duration, not seconds: 0.5 of 2 s is the state after one
        // second.
        a->update(0.5f);
        EXPECT_NEAR(a->getCurDistance(), c.distanceAtHalf, 1e-3) << c.type;
        EXPECT_NEAR(a->getCurVelocity(), c.velocityAtHalf, 1e-3) << c.type;
        EXPECT_NEAR(node->getPositionX(), 10 + 0.6f * c.distanceAtHalf, 1e-3);
        EXPECT_NEAR(node->getPositionY(), 20 + 0.8f * c.distanceAtHalf, 1e-3);
        a->update(1.f);
        // The end is compared exactly, without a tolerance, so a last step that merely comes close
        // fails.
        EXPECT_EQ(node->getPosition(), Vec2(310, 420)) << c.type;
    }
}

// A zero move has length 0 and therefore no direction to normalise. A NaN from such a division
// would fail each comparison below, as would any drift at the start, middle or end.
TEST_F(BareTest, ZeroAmountsLeaveTheNodeAlone) {
    for (int type : {0, 1, 2}) {
        node->setPosition(5, 6);
        node->setRotation(30);
        node->setScale(1.5f);
        auto* m = RvMoveVarBy::create(1.f, Vec2::ZERO, type);
        auto* r = RvRotateVarBy::create(1.f, 0.f, type);
        auto* s = RvScaleVarBy::create(1.f, 0.f, type);
        m->startWithTarget(node);
        r->startWithTarget(node);
        s->startWithTarget(node);
        for (float t : {0.f, 0.3f, 1.f}) {
            m->update(t);
            r->update(t);
            s->update(t);
        }
        EXPECT_EQ(node->getPosition(), Vec2(5, 6));
        EXPECT_FLOAT_EQ(node->getRotation(), 30.f);
        EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    }
}

// The action adds only its own vertical change to wherever the node is now. Ten outside pushes of
// (3, 2) give (30, 20), its own y adds 100, and the 500 given for x has no effect, so the node
// ends at (30, 120).
TEST_F(BareTest, RvMoveByCarriesSidewaysMotionAndIgnoresItsOwnX) {
    node->setPosition(0, 0);
    auto* own = RvMoveBy::create(1.f, Vec2(500, 100));
    own->startWithTarget(node);
    for (int i = 1; i <= 10; ++i) {
        node->setPosition(node->getPosition() + Vec2(3, 2));  // someone else moves it
        own->update(i / 10.f);
    }
    EXPECT_NEAR(node->getPositionX(), 30, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 120, 1e-4);
    // The reverse takes the 100 of height away again, from 120 to 20, and leaves the outside
    // pushes in place.
    auto* back = own->reverse();
    back->startWithTarget(node);
    back->update(1.f);
    EXPECT_NEAR(node->getPositionY(), 20, 1e-4);
}

TEST_F(BareTest, MoveSpeedUpAxesProfilesAndStop) {
    // PosTypeX keeps Y whatever the end point says.
    node->setPosition(0, 50);
    int ends = 0, starts = 0;
    // The -1 stands for no start speed given, so the action derives its speeds from distance and
    // duration. The first callback runs at the end of the move, the second at its start.
    auto* x = RvMoveSpeedUp::create(1.f, Vec2(200, 900), RvMoveSpeedUp::MoveTypeUniform, [&] { ++ends; },
                                    [&] { ++starts; }, -1, RvMoveSpeedUp::PosTypeX);
    x->startWithTarget(node);
    // The start callback has already run inside startWithTarget, before any update.
    EXPECT_EQ(starts, 1);
    x->update(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 50));
    x->update(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(200, 50));
    EXPECT_EQ(ends, 1);

    // Slow-down from 2L/D to rest, ending on the point.
    node->setPosition(0, 0);
    // L = 400 and D = 2, so the start speed is 2 * 400 / 2 = 400, falling evenly to 0.
    auto* slow = RvMoveSpeedUp::create(2.f, Vec2(0, 400), RvMoveSpeedUp::MoveTypeSlowDown, nullptr, nullptr, -1,
                                       RvMoveSpeedUp::PosTypeXY);
    slow->startWithTarget(node);
    // An update at fraction 0 is needed to read the start speed; it does not advance the move.
    slow->update(0.f);
    EXPECT_NEAR(slow->getCurVelocity(), 400.f, 1e-3);
    slow->update(1.f);
    EXPECT_NEAR(slow->getCurVelocity(), 0.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 400.f, 1e-3);

    // Speed-up from rest to 2L/D.
    node->setPosition(0, 0);
    auto* fast = RvMoveSpeedUp::create(2.f, Vec2(0, 400), RvMoveSpeedUp::MoveTypeSpeedUp, nullptr, nullptr, -1,
                                       RvMoveSpeedUp::PosTypeY);
    fast->startWithTarget(node);
    fast->update(0.f);
    EXPECT_NEAR(fast->getCurVelocity(), 0.f, 1e-3);
    fast->update(1.f);
    EXPECT_NEAR(fast->getCurVelocity(), 400.f, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 400.f, 1e-3);

    // Stopped: no movement, no end callback.
    node->setPosition(0, 0);
    ends = 0;
    auto* stopped = RvMoveSpeedUp::create(1.f, Vec2(100, 0), RvMoveSpeedUp::MoveTypeUniform, [&] { ++ends; }, nullptr,
                                          -1, RvMoveSpeedUp::PosTypeXY);
    stopped->startWithTarget(node);
    // Stopping comes after the start, so this checks that update itself honours the flag, even at
    // fraction 1 where the end callback would otherwise run.
    stopped->setStopped(true);
    stopped->update(1.f);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);

    // A move onto its own start point stays put instead of dividing by zero.
    auto* nowhere = RvMoveSpeedUp::create(1.f, Vec2(0, 0), RvMoveSpeedUp::MoveTypeSpeedUp, nullptr, nullptr, -1,
                                          RvMoveSpeedUp::PosTypeXY);
    // The node still stands at the origin from the stopped move, which makes the distance to the
    // end point exactly 0.
    nowhere->startWithTarget(node);
    nowhere->update(0.5f);
    EXPECT_EQ(node->getPosition(), Vec2::ZERO);
}

// The end point is absolute. The distance must be taken in startWithTarget: from (-50, 300) it is
// (150, -200), whereas a distance taken at creation, with the node elsewhere, would miss (100,
// 100).
TEST_F(BareTest, MoveVarToMeasuresFromTheNodeAtStart) {
    auto* to = RvMoveVarTo::create(1.f, Vec2(100, 100), RvVar::VarTypeSpeedUp);
    node->setPosition(-50, 300);  // moved after creation
    to->startWithTarget(node);
    to->update(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(100, 100));
    ASSERT_NE(to->clone(), nullptr);
    // This action has no reverse and answers nullptr, so a caller must check before using the
    // result.
    EXPECT_EQ(to->reverse(), nullptr);
}

TEST_F(BareTest, RotateAndScaleVarByEndExactlyAndReverse) {
    node->setRotation(10);
    auto* r = RvRotateVarBy::create(1.f, 90.f, RvVar::VarTypeSlowDown);
    r->startWithTarget(node);
    r->update(1.f);
    EXPECT_NEAR(node->getRotation(), 100.f, 1e-3);
    // The reverse turns by -90 from wherever the node stands when it starts: 100 back to 10.
    auto* rr = r->reverse();
    rr->startWithTarget(node);
    rr->update(1.f);
    EXPECT_NEAR(node->getRotation(), 10.f, 1e-3);

    node->setScale(1.f);
    // x and y take separate amounts, added to the current scale: 1 + 0.5 and 1 - 0.25. Under
    // speed-up, half the time covers 0.5 * 0.5 = 0.25 of the change, hence 1.125 at the middle.
    auto* s = RvScaleVarBy::create(1.f, 0.5f, -0.25f, RvVar::VarTypeSpeedUp);
    s->startWithTarget(node);
    s->update(0.5f);
    EXPECT_NEAR(node->getScaleX(), 1.125f, 1e-4);  // a quarter of the change at half time
    s->update(1.f);
    EXPECT_NEAR(node->getScaleX(), 1.5f, 1e-4);
    EXPECT_NEAR(node->getScaleY(), 0.75f, 1e-4);
}

TEST_F(BareTest, CirclesAndBezier) {
    // Equal speeds: constant angular speed, duration = angle * r / v.
    node->setPosition(100, 0);
    // The -1 selects clockwise and kPi is the total angle in radians. An arc of 314.16 at speed 50
    // takes about 6.28 s, so the duration is derived and not passed in.
    auto* c = RvCircleBy::create(Vec2::ZERO, 100, -1, kPi, 50, 50, 0);
    EXPECT_NEAR(c->getDuration(), kPi * 100 / 50, 1e-4);
    c->startWithTarget(node);
    c->update(0.5f);
    // Clockwise from angle 0: a quarter turn down.
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node->getPositionY(), -100, 1e-3);

    // Start radius snaps the node before the first step.
    node->setPosition(0, 100);
    // Here the angle is in degrees and the duration is given. The node stands 100 from the centre
    // but the start radius is 50, so startWithTarget moves it inward along its own direction.
    auto* cv = RvCircleVarBy::create(1.f, Vec2::ZERO, 50, 50, 90, RvVar::VarTypeUniform);
    cv->startWithTarget(node);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    cv->update(1.f);  // 90 degrees clockwise from the top: the right side
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);

    // Bezier: no direction reported for a step that does not move; reverse returns.
    node->setPosition(10, 10);
    // The points are offsets from the node's position at the start, which is why a node at x = 10
    // ends at 110.
    BezierConfig cfg{Vec2(100, 0), Vec2(0, 100), Vec2(100, 100)};
    auto* b = RvBezierBy::create(1.f, cfg);
    std::vector<float> dirs;
    // The hook receives the direction of each step that moves the node. The update at 0 leaves it
    // in place and yields nothing, the two later ones yield one entry each.
    b->setChangeRotationFunc([&](Node*, float d) { dirs.push_back(d); });
    b->startWithTarget(node);
    b->update(0.f);
    EXPECT_TRUE(dirs.empty());
    b->update(0.5f);
    b->update(1.f);
    EXPECT_EQ(dirs.size(), 2u);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    auto* back = b->reverse();
    back->startWithTarget(node);
    back->update(1.f);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 10, 1e-3);
}

TEST_F(BareTest, ParabolaTargetForm) {
    node->setPosition(0, 0);
    // The arguments are the time, the landing point, the peak height and a factor that lengthens
    // the action. With a factor of 1 the peak of 50 comes at half time and the landing at the end.
    auto* p = RvParabola::create(1.f, Vec2(100, 0), 50, 1);
    EXPECT_FLOAT_EQ(p->getDuration(), 1.f);
    p->startWithTarget(node);
    p->update(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 50, 1e-3);
    p->update(1.f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-3);

    node->setPosition(0, 0);
    // A factor of 2 doubles the duration to 2 s, and the motion carries on below the landing
    // height. Fraction 0.75 is 1.5 s in: x no longer advances past 100, but y is below 0 and keeps
    // dropping until the end.
    auto* p2 = RvParabola::create(1.f, Vec2(100, 0), 50, 2);
    EXPECT_FLOAT_EQ(p2->getDuration(), 2.f);
    p2->startWithTarget(node);
    p2->update(0.75f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);  // held at the landing x
    EXPECT_LT(node->getPositionY(), 0);
    float y075 = node->getPositionY();
    p2->update(1.f);
    EXPECT_LT(node->getPositionY(), y075);  // still falling
}

// Only the marked sums are formed in double; conversions around them are float.
TEST_F(BareTest, SinglePrecisionOutsideTheMarkedSums) {
    constexpr double kPiD = 3.141592653589793;
    // The float pi is narrowed from the double one, so the expected values below use the same
    // constant in both precisions.
    const float piF = static_cast<float>(kPiD);
    struct RotCase {
        float angle;
        int type;
        float t;
    };
    for (const RotCase& c : {RotCase{90, RvVar::VarTypeUniform, 0.9f}, RotCase{90, RvVar::VarTypeSlowDown, 0.1f},
                             RotCase{37, RvVar::VarTypeUniform, 0.5f}}) {
        node->setRotation(10);
        auto* r = RvRotateVarBy::create(1.f, c.angle, c.type);
        r->startWithTarget(node);
        r->update(c.t);
        float u, a;
        // profile turns the total angle in radians, the duration and the type into a start speed u
        // and an acceleration a; covered then gives the angle turned after c.t. The total is
        // multiplied out in double and narrowed once.
        RvVar::profile(static_cast<float>(c.angle * kPiD / 180.0), 1.f, c.type, u, a);
        const float phi = RvVar::covered(u, a, c.t);
        // Equality is exact on purpose. Changing the order of the multiplication, division and
        // addition, or doing them in double, can change the last bit and fail this.
        EXPECT_EQ(node->getRotation(), phi * 180.f / piF + 10.f) << c.angle << " " << c.t;
    }

    // One radian around the circle: rotation -a * 180 / pi in float.
    node->setPosition(100, 0);
    // Direction 1 is counter-clockwise. Half of the 2 radians is 1, and node rotation counts
    // clockwise, so the result is negative, about -57.3 degrees.
    auto* circle = RvCircleBy::create(Vec2::ZERO, 100, 1, 2, 100, 100, 0);
    circle->setChangeRotation(true);
    circle->startWithTarget(node);
    circle->update(0.5f);
    EXPECT_EQ(node->getRotation(), -1.f * 180.f / piF);

    auto* spiral = RvCircleVarBy::create(1.f, Vec2::ZERO, 1, 1, 90, RvVar::VarTypeUniform);
    // getPosition works without a started target: 60 degrees clockwise at radius 1 is about (0.5,
    // -0.866).
    const Vec2 p = spiral->getPosition(60, 1);
    EXPECT_EQ(p.x, std::cos(-60.f * piF / 180.f));
    EXPECT_EQ(p.y, std::sin(-60.f * piF / 180.f));

    // h - target.y in double: the float difference would move the landing width.
    node->setPosition(0, 0);
    auto* throwUp = RvParabola::create(1.f, Vec2(104, 0.45f), 282, 1);
    throwUp->startWithTarget(node);
    throwUp->update(0.5f);
    EXPECT_EQ(node->getPositionX(), 52.f);
}

TEST_F(BareTest, MoveVarToLandsOnTheEndPointEvenWhenStartPlusDeltaRounds) {
    // -0.3 + (0.001 - -0.3) is not 0.001 in float.
    node->setPosition(-0.3f, 0);
    auto* to = RvMoveVarTo::create(1.f, Vec2(0.001f, 0), RvVar::VarTypeUniform);
    to->startWithTarget(node);
    // The last update has to put the node on the stored end point itself, since adding the full
    // distance to the start would leave the rounding error in x.
    to->update(1.f);
    EXPECT_EQ(node->getPosition(), Vec2(0.001f, 0));
}

TEST(MathUtilTest, AnglesAndRectRays) {
    RvMathUtil* m = RvMathUtil::getInstance();
    struct A {
        float in, out;
    };
    // Angles are brought into one full turn from 0: -pi/2 gains 2 pi, 5 pi loses 4 pi, and 0.5 is
    // left as it is.
    for (A c : {A{-kPi / 2, 3 * kPi / 2}, A{5 * kPi, kPi}, A{0.5f, 0.5f}}) {
        float v = c.in;
        // The angle is passed by reference and changed in place, hence the copy of the const
        // input.
        m->adjustAngleToMPI2(v);
        EXPECT_NEAR(v, c.out, 1e-4) << c.in;
    }
    // The shorter way round crosses 0: 6.2 - 0.1 = 6.1 one way, but 2 pi - 6.1 = 0.1832 the other.
    EXPECT_NEAR(m->getMinAbsAngleDistance(0.1f, 6.2f), 0.1832f, 1e-3);
    EXPECT_NEAR(m->getMinAbsAngleDistance(1.f, 2.f), 1.f, 1e-5);

    Rect r(0, 0, 100, 100);
    // This overload returns the points the ray meets. A ray from the centre at angle 0 goes one
    // way only, so the left edge is not reported.
    auto pts = m->getRectIntersect(r, Vec2(50, 50), 0.f);
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_NEAR(pts[0].x, 100, 1e-3);
    EXPECT_NEAR(pts[0].y, 50, 1e-3);

    Vec2 s, e, hit;
    ASSERT_TRUE(m->getRectIntersect(r, Vec2(50, 50), kPi / 2, s, e, hit));
    EXPECT_NEAR(hit.y, 100, 1e-3);
    float reflect = 0;
    ASSERT_TRUE(m->getRectReflect(r, Vec2(50, 50), kPi / 4, hit, reflect));
    // A 45-degree ray into the top-right corner bounces off one of its two
    // edges: out at 135 or -45 degrees, never on along 45 nor straight back.
    float cosR = std::cos(reflect), sinR = std::sin(reflect);
    // Both allowed directions have a cosine of size 0.7071 and a sine of the opposite sign, so
    // these two checks accept 135 and -45 and reject 45 and -135.
    EXPECT_NEAR(std::fabs(cosR), std::sqrt(0.5f), 1e-3);
    EXPECT_NEAR(cosR + sinR, 0.f, 1e-3);
    // Falling from rest, height grows with the square of time: if 100 takes 2 s, half that time
    // covers a quarter, 25. The two helpers are inverses of each other.
    EXPECT_FLOAT_EQ(m->getFallDuration(100, 2, 25), 1.f);
    EXPECT_FLOAT_EQ(m->getFallHeight(100, 2, 1), 25.f);
}

// From the centre of a 100 x 100 box the ray leaves through one edge; that
// edge comes back oriented along the ray and the ray bounces off it like a
// ball off a wall.
TEST(MathUtilTest, RayLeavesThroughAnOrientedEdgeAndReflectsOffIt) {
    RvMathUtil* m = RvMathUtil::getInstance();
    const Rect box(0, 0, 100, 100);
    const Vec2 centre(50, 50);
    const float c03 = std::cos(0.3f), s03 = std::sin(0.3f), c12 = std::cos(1.2f), s12 = std::sin(1.2f);
    // How far along the edge the ray lands from its middle: about 15.5 for the side edges at 0.3
    // radians, and about 19.4 for the top and bottom at 1.2.
    const float far03 = 50 * std::tan(0.3f), far12 = 50 / std::tan(1.2f);
    struct Case {
        float angle;
        Vec2 hit, edgeStart, edgeEnd;
        Vec2 bounce;  // direction after the reflection
    };
    // A bounce off a side edge flips the sign of the cosine, one off the top or bottom flips the
    // sine. The order of an edge's ends matters too: on the right edge it runs upward for 0.3 and
    // downward for -0.3.
    const Case cases[] = {
        {0.3f, Vec2(100, 50 + far03), Vec2(100, 0), Vec2(100, 100), Vec2(-c03, s03)},
        {-0.3f, Vec2(100, 50 - far03), Vec2(100, 100), Vec2(100, 0), Vec2(-c03, -s03)},
        {kPi - 0.3f, Vec2(0, 50 + far03), Vec2(0, 0), Vec2(0, 100), Vec2(c03, s03)},
        {kPi + 0.3f, Vec2(0, 50 - far03), Vec2(0, 100), Vec2(0, 0), Vec2(c03, -s03)},
        {1.2f, Vec2(50 + far12, 100), Vec2(0, 100), Vec2(100, 100), Vec2(c12, -s12)},
        {-1.2f, Vec2(50 + far12, 0), Vec2(100, 0), Vec2(0, 0), Vec2(c12, s12)},
        {kPi - 1.2f, Vec2(50 - far12, 100), Vec2(100, 100), Vec2(0, 100), Vec2(-c12, -s12)},
    };
    for (const Case& c : cases) {
        Vec2 s, e, hit;
        ASSERT_TRUE(m->getRectIntersect(box, centre, c.angle, s, e, hit)) << c.angle;
        EXPECT_NEAR(hit.x, c.hit.x, 1e-3) << c.angle;
        EXPECT_NEAR(hit.y, c.hit.y, 1e-3) << c.angle;
        EXPECT_EQ(s, c.edgeStart) << c.angle;
        EXPECT_EQ(e, c.edgeEnd) << c.angle;
        float reflect = 0;
        Vec2 reflectHit;
        ASSERT_TRUE(m->getRectReflect(box, centre, c.angle, reflectHit, reflect)) << c.angle;
        // Both calls must find the same point bit for bit, so a caller can mix them.
        EXPECT_EQ(reflectHit, hit);
        // Cosine and sine are compared instead of the angle, because the returned angle may differ
        // from the expected one by whole turns.
        EXPECT_NEAR(std::cos(reflect), c.bounce.x, 1e-4) << c.angle;
        EXPECT_NEAR(std::sin(reflect), c.bounce.y, 1e-4) << c.angle;
    }
    // Outside and pointing away: no edge, outputs untouched.
    Vec2 s(1, 2), e(3, 4), hit(5, 6);
    EXPECT_FALSE(m->getRectIntersect(box, Vec2(200, 50), 0.f, s, e, hit));
    EXPECT_EQ(s, Vec2(1, 2));
    EXPECT_EQ(e, Vec2(3, 4));
    EXPECT_EQ(hit, Vec2(5, 6));
}

// A start speed given at creation: the acceleration makes up the rest of the
// distance (slow-down included); a uniform move ignores the given speed.
TEST_F(BareTest, MoveSpeedUpWithAGivenStartSpeed) {
    // With the start speed fixed, the acceleration follows from a = 2 * (L - v * D) / D^2. For 100
    // that is 2 * (500 - 200) / 4 = 150: the first second covers 100 + 75 = 175 and the end speed
    // is 400. For 400 the sign turns, giving 400 - 75 = 325 and an end speed of 100.
    struct Case {
        int moveType;
        float velocity;
        float coveredAtHalf, velocityAtHalf, velocityAtEnd;
    };
    // (0, 0) to (300, 400) in 2 s: L = 500.
    const Case cases[] = {
        {RvMoveSpeedUp::MoveTypeSpeedUp, 100, 175, 250, 400},   // a = 150
        {RvMoveSpeedUp::MoveTypeSlowDown, 400, 325, 250, 100},  // a = -150
        {RvMoveSpeedUp::MoveTypeUniform, 400, 250, 250, 250},
    };
    for (const Case& c : cases) {
        node->setPosition(0, 0);
        auto* a = RvMoveSpeedUp::create(2.f, Vec2(300, 400), c.moveType, nullptr, nullptr, c.velocity,
                                        RvMoveSpeedUp::PosTypeXY);
        a->startWithTarget(node);
        a->update(0.f);
        EXPECT_NEAR(a->getCurVelocity(), c.moveType == RvMoveSpeedUp::MoveTypeUniform ? 250 : c.velocity, 1e-3);
        a->update(0.5f);
        // getCurDuration is the time elapsed in seconds, half of 2 s, not the total.
        EXPECT_NEAR(a->getCurDuration(), 1.f, 1e-6);
        EXPECT_NEAR(a->getCurVelocity(), c.velocityAtHalf, 1e-3) << c.moveType;
        EXPECT_NEAR(node->getPositionX(), 0.6f * c.coveredAtHalf, 1e-3) << c.moveType;
        EXPECT_NEAR(node->getPositionY(), 0.8f * c.coveredAtHalf, 1e-3) << c.moveType;
        a->update(1.f);
        EXPECT_NEAR(a->getCurVelocity(), c.velocityAtEnd, 1e-3) << c.moveType;
        EXPECT_NEAR(node->getPositionX(), 300, 1e-3) << c.moveType;
        EXPECT_NEAR(node->getPositionY(), 400, 1e-3) << c.moveType;
    }
}

// A running move keeps its path and stretches to the new duration; the new
// end point counts from the next start.
TEST_F(BareTest, ChangeEndpointAndDurationTakesEffectAtTheNextStart) {
    node->setPosition(0, 0);
    int ends = 0;
    auto* a = RvMoveSpeedUp::create(1.f, Vec2(100, 0), RvMoveSpeedUp::MoveTypeUniform, [&] { ++ends; }, nullptr, -1,
                                    RvMoveSpeedUp::PosTypeXY);
    // The action is driven by hand with no action manager holding it, so the test keeps its own
    // reference until the release at the end.
    a->retain();
    a->startWithTarget(node);
    // step takes seconds, unlike update, and the first one after a start already counts in full.
    a->step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    // The 0.5 s already elapsed are kept, so the fraction drops from 0.5 to 0.25 at once. The next
    // half second brings it back to 0.5, which is why the node is again at 50.
    a->changeEndpointAndDuration(Vec2(400, 0), 2.f);
    EXPECT_FLOAT_EQ(a->getDuration(), 2.f);
    a->step(0.5f);  // 1 s of 2: half way along the old path
    EXPECT_FALSE(a->isDone());
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    a->step(1.f);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));
    EXPECT_EQ(ends, 1);

    // The restart measures from the node's current x of 100 to the new end at 400: 300 over 2 s
    // gives 250 after one second.
    a->startWithTarget(node);
    a->step(1.f);
    EXPECT_NEAR(node->getPositionX(), 250, 1e-3);
    a->step(1.f);
    EXPECT_TRUE(a->isDone());
    EXPECT_NEAR(node->getPositionX(), 400, 1e-3);
    EXPECT_EQ(ends, 2);
    a->release();
}

// Velocity form: the duration follows from the speeds and the direction is
// the component-wise absolute value of the given vector, not normalised.
TEST_F(BareTest, MoveVarByVelocityForm) {
    struct Case {
        float v0, v1, accel;
        Vec2 unit;
        float duration;
        Vec2 atHalf, atEnd;
        float velocityAtHalf;
    };
    // The duration is (v1 - v0) / accel, so the speed change and the acceleration need the same
    // sign: 200 / 50 and -200 / -50 both give 4 s. The distance is then multiplied by each
    // component, 300 * 3 = 900 and 300 * 4 = 1200, so a vector longer than 1 lengthens the path.
    const Case cases[] = {
        {100, 300, 50, Vec2(-3, 4), 4, Vec2(900, 1200), Vec2(2400, 3200), 200},  // 300 then 800 covered
        {300, 100, -50, Vec2(0.6f, -0.8f), 4, Vec2(300, 400), Vec2(480, 640), 200},  // 500 then 800
    };
    for (const Case& c : cases) {
        node->setPosition(10, 20);
        auto* a = RvMoveVarBy::create(c.v0, c.v1, c.accel, c.unit);
        EXPECT_FLOAT_EQ(a->getDuration(), c.duration);
        a->startWithTarget(node);
        a->update(0.5f);
        EXPECT_NEAR(a->getCurDuration(), c.duration / 2, 1e-5);
        EXPECT_NEAR(a->getCurVelocity(), c.velocityAtHalf, 1e-3);
        EXPECT_NEAR(node->getPositionX(), 10 + c.atHalf.x, 1e-2) << c.v0;
        EXPECT_NEAR(node->getPositionY(), 20 + c.atHalf.y, 1e-2) << c.v0;
        a->update(1.f);
        EXPECT_NEAR(a->getCurVelocity(), c.v1, 1e-3);
        EXPECT_NEAR(node->getPositionX(), 10 + c.atEnd.x, 1e-2) << c.v0;
        EXPECT_NEAR(node->getPositionY(), 20 + c.atEnd.y, 1e-2) << c.v0;
    }
}

// Angles on the circle are degrees, clockwise from +X.
Vec2 onCircle(float degrees, float r) {
    // The minus sign turns clockwise degrees into the counter-clockwise angle that cos and sin
    // expect: 90 degrees at radius 50 gives (0, -50).
    const float rad = -degrees * kPi / 180.f;
    return Vec2(std::cos(rad), std::sin(rad)) * r;
}

void expectNear(const Vec2& got, const Vec2& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-2) << what;
    EXPECT_NEAR(got.y, want.y, 1e-2) << what;
}

TEST_F(BareTest, CircleVarByRadiusOverrideHoldsToTheEnd) {
    node->setPosition(100, 0);
    // The radius grows from 100 to 200 along with the angle, so half way the node is at 150 and 45
    // degrees.
    auto* spiral = RvCircleVarBy::create(1.f, Vec2::ZERO, 100, 200, 90, RvVar::VarTypeUniform);
    spiral->startWithTarget(node);
    spiral->update(0.5f);
    expectNear(node->getPosition(), onCircle(45, 150), "half way out the spiral");
    // The override moves the node without waiting for an update, keeping the angle reached so far.
    // Afterwards the angle goes on at its normal pace, 0.75 * 90 = 67.5, while the radius stays at
    // 60.
    spiral->usingChangingRadius(60);
    expectNear(node->getPosition(), onCircle(45, 60), "moved at once to the override");
    spiral->update(0.75f);
    expectNear(node->getPosition(), onCircle(67.5f, 60), "override instead of the spiral");
    spiral->resetRadius(300);  // does not lift the override
    spiral->update(1.f);
    expectNear(node->getPosition(), onCircle(90, 60), "override to the end");
}

// A spiral that starts away from angle 0 still runs from its start radius to
// its end radius instead of jumping at its first step.
TEST_F(BareTest, CircleVarBySpiralGrowsFromItsStartRadiusAtAnyStartAngle) {
    for (float startDegrees : {0.f, 90.f, -90.f, 180.f}) {
        // The node is put at radius 80, neither the start nor the end radius, so the snap to 50
        // shows up for each starting angle.
        node->setPosition(onCircle(startDegrees, 80));
        auto* spiral = RvCircleVarBy::create(1.f, Vec2::ZERO, 50, 100, 90, RvVar::VarTypeUniform);
        spiral->startWithTarget(node);
        expectNear(node->getPosition(), onCircle(startDegrees, 50), "snapped to the start radius");
        // One hundredth of the way adds 0.01 * 50 to the radius. A small first step is what would
        // expose a jump.
        spiral->update(0.01f);
        EXPECT_NEAR(node->getPosition().length(), 50.5f, 1e-2) << startDegrees;
        spiral->update(0.5f);
        expectNear(node->getPosition(), onCircle(startDegrees + 45, 75), "half way");
        spiral->update(1.f);
        expectNear(node->getPosition(), onCircle(startDegrees + 90, 100), "at the end");
    }
}

TEST_F(BareTest, CircleVarByTurnsTheNodeOrHandsTheAngleToItsHook) {
    struct Case {
        bool changeRotation;
        bool hook;
        float rotation;     // of the node after the step
        float hookAngle;    // what the hook was given; NAN when not called
    };
    // Starting at the top (-90 degrees), a quarter of 90 degrees later: -67.5.
    const Case cases[] = {
        {false, false, 7.f, NAN},
        {false, true, 7.f, NAN},
        {true, false, -67.5f, NAN},
        {true, true, 7.f, -67.5f},
    };
    // The hook replaces the turning of the node but does not switch it on: without
    // setChangeRotation neither happens, and with both the node keeps its own rotation.
    for (const Case& c : cases) {
        node->setPosition(0, 100);
        // A rotation of 7 matches no angle on the path, so finding it afterwards shows the node
        // was not turned.
        node->setRotation(7);
        auto* a = RvCircleVarBy::create(1.f, Vec2::ZERO, 100, 100, 90, RvVar::VarTypeUniform);
        a->setChangeRotation(c.changeRotation);
        // NAN marks a hook that was not called. It equals nothing, itself included, so the check
        // below uses isnan.
        float given = NAN;
        Node* givenNode = nullptr;
        if (c.hook) {
            a->setChangeRotationFunc([&](Node* n, float angle) {
                givenNode = n;
                given = angle;
            });
        }
        a->startWithTarget(node);
        a->update(0.25f);
        EXPECT_NEAR(node->getRotation(), c.rotation, 1e-3) << c.changeRotation << c.hook;
        if (std::isnan(c.hookAngle)) {
            EXPECT_TRUE(std::isnan(given)) << c.changeRotation << c.hook;
        } else {
            EXPECT_NEAR(given, c.hookAngle, 1e-3);
            EXPECT_EQ(givenNode, node);
        }
    }
}

// towardAngle: the mathematical direction (radians, counter-clockwise) of the
// last step's chord.
TEST_F(BareTest, CircleVarByTowardAngleIsTheDirectionOfTravel) {
    struct Case {
        float totalAngle;
        float atHalf, atEnd;
    };
    // A chord's direction depends on both ends of the step. From 0 to -45 degrees it is the
    // tangent at the middle, -22.5 - 90 = -112.5 degrees or -5 pi / 8; the next step, from -45 to
    // -90, gives -157.5 or -7 pi / 8. Other step sizes would give other angles.
    const Case cases[] = {
        {90, -5 * kPi / 8, -7 * kPi / 8},  // clockwise from the right: heading down, then left
        {-90, 5 * kPi / 8, 7 * kPi / 8},   // counter-clockwise: up, then left
    };
    for (const Case& c : cases) {
        node->setPosition(100, 0);
        auto* a = RvCircleVarBy::create(1.f, Vec2::ZERO, 100, 100, c.totalAngle, RvVar::VarTypeUniform);
        a->startWithTarget(node);
        a->update(0.5f);
        EXPECT_NEAR(a->getTowardAngle(), c.atHalf, 1e-3) << c.totalAngle;
        a->update(1.f);
        EXPECT_NEAR(a->getTowardAngle(), c.atEnd, 1e-3) << c.totalAngle;
    }
}

// Screen choreography on the director's frame loop.
struct PlayerTest : ::testing::Test {
    Scene* scene = nullptr;
    ActionPlayerNode* player = nullptr;
    void SetUp() override {
        scene = Scene::create();
        player = ActionPlayerNode::create();
        scene->addChild(player);
        // The zero-length frame lets the scene come on stage without moving any time on, so the
        // waits in the tests start from 0.
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0);
    }
    void TearDown() override {
        // Input is switched back on before the reset, so a test that fails in the middle of an
        // animation does not hand a disabled dispatcher to the next.
        Director::getInstance()->getEventDispatcher()->setEnabled(true);
        Director::getInstance()->reset();
    }
    Node* widget(float width, const Vec2& home) {
        Node* n = Node::create();
        n->setContentSize(Size(width, 50));
        // The position at the time the player starts is the widget's home, the place an appear
        // animation brings it back to.
        n->setPosition(home);
        scene->addChild(n);
        return n;
    }
    // Advances in frames of 1/120 s; returns the time waited until pred holds.
    template <class P>
    float until(P pred, float limit = 3.f) {
        // A condition that is not met within the limit ends the wait as well, with about 3 s
        // returned. Callers therefore check the time or the flag afterwards. Results are only as
        // fine as one frame, about 0.008 s.
        float t = 0;
        while (!pred() && t < limit) {
            Director::getInstance()->mainLoop(1.f / 120);
            t += 1.f / 120;
        }
        return t;
    }
};

TEST_F(PlayerTest, StepsStartQuarterSecondsApartAndCompletionFollowsTheLast) {
    Node* b[3] = {widget(100, Vec2(500, 500)), widget(100, Vec2(600, 500)), widget(400, Vec2(700, 500))};
    // Each entry holds the node, the step it moves on and whether it bounces.
    for (int i = 0; i < 3; ++i) player->moveNodes[MoveTypeLeft].push_back({b[i], i, false});
    bool done = false;
    player->runAppearAction([&] { done = true; });
    // Input goes off and the nodes jump to their starting places inside the call, before any frame
    // has run.
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    // The starting x is minus the larger of 300 and the node's width, so the 400 wide node waits
    // further out.
    EXPECT_FLOAT_EQ(b[0]->getPositionX(), -300.f);
    EXPECT_FLOAT_EQ(b[2]->getPositionX(), -400.f);  // wider than 300
    // Each starts moving one step after the previous.
    float t1 = until([&] { return b[1]->getPositionX() > -300.f; });
    EXPECT_NEAR(t1, 0.25f, 0.03f);
    float t2 = until([&] { return b[2]->getPositionX() > -400.f; });
    EXPECT_NEAR(t1 + t2, 0.5f, 0.03f);
    float t3 = until([&] { return done; });
    // The last node starts at 2 * 0.25 = 0.5 s, moves for 0.35 s, and the completion follows 0.01
    // s later: 0.86 s.
    EXPECT_NEAR(t1 + t2 + t3, 0.86f, 0.03f);
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(b[i]->getPositionX(), 500.f + 100 * i);
}

TEST_F(PlayerTest, BounceOvershootsAndExitFunctionsRunOnTheirStep) {
    Node* n = widget(100, Vec2(500, 500));
    player->moveNodes[MoveTypeTop].push_back({n, 0, true});
    player->runAppearAction(nullptr);
    // The node comes down from above its home at 500. With the bounce it passes home by 50 to
    // about 450 before settling back, so the minimum has to be sampled each frame.
    float lowest = 1e9f;
    until([&] {
        lowest = std::min(lowest, n->getPositionY());
        return n->getNumberOfRunningActions() == 0;
    });
    EXPECT_NEAR(lowest, 450.f, 2.f);
    EXPECT_FLOAT_EQ(n->getPositionY(), 500.f);

    bool ran = false, done = false;
    // The 2 is the step: with a lead of 0.1 s the function is due at 0.1 + 2 * 0.25 = 0.6 s.
    player->disappearFunctions.push_back({[&] { ran = true; }, 2});
    player->runDisappearAction([&] { done = true; }, 0.1f);
    // The completion comes after the last move (0.1 + 0.35 + 0.01), not after the function.
    float t = until([&] { return done; });
    EXPECT_NEAR(t, 0.46f, 0.03f);
    // Code in the completion callback cannot rely on the exit functions having run, since a
    // function on a later step than the last move is still pending here.
    EXPECT_FALSE(ran);
    EXPECT_GT(n->getPositionY(), 1080.f);
    t += until([&] { return ran; });
    EXPECT_NEAR(t, 0.6f, 0.03f);
}

TEST_F(PlayerTest, AScreenDroppedMidAnimationGivesInputBack) {
    Node* n = widget(100, Vec2(500, 500));
    player->moveNodes[MoveTypeLeft].push_back({n, 0, false});
    player->runAppearAction(nullptr);
    // Waiting until the node is on its way makes sure the animation is really running when its
    // scene goes.
    until([&] { return n->getPositionX() > 0; });
    ASSERT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    // The scene goes before the animation ends (a switch, a rebuild).
    Director::getInstance()->replaceScene(Scene::create());
    // The switch takes effect in the next frame, so input can be checked only after this loop.
    Director::getInstance()->mainLoop(1.f / 60);
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

// A screen takes input in its init; when it is dropped before it ever comes
// on stage (switched past in the same frame, or the app ending), the hold goes with it.
TEST_F(PlayerTest, AScreenDroppedBeforeItComesOnStageGivesInputBack) {
    const struct Case {
        const char* how;
        std::function<void()> drop;
    } cases[] = {
        {"another switch in the same frame", [] { Director::getInstance()->replaceScene(Scene::create()); }},
        {"the director reset", [] { Director::getInstance()->reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case needs a scene of its own on stage, because the one before it has replaced or
        // reset the director's.
        Director::getInstance()->runWithScene(Scene::create());
        Director::getInstance()->mainLoop(1.f / 60);
        ASSERT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
        Scene* next = Scene::create();
        ActionPlayerNode* nextPlayer = ActionPlayerNode::create();
        next->addChild(nextPlayer);
        Node* m = Node::create();
        m->setContentSize(Size(100, 50));
        next->addChild(m);
        nextPlayer->moveNodes[MoveTypeLeft].push_back({m, 0, false});
        // The hold on input starts here, although the player's scene has not been shown and none
        // of its animation has run.
        nextPlayer->runAppearAction(nullptr);
        Director::getInstance()->replaceScene(next);
        EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
        // No frame runs between replaceScene and the drop, so the pending scene goes without ever
        // entering. Leaving the stage cannot be what frees input here.
        c.drop();
        Director::getInstance()->mainLoop(1.f / 60);
        EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    }
}

// A rebuild (a resize) makes the new screen take input in its init, before
// the old one leaves: the old one's leaving must not give it back.
TEST_F(PlayerTest, ALeavingScreenKeepsTheNextScreensHoldOnInput) {
    Node* n = widget(100, Vec2(500, 500));
    player->moveNodes[MoveTypeLeft].push_back({n, 0, false});
    player->runAppearAction(nullptr);
    Scene* next = Scene::create();
    ActionPlayerNode* nextPlayer = ActionPlayerNode::create();
    next->addChild(nextPlayer);
    Node* m = Node::create();
    m->setContentSize(Size(100, 50));
    m->setPosition(Vec2(500, 500));
    next->addChild(m);
    nextPlayer->moveNodes[MoveTypeLeft].push_back({m, 0, false});
    bool done = false;
    // Both players now hold input at once, the first still in the middle of its animation.
    nextPlayer->runAppearAction([&] { done = true; });
    Director::getInstance()->replaceScene(next);
    Director::getInstance()->mainLoop(1.f / 60);
    // The old scene has left in this frame, and its player gives up only its own hold; input comes
    // back when the second animation completes.
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    until([&] { return done; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

// A dialog closing while a screen flies in leaves input off until it lands.
TEST_F(PlayerTest, AClosingDialogKeepsAnAnimationsHoldOnInput) {
    Node* n = widget(100, Vec2(500, 500));
    player->moveNodes[MoveTypeLeft].push_back({n, 0, false});
    bool done = false;
    player->runAppearAction([&] { done = true; });
    // Show and hide happen with no frame between them, while the player's animation has not moved
    // yet. Hiding must not simply enable the dispatcher, as the player still needs it off.
    GrayDialog::show(0);
    GrayDialog::hide();
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    until([&] { return done; });
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

}  // namespace
