// Heap allocations on the main thread during steady frames of a busy scene:
// a sprite batch and loose sprites with mixed z-order under running actions,
// system-font, TrueType and character-map labels (the last one changing its
// text every frame), a frame animation, shapes redrawn every frame, moving
// physics bodies, a finger dragging a sprite and tilt readings every frame,
// clipping nodes (plain, inverted, alpha-tested), a progress bar, particles,
// timers and per-frame updates, music and an effect mixed, and a picture
// drawn offscreen every frame. Global operator new/delete are replaced in this
// binary only and count while a frame runs. The last line is the figure;
// VEYRANT_ALLOC_TRACE=1 prints a backtrace for every counted allocation
// (resolve with addr2line -f -C -i -e bench_steady_allocations);
// VEYRANT_BENCH_SHOT=file.png saves the scene as it stands at the end.
#include <execinfo.h>
#include <unistd.h>

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/runtime/Application.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/SdlInput.h"
#include "engine/runtime/ViewFactory.h"
#include "engine/render/Animation.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/FontCache.h"
#include "engine/render/Label.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Screenshots.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

// --- counting allocator ---------------------------------------------------------
// Only the thread that sets t_counting is counted: the GL driver's own threads
// are not the engine's business.
namespace {
thread_local bool t_counting = false;
unsigned long long g_allocations = 0;
std::vector<int>* volatile g_probe = nullptr;  // keeps the check's allocation from being optimised away
bool g_trace = false;

void noteAllocation(std::size_t size) {
    if (!t_counting) return;
    ++g_allocations;
    if (g_trace) {
        t_counting = false;  // backtrace_symbols_fd does not allocate, but be safe
        void* frames[32];
        int n = backtrace(frames, 32);
        char head[64];
        int len = std::snprintf(head, sizeof(head), "-- allocation of %zu bytes\n", size);
        if (len > 0) (void)!write(2, head, static_cast<size_t>(len));
        backtrace_symbols_fd(frames, n, 2);
        t_counting = true;
    }
}

void* allocate(std::size_t size) {
    noteAllocation(size);
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    return p;
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
    noteAllocation(size);
    const std::size_t a = static_cast<std::size_t>(align);
    void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return allocateAligned(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try { return allocateAligned(size, a); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
    try { return allocateAligned(size, a); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60;
constexpr int kWarmUpFrames = 240;  // actions cycle, particles fill up, buffers reach their size
constexpr int kSteadyFrames = 600;
unsigned long g_dragMoves = 0, g_tilts = 0;
const Vec2 kDragCentre(600, 800);  // design points

// A mouse event as SDL delivers it, in window pixels (y down).
void mouse(Uint32 type, const Vec2& at) {
    SDL_Event e{};
    e.type = type;
    const float x = at.x, y = 1080 - at.y;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(x);
        e.motion.y = static_cast<Sint32>(y);
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<Sint32>(x);
        e.button.y = static_cast<Sint32>(y);
    }
    SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
}

Texture2D* squareTexture(int s, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<unsigned char> px(static_cast<size_t>(s) * s * 4);
    for (int i = 0; i < s * s; ++i) {
        int x = i % s, y = i / s;
        bool edge = x < 2 || y < 2 || x >= s - 2 || y >= s - 2;
        px[i * 4 + 0] = edge ? 255 : r;
        px[i * 4 + 1] = edge ? 255 : g;
        px[i * 4 + 2] = edge ? 255 : b;
        px[i * 4 + 3] = 255;
    }
    Texture2D* t = Texture2D::create();
    t->initWithData(px.data(), s, s);
    return t;
}

// A soft round dot: the alpha-tested stencil keeps only its inner part.
Texture2D* dotTexture(int s) {
    std::vector<unsigned char> px(static_cast<size_t>(s) * s * 4);
    for (int i = 0; i < s * s; ++i) {
        float dx = (i % s + 0.5f) / s - 0.5f, dy = (i / s + 0.5f) / s - 0.5f;
        float a = clampf(1.f - 2.f * std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
        auto v = static_cast<unsigned char>(a * 255);
        px[i * 4 + 0] = px[i * 4 + 1] = px[i * 4 + 2] = px[i * 4 + 3] = v;
    }
    Texture2D* t = Texture2D::create();
    t->initWithData(px.data(), s, s, true);
    return t;
}

// Glyphs '0'..'9' as blocks of growing height, 16 x 24 each.
Texture2D* digitStrip() {
    const int w = 16 * 10, h = 24;
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4, 0);
    for (int d = 0; d < 10; ++d)
        for (int y = h - 2 - 2 * d; y < h - 1; ++y)
            for (int x = d * 16 + 2; x < d * 16 + 14; ++x) {
                unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
                p[0] = p[1] = p[2] = p[3] = 255;
            }
    Texture2D* t = Texture2D::create();
    t->initWithData(px.data(), w, h, true);
    return t;
}

void runForever(Node* n, ActionInterval* a) { n->runAction(RepeatForever::create(a)); }

// Updated every frame and on a timer, as game screens do.
class Ticker : public Node {
public:
    static Ticker* create(Label* counter, Node* blinker, Node* climber, DrawNode* sketch, RenderTexture* rt,
                          Node* captured) {
        return createAutoreleased<Ticker>([&](Ticker* t) {
            t->_counter = counter;
            t->_blinker = blinker;
            t->_climber = climber;
            t->_sketch = sketch;
            t->_rt = rt;
            t->_captured = captured;
            return t->init();
        });
    }
    void onEnter() override {
        Node::onEnter();
        scheduleUpdate();
        schedule([this](float) { ++_ticks; }, 0.25f, "tick");
        schedule([this](float) { _blinker->setVisible(!_blinker->isVisible()); }, 1.f, "blink");
    }
    void update(float) override {
        ++_frames;
        char text[16];
        std::snprintf(text, sizeof(text), "%07lu", _frames * 37 % 10000000);
        _counter->setString(text);
        // A sprite that changes its place among its siblings every frame.
        _climber->setLocalZOrder(static_cast<int>(_frames % 7) - 3);
        // Shapes drawn anew every frame (aim lines, rings).
        const float a = static_cast<float>(_frames) * 0.05f;
        const Vec2 tip(std::cos(a) * 120, std::sin(a) * 120);
        _sketch->clear();
        _sketch->drawSegment(Vec2::ZERO, tip, 4, Color4F(1, 0.8f, 0.2f, 1));
        _sketch->drawCircle(Vec2::ZERO, 130, a, 40, true, Color4F(0.4f, 1, 0.6f, 1));
        _sketch->drawSolidCircle(tip, 14, 0, 24, Color4F(1, 0.3f, 0.3f, 0.8f));
        const Vec2 star[10] = {{0, 60}, {14, 20}, {57, 19}, {23, -7}, {35, -49},
                               {0, -24}, {-35, -49}, {-23, -7}, {-57, 19}, {-14, 20}};
        _sketch->drawPolygon(star, 10, Color4F(0.3f, 0.5f, 1, 0.7f), 2, Color4F(1, 1, 1, 1));
        // A picture of part of the scene, every frame.
        _rt->beginWithClear(0.1f, 0.1f, 0.2f, 1.f);
        _rt->visitNode(_captured);
        _rt->end();
    }
    unsigned long ticks() const { return _ticks; }

private:
    Label* _counter = nullptr;
    Node* _blinker = nullptr;
    Node* _climber = nullptr;
    DrawNode* _sketch = nullptr;
    RenderTexture* _rt = nullptr;
    Node* _captured = nullptr;
    unsigned long _frames = 0, _ticks = 0;
};

Scene* buildScene(Ticker*& tickerOut) {
    Scene* scene = Scene::createWithPhysics();
    const float W = 1920, H = 1080;
    Texture2D* tex[3] = {squareTexture(32, 80, 120, 255), squareTexture(24, 255, 120, 60),
                         squareTexture(40, 90, 220, 120)};

    // Background squares in one batch.
    SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(tex[0], 200);
    scene->addChild(batch, -1);
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(tex[0]);
        s->setPosition(random01() * W, random01() * H);
        float t = 0.5f + random01();
        Vec2 d(random01() * 60 - 30, random01() * 60 - 30);
        runForever(s, Sequence::create(MoveBy::create(t, d), MoveBy::create(t, -d)));
        batch->addChild(s);
    }

    // Loose sprites with mixed local and global z-order.
    Sprite* climber = nullptr;
    for (int i = 0; i < 60; ++i) {
        Sprite* s = Sprite::createWithTexture(tex[1 + i % 2]);
        s->setPosition(random01() * W, random01() * H);
        if (i % 3 == 0) s->setGlobalZOrder(static_cast<float>(i % 5) - 2.f);
        scene->addChild(s, i % 7 - 3);
        if (i == 30) climber = s;
        float t = 0.4f + random01();
        runForever(s, Spawn::create(RotateBy::create(t, 90),
                                    Sequence::create(FadeTo::create(t / 2, 120), FadeTo::create(t / 2, 255))));
        if (i % 4 == 0)
            runForever(s, Sequence::create(ScaleTo::create(t, 1.4f), EaseOut::create(ScaleTo::create(t, 1.f), 2.f),
                                           TintTo::create(t, 255, 200, 200), TintTo::create(t, 255, 255, 255)));
    }

    // Labels: static text in two kinds of font, and a counter in a character map.
    Label* title = Label::createWithSystemFont("Steady frame", "DejaVu Sans", 40);
    title->enableOutline(Color4B(0, 0, 0, 255), 2);
    title->setPosition(W / 2, H - 60);
    scene->addChild(title, 5);
    runForever(title, Sequence::create(ScaleTo::create(0.7f, 1.1f), ScaleTo::create(0.7f, 1.f)));
    FontFace face = FontCache::getInstance()->resolveSystemFont("DejaVu Sans");
    if (Label* ttf = Label::createWithTTF("TrueType 0123", face.path, 30)) {
        ttf->setPosition(W / 2, H - 120);
        ttf->setTextColor(Color4B(255, 230, 120, 255));
        scene->addChild(ttf, 5);
    }
    Label* counter = Label::createWithCharMap(digitStrip(), 16, 24, '0');
    counter->setPosition(W / 2, H - 170);
    counter->setScale(2);
    scene->addChild(counter, 5);

    // Clipping: a moving field seen through a round hole, an alpha-tested
    // dot and an inverted clip; the stencils move too.
    const struct {
        Vec2 pos;
        bool inverted;
        float threshold;
    } clips[3] = {{Vec2(400, 400), false, 1.f}, {Vec2(900, 400), false, 0.5f}, {Vec2(1400, 400), true, 1.f}};
    for (const auto& c : clips) {
        Node* stencil;
        if (c.threshold < 1.f) {
            Sprite* dot = Sprite::createWithTexture(dotTexture(128));
            dot->setScale(2);
            stencil = dot;
        } else {
            DrawNode* hole = DrawNode::create();
            hole->drawSolidCircle(Vec2::ZERO, 110, 0, 48, Color4F(1, 1, 1, 1));
            stencil = hole;
        }
        runForever(stencil, Sequence::create(MoveBy::create(0.8f, Vec2(40, 0)), MoveBy::create(0.8f, Vec2(-40, 0))));
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setInverted(c.inverted);
        clip->setAlphaThreshold(c.threshold);
        clip->setPosition(c.pos);
        for (int i = 0; i < 12; ++i) {
            Sprite* s = Sprite::createWithTexture(tex[2]);
            s->setPosition(static_cast<float>(i % 4) * 60 - 90, static_cast<float>(i / 4) * 60 - 60);
            runForever(s, RotateBy::create(1.f + 0.1f * i, 180));
            clip->addChild(s);
        }
        scene->addChild(clip, 2);
    }

    // A frame animation over the cells of the digit strip, looping.
    Texture2D* strip = counter->getTexture();
    std::vector<SpriteFrame*> cells;
    for (int d = 0; d < 10; ++d) cells.push_back(SpriteFrame::createWithTexture(strip, Rect(d * 16.f, 0, 16, 24)));
    Sprite* flipbook = Sprite::createWithSpriteFrame(cells[0]);
    flipbook->setScale(3);
    flipbook->setPosition(W / 2 + 200, H - 170);
    scene->addChild(flipbook, 5);
    runForever(flipbook, Animate::create(Animation::createWithSpriteFrames(cells, 0.05f)));

    // Nine-slice panel, a radial progress bar, particles.
    Scale9Sprite* panel =
        Scale9Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(tex[1], Rect(0, 0, 24, 24)), Rect(8, 8, 8, 8));
    panel->setPreferredSize(Size(300, 120));
    panel->setPosition(300, 900);
    scene->addChild(panel, 1);
    ProgressTimer* bar = ProgressTimer::create(Sprite::createWithTexture(tex[2]));
    bar->setType(ProgressTimer::Type::RADIAL);
    bar->setScale(3);
    bar->setPosition(1600, 900);
    scene->addChild(bar, 1);
    runForever(bar, Sequence::create(ProgressTo::create(1.f, 100), ProgressTo::create(1.f, 0)));
    const std::string plist = std::string(VEYRANT_RES_ROOT) + "/res/plist/energy_drop.plist";
    if (FileUtils::getInstance()->isFileExist(plist)) {
        if (ParticleSystemQuad* sparks = ParticleSystemQuad::create(plist)) {
            sparks->setPosition(W / 2, 700);
            scene->addChild(sparks, 3);
        }
    }

    // Offscreen: a copy of the first clip, drawn every frame and shown small.
    RenderTexture* rt = RenderTexture::create(256, 256);
    rt->setPosition(W - 200, 200);
    scene->addChild(rt, 4);
    // On stage so its actions run, under a hidden parent so only the picture shows it.
    Node* hidden = Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    Node* captured = Node::create();
    captured->setPosition(128, 128);
    hidden->addChild(captured);
    Sprite* spinner = Sprite::createWithTexture(tex[1]);
    spinner->setScale(4);
    runForever(spinner, RotateBy::create(2.f, 360));
    captured->addChild(spinner);
    Label* rtLabel = Label::createWithSystemFont("offscreen", "DejaVu Sans", 26);
    captured->addChild(rtLabel);

    // Physics: bodies driving across the screen and round again, and a
    // spinning one; nothing touches, so no contact events.
    for (int i = 0; i < 8; ++i) {
        Sprite* car = Sprite::createWithTexture(tex[i % 3]);
        car->setPosition(100 + 200 * i, 480 + 45 * i);  // a row each
        PhysicsBody* body = PhysicsBody::createBox(car->getContentSize());
        body->setGravityEnable(false);
        body->setVelocity(Vec2(i % 2 ? 120.f : -120.f, 0));
        if (i == 0) body->setAngularVelocity(90);
        car->setPhysicsBody(body);
        scene->addChild(car, 1);
        runForever(car, Sequence::create(DelayTime::create(2.f), CallFunc::create([car] {
            if (car->getPositionX() < 0) car->setPositionX(1900);
            if (car->getPositionX() > 1920) car->setPositionX(20);
        })));
    }

    // Input: a sprite dragged by the finger, two more touch listeners in the
    // scene (so they are ordered by the scene graph) and one with a fixed
    // priority, and a tilt listener.
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    Sprite* handle = Sprite::createWithTexture(tex[1]);
    handle->setScale(3);
    handle->setPosition(kDragCentre + Vec2(80, 0));
    scene->addChild(handle, 6);
    auto* drag = EventListenerTouchOneByOne::create();
    drag->setSwallowTouches(true);
    drag->onTouchBegan = [handle](Touch* t, Event*) {
        return handle->getBoundingBox().containsPoint(t->getLocation());
    };
    drag->onTouchMoved = [handle](Touch* t, Event*) {
        handle->setPosition(t->getLocation());
        ++g_dragMoves;
    };
    events->addEventListenerWithSceneGraphPriority(drag, handle);
    for (Node* n : {static_cast<Node*>(panel), static_cast<Node*>(bar)}) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [n](Touch* t, Event*) { return n->getBoundingBox().containsPoint(t->getLocation()); };
        events->addEventListenerWithSceneGraphPriority(l, n);
    }
    auto* watcher = EventListenerTouchOneByOne::create();
    watcher->onTouchBegan = [](Touch*, Event*) { return false; };
    events->addEventListenerWithFixedPriority(watcher, -1);
    auto* tilt = EventListenerAcceleration::create([handle](Acceleration* a, Event*) {
        handle->setRotation(static_cast<float>(a->x * 30));
        ++g_tilts;
    });
    events->addEventListenerWithSceneGraphPriority(tilt, handle);

    DrawNode* sketch = DrawNode::create(3);
    sketch->setPosition(W / 2, 250);
    scene->addChild(sketch, 3);

    Ticker* ticker = Ticker::create(counter, panel, climber, sketch, rt, captured);
    scene->addChild(ticker);
    tickerOut = ticker;
    return scene;
}

}  // namespace

int main() {
    g_trace = std::getenv("VEYRANT_ALLOC_TRACE") != nullptr;
    if (g_trace) {
        void* warm[2];
        backtrace(warm, 2);  // loads the unwinder before counting starts
    }
    AppOptions o;
    o.headless = true;
    GLView* view = createGLViewForOptions(o);
    if (!view || !Renderer::current()) {
        std::fprintf(stderr, "no offscreen GL context; nothing measured\n");
        return 1;
    }
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    seedRandom(5);

    // Music and a looping effect mixed at game pace, as headless runs do.
    AudioEngine* audio = AudioEngine::getInstance();
    audio->setNullOutput(true);
    // Mixed as a listener would hear it, so the sound's own work is counted.
    audio->setOutputMeasured(true);
    const std::string music = std::string(VEYRANT_RES_ROOT) + "/res/music/music_game.mp3";
    const std::string effect = std::string(VEYRANT_RES_ROOT) + "/res/music/sound_fevering.mp3";
    if (FileUtils::getInstance()->isFileExist(music)) audio->playBackgroundMusic(music, true);
    if (FileUtils::getInstance()->isFileExist(effect)) audio->playEffect(effect, true);
    audio->finishPendingLoads();

    Ticker* ticker = nullptr;
    Scene* scene = buildScene(ticker);
    d->runWithScene(scene);
    // What the application's loop does for one frame, with a finger that
    // circles and a tilt reading.
    unsigned long frameNo = 0;
    auto frame = [&] {
        const float a = static_cast<float>(++frameNo) * 0.04f;
        // The press comes once the scene is on stage.
        if (frameNo == 2) mouse(SDL_MOUSEBUTTONDOWN, kDragCentre + Vec2(80, 0));
        if (frameNo > 2) mouse(SDL_MOUSEMOTION, kDragCentre + Vec2(std::cos(a) * 80, std::sin(a) * 80));
        Acceleration acc;
        acc.x = std::sin(a) * 0.5;
        acc.y = std::cos(a) * 0.5;
        acc.z = -0.8;
        EventAcceleration tiltEvent(acc);
        d->getEventDispatcher()->dispatchEvent(&tiltEvent);
        view->pollEvents();
        d->mainLoop(kFrame);
        audio->update(kFrame);
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();

    const RenderStats stats = d->getRenderer()->getLastFrameStats();
    // The counter must see an allocation, or a 0 below would mean nothing.
    g_allocations = 0;
    t_counting = true;
    auto* probe = new std::vector<int>(16);
    t_counting = false;
    g_probe = probe;
    delete probe;
    if (g_allocations != 2) {
        std::fprintf(stderr, "the counting allocator is not in use (%llu of 2 allocations seen)\n", g_allocations);
        return 1;
    }
    g_allocations = 0;
    for (int i = 0; i < kSteadyFrames; ++i) {
        t_counting = true;
        frame();
        t_counting = false;
    }
    const unsigned long long total = g_allocations;
    mouse(SDL_MOUSEBUTTONUP, kDragCentre);
    if (const char* shot = std::getenv("VEYRANT_BENCH_SHOT")) saveScreenshot(shot);
    std::printf("steady scene: %u draw calls, %u quads, %u triangles per frame; %lu timer ticks, %lu drag moves, "
                "%lu tilt readings; sound %s\n",
                stats.drawCalls, stats.quads, stats.triangles, ticker->ticks(), g_dragMoves, g_tilts,
                audio->getLastOutputPeak(0) > 0 ? "mixed" : "silent");
    std::printf("allocations in %d steady frames: %llu\n", kSteadyFrames, total);
    if (total == 0)
        std::printf("engine allocations per steady frame: 0\n");
    else
        std::printf("engine allocations per steady frame: %.2f\n", static_cast<double>(total) / kSteadyFrames);
    return 0;
}
