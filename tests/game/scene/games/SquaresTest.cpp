// The jittered grid, the parallax squares and the background that screens
// build from them.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "MapFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "scene/BaseLayer.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameMapSquares.h"
#include "util/ActionPlayerNode.h"

using namespace eng;

namespace maptest {
namespace {

// Checks the scattered grid points first, then the four square layers built on them, and last the
// background a screen assembles from map and squares. Tests of layout, drift and fades build the
// squares straight on a map, while those about parallax and wiring go through this bare screen,
// which adds nothing to its base. Squares exist only once they have been asked for and start
// invisible, so a fade has to run before they show. Two movements add up: each square drifts
// within its layer, and each layer follows the map at its own rate.
class Screen : public SceneBaseLayer {
public:
    ENG_CREATE_FUNC(Screen)
};

// The expected counts are the area divided by one less than the cell, rounded down: 8000 / 103
// gives 77 columns for a 104 cell, where 8000 / 104 would give 76.
struct GridCase {
    Size area, cell, item;
    int columns, rows;
};

TEST_F(MapTest, RandPointsCoverEveryCellOnceOffCentre) {
    const GridCase cases[] = {
        {{8000, 4500}, {300, 300}, {150, 150}, 26, 15},
        {{8000, 4500}, {240, 240}, {120, 120}, 33, 18},
        {{8000, 4500}, {104, 104}, {52, 52}, 77, 43},
        {{1000, 500}, {1000, 500}, {10, 10}, 1, 1},
    };
    for (const GridCase& g : cases) {
        const std::vector<Vec2> pts = createRandPointsInRect(g.area, g.cell, g.item);
        ASSERT_EQ(pts.size(), static_cast<size_t>(g.columns * g.rows)) << g.cell.width;
        // The real cell is the area split evenly, so it can be larger than the one asked for: 8000
        // / 26 is about 307.7 for a 300 cell.
        const float cw = g.area.width / g.columns, ch = g.area.height / g.rows;
        std::set<std::pair<int, int>> cells;
        std::vector<std::pair<int, int>> order;
        for (const Vec2& p : pts) {
            const int i = static_cast<int>(p.x / cw), j = static_cast<int>(p.y / ch);
            cells.insert({i, j});
            order.push_back({i, j});
            const float dx = std::fabs(p.x - (i + 0.5f) * cw), dy = std::fabs(p.y - (j + 0.5f) * ch);
            // Half the room the item has inside its cell: 307.7 / 2 - 75 is about 78.8, so the
            // point must lie between 7.9 and 74.9 from the cell's centre. It is never dead centre
            // and the item never crosses the cell's edge.
            const float rx = cw / 2 - g.item.width / 2, ry = ch / 2 - g.item.height / 2;
            EXPECT_GE(dx, rx * 0.1f - 0.01f);
            EXPECT_LE(dx, rx * 0.95f + 0.01f);
            EXPECT_GE(dy, ry * 0.1f - 0.01f);
            EXPECT_LE(dy, ry * 0.95f + 0.01f);
        }
        // As many distinct cells as points, and as many points as cells, means each cell holds
        // exactly one.
        EXPECT_EQ(cells.size(), pts.size());
        // A list of one point is always sorted, so the single-cell case cannot show shuffling.
        if (pts.size() > 10) {
            EXPECT_FALSE(std::is_sorted(order.begin(), order.end())) << "not shuffled";
        }
    }
}

TEST_F(MapTest, RandPointsRefuseUnusableSizes) {
    // One less than the cell is the divisor, so a width of 1 would divide by zero and the 0.5
    // below would give a negative count.
    EXPECT_TRUE(createRandPointsInRect({8000, 4500}, {1, 300}, {0, 0}).empty());
    EXPECT_TRUE(createRandPointsInRect({8000, 4500}, {300, 0.5f}, {0, 0}).empty());
    EXPECT_TRUE(createRandPointsInRect({0, 4500}, {300, 300}, {0, 0}).empty());
    // The cell is larger than the area, so no column fits and the result is empty rather than one
    // squeezed cell.
    EXPECT_TRUE(createRandPointsInRect({100, 100}, {300, 300}, {10, 10}).empty());
    // NaN fails every comparison, so a simple "too small" test would let it through.
    EXPECT_TRUE(createRandPointsInRect({8000, 4500}, {NAN, 300}, {0, 0}).empty());
}

TEST_F(MapTest, FourLayersOfHiddenSquaresAroundTheNode) {
    GameMap* map = GameMap::create();
    scene->addChild(map);
    map->createSpaceSquares();
    GameMapSquares* sq = map->getGameMapSquares();
    ASSERT_NE(sq, nullptr);
    const float rates[] = {0.8f, 0.6f, 0.4f, 0.2f};
    size_t total = 0;
    for (int k = 1; k <= 4; ++k) {
        EXPECT_FLOAT_EQ(sq->getSpeedRate(k), rates[k - 1]);
        SpriteBatchNode* batch = sq->getLayerNode(k);
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->getParent(), sq);
        // Faster layers are drawn in front: layer 1 gets 9 and layer 4 gets 6.
        EXPECT_EQ(batch->getLocalZOrder(), 10 - k);
        ASSERT_NE(batch->getTexture(), nullptr);
        const Size s = batch->getTexture()->getContentSize();
        // The cell is twice the texture, less one in the divisor as in the grid test: a texture
        // 150 wide gives 8000 / 299, so 26 columns.
        const int cols = static_cast<int>(8000 / (s.width * 2 - 1)), rows = static_cast<int>(4500 / (s.height * 2 - 1));
        EXPECT_EQ(batch->getChildrenCount(), static_cast<size_t>(cols * rows)) << k;
        total += batch->getChildrenCount();
        for (Node* n : batch->getChildren()) {
            EXPECT_EQ(n->getOpacity(), 0);
            EXPECT_GE(n->getScale(), 0.7f);
            EXPECT_LT(n->getScale(), 1.0f);
            // The 8000 x 4500 area is centred on the node, hence half of it on either side.
            EXPECT_GT(n->getPositionX(), -4000.f);
            EXPECT_LT(n->getPositionX(), 4000.f);
            EXPECT_GT(n->getPositionY(), -2250.f);
            EXPECT_LT(n->getPositionY(), 2250.f);
        }
    }
    EXPECT_EQ(sq->getSquares().size(), total);
    for (size_t i = 0; i < total; ++i) EXPECT_EQ(sq->getSquarePosition(i), sq->getSquares()[i]->getPosition());
    // Layers count from 1 to 4; outside that range there is no node and the rate is 0.
    EXPECT_EQ(sq->getLayerNode(0), nullptr);
    EXPECT_EQ(sq->getLayerNode(5), nullptr);
    EXPECT_FLOAT_EQ(sq->getSpeedRate(0), 0.f);
}

TEST_F(MapTest, SquaresDriftOutAndBackWithinTheirLayersReach) {
    GameMap* map = GameMap::create();
    scene->addChild(map);
    map->createSpaceSquares();
    GameMapSquares* sq = map->getGameMapSquares();
    std::vector<Vec2> start;
    for (size_t i = 0; i < sq->getSquares().size(); ++i) start.push_back(sq->getSquarePosition(i));
    advance(2.f);
    // Runs on across the layers, which relies on the list of squares holding layer 1 first, then
    // 2, 3 and 4.
    size_t k = 0;
    for (int layer = 1; layer <= 4; ++layer) {
        const float reach = 600.f * sq->getSpeedRate(layer);
        for (size_t n = 0; n < sq->getLayerNode(layer)->getChildrenCount(); ++n, ++k) {
            const float d = sq->getSquarePosition(k).distance(start[k]);
            // 2 s at 40..60 units/s times the rate, never beyond the drift's length.
            EXPECT_GT(d, 2.f * 39.f * sq->getSpeedRate(layer));
            // For layer 1 the reach is 480 and two seconds at 61 x 0.8 allow 97.6, so here time is
            // the tighter limit. The speeds 39 and 61 leave one unit around the real range.
            EXPECT_LE(d, std::min(reach, 2.f * 61.f * sq->getSpeedRate(layer)));
        }
    }
}

TEST_F(MapTest, SquaresComeBackToTheirStartEveryRoundTrip) {
    GameMap* map = GameMap::create();
    scene->addChild(map);
    map->createSpaceSquares();
    GameMapSquares* sq = map->getGameMapSquares();
    const size_t count = sq->getSquares().size();
    std::vector<Vec2> start;
    for (size_t i = 0; i < count; ++i) start.push_back(sq->getSquarePosition(i));
    // Round trips last 13.3 to 30 s: within 31 s every square is home once, and within 62 s twice.
    std::vector<int> returns(count, 0);
    // The distances from home one and two frames back; a return can only be recognised a frame
    // after it happened.
    std::vector<float> previous(count, 0.f), beforePrevious(count, 0.f);
    // The slowest round trip is 600 out and 600 back at 40 units a second, so 30 s. The layer's
    // rate scales length and speed alike and drops out.
    for (int f = 1; f <= 62 * 60; ++f) {
        step();
        for (size_t i = 0; i < count; ++i) {
            const float d = sq->getSquarePosition(i).distance(start[i]);
            // A frame nearest home: moving away again after coming closer.
            if (f > 2 && previous[i] < beforePrevious[i] && previous[i] <= d && previous[i] < 1.5f) ++returns[i];
            // Shifted before the newer value is overwritten. The first two frames are not judged
            // because the history still holds its initial zeros.
            beforePrevious[i] = previous[i];
            previous[i] = d;
        }
    }
    for (size_t i = 0; i < count; ++i) ASSERT_GE(returns[i], 2) << "square " << i;
}

TEST_F(MapTest, LayersFollowTheMapAtTheirRates) {
    Screen* screen = Screen::create();
    scene->addChild(screen);
    GameMap* map = screen->createGameBackground(true, false);
    GameMapSquares* sq = map->getGameMapSquares();
    step();
    // With the map at rest the layers sit at the origin, so the offsets below are measured from
    // (960, 540).
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(sq->getLayerNode(k)->getPosition(), Vec2::ZERO);
    const Vec2 moves[] = {{-500, 300}, {-10000, 0}, {2000, -5000}};
    for (const Vec2& d : moves) {
        map->moveBy(d);
        step();
        // Read back from the map instead of using the requested move, so the check holds wherever
        // the map ended up. An offset of -500 puts layer 1 at -400 and layer 4 at -100.
        const Vec2 offset = map->getPosition() - Vec2(960, 540);
        for (int k = 1; k <= 4; ++k) {
            const Vec2 p = sq->getLayerNode(k)->getPosition();
            EXPECT_NEAR(p.x, offset.x * sq->getSpeedRate(k), 0.01f) << k;
            EXPECT_NEAR(p.y, offset.y * sq->getSpeedRate(k), 0.01f) << k;
        }
    }
}

TEST_F(MapTest, FadeActionsShowAndHideEverySquare) {
    GameMap* map = GameMap::create();
    scene->addChild(map);
    map->createSpaceSquares();
    GameMapSquares* sq = map->getGameMapSquares();
    auto all = [&](int opacity) {
        for (const auto& s : sq->getSquares())
            if (s->getOpacity() != opacity) return false;
        return true;
    };
    // Takes effect at once, with no frame stepped in between.
    sq->fadeInSoon();
    EXPECT_TRUE(all(255));

    sq->runFadeAction(true);
    // A fade-in starts from zero even when the squares were fully visible just before.
    EXPECT_TRUE(all(0));
    advance(0.17f);
    const int mid = sq->getSquares().front()->getOpacity();
    EXPECT_GT(mid, 60);
    EXPECT_LT(mid, 200);
    advance(0.2f);
    EXPECT_TRUE(all(255));

    sq->runFadeAction(false);
    advance(0.37f);
    EXPECT_TRUE(all(0));

    // A fade-out in the middle of a fade-in replaces it rather than racing it.
    sq->runFadeAction(true);
    advance(0.1f);
    sq->runFadeAction(false);
    // The fade-out must carry on from the half-reached opacity instead of jumping to full first.
    const int from = sq->getSquares().front()->getOpacity();
    EXPECT_GT(from, 0);
    int last = from;
    for (int i = 0; i < 24; ++i) {
        step();
        const int now = sq->getSquares().front()->getOpacity();
        // A fade-in still running alongside would push the value up on some frame, so it may only
        // fall or stay.
        EXPECT_LE(now, last) << "frame " << i;
        EXPECT_TRUE(all(now));
        last = now;
    }
    EXPECT_TRUE(all(0));
}

TEST_F(MapTest, BackgroundWiresTheSquaresIntoTheScreensAnimation) {
    Screen* screen = Screen::create();
    scene->addChild(screen);
    GameMap* map = screen->createGameBackground(true, false);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getParent(), screen);
    EXPECT_EQ(map->getLocalZOrder(), -5);
    ASSERT_NE(screen->getBackgroundColorNode(), nullptr);
    EXPECT_EQ(screen->getBackgroundColorNode()->getColor(), Color3B(244, 244, 244));
    GameMapSquares* sq = map->getGameMapSquares();
    ASSERT_NE(sq, nullptr);
    // The squares hang on the screen, one step behind the map, and not on the map itself: as its
    // children they would move at its full speed and lose the parallax.
    EXPECT_EQ(sq->getParent(), screen);
    EXPECT_EQ(sq->getLocalZOrder(), -6);

    ActionPlayerNode* player = screen->getActionPlayer();
    ASSERT_EQ(player->appearFunctions.size(), 1u);
    ASSERT_EQ(player->disappearFunctions.size(), 1u);
    EXPECT_EQ(player->appearFunctions[0].step, 0);
    EXPECT_EQ(player->disappearFunctions[0].step, 0);
    // Building the background alone shows no squares; the screen's appear action has to fade them
    // in.
    EXPECT_EQ(sq->getSquares().front()->getOpacity(), 0);

    player->runAppearAction(nullptr);
    advance(0.45f);
    for (const auto& s : sq->getSquares()) ASSERT_EQ(s->getOpacity(), 255);
    player->runDisappearAction(nullptr, 0);
    advance(0.45f);
    for (const auto& s : sq->getSquares()) ASSERT_EQ(s->getOpacity(), 0);
}

TEST_F(MapTest, BackgroundOptions) {
    struct Case {
        // An opacity of -1 stands for no squares at all, in which case nothing may be registered
        // with the screen's player, whatever fadeInSoon says.
        bool withSquares, fadeInSoon;
        int opacity;
    } cases[] = {{false, false, -1}, {false, true, -1}, {true, true, 255}, {true, false, 0}};
    for (const Case& c : cases) {
        Screen* screen = Screen::create();
        scene->addChild(screen);
        GameMap* map = screen->createGameBackground(c.withSquares, c.fadeInSoon);
        ASSERT_NE(map, nullptr);
        ActionPlayerNode* player = screen->getActionPlayer();
        if (c.opacity < 0) {
            EXPECT_EQ(map->getGameMapSquares(), nullptr);
            EXPECT_TRUE(player->appearFunctions.empty());
            EXPECT_TRUE(player->disappearFunctions.empty());
        } else {
            ASSERT_NE(map->getGameMapSquares(), nullptr);
            for (const auto& s : map->getGameMapSquares()->getSquares()) ASSERT_EQ(s->getOpacity(), c.opacity);
            EXPECT_EQ(player->appearFunctions.size(), 1u);
        }
        scene->removeChild(screen);
        step();
    }
}

// Switches the fixture to night through its virtual hook, so the test body itself sets no style.
class NightMapTest : public MapTest {
protected:
    bool night() const override { return true; }
};

TEST_F(NightMapTest, NightBackgroundIsBlack) {
    Screen* screen = Screen::create();
    scene->addChild(screen);
    screen->createGameBackground(true, true);
    EXPECT_EQ(screen->getBackgroundColorNode()->getColor(), Color3B(0, 0, 0));
}

}  // namespace
}  // namespace maptest
