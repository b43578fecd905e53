/*
 * Checks lines and effects built from stretched sprites: solid and dashed lines, firework bursts
 * and a fountain of streaks. The line tests read position, scale and rotation straight from the
 * returned nodes. The effect tests add a node to the scene, move time on and look at its children
 * at chosen moments. Scales are multiplied by the texture size, so the expected values are in
 * points and hold for a picture of another size.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "game/view/UiFixture.h"
#include "effect/FirePlayer.h"
#include "effect/PassLevelEffect.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "util/GLShapeDrawer.h"

using namespace eng;
using uitest::UiTest;

namespace {

class DecorationsTest : public UiTest {};

// line.png is 16 x 4 in the generated set; the tests read its real size.
Size lineSize() {
    Sprite* s = Sprite::create("line.png");
    return s->getContentSize();
}

// Rotation is in degrees and grows clockwise, so a line straight up from (0, 0) to (0, 100) has
// -90.
struct LineCase {
    Vec2 from, to;
    float width;
    float rotation;
    Vec2 centre;
};

class DrawLineTest : public UiTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DrawLineTest, StretchesRotatesAndCentres) {
    const LineCase& c = GetParam();
    const Size tex = lineSize();
    ASSERT_GT(tex.width, 0);
    Sprite* line = GLShapeDrawer::drawLine(c.from, c.to, c.width);
    ASSERT_NE(line, nullptr);
    // The line comes back without a parent; the caller has to add it to a node.
    EXPECT_EQ(line->getParent(), nullptr);
    EXPECT_NEAR(line->getRotation(), c.rotation, 1e-3);
    EXPECT_TRUE(line->getPosition().fuzzyEquals(c.centre, 1e-3f));
    EXPECT_NEAR(line->getScaleX() * tex.width, c.from.distance(c.to), 1e-3);
    EXPECT_NEAR(line->getScaleY() * tex.height, c.width, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DrawLineTest,
    ::testing::Values(LineCase{Vec2(0, 0), Vec2(0, 100), 2, -90, Vec2(0, 50)},
                      LineCase{Vec2(0, 0), Vec2(100, 0), 3, 0, Vec2(50, 0)},
                      LineCase{Vec2(10, 10), Vec2(110, 110), 2, -45, Vec2(60, 60)},
                      LineCase{Vec2(100, 0), Vec2(0, 0), 5, -180, Vec2(50, 0)}));

TEST_F(DecorationsTest, VirtualLineUntrimmedHasCountPlusOneDashesAtPeriodSteps) {
    const Size tex = lineSize();
    // The dash length comes off first: 110 - 10 = 100, split into 6 periods of about 16.67. Seven
    // dashes stand at the ends of these periods, the last at 100.
    SpriteBatchNode* b = GLShapeDrawer::drawVirtualLine(Vec2(0, 0), Vec2(110, 0), false, 10);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getChildrenCount(), 7u);
    const float period = 100.f / 6.f;
    for (size_t i = 0; i < 7; ++i) {
        auto* s = static_cast<Sprite*>(b->getChildren()[i]);
        EXPECT_NEAR(s->getPositionX(), period * i, 1e-3) << i;
        EXPECT_NEAR(s->getPositionY(), 0, 1e-4);
        EXPECT_NEAR(s->getScaleX() * tex.width, 10, 1e-3);
        EXPECT_NEAR(s->getScaleY() * tex.height, 10, 1e-3);
        EXPECT_EQ(s->getOpacity(), 120);
        // The anchor is at the bottom middle, so a dash reaches 5 points to either side of its
        // position along the line.
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.f));
    }
    EXPECT_NEAR(static_cast<Sprite*>(b->getChildren()[6])->getPositionX(), 100, 1e-3);
}

TEST_F(DecorationsTest, VirtualLineTrimmedDashesFillThePeriodButTheGap) {
    const Size tex = lineSize();
    // Upwards: L = 190, count 10, period 19.
    SpriteBatchNode* b = GLShapeDrawer::drawVirtualLine(Vec2(5, 0), Vec2(5, 200), true, 10);
    ASSERT_EQ(b->getChildrenCount(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        auto* s = static_cast<Sprite*>(b->getChildren()[i]);
        // The first dash stands at 10 and the last at 19 * 9 + 10 = 181.
        EXPECT_NEAR(s->getPositionY(), 19.f * i + 10.f, 1e-3) << i;
        EXPECT_NEAR(s->getPositionX(), 5, 1e-3);
        // A period of 19 less a gap of 10 leaves 9 for the dash.
        EXPECT_NEAR(s->getScaleX() * tex.width, 9, 1e-3);
        EXPECT_NEAR(s->getRotation(), -90, 1e-3);
    }
    EXPECT_EQ(logLinesContaining("drawVirtualLine"), 0);
}

TEST_F(DecorationsTest, VirtualLineWithNoRoomOrBadDashDrawsNothing) {
    struct Bad {
        Vec2 to;
        float dash;
    };
    // In turn: a line shorter than its dash, a line of no length, a zero dash and a negative one.
    // The result is an empty batch rather than null.
    for (const Bad& c : {Bad{Vec2(5, 0), 10}, Bad{Vec2(0, 0), 10}, Bad{Vec2(100, 0), 0}, Bad{Vec2(100, 0), -3}}) {
        SpriteBatchNode* b = GLShapeDrawer::drawVirtualLine(Vec2(0, 0), c.to, false, c.dash);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getChildrenCount(), 0u) << c.to.x << " " << c.dash;
    }
}

TEST_F(DecorationsTest, FireworksBurstThreeTimesInThreeColoursAndPlaces) {
    FirePlayer* p = FirePlayer::create();
    scene->addChild(p);
    const auto before = p->getPositions();
    p->play(3);
    // Same five spots, maybe in a new order.
    std::multiset<std::pair<float, float>> a, b;
    // Multisets ignore order but keep duplicates, so a spot lost while another is doubled would
    // still show.
    for (auto& v : before) a.insert({v.x, v.y});
    for (auto& v : p->getPositions()) b.insert({v.x, v.y});
    EXPECT_EQ(a, b);

    std::vector<float> burstTimes;
    std::vector<Node*> batches;
    float t = 0;
    for (int f = 0; f < 150; ++f) {
        step();
        t += 1.f / 60;
        for (Node* c : p->getChildren())
            if (std::find(batches.begin(), batches.end(), c) == batches.end()) {
                // A burst is recognised by a child pointer not seen before. This works because the
                // first batch lives until about 1.35 s, after the third has appeared at 1.05 s, so
                // no address is used twice.
                batches.push_back(c);
                burstTimes.push_back(t);
            }
    }
    ASSERT_EQ(burstTimes.size(), 3u);
    const float expected[] = {0.35f, 0.7f, 1.05f};
    // Time moves in whole frames, hence the allowance of one and a half frames.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(burstTimes[i], expected[i], 1.5f / 60) << i;
    EXPECT_EQ(p->getBurstCount(), 3u);
    // Each batch goes after 1 s: all gone by 2.5 s.
    EXPECT_EQ(p->getChildrenCount(), 0u);
}

TEST_F(DecorationsTest, BurstLinesColoursCentresAndFlight) {
    FirePlayer* p = FirePlayer::create();
    scene->addChild(p);
    p->play(3);
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    const Size tex = lineSize();
    std::set<std::pair<float, float>> places;
    std::set<int> colours;
    for (int burst = 0; burst < 3; ++burst) {
        // Into each burst, a third of the way (0.15 s).
        advance(burst == 0 ? 0.5f : 0.35f);
        // Batches last 1 s and bursts come 0.35 s apart, so older ones are still there; the newest
        // is the last child.
        Node* batch = p->getChildren().back();
        ASSERT_EQ(batch->getChildrenCount(), 20u);
        // Positions are offsets from the middle of the screen. They are read after play(), which
        // may reorder them, and burst n takes entry n of both positions and colours.
        const Vec2 expectedAt = centre + p->getPositions()[burst];
        EXPECT_TRUE(batch->getPosition().fuzzyEquals(expectedAt, 1e-3f));
        places.insert({batch->getPositionX(), batch->getPositionY()});
        const Color3B want = p->getColors()[burst];
        for (size_t i = 0; i < 20; ++i) {
            auto* line = static_cast<Sprite*>(batch->getChildren()[i]);
            EXPECT_EQ(line->getColor(), want);
            EXPECT_NEAR(line->getRotation(), -18.f * i, 1e-3);
            // Flying away along its own angle.
            const float a = degreesToRadians(18.f * i);
            const Vec2 pos = line->getPosition();
            EXPECT_GT(pos.length(), 50.f);
            // This is the distance of the point from the line through the burst's centre at angle
            // a; zero means it has not drifted sideways.
            EXPECT_NEAR(pos.x * std::sin(a) - pos.y * std::cos(a), 0, 0.05f);
            EXPECT_GT(line->getScaleX() * tex.width, 10.f);
            EXPECT_NEAR(line->getScaleY() * tex.height, 3.f, 0.6f);
        }
        // Packs the three channels into one number, each in its own range of 256, so different
        // colours never collide in the set.
        colours.insert(want.r * 65536 + want.g * 256 + want.b);
    }
    EXPECT_EQ(places.size(), 3u);
    EXPECT_EQ(colours.size(), 3u);
}

TEST_F(DecorationsTest, LinesEndBetween250And350PointsOutAtZeroLength) {
    FirePlayer* p = FirePlayer::create();
    scene->addChild(p);
    p->play(1);
    // 0.35 s until the burst and 0.5 s for the flight, which takes 0.45 s. The batch is still
    // there, as it goes 1 s after its burst.
    advance(0.35f + 0.5f);
    ASSERT_EQ(p->getChildrenCount(), 1u);
    Node* batch = p->getChildren()[0];
    for (Node* line : batch->getChildren()) {
        EXPECT_GE(line->getPosition().length(), 250.f - 0.01f);
        EXPECT_LE(line->getPosition().length(), 350.f + 0.01f);
        EXPECT_NEAR(line->getScaleX(), 0, 1e-5);
    }
}

TEST_F(DecorationsTest, NoBurstsForANonPositiveCount) {
    FirePlayer* p = FirePlayer::create();
    scene->addChild(p);
    p->play(0);
    p->play(-2);
    advance(2);
    EXPECT_EQ(p->getBurstCount(), 0u);
}

TEST_F(DecorationsTest, PassLevelFountainThrowsBothWaysThenCleansUp) {
    PassLevelEffect* e = PassLevelEffect::create();
    e->setPosition(960, 300);
    scene->addChild(e);
    ASSERT_EQ(e->getChildrenCount(), 1u);
    Node* batch = e->getChildren()[0];
    ASSERT_EQ(batch->getChildrenCount(), 24u);
    const float texWidth = static_cast<Sprite*>(batch->getChildren()[0])->getContentSize().width;
    std::vector<float> startScale;
    for (Node* c : batch->getChildren()) {
        // Scale times texture width is the streak's length in points, which is between 45 and 60
        // at the start.
        const float w = c->getScaleX() * texWidth;
        EXPECT_GE(w, 45.f - 1e-3f);
        EXPECT_LT(w, 60.f + 1e-3f);
        startScale.push_back(c->getScaleX());
    }
    advance(0.5f);
    for (size_t i = 0; i < 24; ++i) {
        Node* c = batch->getChildren()[i];
        const Vec2 p = c->getPosition();
        // Even ones go right, odd ones left, within 60 degrees of the horizontal.
        if (i % 2 == 0) EXPECT_GT(p.x, 0) << i;
        else EXPECT_LT(p.x, 0) << i;
        // At 60 degrees the height is tan 60, about 1.73, times the distance sideways: a streak
        // 100 points out may be up to 173 above or below.
        EXPECT_LE(std::fabs(p.y), std::fabs(p.x) * std::tan(kPI / 3) + 1e-3f) << i;
        EXPECT_LT(c->getScaleX(), startScale[i]);
    }
    // The streaks leave first, by 0.7 s, while their empty batch is still there to be asked. By
    // 2.1 s the batch has left the effect too.
    advance(0.2f);
    EXPECT_EQ(batch->getChildrenCount(), 0u);
    advance(1.4f);
    EXPECT_EQ(e->getChildrenCount(), 0u);
}

}  // namespace
