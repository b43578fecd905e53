// The squares show on the style's background, by day and by night.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "MapFixture.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshots.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "scene/BaseLayer.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameMapSquares.h"
#include "support/Looks.h"

using namespace eng;

namespace maptest {
namespace {

class Screen : public SceneBaseLayer {
public:
    ENG_CREATE_FUNC(Screen)
};

// Share of the pixels of a window-sized image that differ from `bg`.
double shareOff(Image* img, const Color3B& bg) {
    long n = 0, off = 0;
    for (int y = 0; y < img->getHeight(); y += 2)
        for (int x = 0; x < img->getWidth(); x += 2) {
            const Color4B c = img->getPixel(x, y);
            if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) > 30) ++off;
            ++n;
        }
    return n ? static_cast<double>(off) / n : 0;
}

class PixelsTest : public MapTest, public ::testing::WithParamInterface<bool> {
protected:
    bool wantsGL() const override { return true; }
    bool night() const override { return GetParam(); }
};

TEST_P(PixelsTest, SquaresDrawOnceShown) {
    const Color3B bg = night() ? Color3B(0, 0, 0) : Color3B(244, 244, 244);
    Screen* screen = Screen::create();
    scene->addChild(screen);
    GameMap* map = screen->createGameBackground(true, false);
    Image* hidden = frame();
    ASSERT_NE(hidden, nullptr);
    EXPECT_LT(shareOff(hidden, bg), 0.01) << "squares start invisible";

    map->getGameMapSquares()->fadeInSoon();
    Image* shown = frame();
    ASSERT_NE(shown, nullptr);
    // VEYRANT_MAP_SHOTS=<folder> keeps the frame for a look by eye.
    if (const char* dir = std::getenv("VEYRANT_MAP_SHOTS"))
        shown->saveToFile(std::string(dir) + (night() ? "/map_night.png" : "/map_day.png"));
    const double share = shareOff(shown, bg);
    RecordProperty("share", std::to_string(share));
    EXPECT_GT(share, 0.1);
    EXPECT_LT(share, 0.9) << "the background still shows between squares";

    // Night squares are lighter than the black, day squares darker than the grey.
    long lighter = 0, darker = 0;
    for (int y = 0; y < shown->getHeight(); y += 3)
        for (int x = 0; x < shown->getWidth(); x += 3) {
            const Color4B c = shown->getPixel(x, y);
            const int sum = c.r + c.g + c.b, bgSum = bg.r + bg.g + bg.b;
            if (sum > bgSum + 30) ++lighter;
            if (sum < bgSum - 30) ++darker;
        }
    if (night())
        EXPECT_GT(lighter, 10 * (darker + 1));
    else
        EXPECT_GT(darker, 10 * (lighter + 1));
}

// Thousands of squares, a few hundred in view: only those are drawn, each at
// its drifted place, wherever the map has moved to.
TEST_P(PixelsTest, SquaresInViewAreDrawnWhereTheyHaveDrifted) {
    Screen* screen = Screen::create();
    scene->addChild(screen);
    GameMap* map = screen->createGameBackground(true, true);
    GameMapSquares* sq = map->getGameMapSquares();
    const Rect view(0, 0, 1920, 1080);
    const Vec2 moves[] = {{0, 0}, {-2500, 1200}, {4000, -2000}, {-900, -300}};
    for (const Vec2& m : moves) {
        map->moveBy(m);
        advance(3.f);
        const RenderStats stats = Renderer::current()->getLastFrameStats();
        // A drawn square is one quad, or up to five around its even middle:
        // drawing them all would take several times as many as there are.
        EXPECT_LT(stats.quads, sq->getSquares().size());
        size_t inView = 0, k = 0;
        for (int layer = 1; layer <= 4; ++layer) {
            SpriteBatchNode* batch = sq->getLayerNode(layer);
            const AffineTransform world = batch->getNodeToWorldTransform();
            for (size_t n = 0; n < batch->getChildrenCount(); ++n, ++k) {
                Sprite* s = sq->getSquares()[k].get();
                const Vec2 p = sq->getSquarePosition(k);
                const Size size = s->getContentSize() * s->getScale();
                const Rect box = world.applyRect(Rect(p.x - size.width / 2, p.y - size.height / 2, size.width, size.height));
                if (!box.intersectsRect(view)) continue;
                ++inView;
                EXPECT_EQ(s->getPosition(), p) << "square " << k << " of layer " << layer;
            }
        }
        EXPECT_GT(inView, 100u);
        EXPECT_LE(inView, stats.quads);
    }
}

// The squares as plain sprites of plain batches, every one of them whole at
// its drifted place: the straightforward drawing the layers' own must look
// like, however they pick and cut what they send.
class PlainSquares {
public:
    explicit PlainSquares(GameMapSquares* sq) : squares(sq) {
        size_t k = 0;
        for (int layer = 1; layer <= GameMapSquares::LayerCount; ++layer) {
            SpriteBatchNode* own = sq->getLayerNode(layer);
            SpriteBatchNode* plain = SpriteBatchNode::createWithTexture(own->getTexture(), 29);
            plain->setPosition(own->getPosition());
            sq->addChild(plain, own->getLocalZOrder());
            for (size_t n = 0; n < own->getChildrenCount(); ++n, ++k) {
                const Sprite* s = sq->getSquares()[k].get();
                Sprite* copy = Sprite::createWithTexture(own->getTexture());
                copy->setScaleX(s->getScaleX());
                copy->setScaleY(s->getScaleY());
                copy->setRotation(s->getRotation());
                copy->setOpacity(s->getOpacity());
                copy->setPosition(sq->getSquarePosition(k));
                plain->addChild(copy);
            }
            batches.push_back(plain);
            own->setVisible(false);
        }
    }
    ~PlainSquares() {
        for (int layer = 1; layer <= GameMapSquares::LayerCount; ++layer) squares->getLayerNode(layer)->setVisible(true);
        for (SpriteBatchNode* b : batches) b->removeFromParent();
    }

private:
    GameMapSquares* squares;
    std::vector<SpriteBatchNode*> batches;
};

class SquaresLookTest : public gametest::LookTest<MapTest> {
protected:
    // The current frame drawn again, without a step of time.
    Image* redraw() {
        drawSceneFrame(scene);
        Image* img = readViewPixels(view);
        if (img) img->retain();
        held.push_back(img);
        return img;
    }
};

// Wherever the map has gone and however long the squares have drifted, the
// layers draw what drawing every square whole would, but for rounding.
TEST_P(SquaresLookTest, LayersDrawWhatPlainSpritesWould) {
    const Color3B bg = look().night ? Color3B(0, 0, 0) : Color3B(244, 244, 244);
    Screen* screen = Screen::create();
    scene->addChild(screen);
    GameMap* map = screen->createGameBackground(true, true);
    GameMapSquares* sq = map->getGameMapSquares();
    // A few squares turned or stretched, which the layers cannot draw as
    // they draw the rest.
    for (size_t k = 0; k < sq->getSquares().size(); k += 7) {
        Sprite* s = sq->getSquares()[k].get();
        if (k % 2) s->setRotation(30.f);
        else s->setScaleX(s->getScaleX() * 0.8f);
    }
    struct Case {
        Vec2 move;
        float seconds;  // of drift before the picture
    };
    // Past a whole round trip too (the slowest take 30 s), and far enough
    // for every layer to have crossed many cells.
    const Case cases[] = {{{0, 0}, 0.5f}, {{-2500, 1200}, 7.f}, {{4000, -2000}, 31.f}, {{-900, -300}, 0.25f},
                          {{-1300, 700}, 13.f}};
    for (const Case& c : cases) {
        map->moveBy(c.move);
        // Long steps: the drift follows the clock, not the number of frames.
        for (float t = 0; t < c.seconds; t += 0.25f) step(0.25f);
        Image* own = redraw();
        ASSERT_NE(own, nullptr);
        Image* plain = nullptr;
        {
            PlainSquares reference(sq);
            plain = redraw();
        }
        ASSERT_NE(plain, nullptr);
        if (const char* dir = std::getenv("VEYRANT_MAP_SHOTS")) {
            own->saveToFile(std::string(dir) + "/squares_" + look().tag() + ".png");
            plain->saveToFile(std::string(dir) + "/plain_" + look().tag() + ".png");
        }
        // Guards the comparison: the squares are there to be compared.
        EXPECT_GT(shareOff(plain, bg), 0.1) << "after moving by " << c.move.x << "," << c.move.y;
        int worst = 0;
        long off = 0;
        for (int y = 0; y < own->getHeight(); ++y)
            for (int x = 0; x < own->getWidth(); ++x) {
                const Color4B a = own->getPixel(x, y), b = plain->getPixel(x, y);
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                worst = std::max(worst, d);
                if (d > 2) ++off;
            }
        RecordProperty("worst", std::to_string(worst));
        EXPECT_LE(worst, 6) << "after moving by " << c.move.x << "," << c.move.y;
        EXPECT_LT(off, own->getWidth() * own->getHeight() / 2000) << "after moving by " << c.move.x << "," << c.move.y;
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, SquaresLookTest, gametest::allLooks(), gametest::lookName);

INSTANTIATE_TEST_SUITE_P(Styles, PixelsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Night" : "Day"; });

}  // namespace
}  // namespace maptest
