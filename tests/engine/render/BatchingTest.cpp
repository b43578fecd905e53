/*
 * Renders small scenes and checks both the renderer's counters and the pixels: how sprites gather
 * into draw calls, how global z and scene order decide what ends up on top, how blending adds up,
 * and when a background costs no draw call. The table tests add nodes to the fixture's scene, call
 * frame(), read stats() or the picture, and then remove the nodes so that the next case is not
 * drawn over the last one.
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
        Node* parent = c.batchNode ? static_cast<Node*>(SpriteBatchNode::createWithTexture(a, 500)) : Node::create();
        scene->addChild(parent);
        for (int i = 0; i < 500; ++i) {
            Sprite* s = Sprite::createWithTexture(c.alternate && i % 2 ? b.get() : a.get());
            // Every sprite stays inside x 10 to 469 and y 10 to 290. A row takes 66 sprites
            // because 66 * 7 = 462 is the first step past the 460 wide range, and the last one,
            // 499, is in row 499 / 66 = 7.
            s->setPosition(static_cast<float>(10 + (i * 7) % 460), static_cast<float>(10 + (i / 66) * 40));
            parent->addChild(s);
        }
        frame();
        // With alternating pictures neighbouring sprites cannot share a call, so the count may
        // come near 500; with one picture both bounds are 1 and the count has to be exact.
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
    // With equal z the later sprite, red, wins; 5 over 0 and 0 over -1 lift green above it; in the
    // last row z and scene order agree on red.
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
        // The squares cover 200 to 280 by 120 to 200, so this region lies well inside both and
        // their edges do not count.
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
    const Case cases[] = {{40, 1, true}, {41, -1, false}, {300, 2, true}, {301, -3, false}};
    for (const Case& c : cases) {
        Node* holder = Node::create();
        scene->addChild(holder);
        // Picks the last index of the wanted parity: 40 sprites give 39 as the last odd one, 41
        // give 40 as the last even one. It goes with the sign of topZ, since a positive z draws
        // the odd sprites last and a negative one leaves the even sprites on top.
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
        // Red alone is not enough: any green here would mean that a sprite of the same z was drawn
        // after the red one.
        EXPECT_LT(r.g, 60) << c.count << " sprites, z " << c.topZ;
        holder->removeFromParent();
    }
}

TEST_F(RenderTest, BlendFunctionsAndLayersComposite) {
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    auto* half = LayerColor::create(Color4B(255, 0, 0, 128), 100, 100);
    half->setPosition(0, 0);
    scene->addChild(half);
    Sprite* add = Sprite::createWithTexture(solidTexture(100, 100, Color4B(0, 255, 0, 255)));
    // ONE and ONE add the sprite to what is there, so green over blue gives full green and full
    // blue instead of replacing the blue.
    add->setBlendFunc(BlendFunc{blend::ONE, blend::ONE});
    add->setPosition(300, 50);
    scene->addChild(add);
    Image* img = frame();
    Region r = measure(img, Rect(10, 10, 80, 80));
    // Alpha 128 of 255 keeps about half of each: red 255 * 128 / 255 = 128, and blue 255 * 127 /
    // 255 = 127.
    EXPECT_NEAR(r.r, 128, 10);
    EXPECT_NEAR(r.b, 127, 10);
    Region a = measure(img, Rect(260, 10, 80, 80));
    EXPECT_GT(a.g, 240);  // blue + green added
    EXPECT_GT(a.b, 240);
}

// A background colour over the whole frame becomes the frame's clear colour:
// the same pixels as drawing it, one draw call fewer. Anything else drawn
// first, a translucent or partial background keep it a draw call.
TEST_F(RenderTest, OpaqueBackgroundOverTheFrameGivesTheSamePixelsAsDrawingIt) {
    RefPtr<Texture2D> veil = solidTexture(8, 8, Color4B(100, 20, 0, 128));
    struct Case {
        const char* what;
        Color4B background;
        float width;
        bool folds;
    };
    const Case cases[] = {
        {"opaque grey over the frame", Color4B(244, 244, 244, 255), W, true},
        {"opaque blue over the frame", Color4B(37, 91, 203, 255), W, true},
        {"translucent over the frame", Color4B(37, 91, 203, 200), W, false},
        {"opaque, part of the frame", Color4B(37, 91, 203, 255), W - 1, false},
    };
    for (const Case& c : cases) {
        Image* pictures[2] = {nullptr, nullptr};
        uint32_t calls[2] = {0, 0};
        // Pass 0 draws the background first, where it may become the clear colour; pass 1 puts
        // another command ahead of it, so it has to be drawn.
        for (int pass = 0; pass < 2; ++pass) {
            Node* root = Node::create();
            scene->addChild(root);
            if (pass == 1) {
                // Drawn first and outside the frame: the background is no longer the first command.
                Sprite* away = Sprite::createWithTexture(veil);
                away->setPosition(-100, -100);
                root->addChild(away);
            }
            root->addChild(LayerColor::create(c.background, c.width, H));
            Sprite* top = Sprite::createWithTexture(veil);
            // Scaled to 80 by 80 and translucent, the sprite also shows whether blending over the
            // clear colour matches blending over a drawn background.
            top->setScale(10);
            top->setPosition(200, 150);
            root->addChild(top);
            pictures[pass] = frame();
            calls[pass] = stats().drawCalls;
            root->removeFromParent();
        }
        ASSERT_NE(pictures[0], nullptr);
        ASSERT_NE(pictures[1], nullptr);
        // Pass 1 always has the extra sprite's call, and a folded background saves its own call in
        // pass 0: 1 + 2 = 3 when it folds, 2 + 1 = 3 when it does not.
        EXPECT_EQ(calls[0] + (c.folds ? 2u : 1u), calls[1]) << c.what;
        size_t differing = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Color4B a = pictures[0]->getPixel(x, y), b = pictures[1]->getPixel(x, y);
                if (a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) ++differing;
            }
        EXPECT_EQ(differing, 0u) << c.what;
        // This corner is clear of the top sprite, so it shows the bare background. Comparing it
        // with the colour asked for catches two passes that agree with each other but are both
        // wrong.
        const Color4B corner = pictures[0]->getPixel(2, 2);
        if (c.folds) {
            EXPECT_EQ(corner.r, c.background.r) << c.what;
            EXPECT_EQ(corner.g, c.background.g) << c.what;
            EXPECT_EQ(corner.b, c.background.b) << c.what;
        }
    }
}

}  // namespace rt
