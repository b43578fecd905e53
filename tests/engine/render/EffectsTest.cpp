/*
 * Renders small scenes and checks clipping, progress timers, nine-slice sprites, drawn shapes and
 * particles by what reaches the picture. A test hangs nodes under the fixture's scene, calls
 * frame() to advance and draw, and usually passes the returned image to measure(), which gives the
 * share of a rectangle that passes a colour test. Regions lie a few points off the expected edges,
 * and limits such as 0.98 and 0.02 leave room for blended borders. Y grows upwards. Cases in a
 * loop share one scene, so each removes its node, or sets it anew, before the next is drawn.
 */
#include <fstream>

#include "RenderFixture.h"
#include "engine/core/Layer.h"
#include "engine/actions/ProgressActions.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

using namespace eng;

namespace rt {

// A white disc picture of the given diameter.
static Texture2D* discTexture(int d) {
    std::vector<unsigned char> px(static_cast<size_t>(d) * d * 4, 0);
    for (int y = 0; y < d; ++y)
        for (int x = 0; x < d; ++x) {
            // Distances run from pixel centres, which keeps the disc symmetric: with d = 200, x =
            // 0 gives -99.5 and x = 199 gives 99.5.
            float dx = x + 0.5f - d / 2.f, dy = y + 0.5f - d / 2.f;
            if (dx * dx + dy * dy <= d * d / 4.f) {
                unsigned char* p = &px[(static_cast<size_t>(y) * d + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
        }
    auto* t = Texture2D::create();
    t->initWithData(px.data(), d, d);
    return t;
}

// A solid circle of radius 80 is the stencil for a disc of radius 100. Inverted, only the ring
// between the two radii shows; otherwise only the inner circle does. The third case lowers the
// threshold and expects the same picture as the first, since the stencil is opaque.
TEST_F(RenderTest, InvertedStencilDiscLeavesTheMiddleOfTheRingEmpty) {
    struct Case {
        bool inverted;
        float threshold;
        bool middleEmpty, ringDrawn;
    };
    const Case cases[] = {{true, 1.f, true, true}, {false, 1.f, false, false}, {true, 0.5f, true, true}};
    for (const Case& c : cases) {
        Sprite* disc = Sprite::createWithTexture(discTexture(200));
        DrawNode* hole = DrawNode::create();
        hole->drawSolidCircle(Vec2::ZERO, 80, 0, 64, Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(hole);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(disc);
        clip->setPosition(240, 160);
        scene->addChild(clip);
        Image* img = frame();
        Region middle = measure(img, Rect(210, 130, 60, 60), isBright);
        Region ring = measure(img, Rect(240 + 85, 155, 10, 10), isBright);  // between radius 85 and 95
        EXPECT_EQ(middle.coverage < 0.02, c.middleEmpty) << c.inverted << " " << middle.coverage;
        EXPECT_EQ(ring.coverage > 0.9, c.ringDrawn) << c.inverted << " " << ring.coverage;
        clip->removeFromParent();
    }
}

// The outer stencil keeps x below 240 and the inner one y below 160, so the white layer may show
// only in the lower left quarter. The inner clip has to narrow the outer one, not replace it.
TEST_F(RenderTest, NestedClipsIntersect) {
    DrawNode* left = DrawNode::create();
    left->drawSolidRect(Vec2(0, 0), Vec2(240, 320), Color4F(1, 1, 1, 1));
    DrawNode* bottom = DrawNode::create();
    bottom->drawSolidRect(Vec2(0, 0), Vec2(480, 160), Color4F(1, 1, 1, 1));
    ClippingNode* outer = ClippingNode::create(left);
    ClippingNode* inner = ClippingNode::create(bottom);
    inner->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 480, 320));
    outer->addChild(inner);
    scene->addChild(outer);
    Image* img = frame();
    EXPECT_GT(measure(img, Rect(20, 20, 200, 120), isBright).coverage, 0.98);
    EXPECT_LT(measure(img, Rect(260, 20, 200, 120), isBright).coverage, 0.02);
    EXPECT_LT(measure(img, Rect(20, 180, 200, 120), isBright).coverage, 0.02);
}

// The offscreen view makes its stencil buffer when a frame first clips, at
// the frame's size then: a clip after frames without one, and after the
// frame grew, still clips.
TEST_F(RenderTest, AClipAfterPlainFramesAndAfterTheFrameGrewStillClips) {
    struct Case {
        int plainFramesBefore;
        float scale;  // frame size over the design size
    };
    // The view is kept from case to case, so the order matters: clip after three plain frames,
    // then after doubling the frame, then after shrinking it back and drawing two plain frames.
    for (const Case& c : {Case{3, 1.f}, Case{0, 2.f}, Case{2, 1.f}}) {
        if (view->getFrameSize().width != W * c.scale) {
            view->setFrameSize(W * c.scale, H * c.scale);
            // Set again after each resize so that the scene keeps its W by H coordinates while the
            // picture has more or fewer pixels.
            view->setDesignResolutionSize(W, H, ResolutionPolicy::EXACT_FIT);
        }
        LayerColor* plain = LayerColor::create(Color4B(255, 255, 255, 255), 480, 320);
        scene->addChild(plain);
        for (int i = 0; i < c.plainFramesBefore; ++i) frame();
        plain->removeFromParent();
        DrawNode* left = DrawNode::create();
        left->drawSolidRect(Vec2(0, 0), Vec2(240, 320), Color4F(1, 1, 1, 1));
        ClippingNode* clip = ClippingNode::create(left);
        clip->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 480, 320));
        scene->addChild(clip);
        Image* img = frame();
        const float k = c.scale;
        ASSERT_EQ(img->getWidth(), static_cast<int>(W * k));
        EXPECT_GT(measure(img, Rect(20 * k, 20 * k, 200 * k, 280 * k), isBright).coverage, 0.98) << k;
        EXPECT_LT(measure(img, Rect(260 * k, 20 * k, 200 * k, 280 * k), isBright).coverage, 0.02) << k;
        clip->removeFromParent();
    }
}

TEST_F(RenderTest, BarProgressFromTheMiddleCoversAboutHalf) {
    struct Case {
        float percent;
        Vec2 mid, rate;
        double coverage;
        Rect inside;  // must be covered
    };
    // On the 300 by 200 sprite, 50 percent from the middle shows x 165..315, and from the left
    // edge x 90..240. The third case grows in height instead: 25 percent of 200 is 50, so y
    // 135..185 shows. Each inside rectangle lies within its band, which catches a bar of the right
    // size in the wrong place.
    const Case cases[] = {
        {50, {0.5f, 0.5f}, {1, 0}, 0.5, {200, 110, 80, 100}},
        {50, {0, 0.5f}, {1, 0}, 0.5, {100, 110, 80, 100}},
        {25, {0.5f, 0.5f}, {0, 1}, 0.25, {100, 150, 280, 20}},
        {100, {0.5f, 0.5f}, {1, 0}, 1.0, {100, 60, 280, 200}},
    };
    for (const Case& c : cases) {
        ProgressTimer* p = ProgressTimer::create(Sprite::createWithTexture(solidTexture(300, 200, Color4B::WHITE)));
        p->setType(ProgressTimer::Type::BAR);
        p->setMidpoint(c.mid);
        p->setBarChangeRate(c.rate);
        p->setPercentage(c.percent);
        p->setPosition(240, 160);  // covers x 90..390, y 60..260
        scene->addChild(p);
        Image* img = frame();
        EXPECT_NEAR(measure(img, Rect(90, 60, 300, 200), isBright).coverage, c.coverage, 0.03) << c.percent;
        EXPECT_GT(measure(img, c.inside, isBright).coverage, 0.98) << c.percent;
        p->removeFromParent();
    }
}

// One timer is reused, so each case sets both the percentage and the direction. The four samples
// are the sprite's quarters, and each 25 percent fills one more, clockwise from the top right;
// reversed, the first quarter to fill is the top left.
TEST_F(RenderTest, RadialProgressSweepsClockwiseFromTwelve) {
    ProgressTimer* p = ProgressTimer::create(Sprite::createWithTexture(solidTexture(200, 200, Color4B::WHITE)));
    p->setType(ProgressTimer::Type::RADIAL);
    p->setPosition(240, 160);  // x 140..340, y 60..260
    scene->addChild(p);
    struct Case {
        float percent;
        bool reverse;
        double topRight, bottomRight, bottomLeft, topLeft;
    };
    const Case cases[] = {
        {25, false, 1, 0, 0, 0}, {50, false, 1, 1, 0, 0}, {75, false, 1, 1, 1, 0},
        {25, true, 0, 0, 0, 1},  {100, false, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        p->setPercentage(c.percent);
        p->setReverseDirection(c.reverse);
        Image* img = frame();
        EXPECT_NEAR(measure(img, Rect(250, 170, 80, 80), isBright).coverage, c.topRight, 0.05) << c.percent;
        EXPECT_NEAR(measure(img, Rect(250, 70, 80, 80), isBright).coverage, c.bottomRight, 0.05) << c.percent;
        EXPECT_NEAR(measure(img, Rect(150, 70, 80, 80), isBright).coverage, c.bottomLeft, 0.05) << c.percent;
        EXPECT_NEAR(measure(img, Rect(150, 170, 80, 80), isBright).coverage, c.topLeft, 0.05) << c.percent;
    }
}

TEST_F(RenderTest, NineSliceCornersKeepTheirSize) {
    // 30 x 30 picture: red 10-point frame, green centre.
    std::vector<unsigned char> px(30 * 30 * 4);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            bool edge = x < 10 || x >= 20 || y < 10 || y >= 20;
            unsigned char* p = &px[(y * 30 + x) * 4];
            p[0] = edge ? 255 : 0;
            p[1] = edge ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    auto* t = Texture2D::create();
    t->initWithData(px.data(), 30, 30);
    Scale9Sprite* s = Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(t, Rect(0, 0, 30, 30)));
    EXPECT_EQ(s->getCapInsets(), Rect(10, 10, 10, 10));  // thirds by default
    s->setPreferredSize(Size(300, 150));
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(50, 50);  // x 50..350, y 50..200
    scene->addChild(s);
    Image* img = frame();
    EXPECT_GT(measure(img, Rect(52, 52, 6, 6), isRed).coverage, 0.95);    // corner
    // This check tells slicing from plain scaling, which would make the red frame 100 points wide
    // and 50 high, reaching to (150, 100) and so into this region from (80, 80). The corner check
    // alone would pass either way.
    EXPECT_GT(measure(img, Rect(80, 80, 240, 90), isGreen).coverage, 0.97);  // centre stretched
    EXPECT_GT(measure(img, Rect(150, 52, 100, 6), isRed).coverage, 0.95);  // bottom edge stays 10 high
    EXPECT_EQ(s->getContentSize(), Size(300, 150));
}

TEST_F(RenderTest, DrawNodeShapesCoverWhatTheyDraw) {
    DrawNode* d = DrawNode::create();
    d->drawSolidCircle(Vec2(100, 100), 50, 0, 64, Color4F(1, 1, 1, 1));
    // An L: a foot at x 250..400, y 50..100 and an arm at x 350..400 up to y 250. A plain fan of
    // triangles from the first point would spill into the notch, which the notch check below would
    // catch.
    const Vec2 concave[6] = {{250, 50}, {400, 50}, {400, 250}, {350, 250}, {350, 100}, {250, 100}};
    d->drawSolidPoly(concave, 6, Color4F(1, 1, 1, 1));
    d->drawSegment(Vec2(20, 280), Vec2(220, 280), 10, Color4F(1, 1, 1, 1));
    d->drawDot(Vec2(450, 290), 12, Color4F(1, 1, 1, 1));
    scene->addChild(d);
    Image* img = frame();
    EXPECT_GT(measure(img, Rect(75, 75, 50, 50), isBright).coverage, 0.98);
    EXPECT_LT(measure(img, Rect(50, 50, 10, 10), isBright).coverage, 0.05);   // outside the circle
    EXPECT_GT(measure(img, Rect(360, 110, 30, 130), isBright).coverage, 0.98); // arm of the L
    EXPECT_LT(measure(img, Rect(260, 120, 80, 120), isBright).coverage, 0.02); // the notch stays empty
    EXPECT_GT(measure(img, Rect(40, 275, 160, 10), isBright).coverage, 0.98);
    EXPECT_LT(measure(img, Rect(40, 295, 160, 10), isBright).coverage, 0.02);
    EXPECT_GT(measure(img, Rect(445, 285, 10, 10), isBright).coverage, 0.98);
    d->clear();
    EXPECT_EQ(d->getVertexCount(), 0u);
    EXPECT_LT(measure(frame(), Rect(75, 75, 50, 50), isBright).coverage, 0.02);
    // Drawn again after a clear (as shapes redrawn every frame are): only the new shape shows.
    d->drawSolidCircle(Vec2(300, 200), 30, 0, 32, Color4F(1, 1, 1, 1));
    // 34 is the 32 segments plus two; more would mean that vertices from before the clear were
    // still stored.
    EXPECT_EQ(d->getVertexCount(), 34u);
    Image* again = frame();
    EXPECT_GT(measure(again, Rect(290, 190, 20, 20), isBright).coverage, 0.98);
    EXPECT_LT(measure(again, Rect(75, 75, 50, 50), isBright).coverage, 0.02);
    EXPECT_LT(measure(again, Rect(360, 110, 30, 80), isBright).coverage, 0.02);
}

// Writes a particle description with shared settings and puts extra, a run of key and value
// elements, just before the dict closes. A file already there under that name is overwritten. The
// stream closes as the function returns, so the caller can load the path straight away.
static std::string writeDescription(const std::string& name, const std::string& extra) {
    std::string path = tempDir() + "/" + name;
    std::ofstream f(path);
    f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n"
      << "<key>maxParticles</key><integer>50</integer>\n"
      << "<key>particleLifespan</key><real>2</real>\n"
      << "<key>angle</key><real>90</real><key>angleVariance</key><real>10</real>\n"
      << "<key>speed</key><real>40</real>\n"
      << "<key>startParticleSize</key><real>16</real><key>finishParticleSize</key><real>16</real>\n"
      << "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>"
      << "<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>\n"
      << "<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>1</real>"
      << "<key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>1</real>\n"
      << "<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>771</integer>\n"
      << extra << "</dict></plist>\n";
    return path;
}

TEST_F(RenderTest, ParticlesFromADescriptionFileAreAliveAfterASecond) {
    struct Case {
        const char* name;
        std::string extra;
        int minAlive;
        double minCoverage;
    };
    // Fifty particles over a two-second life come to 25 a second when spread evenly, so 15 alive
    // after 60 frames, about a second, leaves slack. The last case emits for 0.1 seconds only, and
    // its few particles outlive the emission because each lasts two seconds. Coverage is a share
    // of 200 by 200 points: 0.01 is 400 of them, 0.0003 is 12.
    const Case cases[] = {
        {"gravity.plist", "<key>duration</key><real>-1</real><key>emitterType</key><integer>0</integer>", 15, 0.01},
        {"radius.plist",
         "<key>duration</key><real>-1</real><key>emitterType</key><integer>1</integer>"
         "<key>maxRadius</key><real>60</real><key>minRadius</key><real>10</real><key>rotatePerSecond</key><real>90</real>",
         15, 0.01},
        {"short.plist", "<key>duration</key><real>0.1</real>", 1, 0.0003},
    };
    for (const Case& c : cases) {
        ParticleSystemQuad* p = ParticleSystemQuad::create(writeDescription(c.name, c.extra));
        p->setPosition(240, 100);
        scene->addChild(p);
        Image* img = frame(60);
        EXPECT_GE(p->getParticleCount(), c.minAlive) << c.name;
        EXPECT_LE(p->getParticleCount(), 50) << c.name;
        EXPECT_GT(measure(img, Rect(140, 40, 200, 200), isBright).coverage, c.minCoverage) << c.name;
        p->removeFromParent();
    }
    // A broken description gives an emitter that emits nothing.
    std::string bad = tempDir() + "/bad.plist";
    // The temporary stream closes at the end of this statement, so the cut-off text is written out
    // before create() is given the path.
    std::ofstream(bad) << "<plist><dict><key>maxParticles</key>";
    ParticleSystemQuad* broken = ParticleSystemQuad::create(bad);
    ASSERT_NE(broken, nullptr);
    scene->addChild(broken);
    frame(30);
    EXPECT_EQ(broken->getParticleCount(), 0);
}

}  // namespace rt

namespace rt {

// Runs both actions on a bar growing from the left and reads the timer's own state instead of the
// picture. Thirty frames are half a second, so the first action stands near 40 on its way to 80.
TEST_F(RenderTest, ProgressActionsDriveTheTimer) {
    ProgressTimer* p = ProgressTimer::create(Sprite::createWithTexture(solidTexture(100, 20, Color4B::WHITE)));
    p->setType(ProgressTimer::Type::BAR);
    p->setMidpoint(Vec2(0, 0.5f));
    p->setBarChangeRate(Vec2(1, 0));
    scene->addChild(p);
    frame();
    p->runAction(ProgressTo::create(1.f, 80));
    frame(30);
    EXPECT_NEAR(p->getPercentage(), 40, 3);
    frame(40);
    EXPECT_FLOAT_EQ(p->getPercentage(), 80);
    p->runAction(ProgressFromTo::create(0.5f, 100, 0));
    frame(45);
    EXPECT_FLOAT_EQ(p->getPercentage(), 0);
    EXPECT_TRUE(p->getShape().empty());
}

// Particles are born at x = 100, then the parent moves by 200. The emitter keeps its place within
// the parent, so RELATIVE and GROUPED particles are both carried to 300, while FREE ones stay
// behind.
TEST_F(RenderTest, FreeParticlesStayInTheWorldRelativeOnesFollowTheParent) {
    struct Case {
        ParticleSystem::PositionType type;
        float expectedX;  // where the particles are after the parent moved by 200
    };
    const Case cases[] = {{ParticleSystem::PositionType::FREE, 100}, {ParticleSystem::PositionType::RELATIVE, 300},
                          {ParticleSystem::PositionType::GROUPED, 300}};
    for (const Case& c : cases) {
        Node* parent = Node::create();
        scene->addChild(parent);
        ParticleSystemQuad* p = ParticleSystemQuad::createWithTotalParticles(20);
        // At 40 a second, 20 frames give about 13 particles, under the total of 20 and above the 5
        // asked for below. With a ten-second life and no speed they neither die nor leave the
        // spot.
        p->setEmissionRate(40);
        p->setLife(10);
        p->setSpeed(0);
        p->setStartSize(16);
        p->setEndColor(Color4F(1, 1, 1, 1));
        p->setPositionType(c.type);
        p->setPosition(100, 160);
        parent->addChild(p);
        frame(20);
        // Must come before the parent moves: a running emitter would give birth to particles at x
        // = 300 and light the place the FREE case expects empty.
        p->stopSystem();
        parent->setPosition(200, 0);
        Image* img = frame();
        ASSERT_GT(p->getParticleCount(), 5);
        EXPECT_GT(measure(img, Rect(c.expectedX - 10, 150, 20, 20), isBright).coverage, 0.15) << static_cast<int>(c.type);
        float other = c.expectedX == 100 ? 300 : 100;
        EXPECT_LT(measure(img, Rect(other - 10, 150, 20, 20), isBright).coverage, 0.05) << static_cast<int>(c.type);
        parent->removeFromParent();
    }
}

}  // namespace rt

namespace rt {

// A sprite used as a stencil counts by its alpha against the threshold. The faint half has 77 /
// 255, about 0.3, so it drops out at 0.5 and counts at 0.1. At 1 it counts as well, so that value
// acts as no alpha test at all.
TEST_F(RenderTest, AlphaThresholdDecidesWhichStencilPixelsCount) {
    // Stencil picture: left half opaque, right half at alpha 0.3.
    std::vector<unsigned char> px(100 * 100 * 4, 255);
    for (int y = 0; y < 100; ++y)
        for (int x = 50; x < 100; ++x) px[(y * 100 + x) * 4 + 3] = 77;
    RefPtr<Texture2D> mask = Texture2D::create();
    mask->initWithData(px.data(), 100, 100);
    struct Case {
        float threshold;
        bool rightClipped;  // the right half masks too
    };
    for (const Case& c : {Case{1.f, true}, Case{0.5f, false}, Case{0.1f, true}}) {
        Sprite* stencil = Sprite::createWithTexture(mask.get());
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->addChild(LayerColor::create(Color4B(255, 255, 255, 255), 200, 200));
        clip->setPosition(240, 160);  // stencil x 190..290; white layer from (240, 160) up
        // Children are placed from the clipping node's origin; move the layer to cover the stencil.
        clip->getChildren()[0]->setPosition(-100, -100);
        scene->addChild(clip);
        Image* img = frame();
        EXPECT_GT(measure(img, Rect(200, 120, 30, 80), isBright).coverage, 0.98) << c.threshold;
        EXPECT_EQ(measure(img, Rect(250, 120, 30, 80), isBright).coverage > 0.98, c.rightClipped) << c.threshold;
        // The moved layer spans x 140..340, so it does reach here; only the stencil's right edge
        // at 290 keeps it dark.
        EXPECT_LT(measure(img, Rect(300, 120, 30, 80), isBright).coverage, 0.02) << c.threshold;
        clip->removeFromParent();
    }
}

}  // namespace rt
