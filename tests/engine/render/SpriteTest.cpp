/*
 * Puts single-coloured squares on the fixture's scene, renders a frame and samples regions of the
 * picture to check placement, opacity and tint.
 */
#include "RenderFixture.h"
#include "engine/core/Layer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

using namespace eng;

namespace rt {

TEST_F(RenderTest, SpriteOfKnownColourLandsWhereItsTransformSays) {
    struct Case {
        Vec2 pos;
        float scale, rotation;
        Vec2 anchor;
        Rect expected;  // where the red square must be
    };
    const Case cases[] = {
        {{100, 100}, 1, 0, {0.5f, 0.5f}, {80, 80, 40, 40}},
        {{300, 200}, 2, 0, {0.5f, 0.5f}, {260, 160, 80, 80}},
        {{50, 250}, 1, 0, {0, 0}, {50, 250, 40, 40}},
        {{240, 160}, 1, 45, {0.5f, 0.5f}, {226, 146, 28, 28}},  // inner part of the diamond
    };
    for (const Case& c : cases) {
        Sprite* s = Sprite::createWithTexture(solidTexture(40, 40, Color4B(255, 0, 0, 255)));
        s->setPosition(c.pos);
        s->setScale(c.scale);
        s->setRotation(c.rotation);
        s->setAnchorPoint(c.anchor);
        scene->addChild(s);
        Image* img = frame();
        Region in = measure(img, c.expected, isRed);
        EXPECT_GT(in.coverage, 0.95) << c.pos.x << "," << c.pos.y;
        // A strip 30 to 50 pixels to the right shows that the square does not spill over; the
        // turned square's tip reaches x 268.3, short of its strip's start at 284.
        Rect outside(c.expected.getMaxX() + 30, c.expected.getMinY(), 20, c.expected.size.height);
        EXPECT_LT(measure(img, outside, isRed).coverage, 0.05);
        // Left in place, the doubled square (x 260..340, y 160..240) would cover part of the last
        // case's strip (x 284..304, y 146..174).
        s->removeFromParent();
    }
}

TEST_F(RenderTest, OpacityAndColourComeThroughVertexColours) {
    auto* bg = LayerColor::create(Color4B(0, 0, 255, 255));
    scene->addChild(bg);
    Sprite* s = Sprite::createWithTexture(solidTexture(100, 100, Color4B(255, 255, 255, 255)));
    s->setPosition(240, 160);
    s->setColor(Color3B(0, 255, 0));
    s->setOpacity(128);
    scene->addChild(s);
    Region r = measure(frame(), Rect(200, 120, 80, 80));
    // White tinted green at 128/255 over blue leaves green at 128 and blue at 255 - 128 = 127.
    EXPECT_NEAR(r.g, 128, 12);
    EXPECT_NEAR(r.b, 127, 12);
    EXPECT_LT(r.r, 10);
}

}  // namespace rt
