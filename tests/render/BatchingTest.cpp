/*
 * Checks how the renderer groups, orders and blends what a scene holds. Each test builds nodes
 * under the fixture's scene, draws with frame(), and then reads either the draw statistics or the
 * average colour of a region of the picture. Tests with a table of cases remove their nodes after
 * each one, so that leftovers do not count in the next.
 */
#include "RenderFixture.h"
#include "engine/core/Layer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

using namespace eng;

namespace rt {

TEST_F(RenderTest, SpritesOfOnePictureShareOneDrawCall) {
    // Held across frames (the autorelease pool drains each frame).
    RefPtr<Texture2D> a = solidTexture(8, 8, Color4B(255, 0, 0, 255));
    // Used for odd sprites in the alternating case, so that neighbours in drawing order never
    // share a texture.
    RefPtr<Texture2D> b = solidTexture(8, 8, Color4B(0, 255, 0, 255));
    struct Case {
        const char* what;
        bool batchNode;
        bool alternate;
        uint32_t minCalls, maxCalls;
    };
    const Case cases[] = {
        {"plain sprites, one picture", false, false, 1, 1},
        {"batch node, one picture", true, false, 1, 1},
        {"plain sprites, alternating pictures", false, true, 400, 500},
    };
    for (const Case& c : cases) {
        // The batch node is tied to texture a, so no case pairs it with alternating pictures.
        Node* parent = c.batchNode ? static_cast<Node*>(SpriteBatchNode::createWithTexture(a, 500)) : Node::create();
        scene->addChild(parent);
        for (int i = 0; i < 500; ++i) {
            Sprite* s = Sprite::createWithTexture(c.alternate && i % 2 ? b.get() : a.get());
            // Spreads the sprites over x 10 to 469 and y 10 to 290; sprite 66, for example, starts
            // the second row at (12, 50).
            s->setPosition(static_cast<float>(10 + (i * 7) % 460), static_cast<float>(10 + (i / 66) * 40));
            parent->addChild(s);
        }
        frame();
        // Alternating textures break the batch at nearly each sprite, hence 400 to 500 calls for
        // 500 sprites, against exactly one when the texture stays the same. The quad count shows
        // that one call still draws all of them.
        EXPECT_GE(stats().drawCalls, c.minCalls) << c.what;
        EXPECT_LE(stats().drawCalls, c.maxCalls) << c.what;
        EXPECT_EQ(stats().quads, 500u) << c.what;
        parent->removeFromParent();
    }
}

TEST_F(RenderTest, GlobalZOrderOverridesSceneOrder) {
    // Red is added last (drawn on top by scene order) unless z says otherwise.
    struct Case {
        float redZ, greenZ;
        bool greenOnTop;
    };
    // In order: a tie leaves red on top, raising green or lowering red puts green on top, and red
    // at 3 still beats green at 2.
    const Case cases[] = {{0, 0, false}, {0, 5, true}, {-1, 0, true}, {3, 2, false}};
    for (const Case& c : cases) {
        Node* holder = Node::create();
        scene->addChild(holder);
        Sprite* green = Sprite::createWithTexture(solidTexture(80, 80, Color4B(0, 255, 0, 255)));
        green->setPosition(240, 160);
        green->setGlobalZOrder(c.greenZ);
        Sprite* red = Sprite::createWithTexture(solidTexture(80, 80, Color4B(255, 0, 0, 255)));
        red->setPosition(240, 160);
        red->setGlobalZOrder(c.redZ);
        holder->addChild(green);
        holder->addChild(red);
        // Both squares cover x 200 to 280 and y 120 to 200, so this area lies well inside them and
        // shows just the upper one.
        Region r = measure(frame(), Rect(220, 140, 40, 40));
        if (c.greenOnTop) EXPECT_GT(r.g, 200) << c.redZ << " vs " << c.greenZ;
        else EXPECT_GT(r.r, 200) << c.redZ << " vs " << c.greenZ;
        holder->removeFromParent();
    }
}

TEST_F(RenderTest, SpritesSharingAGlobalZKeepSceneOrderWhenSorted) {
    // Enough commands that the sort is not a plain insertion sort; the last
    // sprite added to the highest z must end up on top.
    struct Case {
        int count;
        float topZ;    // z of the odd sprites; the even ones stay at 0
        bool redLast;  // red is the last odd sprite (else the last even one)
    };
    // With a positive z the odd sprites end on top, with a negative one the even sprites at 0 do,
    // so redLast follows the sign of topZ.
    const Case cases[] = {{40, 1, true}, {41, -1, false}, {300, 2, true}, {301, -3, false}};
    for (const Case& c : cases) {
        Node* holder = Node::create();
        scene->addChild(holder);
        // Picks the last index of the wanted parity: 39 of 40 and 299 of 300 for odd, 40 of 41 and
        // 300 of 301 for even.
        const int red = c.redLast ? (c.count % 2 ? c.count - 2 : c.count - 1) : (c.count % 2 ? c.count - 1 : c.count - 2);
        for (int i = 0; i < c.count; ++i) {
            const Color4B col = i == red ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
            Sprite* s = Sprite::createWithTexture(solidTexture(60, 60, col));
            s->setPosition(240, 160);
            if (i % 2) s->setGlobalZOrder(c.topZ);
            holder->addChild(s);
        }
        Region r = measure(frame(), Rect(225, 145, 30, 30));
        EXPECT_GT(r.r, 200) << c.count << " sprites, z " << c.topZ;
        // All sprites lie on the same spot, so a sort that swapped equal z values would show green
        // here.
        EXPECT_LT(r.g, 60) << c.count << " sprites, z " << c.topZ;
        holder->removeFromParent();
    }
}

TEST_F(RenderTest, BlendFunctionsAndLayersComposite) {
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    // Alpha 128 of 255 is about 0.5, so red over the blue layer should give about 128 red and 127
    // blue.
    auto* half = LayerColor::create(Color4B(255, 0, 0, 128), 100, 100);
    half->setPosition(0, 0);
    scene->addChild(half);
    Sprite* add = Sprite::createWithTexture(solidTexture(100, 100, Color4B(0, 255, 0, 255)));
    // Source and target are added in full: green on blue gives both channels at 255, where normal
    // blending would leave no blue.
    add->setBlendFunc(BlendFunc{blend::ONE, blend::ONE});
    add->setPosition(300, 50);
    scene->addChild(add);
    Image* img = frame();
    Region r = measure(img, Rect(10, 10, 80, 80));
    EXPECT_NEAR(r.r, 128, 10);
    EXPECT_NEAR(r.b, 127, 10);
    // The sprite is centred at (300, 50) and covers x 250 to 350, so this area keeps 10 units away
    // from its edges.
    Region a = measure(img, Rect(260, 10, 80, 80));
    EXPECT_GT(a.g, 240);  // blue + green added
    EXPECT_GT(a.b, 240);
}

}  // namespace rt
