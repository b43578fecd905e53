// Quads cut to the viewport before drawing: the cut keeps what shows (the
// picture stays where it was on screen), and the pixels match an uncut draw.
#include <cmath>
#include <cstring>

#include "RenderFixture.h"
#include "engine/render/QuadCrop.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

using namespace eng;

namespace rt {

namespace {

// bl, br, tl, tr of an upright quad with the whole picture on it.
Quad upright(float x0, float y0, float x1, float y1, Color4B c = Color4B(255, 255, 255, 255)) {
    Quad q;
    q.bl = {Vec2(x0, y0), c, Vec2(0, 1)};
    q.br = {Vec2(x1, y0), c, Vec2(1, 1)};
    q.tl = {Vec2(x0, y1), c, Vec2(0, 0)};
    q.tr = {Vec2(x1, y1), c, Vec2(1, 0)};
    return q;
}

const V2F_C4B_T2F& at(const Quad& q, int k) { return (&q.bl)[k]; }

}  // namespace

TEST(QuadCropTest, CutsUprightQuadsAndLeavesTheRest) {
    const Rect keep(0, 0, 100, 100);
    Quad rotated = upright(80, 40, 120, 80);
    for (int k = 0; k < 4; ++k) {
        V2F_C4B_T2F& v = const_cast<V2F_C4B_T2F&>(at(rotated, k));
        const Vec2 d = v.pos - Vec2(100, 60);
        v.pos = Vec2(100 + d.x * 0.8f - d.y * 0.6f, 60 + d.x * 0.6f + d.y * 0.8f);
    }
    Quad flipped = upright(90, 10, 130, 30);
    std::swap(flipped.bl.uv, flipped.br.uv);
    std::swap(flipped.tl.uv, flipped.tr.uv);
    Quad gradient = upright(-50, 0, 50, 10);
    gradient.bl.color = gradient.tl.color = Color4B(0, 0, 0, 0);
    gradient.br.color = gradient.tr.color = Color4B(200, 100, 50, 250);

    struct Case {
        const char* what;
        Quad in;
        Rect expectBox;     // bounding box after the cut (empty: unchanged)
        float uAtLeft, uAtRight;
    };
    const Case cases[] = {
        {"past the right edge", upright(90, 10, 130, 30), Rect(90, 10, 10, 20), 0.f, 0.25f},
        {"past two edges", upright(-20, 80, 20, 120), Rect(0, 80, 20, 20), 0.5f, 1.f},
        {"flipped picture", flipped, Rect(90, 10, 10, 20), 1.f, 0.75f},
    };
    for (const Case& c : cases) {
        Quad out;
        ASSERT_TRUE(cropQuadsToRect(&c.in.bl, 1, keep, &out.bl)) << c.what;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (int k = 0; k < 4; ++k) {
            const Vec2 p = at(out, k).pos;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        EXPECT_FLOAT_EQ(minX, c.expectBox.getMinX()) << c.what;
        EXPECT_FLOAT_EQ(maxX, c.expectBox.getMaxX()) << c.what;
        EXPECT_FLOAT_EQ(minY, c.expectBox.getMinY()) << c.what;
        EXPECT_FLOAT_EQ(maxY, c.expectBox.getMaxY()) << c.what;
        EXPECT_FLOAT_EQ(out.bl.uv.x, c.uAtLeft) << c.what;
        EXPECT_FLOAT_EQ(out.br.uv.x, c.uAtRight) << c.what;
        // Both rows the same: a cut quad stays a rectangle for the rasteriser.
        EXPECT_EQ(out.bl.uv.x, out.tl.uv.x) << c.what;
        EXPECT_EQ(out.br.uv.x, out.tr.uv.x) << c.what;
    }

    Quad out;
    const Quad inside = upright(10, 10, 20, 20);
    EXPECT_FALSE(cropQuadsToRect(&inside.bl, 1, keep, &out.bl)) << "nothing to cut";

    // Wholly outside: one point inside, so nothing of it is drawn or clipped.
    const Quad away = upright(150, 150, 160, 160);
    ASSERT_TRUE(cropQuadsToRect(&away.bl, 1, keep, &out.bl));
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(keep.containsPoint(at(out, k).pos));
        EXPECT_EQ(at(out, k).pos, out.bl.pos);
    }

    // Turned: left to GL's own clipping, bit for bit.
    ASSERT_TRUE(cropQuadsToRect(&rotated.bl, 1, keep, &out.bl));
    EXPECT_EQ(0, std::memcmp(&out, &rotated, sizeof out));

    // Colours follow the cut: halfway across a gradient.
    ASSERT_TRUE(cropQuadsToRect(&gradient.bl, 1, keep, &out.bl));
    EXPECT_EQ(out.bl.color.a, 125);
    EXPECT_EQ(out.bl.color.r, 100);
    EXPECT_EQ(out.br.color.a, 250);

    // Quads before the first one outside are copied as they are.
    const Quad two[2] = {inside, upright(90, 10, 130, 30)};
    Quad outTwo[2];
    ASSERT_TRUE(cropQuadsToRect(&two[0].bl, 2, keep, &outTwo[0].bl));
    EXPECT_EQ(0, std::memcmp(&outTwo[0], &two[0], sizeof(Quad)));
    EXPECT_FLOAT_EQ(outTwo[1].br.pos.x, 100.f);
}

TEST_F(RenderTest, PicturesPastTheFrameEdgeShowTheSamePartOfThemselves) {
    // Left half red, right half green, 40 wide: standing 20 past the right
    // edge, only its red half shows, right up to the edge.
    std::vector<unsigned char> px(40 * 10 * 4);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 40; ++x) {
            unsigned char* p = &px[(y * 40 + x) * 4];
            p[0] = x < 20 ? 255 : 0;
            p[1] = x < 20 ? 0 : 255;
            p[2] = 0;
            p[3] = 255;
        }
    RefPtr<Texture2D> tex = Texture2D::create();
    tex->initWithData(px.data(), 40, 10);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setScale(2);  // 80 x 20 on screen
    s->setPosition(W, 100);
    scene->addChild(s);
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(measure(img, Rect(W - 40, 91, 40, 18), isRed).coverage, 1.0) << "the visible half, to the last column";
    EXPECT_EQ(measure(img, Rect(W - 44, 91, 3, 18), isDark).coverage, 1.0) << "left of it";
}

TEST_F(RenderTest, ALongBatchDrawsEveryQuad) {
    // One batch of 600 quads, more than one draw's worth: each lands.
    RefPtr<Texture2D> tex = solidTexture(4, 4, Color4B(0, 0, 255, 255));
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(tex, 600);
    scene->addChild(batch);
    for (int i = 0; i < 600; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(static_cast<float>((i % 40) * 12), static_cast<float>((i / 40) * 12));
        batch->addChild(s);
    }
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(stats().quads, 600u);
    int blue = 0;
    for (int i = 0; i < 600; ++i)
        if (isBlue(img->getPixel((i % 40) * 12 + 2, H - 1 - ((i / 40) * 12 + 2)))) ++blue;
    EXPECT_EQ(blue, 600);
}

}  // namespace rt

namespace rt {

namespace {

// Draws the quads it holds, as they are.
class QuadsNode : public Node {
public:
    static QuadsNode* create() { return createAutoreleased<QuadsNode>(); }
    std::vector<Quad> quads;
    RefPtr<Texture2D> texture;
    void visit(Renderer* renderer, const AffineTransform&, uint32_t) override {
        renderer->addQuads(quads.data(), static_cast<uint32_t>(quads.size()), texture.get(),
                           BlendFunc::ALPHA_PREMULTIPLIED, 0);
    }
};

}  // namespace

TEST_F(RenderTest, PicturesDrawnAroundTheirEvenMiddlesLookTheSame) {
    // 64 texels: a frame 6 texels thick around a middle that is see-through
    // in one picture and one flat translucent colour in the other.
    const int n = 64;
    auto picture = [&](bool filled) {
        std::vector<unsigned char> px(n * n * 4, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                unsigned char* p = &px[(y * n + x) * 4];
                if (x < 6 || y < 6 || x >= n - 6 || y >= n - 6) {
                    p[0] = static_cast<unsigned char>(4 * x), p[1] = 200, p[2] = static_cast<unsigned char>(4 * y);
                    p[3] = 140;
                } else if (filled) {
                    p[0] = 90, p[1] = 120, p[2] = 30, p[3] = 170;
                } else {
                    p[0] = static_cast<unsigned char>(x);  // colour under clear texels is never seen
                }
            }
        return px;
    };
    for (bool filled : {false, true}) {
        const std::vector<unsigned char> px = picture(filled);
        const PictureMiddle middle = findUniformMiddle(px.data(), n, n);
        ASSERT_GT(middle.area.size.width, 0.f) << filled;
        EXPECT_EQ(middle.clear, !filled);
        EXPECT_FLOAT_EQ(middle.area.getMinX(), 7.f / n);
        EXPECT_FLOAT_EQ(middle.area.getMaxX(), 57.f / n);
        std::vector<unsigned char> spot(px);
        spot[(32 * n + 32) * 4 + 3] = 255;
        EXPECT_EQ(findUniformMiddle(spot.data(), n, n).area.size.width, 0.f) << "the centre stands out";

        RefPtr<Texture2D> tex = Texture2D::create();
        tex->initWithData(px.data(), n, n);
        scene->removeAllChildren();
        Sprite* backdrop = Sprite::createWithTexture(solidTexture(W, H, Color4B(30, 60, 90, 255)));
        backdrop->setPosition(W / 2.f, H / 2.f);
        scene->addChild(backdrop);
        QuadsNode* node = QuadsNode::create();
        node->texture = tex;
        scene->addChild(node);
        // Off-pixel places and scales, one past the frame's edge, one flipped.
        struct Place {
            float x, y, size;
            bool flip;
        };
        const Place places[] = {{20.3f, 30.7f, 45.1f, false}, {120.5f, 40.25f, 64.f, false},
                                {300.f, 150.6f, 97.3f, true}, {W - 30.4f, 200.2f, 70.f, false}};
        std::vector<Quad> whole;
        for (const Place& p : places) {
            Quad q;
            const Color4B c(220, 220, 220, 220);
            q.bl = {Vec2(p.x, p.y), c, Vec2(0, 1)};
            q.br = {Vec2(p.x + p.size, p.y), c, Vec2(1, 1)};
            q.tl = {Vec2(p.x, p.y + p.size), c, Vec2(0, 0)};
            q.tr = {Vec2(p.x + p.size, p.y + p.size), c, Vec2(1, 0)};
            if (p.flip) std::swap(q.bl.uv, q.br.uv), std::swap(q.tl.uv, q.tr.uv);
            whole.push_back(q);
        }
        node->quads = whole;
        RefPtr<Image> a = frame();
        node->quads.clear();
        for (const Quad& q : whole) {
            Quad parts[5];
            ASSERT_EQ(splitAroundMiddle(q, middle.area, parts), 5);
            node->quads.insert(node->quads.end(), parts, parts + 4);
            if (!middle.clear) {
                parts[4].bl.uv = parts[4].br.uv = parts[4].tl.uv = parts[4].tr.uv = middle.texel;
                node->quads.push_back(parts[4]);
            }
        }
        RefPtr<Image> b = frame();
        ASSERT_TRUE(a && b);
        int differ = 0, worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
                const int d = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
                if (d) ++differ;
                worst = std::max(worst, d);
            }
        // The rasteriser's 8-bit span path steps from each rectangle's
        // corner: two levels at most, nothing a player sees; a cut into the
        // frame's texels would show as whole levels of its colours.
        EXPECT_LE(worst, 2) << (filled ? "filled: " : "clear: ") << differ << " pixels differ";
    }
}

}  // namespace rt

namespace rt {

namespace {

// Clips its content to a square with the renderer's stencil calls directly,
// without asking for a stencil while visiting as a clipping node does.
class UnannouncedClip : public Node {
public:
    static UnannouncedClip* create() { return createAutoreleased<UnannouncedClip>(); }
    Quad mask, content;
    RefPtr<Texture2D> white;
    void visit(Renderer* r, const AffineTransform&, uint32_t) override {
        r->pushGroup(0);
        r->addCustom(0, [r] { r->stencilBeginMask(false); });
        r->addQuads(&mask, 1, white.get(), BlendFunc::ALPHA_PREMULTIPLIED, 0);
        r->addCustom(0, [r] { r->stencilBeginContent(); });
        r->addQuads(&content, 1, white.get(), BlendFunc::ALPHA_PREMULTIPLIED, 0);
        r->addCustom(0, [r] { r->stencilEnd(); });
        r->popGroup();
    }
};

Quad plain(float x0, float y0, float x1, float y1, Color4B c) {
    Quad q;
    q.bl = {Vec2(x0, y0), c, Vec2(0, 1)};
    q.br = {Vec2(x1, y0), c, Vec2(1, 1)};
    q.tl = {Vec2(x0, y1), c, Vec2(0, 0)};
    q.tr = {Vec2(x1, y1), c, Vec2(1, 0)};
    return q;
}

}  // namespace

TEST_F(RenderTest, ClippingNobodyAskedForStillClips) {
    // The offscreen frame has no stencil buffer unless a frame asks for one.
    UnannouncedClip* clip = UnannouncedClip::create();
    clip->white = solidTexture(2, 2, Color4B(255, 255, 255, 255));
    clip->mask = plain(100, 100, 200, 200, Color4B(255, 255, 255, 255));
    clip->content = plain(50, 50, 250, 250, Color4B(255, 0, 0, 255));
    scene->addChild(clip);
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(measure(img, Rect(110, 110, 80, 80), isRed).coverage, 1.0) << "inside the mask";
    EXPECT_EQ(measure(img, Rect(60, 60, 30, 180), isDark).coverage, 1.0) << "outside it";
}

}  // namespace rt

namespace rt {

TEST_F(RenderTest, ABatchCutAsItIsGatheredDrawsWhatLooseSpritesDraw) {
    // A batch cuts its quads to the target's edges while it makes them; loose
    // sprites are cut by the renderer when drawn. Every edge, a corner, a
    // turned and a flipped picture and one wholly outside, into the frame
    // and into pictures with areas of their own: the same pixels.
    const int n = 24;
    std::vector<unsigned char> px(n * n * 4);
    for (int i = 0; i < n * n; ++i) {
        px[i * 4] = static_cast<unsigned char>(10 * (i % n));
        px[i * 4 + 1] = static_cast<unsigned char>(10 * (i / n));
        px[i * 4 + 2] = 90;
        px[i * 4 + 3] = 255;
    }
    RefPtr<Texture2D> tex = Texture2D::create();
    tex->initWithData(px.data(), n, n);

    struct Target {
        const char* what;
        int width, height;  // 0: the frame
        Rect area, viewport;
    };
    const Target targets[] = {
        {"the frame", 0, 0, Rect(0, 0, W, H), Rect::ZERO},
        {"a picture", 200, 120, Rect(0, 0, 200, 120), Rect::ZERO},
        {"part of a picture showing part of the area", 200, 120, Rect(50, 30, 300, 200), Rect(10, 12, 150, 96)},
    };
    for (const Target& t : targets) {
        struct Place {
            float fx, fy, scale, rotation;
            bool flip;
        };
        // Where, as shares of the area.
        const Place places[] = {{0, 0.5f, 1.5f, 0, false},   {1, 0.4f, 2.f, 0, false},  {0.5f, 0, 1.2f, 0, true},
                                {0.3f, 1, 1.7f, 0, false},   {1, 1, 2.5f, 0, false},    {0, 0.1f, 1.f, 30, false},
                                {1.5f, 0.5f, 1.f, 0, false}, {0.5f, 0.5f, 1.f, 0, false}};
        auto fill = [&](Node* parent) {
            for (const Place& p : places) {
                Sprite* s = Sprite::createWithTexture(tex);
                s->setPosition(t.area.getMinX() + p.fx * t.area.size.width + 0.3f,
                               t.area.getMinY() + p.fy * t.area.size.height + 0.6f);
                s->setScale(p.scale);
                s->setRotation(p.rotation);
                s->setFlippedX(p.flip);
                parent->addChild(s);
            }
        };
        RefPtr<RenderTexture> picture = t.width ? RenderTexture::create(t.width, t.height) : nullptr;
        RefPtr<Image> a;
        auto draw = [&](Node* node) -> RefPtr<Image> {
            if (!picture) {
                scene->removeAllChildren();
                scene->addChild(node);
                return frame();
            }
            picture->beginWithArea(t.area, Color4F(0, 0, 0, 1), t.viewport);
            picture->visitNode(node);
            picture->end();
            return picture->newImage();
        };
        // The driver's first draw with a new picture can sample it a level
        // apart from the draws after it: once before the two compared.
        for (int k = 0; k < 2; ++k) {
            RefPtr<Node> loose = Node::create();
            fill(loose.get());
            a = draw(loose.get());
        }
        RefPtr<SpriteBatchNode> batch = SpriteBatchNode::createWithTexture(tex);
        fill(batch.get());
        RefPtr<Image> b = draw(batch.get());
        ASSERT_TRUE(a && b) << t.what;
        ASSERT_EQ(a->getWidth(), b->getWidth());
        int differ = 0, drawn = 0;
        for (int y = 0; y < a->getHeight(); ++y)
            for (int x = 0; x < a->getWidth(); ++x) {
                const Color4B p = a->getPixel(x, y), q = b->getPixel(x, y);
                if (!(p == q)) ++differ;
                if (!isDark(p)) ++drawn;
            }
        EXPECT_EQ(differ, 0) << t.what;
        EXPECT_GT(drawn, 500) << t.what << ": the pictures are drawn";
    }
}

}  // namespace rt
