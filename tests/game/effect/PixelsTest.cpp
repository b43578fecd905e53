#include <cmath>
#include <cstdlib>

#include "game/view/UiFixture.h"
#include "engine/core/Layer.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "effect/CircleFrame.h"
#include "effect/FirePlayer.h"
#include "scene/BaseBoard.h"
#include "view/GLSprite.h"
#include "view/RvLabel.h"

using namespace eng;
using uitest::measure;
using uitest::UiGLTest;

namespace {

class EffectPixelsTest : public UiGLTest {
protected:
    void SetUp() override {
        UiGLTest::SetUp();
        scene->addChild(LayerColor::create(Color4B(244, 244, 244, 255)), -100);
    }
    // Mean brightness (0..255) of a 5 x 5 box at distance r from c along angle a (degrees).
    double brightnessAt(Image* img, const Vec2& c, float r, float a) {
        const Vec2 p = c + Vec2(std::cos(degreesToRadians(a)), std::sin(degreesToRadians(a))) * r;
        auto m = measure(img, Rect(p.x - 2, p.y - 2, 5, 5));
        return (m.r + m.g + m.b) / 3;
    }
};

TEST_F(EffectPixelsTest, CircleFrameKeepsATenPointStroke) {
    const Vec2 c(960, 540);
    CircleFrame* f = CircleFrame::create("ignored");
    ASSERT_NE(f, nullptr);
    f->setPosition(c);
    scene->addChild(f);
    for (float radius : {100.f, 200.f, 60.f}) {
        f->setRadius(radius);
        EXPECT_NEAR(f->getSize().width, 2 * radius, 1e-3);
        Image* img = frame();
        ASSERT_NE(img, nullptr);
        for (float a : {0.f, 90.f, 200.f, 315.f}) {
            EXPECT_LT(brightnessAt(img, c, radius - 5, a), 120) << radius << " @" << a;   // the ring
            EXPECT_GT(brightnessAt(img, c, radius - 16, a), 220) << radius << " @" << a;  // the hole
            EXPECT_GT(brightnessAt(img, c, radius + 6, a), 220) << radius << " @" << a;   // outside
        }
        EXPECT_GT(brightnessAt(img, c, 0, 0), 220);
    }
}

TEST_F(EffectPixelsTest, CircleFrameDrawsWhatAStencilCutRingDraws) {
    // The ring cut by an inverted stencil, as a clipping node draws it, and
    // the ring drawn as geometry: the same pixels but for the odd one on the
    // hole's edge, where the outline's corners round differently.
    const Vec2 c(700.3f, 420.6f);
    for (float radius : {37.f, 120.f, 333.f}) {
        GLSPrite* picture = GLSPrite::create("circle_solid_350.png");
        const float w = picture->getContentSize().width;
        ASSERT_GT(w, 0);
        picture->setScale(2 * radius / w);
        DrawNode* hole = DrawNode::create(2.f);
        const float base = w * 0.5f - 10;
        hole->drawSolidCircle(Vec2::ZERO, base, 0.f, CircleFrame::kSegments, Color4F(1, 1, 1, 1));
        hole->setScale((radius - 10) / base);
        ClippingNode* clip = ClippingNode::create(hole);
        clip->setInverted(true);
        clip->addChild(picture);
        clip->setPosition(c);
        scene->addChild(clip);
        RefPtr<Image> cut = frame();
        clip->removeFromParent();

        CircleFrame* f = CircleFrame::create();
        f->setPosition(c);
        f->setRadius(radius);
        scene->addChild(f);
        RefPtr<Image> drawn = frame();
        f->removeFromParent();

        int differ = 0, ring = 0;
        for (int y = 0; y < cut->getHeight(); ++y)
            for (int x = 0; x < cut->getWidth(); ++x) {
                const Color4B a = cut->getPixel(x, y), b = drawn->getPixel(x, y);
                if (a.r < 200) ++ring;
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 6) ++differ;
            }
        EXPECT_GT(ring, 0) << radius;
        EXPECT_LE(differ, std::max(4, ring / 500)) << radius << ": " << differ << " of " << ring << " ring pixels";
    }
}

TEST_F(EffectPixelsTest, GrowingCircleFrameKeepsItsStrokeAndGoes) {
    const Vec2 c(960, 540);
    CircleFrame* f = CircleFrame::create();
    RefPtr<CircleFrame> keep(f);  // it removes itself; the test still asks its parent
    f->setPosition(c);
    scene->addChild(f);
    f->setRadius(100);
    f->runScaleAction(0.f, 2.f);
    for (int i = 0; i < 8; ++i) step();
    Image* img = frame();
    const float outer = f->getSize().width / 2;
    ASSERT_GT(outer, 130);
    ASSERT_LT(outer, 175);
    for (float a : {45.f, 180.f}) {
        EXPECT_LT(brightnessAt(img, c, outer - 5, a), 200) << a;  // fading, still visible
        EXPECT_GT(brightnessAt(img, c, outer - 17, a), 225) << a;
        EXPECT_GT(brightnessAt(img, c, outer + 6, a), 225) << a;
    }
    for (int i = 0; i < 15; ++i) step();
    EXPECT_EQ(f->getParent(), nullptr);
}

TEST_F(EffectPixelsTest, FireworkLinesShowTheirColour) {
    FirePlayer* p = FirePlayer::create();
    scene->addChild(p);
    p->play(1);
    for (int i = 0; i < 21 + 12; ++i) step();
    Image* img = frame();
    const Vec2 centre = Vec2(960, 540) + p->getPositions()[0];
    // White lines on a light background are hard to see; the first burst is white,
    // so look for anything that is not the background around the burst instead.
    auto ring = measure(img, Rect(centre.x - 400, centre.y - 400, 800, 800), [](const Color4B& px) {
        return std::abs(px.r - 244) + std::abs(px.g - 244) + std::abs(px.b - 244) > 6;
    });
    EXPECT_GT(ring.coverage, 0.001);
}

TEST_F(EffectPixelsTest, BoardDrawsItsPanelOverTheGrayLayer) {
    Image* before = frame();
    BaseBoard* b = BaseBoard::create();
    b->getTitleLabel()->setString("Title");
    b->runEnter();
    Image* img = frame();
    if (const char* dump = std::getenv("VEYRANT_TEST_DUMP")) img->saveToFile(std::string(dump) + "/board.png");
    // Outside the panel: the dark veil over the light background.
    auto veil = measure(img, Rect(50, 50, 100, 100));
    EXPECT_LT(veil.r, 90);
    EXPECT_GT(measure(before, Rect(50, 50, 100, 100)).r, 200);
    // The separator, 150 below the panel's top, 25 in from its sides.
    auto line = measure(img, Rect(340, 762, 1240, 6), uitest::isBright);
    EXPECT_GT(line.coverage, 0.25);
    EXPECT_LT(measure(img, Rect(290, 762, 15, 6), uitest::isBright).coverage, 0.05);
    // The title's ink near its left end, on the panel.
    auto title = measure(img, Rect(405, 800, 200, 50), uitest::isBright);
    EXPECT_GT(title.coverage, 0.05);
    EXPECT_LT(measure(img, Rect(405, 400, 200, 50), uitest::isBright).coverage, 0.01);
    // The back button at the top left.
    auto back = measure(img, Rect(40, 940, 80, 80), uitest::isBright);
    EXPECT_GT(back.coverage, 0.02);
}

}  // namespace
