// Rendering demo: sprite batches, nine-slice panels, the three label kinds
// (with Chinese and Japanese text), a ring clipped by an inverted stencil,
// bar and radial progress, particle emitters read from description files,
// a draw node, a frame animation, a render texture, a menu and a slider.
// Every picture is generated here, so the demo needs no asset files.
#include <cmath>
#include <functional>
#include <string>

#include "Demos.h"
#include "engine/actions/Actions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/FontCache.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Slider.h"

namespace {

using namespace eng;

// A picture from a function of the pixel (x, y from the top-left), cached under `key`.
Texture2D* picture(const std::string& key, int w, int h, const std::function<Color4B(float, float)>& f) {
    // A key found in the cache wins outright: w, h and f are not compared with the stored texture,
    // so two different pictures must never share a key. Building the scene again under the same
    // keys reuses the textures instead of painting them anew.
    if (Texture2D* t = TextureCache::getInstance()->getTextureForKey(key)) return t;
    // The cast comes first so that the whole product is worked out in size_t rather than int.
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, which keeps shapes symmetric: in a 40 wide picture x runs
            // from 0.5 to 39.5, evenly about 20.
            Color4B c = f(x + 0.5f, y + 0.5f);
            // Rows are packed without padding, top row first, four bytes a pixel: pixel (2, 1) of
            // a 60 wide picture starts at byte (60 + 2) * 4 = 248.
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    Image* img = Image::create();
    img->initWithRawData(px.data(), w, h);
    // Stores the texture under the key that the lookup at the top tries, and that other code can
    // pass as if it were a file name. The slider below depends on this.
    return TextureCache::getInstance()->addImage(img, key);
}

// Turns a distance into a coverage from 1 inside to 0 outside, with a ramp one pixel wide centred
// on `edge`. For edge 12, d = 11.5 gives 1, d = 12 gives 0.5 and d = 12.5 gives 0. Without the
// ramp, round shapes would have jagged rims.
float smooth(float edge, float d) { return clampf(0.5f - (d - edge), 0.f, 1.f); }

// k indexes the colour table, so it must lie in 0 to 3. The side shrinks with it: 40, 34, 28 and
// 22 pixels.
Texture2D* squarePicture(int k) {
    static const Color3B colors[4] = {{90, 140, 255}, {120, 200, 255}, {70, 90, 190}, {50, 60, 120}};
    const int s = 40 - k * 6;
    Color3B c = colors[k];
    return picture("demo/square_" + std::to_string(k) + ".png", s, s, [=](float x, float y) {
        // The larger of the two axis distances has square contours, so one number serves both the
        // fade and the white frame.
        float d = std::max(std::fabs(x - s / 2.f), std::fabs(y - s / 2.f));
        // For the 40 pixel square the fade is centred on 19: the outermost pixels (d = 19.5) come
        // out fully clear and the next ones (18.5) fully opaque. The white frame starts past 16,
        // which leaves three visible pixels of it, and the body inside is translucent at 170.
        float a = smooth(s / 2.f - 1, d);
        bool edge = d > s / 2.f - 4;
        return Color4B(edge ? 255 : c.r, edge ? 255 : c.g, edge ? 255 : c.b, static_cast<uint8_t>(a * (edge ? 255 : 170)));
    });
}

// Draws a round disc whose radius is one pixel less than half the size, so the fade fits inside
// the picture: 240 gives a radius of 119. The key comes from the caller and must differ for each
// size and colour.
Texture2D* discPicture(const std::string& key, int size, Color3B c) {
    return picture(key, size, size, [=](float x, float y) {
        float d = std::hypot(x - size / 2.f, y - size / 2.f);
        // y grows downwards here, so the colour keeps its full strength at the top and falls to 65
        // % at the bottom.
        float shade = 1.f - 0.35f * (y / size);
        return Color4B(static_cast<uint8_t>(c.r * shade), static_cast<uint8_t>(c.g * shade),
                       static_cast<uint8_t>(c.b * shade), static_cast<uint8_t>(255 * smooth(size / 2.f - 1, d)));
    });
}

Texture2D* panelPicture() {
    return picture("demo/panel.png", 60, 60, [](float x, float y) {
        // Rounded frame: light border, translucent body.
        float dx = std::max(0.f, std::fabs(x - 30) - 18), dy = std::max(0.f, std::fabs(y - 30) - 18);
        // dx and dy are zero inside a core reaching 18 pixels from the centre, so d measures how
        // far a point lies outside that core. Along the sides this gives straight edges, and at
        // the corners arcs of radius 12. 18 + 12 = 30 reaches the picture's rim, and d above 8
        // marks the outer four pixels as border.
        float d = std::hypot(dx, dy);
        float a = smooth(12, d);
        bool border = d > 8;
        return Color4B(border ? 250 : 40, border ? 210 : 50, border ? 90 : 80, static_cast<uint8_t>(a * (border ? 255 : 220)));
    });
}

Texture2D* digitStrip() {
    // Glyphs "0".."9" and ":" as seven-segment figures, 32 x 48 each.
    static const int segs[11] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F, 0x80};
    return picture("demo/digits.png", 32 * 11, 48, [](float x, float y) {
        // The picture is eleven cells wide, so x up to 351.5 gives g from 0 to 10, always inside
        // the table. lx is the position within the cell.
        int g = static_cast<int>(x) / 32;
        float lx = x - g * 32, ly = y;
        int m = segs[g];
        // A horizontal bar six rows thick around yy, between the two columns of upright bars that
        // the next helper draws.
        auto h = [&](float yy) { return lx > 7 && lx < 25 && std::fabs(ly - yy) < 3; };
        auto v = [&](float xx, float y0, float y1) { return std::fabs(lx - xx) < 3 && ly > y0 && ly < y1; };
        // Each of the low seven bits switches one bar on. 0x06 has bits 2 and 4 set, which picks
        // the upper and lower bars at x = 25 and so draws a "1".
        bool on = ((m & 1) && h(5)) || ((m & 2) && v(25, 6, 23)) || ((m & 4) && v(25, 25, 42)) || ((m & 8) && h(43)) ||
                  ((m & 16) && v(7, 25, 42)) || ((m & 32) && v(7, 6, 23)) || ((m & 64) && h(24));
        // The colon's value has none of the seven bar bits, so the test above leaves it blank and
        // two dots of radius 4 are drawn here instead.
        if (m == 0x80) on = std::hypot(lx - 16, ly - 16) < 4 || std::hypot(lx - 16, ly - 32) < 4;
        return on ? Color4B(255, 230, 80, 255) : Color4B(0, 0, 0, 0);
    });
}

// Writes a particle description and its spark picture into the writable folder and returns the
// description's path, ready for an emitter to read. `radius` picks the orbiting body, otherwise
// the thrown one is used. Both are written again on each call.
std::string writeParticleFile(const std::string& name, bool radius) {
    FileUtils* fu = FileUtils::getInstance();
    std::string dir = fu->getWritablePath() + "demo_render/";
    // The folder has to exist before either file below can be written into it.
    fu->createDirectory(dir);
    std::string path = dir + name;
    std::string body = radius ? R"(
<key>emitterType</key><integer>1</integer>
<key>maxParticles</key><integer>120</integer>
<key>particleLifespan</key><real>1.6</real><key>particleLifespanVariance</key><real>0.3</real>
<key>angle</key><real>0</real><key>angleVariance</key><real>360</real>
<key>maxRadius</key><real>110</real><key>maxRadiusVariance</key><real>10</real>
<key>minRadius</key><real>10</real><key>rotatePerSecond</key><real>120</real>
<key>startParticleSize</key><real>26</real><key>finishParticleSize</key><real>6</real>
<key>startColorRed</key><real>0.4</real><key>startColorGreen</key><real>0.9</real><key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>
<key>finishColorRed</key><real>0.9</real><key>finishColorGreen</key><real>0.3</real><key>finishColorBlue</key><real>1</real><key>finishColorAlpha</key><real>0</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
<key>duration</key><real>-1</real>
)"
                               : R"(
<key>emitterType</key><integer>0</integer>
<key>maxParticles</key><integer>200</integer>
<key>particleLifespan</key><real>1.4</real><key>particleLifespanVariance</key><real>0.4</real>
<key>angle</key><real>90</real><key>angleVariance</key><real>25</real>
<key>speed</key><real>260</real><key>speedVariance</key><real>60</real>
<key>gravityx</key><real>0</real><key>gravityy</key><real>-300</real>
<key>sourcePositionVariancex</key><real>20</real><key>sourcePositionVariancey</key><real>4</real>
<key>startParticleSize</key><real>30</real><key>startParticleSizeVariance</key><real>8</real><key>finishParticleSize</key><real>8</real>
<key>rotationStart</key><real>0</real><key>rotationEnd</key><real>180</real><key>rotationEndVariance</key><real>90</real>
<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.85</real><key>startColorBlue</key><real>0.1</real><key>startColorAlpha</key><real>1</real>
<key>startColorVarianceRed</key><real>0</real><key>startColorVarianceGreen</key><real>0.1</real><key>startColorVarianceBlue</key><real>0.1</real><key>startColorVarianceAlpha</key><real>0</real>
<key>finishColorRed</key><real>1</real><key>finishColorGreen</key><real>0.2</real><key>finishColorBlue</key><real>0</real><key>finishColorAlpha</key><real>0</real>
<key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>771</integer>
<key>duration</key><real>-1</real>
)";
    // The bodies hold just the keys that differ. The enclosing dictionary and the texture name are
    // shared, so both emitters use the same spark.png.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
                      "<key>textureFileName</key><string>spark.png</string>\n</dict></plist>\n";
    fu->writeStringToFile(xml, path);
    // The picture the description names, beside it.
    Image* img = Image::create();
    std::vector<unsigned char> px(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Distance from the centre as a share of the radius: 0 in the middle, 1 at 16 pixels,
            // about 1.37 in the corner pixels.
            float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
            unsigned char* p = &px[(y * 32 + x) * 4];
            // The picture is plain white and its shape lies in the alpha alone, which leaves the
            // colouring to the start and finish colours of the description.
            p[0] = p[1] = p[2] = 255;
            // Squaring makes a soft glow: halfway out the alpha is 0.25 * 255, or 63. The clamp
            // must come before the squaring, since 1 - d is negative in the corners and its square
            // would make them visible again.
            p[3] = static_cast<unsigned char>(clampf(1 - d, 0.f, 1.f) * clampf(1 - d, 0.f, 1.f) * 255);
        }
    img->initWithRawData(px.data(), 32, 32);
    // Saved before the path is returned, so a caller that loads the description finds the picture
    // it names.
    img->saveToFile(dir + "spark.png");
    return path;
}

// Makes a label but does not attach it. The caller adds it to the scene, and may keep the pointer
// to change the text later, as the status line does.
Label* caption(const std::string& text, const Vec2& at) {
    Label* l = Label::createWithSystemFont(text, "DejaVu Sans", 26);
    l->setTextColor(Color4B(200, 210, 235, 255));
    l->setPosition(at);
    return l;
}

// The demo is laid out on a 1920 x 1080 design area shown whole in any
// window; a resize re-adapts it the same way.
void adaptDesign() {
    GLView* view = Director::getInstance()->getOpenGLView();
    // Without a view there is no design size to set and no resize to listen for.
    if (!view) return;
    view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
    // The callback is stored in the very view it captures, so the raw pointer is used by its own
    // holder. The new frame size is ignored because the design size stays the same whatever the
    // window.
    view->onFrameResized = [view](float, float) { view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL); };
}

// Builds the whole scene from top to bottom. Positions are partly relative to W and H and partly
// fixed numbers meant for the 1920 x 1080 area, so the design size must be set before the window
// size is read.
Scene* makeRenderDemo() {
    adaptDesign();
    Scene* scene = Scene::create();
    const Size win = Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    // Order -10 puts the backdrop behind the square batches, which take -5 to -2, and behind the
    // widgets added without an order.
    scene->addChild(LayerColor::create(Color4B(18, 22, 40, 255), W, H), -10);

    // --- four batches of drifting squares (one draw call each) -------------
    for (int k = 3; k >= 0; --k) {
        // k runs downwards so that the smallest squares get order -5 and the largest -2, in front
        // of them. Opacity rises the same way, 110, 150, 190 and 230, which gives a sense of
        // depth.
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(squarePicture(k), 400);
        scene->addChild(batch, -5 + (3 - k));
        for (int i = 0; i < 120; ++i) {
            // A batch draws its children with one texture, so each sprite is made from the batch's
            // own.
            Sprite* s = Sprite::createWithTexture(batch->getTexture());
            s->setPosition(random01() * W, random01() * H);
            s->setScale(0.7f + 0.3f * random01());
            s->setOpacity(static_cast<uint8_t>(110 + 40 * (3 - k)));
            float a = random01() * 2 * kPI, dist = 40 + 60 * random01();
            Vec2 d(std::cos(a) * dist, std::sin(a) * dist);
            float t = 3 + 3 * random01();
            // The way back undoes the way out, so a square returns to its starting point on each
            // round and does not wander off the screen. A leg covers 40 to 100 points in 3 to 6
            // seconds.
            s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(t, d), MoveBy::create(t, -d))));
            batch->addChild(s);
        }
    }
    Label* title = Label::createWithSystemFont("Veyrant rendering demo", "DejaVu Sans", 46);
    title->enableShadow(Color4B(0, 0, 0, 200), Size(3, -3), 2);
    title->setPosition(W / 2, H - 50);
    scene->addChild(title);

    // --- nine-slice panels ---------------------------------------------------------
    const float panelY = H - 200;
    const Size panels[3] = {{360, 150}, {200, 200}, {120, 90}};
    const float centres[3] = {220, 540, 760};
    for (int i = 0; i < 3; ++i) {
        const Size& s = panels[i];
        // The inset cuts the 60 pixel picture into thirds. Its rounded corners take up 12 pixels
        // and so lie wholly inside the 20 pixel corner slices, which keep their shape while the
        // middle stretches. The three panels share one cached texture.
        Scale9Sprite* p = Scale9Sprite::createWithSpriteFrame(
            SpriteFrame::createWithTexture(panelPicture(), Rect(0, 0, 60, 60)), Rect(20, 20, 20, 20));
        p->setPreferredSize(s);
        p->setPosition(centres[i], panelY);
        scene->addChild(p);
    }
    scene->addChild(caption("nine-slice panels of one 60x60 picture", Vec2(400, panelY - 120)));

    // --- labels ------------------------------------------------------------------
    FontFace dejavu = FontCache::getInstance()->resolveSystemFont("DejaVu Sans");
    // A font file read directly, not the game's content font.
    Label* ttf = Label::createWithTTF("TrueType label, outlined", dejavu.path, 44);
    // The path is whatever the system font lookup gave, so the label may fail to load; the demo
    // then goes on without it.
    if (ttf) {
        ttf->setTextColor(Color4B(255, 255, 255, 255));
        ttf->enableOutline(Color4B(200, 40, 40, 255), 3);
        ttf->setPosition(W * 0.72f, H - 150);
        scene->addChild(ttf);
    }
    // Arial itself has no Chinese or Japanese glyphs, so this label shows whether the system font
    // path finds them elsewhere.
    Label* cjk = Label::createWithSystemFont("系统字体：中文标签 · 日本語のラベル", "Arial", 42);
    cjk->setTextColor(Color4B(120, 255, 170, 255));
    cjk->enableShadow(Color4B(0, 0, 0, 220), Size(3, -3), 0);
    cjk->setPosition(W * 0.72f, H - 225);
    scene->addChild(cjk);
    Label* glow = Label::createWithSystemFont("glow and wrapping: this paragraph wraps inside a 520 point box, centred.",
                                              "DejaVu Sans", 28, Size(520, 0), TextHAlignment::CENTER);
    glow->enableGlow(Color4B(80, 160, 255, 200));
    glow->setPosition(W * 0.72f, H - 320);
    scene->addChild(glow);
    // Cells are counted from '0' in character order. ':' follows '9' in ASCII, which is why the
    // strip holds the colon as its eleventh cell.
    Label* digits = Label::createWithCharMap(digitStrip(), 32, 48, '0');
    digits->setString("12:34");
    digits->setScale(1.5f);
    digits->setPosition(W * 0.72f, H - 420);
    scene->addChild(digits);
    int counter = 0;
    // The counter is copied into the callback, and `mutable` lets that copy advance from tick to
    // tick; the local variable stays at 0.
    digits->schedule([digits, counter](float) mutable {
        ++counter;
        char buf[16];
        // The right half counts ticks of 0.1 s and rolls over at 60, so the left half moves every
        // 6 seconds: tick 754 shows 12:34. The % 100 keeps both halves at two digits, and the text
        // uses no character outside the strip.
        std::snprintf(buf, sizeof(buf), "%02d:%02d", (counter / 60) % 100, counter % 60);
        digits->setString(buf);
    }, 0.1f, "tick");
    scene->addChild(caption("character map (seven-segment strip)", Vec2(W * 0.72f, H - 475)));

    // --- ring: an inverted stencil disc over a solid circle -------------------------
    const Vec2 ringAt(260, 420);
    Sprite* disc = Sprite::createWithTexture(discPicture("demo/circle_solid.png", 240, Color3B(255, 110, 60)));
    DrawNode* hole = DrawNode::create();
    // The hole's radius of 100 inside the disc's 119 leaves a ring 19 points wide. When the action
    // below shrinks the hole to 0.6, its radius is 60 and the ring is 59 wide.
    hole->drawSolidCircle(Vec2::ZERO, 100, 0, 60, Color4F(1, 1, 1, 1));
    ClippingNode* clip = ClippingNode::create(hole);
    clip->setInverted(true);
    clip->addChild(disc);
    clip->setPosition(ringAt);
    scene->addChild(clip);
    // Ends at the scale the circle started with, so the loop repeats without a jump.
    hole->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1.2f, 0.6f), ScaleTo::create(1.2f, 1.f))));
    scene->addChild(caption("clipped ring (inverted stencil)", Vec2(ringAt.x, ringAt.y - 150)));

    // --- progress ------------------------------------------------------------------
    Texture2D* barTex = picture("demo/bar.png", 420, 36, [](float x, float y) {
        float t = x / 420;
        bool edge = y < 3 || y > 33 || x < 3 || x > 417;
        return edge ? Color4B(255, 255, 255, 255)
                    : Color4B(static_cast<uint8_t>(255 * t), static_cast<uint8_t>(220 - 120 * t), 40, 255);
    });
    // The same picture, faint and at the same place, serves as the track that shows where the bar
    // is not filled.
    Sprite* barBack = Sprite::createWithTexture(barTex);
    barBack->setOpacity(60);
    barBack->setPosition(700, 470);
    scene->addChild(barBack);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(barTex));
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint is the fixed point of the growth, and the change rate of (1, 0) lets the width
    // alone vary. The bar therefore spreads from its middle to both sides at full height.
    bar->setMidpoint(Vec2(0.5f, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(60);
    bar->setPosition(700, 470);
    scene->addChild(bar);
    // The second step returns to 20, where the first begins, so the bar swings smoothly. The
    // radial timer below has no way back: it rests for 0.3 s at 95 and then starts again from 10.
    bar->runAction(RepeatForever::create(Sequence::create(ProgressFromTo::create(2.f, 20, 100), ProgressTo::create(2.f, 20))));
    ProgressTimer* radial = ProgressTimer::create(Sprite::createWithTexture(discPicture("demo/radial.png", 160, Color3B(90, 220, 255))));
    radial->setType(ProgressTimer::Type::RADIAL);
    radial->setPercentage(70);
    radial->setPosition(700, 330);
    scene->addChild(radial);
    radial->runAction(RepeatForever::create(Sequence::create(ProgressFromTo::create(3.f, 10, 95), DelayTime::create(0.3f))));
    scene->addChild(caption("bar from the middle, radial sweep", Vec2(700, 220)));

    // --- particles from description files ----------------------------------------
    ParticleSystemQuad* fountain = ParticleSystemQuad::create(writeParticleFile("demo_fountain.plist", false));
    fountain->setPosition(1100, 250);
    scene->addChild(fountain);
    ParticleSystemQuad* swirl = ParticleSystemQuad::create(writeParticleFile("demo_swirl.plist", true));
    swirl->setPosition(1100, 480);
    scene->addChild(swirl);
    scene->addChild(caption("particle emitters", Vec2(1100, 170)));

    // --- draw node ---------------------------------------------------------------
    DrawNode* draw = DrawNode::create(3);
    const Vec2 o(1520, 380);
    draw->drawDot(o + Vec2(-150, 90), 18, Color4F(1, 0.3f, 0.3f, 1));
    draw->drawSolidCircle(o + Vec2(-70, 90), 40, 0, 6, Color4F(0.3f, 1, 0.5f, 0.9f));
    // Tips and inner corners alternate around the outline, mirrored about x = 60. The order
    // matters, since consecutive points are joined by the border.
    const Vec2 star[10] = {o + Vec2(60, 150), o + Vec2(75, 110), o + Vec2(118, 110), o + Vec2(84, 85),
                           o + Vec2(97, 45),  o + Vec2(60, 70),  o + Vec2(23, 45),  o + Vec2(36, 85),
                           o + Vec2(2, 110),  o + Vec2(45, 110)};
    draw->drawPolygon(star, 10, Color4F(1, 0.85f, 0.2f, 1), 3, Color4F(1, 1, 1, 1));
    draw->drawSegment(o + Vec2(-160, -20), o + Vec2(140, 10), 8, Color4F(0.4f, 0.6f, 1, 1));
    const Vec2 tri[3] = {o + Vec2(-140, -140), o + Vec2(-40, -60), o + Vec2(-20, -150)};
    // A fill with zero alpha leaves just the border visible.
    draw->drawPolygon(tri, 3, Color4F(0, 0, 0, 0), 4, Color4F(1, 0.5f, 1, 1));
    draw->drawSolidRect(o + Vec2(20, -150), o + Vec2(140, -70), Color4F(0.9f, 0.9f, 0.9f, 0.6f));
    scene->addChild(draw);
    scene->addChild(caption("draw node", Vec2(o.x, o.y - 200)));

    // --- frame animation -----------------------------------------------------------
    Animation* anim = Animation::create();
    for (int i = 0; i < 6; ++i) {
        // Despite its name this is an angle offset in turns, added to the pixel's angle below; the
        // colours are the same in each frame.
        float hue = i / 6.f;
        Texture2D* t = picture("demo/anim_" + std::to_string(i) + ".png", 80, 80, [=](float x, float y) {
            // Converts the angle around the centre from -pi..pi to 0..1 of a turn.
            float a = std::atan2(y - 40, x - 40) / (2 * kPI) + 0.5f;
            float d = std::hypot(x - 40, y - 40);
            // The remainder repeats every third of a turn, which makes three spokes. Each is
            // centred at 1/6 within its third and reaches 0.05 of a turn, or 18 degrees, to either
            // side.
            bool spoke = std::fabs(std::fmod(a + hue, 1.f / 3) - 1.f / 6) < 0.05f;
            return Color4B(spoke ? 255 : 60, spoke ? 240 : 80, spoke ? 120 : 120,
                           static_cast<uint8_t>(255 * smooth(38, d)));
        });
        anim->addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(0, 0, 80, 80)));
    }
    anim->setDelayPerUnit(0.08f);
    AnimationCache::getInstance()->addAnimation(anim, "demo_spinner");
    // Looks up the texture the loop made for frame 0, so the key must match the one built there.
    Sprite* spinner = Sprite::createWithTexture(TextureCache::getInstance()->getTextureForKey("demo/anim_0.png"));
    spinner->setPosition(1780, 480);
    spinner->runAction(RepeatForever::create(Animate::create(AnimationCache::getInstance()->getAnimation("demo_spinner"))));
    scene->addChild(spinner);
    scene->addChild(caption("animate", Vec2(1780, 420)));

    // --- render texture: the digits drawn into a picture, shown tinted -------------
    RenderTexture* rt = RenderTexture::create(240, 90);
    // Creation can fail, and the demo then leaves this part out.
    if (rt) {
        Label* snap = Label::createWithSystemFont("render texture", "DejaVu Sans", 30);
        snap->setTextColor(Color4B(255, 255, 255, 255));
        snap->setPosition(120, 45);
        // What is visited between begin and end lands in the texture, not on the screen. The label
        // is drawn once here and is not added to the scene; its position (120, 45) is the middle
        // of the 240 x 90 picture.
        rt->beginWithClear(0.2f, 0.1f, 0.3f, 0.9f);
        rt->visitNode(snap);
        rt->end();
        rt->setPosition(1780, 300);
        // The tint goes on the sprite that shows the finished picture, so it colours text and
        // background together.
        rt->getSprite()->setColor(Color3B(255, 200, 120));
        scene->addChild(rt);
    }

    // --- menu with image items and a slider -------------------------------------------
    Texture2D* btn = picture("demo/button.png", 150, 64, [](float x, float y) {
        // The same construction as the panel with an oblong core: 55 + 18 = 73 of 75 across and 12
        // + 18 = 30 of 32 up, which leaves a clear rim of two pixels.
        float dx = std::max(0.f, std::fabs(x - 75) - 55), dy = std::max(0.f, std::fabs(y - 32) - 12);
        float d = std::hypot(dx, dy);
        return Color4B(70, 170, 90, static_cast<uint8_t>(255 * smooth(18, d)));
    });
    // Has the same outline as the normal picture, so a press changes the colour but not the shape.
    Texture2D* btnSel = picture("demo/button_sel.png", 150, 64, [](float x, float y) {
        float dx = std::max(0.f, std::fabs(x - 75) - 55), dy = std::max(0.f, std::fabs(y - 32) - 12);
        return Color4B(240, 200, 80, static_cast<uint8_t>(255 * smooth(18, std::hypot(dx, dy))));
    });
    // Created before the menu and the slider because their callbacks copy this pointer. The scene
    // holds the label.
    Label* status = caption("tap a button", Vec2(W / 2, 22));
    scene->addChild(status);
    Menu* menu = Menu::create();
    for (int i = 0; i < 3; ++i) {
        // i is copied into each callback, so each button reports its own number: 0 to 2 become 1
        // to 3. There is no picture for a disabled state.
        auto* item = MenuItemSprite::create(Sprite::createWithTexture(btn), Sprite::createWithTexture(btnSel), nullptr,
                                            [status, i](Ref*) { status->setString("button " + std::to_string(i + 1) + " activated"); });
        Label* l = Label::createWithSystemFont(std::to_string(i + 1), "DejaVu Sans", 30);
        l->setPosition(75, 32);
        item->addChild(l, 5);
        item->setPosition(W / 2 - 200 + i * 200, 75);
        menu->addChild(item);
    }
    scene->addChild(menu);
    // The slider below is given names, not textures. These pictures must be in the cache under
    // exactly those names before it is created, as no such files exist.
    Texture2D* sliderBar = picture("demo/slider_bar.png", 400, 16, [](float, float y) {
        return Color4B(90, 90, 110, static_cast<uint8_t>(y > 2 && y < 14 ? 255 : 0));
    });
    Texture2D* sliderFill = picture("demo/slider_fill.png", 400, 16, [](float, float y) {
        return Color4B(90, 200, 255, static_cast<uint8_t>(y > 2 && y < 14 ? 255 : 0));
    });
    // The result is dropped on purpose: the call is made for the cache entry.
    discPicture("demo/slider_ball.png", 36, Color3B(255, 255, 255));
    (void)sliderBar;
    (void)sliderFill;
    auto* slider = ui::Slider::create("demo/slider_bar.png", "demo/slider_fill.png", "demo/slider_ball.png");
    slider->setPercent(40);
    slider->setPosition(W / 2 + 500, 75);
    // Attached after setPercent, so the starting value cannot replace the "tap a button" text. The
    // event type is ignored; any slider event refreshes the line.
    slider->addEventListener([status](Ref* s, ui::Slider::EventType) {
        status->setString("slider at " + std::to_string(static_cast<ui::Slider*>(s)->getPercent()) + " %");
    });
    scene->addChild(slider);

    scene->addChild(LayerColor::create(Color4B(255, 255, 255, 30), W, 2), 1);
    log("render demo: %zu textures cached", TextureCache::getInstance()->getTextureCount());
    return scene;
}

// Registration happens while the program's globals are initialised, before main looks a name up.
// The scene itself is built when the factory is called.
DemoRegistrar reg("render", [] { return makeRenderDemo(); });

}  // namespace
