// The play map's geometry, its clamped position and where targets may go.
#include "MapFixture.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameMapSquares.h"

using namespace eng;

namespace maptest {
namespace {

// Checks the map's arithmetic with exact numbers for a field of 10648 x 5984 in a window of 1920 x
// 1080. The map's position is where the field's centre lies in the window, and moveBy, moveTo and
// adjustPoint share one clamp that keeps the field covering the window. Target points are given in
// world coordinates but judged by their place on the field. Squares are a separate sibling node
// that the map creates on request and refers to afterwards.
TEST_F(MapTest, FieldIsCentredOnTheMapAndStartsAtTheWindowCentre) {
    GameMap* map = GameMap::create();
    ASSERT_NE(map, nullptr);
    const Rect area = map->getGameArea();
    EXPECT_FLOAT_EQ(area.origin.x, -5324.f);
    EXPECT_FLOAT_EQ(area.origin.y, -2992.f);
    EXPECT_FLOAT_EQ(area.size.width, 10648.f);
    EXPECT_FLOAT_EQ(area.size.height, 5984.f);
    EXPECT_FLOAT_EQ(map->getPositionX(), 960.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), 540.f);
    EXPECT_EQ(map->getGameMapSquares(), nullptr);
    EXPECT_NE(map->getActionPlayer(), nullptr);
}

// The upper bound is half the field, 5324 and 2992, which puts its left and bottom edges at 0. The
// lower one is the window size less that half: 1920 - 5324 = -3404 and 1080 - 2992 = -1912. The
// rows try each bound exactly, one past it and far beyond.
TEST_F(MapTest, AdjustPointKeepsTheWindowInsideTheField) {
    GameMap* map = GameMap::create();
    struct Case {
        Vec2 in, out;
    } cases[] = {
        {{0, 0}, {0, 0}},
        {{-3404, -1912}, {-3404, -1912}},
        {{5324, 2992}, {5324, 2992}},
        {{-3405, -1913}, {-3404, -1912}},
        {{5325, 2993}, {5324, 2992}},
        {{-100000, 100000}, {-3404, 2992}},
        {{100000, -100000}, {5324, -1912}},
    };
    for (const Case& c : cases) {
        Vec2 p = c.in;
        map->adjustPoint(p);
        EXPECT_FLOAT_EQ(p.x, c.out.x) << c.in.x << "," << c.in.y;
        EXPECT_FLOAT_EQ(p.y, c.out.y) << c.in.x << "," << c.in.y;
    }
}

TEST_F(MapTest, MoveByStopsOnTheBoundAndKeepsTheOtherAxis) {
    GameMap* map = GameMap::create();
    map->moveBy(Vec2(-100, 50));
    EXPECT_FLOAT_EQ(map->getPositionX(), 860.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), 590.f);
    map->moveBy(Vec2(10000, 100));  // x crosses 5324
    EXPECT_FLOAT_EQ(map->getPositionX(), 5324.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), 690.f);
    map->moveBy(Vec2(-30, -10000));  // y crosses -1912
    EXPECT_FLOAT_EQ(map->getPositionX(), 5294.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), -1912.f);
    map->moveBy(Vec2(-20000, 20000));
    EXPECT_FLOAT_EQ(map->getPositionX(), -3404.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), 2992.f);
    // The field's edges sit on the window's edges at the limits.
    const Rect area = map->getGameArea();
    // The map now stands at (-3404, 2992), so the right edge is at -3404 + 5324 = 1920 and the
    // bottom edge at 2992 - 2992 = 0.
    EXPECT_FLOAT_EQ(map->convertToWorldSpace(Vec2(area.getMaxX(), 0)).x, 1920.f);
    EXPECT_FLOAT_EQ(map->convertToWorldSpace(Vec2(0, area.getMinY())).y, 0.f);
}

TEST_F(MapTest, MoveToIsAnOffsetFromTheWindowCentreWithTheSameClamp) {
    GameMap* map = GameMap::create();
    map->moveTo(Vec2(100, -200));
    EXPECT_FLOAT_EQ(map->getPositionX(), 1060.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), 340.f);
    map->moveTo(Vec2(-9000, 9000));
    EXPECT_FLOAT_EQ(map->getPositionX(), -3404.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), 2992.f);
    // Returns to the centre even from a clamped corner, because the offset does not build on the
    // previous position.
    map->moveTo(Vec2::ZERO);
    EXPECT_FLOAT_EQ(map->getPositionX(), 960.f);
    EXPECT_FLOAT_EQ(map->getPositionY(), 540.f);
}

// The last active points lie 1065 and 645 inside the field's edges, which is half the window plus
// 105 on each axis: 5324 - 1065 = 4259 and 2992 - 645 = 2347.
TEST_F(MapTest, ActivePointsForTargetsLeaveRoomToCentreThem) {
    GameMap* map = GameMap::create();
    scene->addChild(map);
    struct Case {
        Vec2 local;
        bool active;
    } cases[] = {
        {{0, 0}, true},
        {{4259, 2347}, true},
        {{-4259, -2347}, true},
        {{4259, -2347}, true},
        {{4260, 0}, false},
        {{-4260, 0}, false},
        {{0, 2348}, false},
        {{0, -2348}, false},
        {{6000, 0}, false},
    };
    // Two map positions, to show that the answer follows the point on the field and not its place
    // in the window.
    for (const Vec2& at : {Vec2(960, 540), Vec2(-3000, 2500)}) {
        map->setPosition(at);
        for (const Case& c : cases)
            EXPECT_EQ(map->isActivePointForEnemy(map->convertToWorldSpace(c.local)), c.active)
                << c.local.x << "," << c.local.y << " map at " << at.x;
    }
}

TEST_F(MapTest, SquaresNeedTheMapInAParent) {
    GameMap* map = GameMap::create();
    map->createSpaceSquares();
    EXPECT_EQ(map->getGameMapSquares(), nullptr);

    scene->addChild(map, 3);
    map->createSpaceSquares();
    GameMapSquares* squares = map->getGameMapSquares();
    ASSERT_NE(squares, nullptr);
    EXPECT_EQ(squares->getParent(), scene);
    // One below the map's own order of 3, so the squares are drawn under it.
    EXPECT_EQ(squares->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(squares->getPositionX(), 960.f);
    EXPECT_FLOAT_EQ(squares->getPositionY(), 540.f);
    EXPECT_EQ(squares->getMap(), map);

    // A second call keeps the first squares.
    map->createSpaceSquares();
    EXPECT_EQ(map->getGameMapSquares(), squares);

    // Squares that go leave no dangling pointer in the map.
    scene->removeChild(squares);
    // The map's pointer is checked after a frame has passed, not right after the removal.
    step();
    EXPECT_EQ(map->getGameMapSquares(), nullptr);
}

// Wider than the other cases by 240, at the same height, so only the horizontal limits change.
class SmallWindowMapTest : public MapTest {
protected:
    int windowWidth() const override { return 2160; }
};

TEST_F(SmallWindowMapTest, BoundsFollowTheWindowSize) {
    GameMap* map = GameMap::create();
    Vec2 p(-100000, -100000);
    map->adjustPoint(p);
    EXPECT_FLOAT_EQ(p.x, 2160.f - 5324.f);
    EXPECT_FLOAT_EQ(p.y, 1080.f - 2992.f);
    scene->addChild(map);
    // With the map at zero, world and field coordinates are the same.
    map->setPosition(Vec2::ZERO);
    // The margin is again half the window plus 105, now 1080 + 105 = 1185, so 4139 is active and
    // 4140 is not.
    EXPECT_TRUE(map->isActivePointForEnemy(Vec2(5324.f - 1185.f, 0)));
    EXPECT_FALSE(map->isActivePointForEnemy(Vec2(5324.f - 1184.f, 0)));
}

}  // namespace
}  // namespace maptest
