/*
 * Starts an application inside the test process and plays it by building SDL events and stepping
 * frames by hand. Positions arrive in design points, toWindow() turns them into window
 * coordinates, and SdlInput receives the result as it would a real event. Game time moves only
 * through frames(), which the gestures call between events so that the game can react to each.
 * boot() has to succeed before input or time means anything, and shutdown() undoes it, at the
 * latest from the destructor.
 */
#include "support/AppHarness.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "boot/GameState.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/SdlInput.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshots.h"
#include "engine/runtime/Frame.h"
#include "engine/platform/UserDefault.h"
#include "support/TempDir.h"

using namespace eng;

AppHarness::AppHarness() : AppHarness(Options()) {}

AppHarness::AppHarness(const Options& options) : _options(options) {
    _dataDir = options.dataDir;
    if (_dataDir.empty()) {
        _ownDataDir = std::make_unique<TempDir>("veyrant-app");
        _dataDir = _ownDataDir->path();
    }
}

AppHarness::~AppHarness() { shutdown(); }

bool AppHarness::boot(std::unique_ptr<Application> app) {
    if (!app) return false;
    _app = std::move(app);
    // SDL counts subsystem initialisations, so this starts the event subsystem only when it is not
    // up yet and a later boot in the same process adds no further count.
    if (SDL_WasInit(SDL_INIT_EVENTS) == 0) SDL_InitSubSystem(SDL_INIT_EVENTS);
    AppOptions o;
    o.headless = _options.render;
    o.noRender = !_options.render;
    o.manualClock = true;
    o.dataDir = _dataDir;
    o.language = _options.language;
    o.seed = _options.seed;
    o.windowWidth = _options.width;
    o.windowHeight = _options.height;
#ifdef VEYRANT_RES_ROOT
    o.resRoot = VEYRANT_RES_ROOT;
#endif
    // Runs after the fields above are filled, so the hook can override any of them.
    if (_options.adjust) _options.adjust(o);
    resetGameState();
    if (!_app->setUp(o)) return false;
    // Set before the launch because frames() does nothing and shutdown() returns early while it is
    // false. An app whose launch fails is therefore still torn down.
    _running = true;
    if (!_app->applicationDidFinishLaunching()) return false;
    // The first frame puts the first scene on stage.
    frames(1);
    return true;
}

void AppHarness::shutdown() {
    if (!_running) return;
    // Cleared first, so a second call, such as the destructor after an explicit shutdown, stops at
    // the check above.
    _running = false;
    SdlInput::getInstance()->reset();
    _app->tearDown();
    resetGameState();
    Device::setLanguageOverride("");
}

void AppHarness::frames(int n) {
    const float dt = static_cast<float>(Director::getInstance()->getAnimationInterval());
    for (int i = 0; i < n && _running; ++i) {
        runFrame(dt);
    }
}

void AppHarness::advance(double seconds) {
    const double dt = Director::getInstance()->getAnimationInterval();
    // Rounds to the nearest frame, so a quotient just under a whole number loses nothing. At 1/60
    // s, 0.5 s gives 30 frames, 0.01 s gives 1 and 0.005 s gives 0.
    frames(static_cast<int>(seconds / dt + 0.5));
}

Vec2 AppHarness::toWindow(const Vec2& p) const {
    GLView* v = Director::getInstance()->getOpenGLView();
    if (!v) return p;
    const Rect vp = v->getViewportRect();
    const float px = vp.origin.x + p.x * v->getScaleX();
    // Design y grows upwards and window y downwards, hence the flip against the frame height. With
    // a 1080 high frame, a viewport origin of 0 and a scale of 1, y = 200 becomes 880.
    const float py = v->getFrameSize().height - (vp.origin.y + p.y * v->getScaleY());
    return Vec2(px, py);
}

void AppHarness::mouse(int type, const Vec2& at) {
    const Vec2 w = toWindow(at);
    SDL_Event e{};
    e.type = static_cast<Uint32>(type);
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(w.x);
        e.motion.y = static_cast<Sint32>(w.y);
        // The held left button is what makes this motion a drag; hover() sends the same event with
        // state 0.
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = static_cast<Sint32>(w.x);
        e.button.y = static_cast<Sint32>(w.y);
    }
    SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
}

void AppHarness::press(const Vec2& at) { mouse(SDL_MOUSEBUTTONDOWN, at); }
void AppHarness::moveTo(const Vec2& to) { mouse(SDL_MOUSEMOTION, to); }
void AppHarness::release(const Vec2& at) { mouse(SDL_MOUSEBUTTONUP, at); }

void AppHarness::tap(const Vec2& at) {
    press(at);
    // Lets the game run a frame with the button down before the release arrives.
    frames(1);
    release(at);
    frames(1);
}

void AppHarness::drag(const Vec2& from, const Vec2& to, int steps) {
    press(from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
        // The cast keeps the division fractional. From x = 0 to 100 in 4 steps the moves land on
        // 25, 50, 75 and 100, so the last one reaches the target before the release.
        moveTo(from + (to - from) * (static_cast<float>(i) / steps));
        frames(1);
    }
    release(to);
    frames(1);
}

void AppHarness::hover(const Vec2& at) {
    const Vec2 w = toWindow(at);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(w.x);
    e.motion.y = static_cast<Sint32>(w.y);
    e.motion.state = 0;
    SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
    frames(1);
}

void AppHarness::wheel(const Vec2& at, int notches) {
    const Vec2 w = toWindow(at);
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.preciseY = static_cast<float>(notches);
    e.wheel.mouseX = static_cast<Sint32>(w.x);
    e.wheel.mouseY = static_cast<Sint32>(w.y);
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
    frames(1);
}

void AppHarness::key(int sdlKey, int mods) {
    for (Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = sdlKey;
        e.key.keysym.mod = static_cast<Uint16>(mods);
        SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
        frames(1);
    }
}

void AppHarness::tilt(float x, float y, float z) {
    Acceleration a;
    a.x = x;
    a.y = y;
    a.z = z;
    // The reading is stamped with the engine's clock and goes straight to the dispatcher, not
    // through SdlInput as mouse and keys do.
    a.timestamp = Clock::getInstance()->now();
    EventAcceleration ev(a);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
}

Image* AppHarness::screenshot() {
    Scene* s = scene();
    return s ? captureScene(s) : nullptr;
}

bool AppHarness::saveScreenshot(const std::string& path) {
    Image* img = screenshot();
    return img && img->saveToFile(path);
}

Scene* AppHarness::scene() const { return Director::getInstance()->getRunningScene(); }

bool AppHarness::waitFor(const std::function<bool()>& done, double seconds) {
    const int frameCount = static_cast<int>(seconds * 60);
    for (int i = 0; i < frameCount; ++i) {
        if (done()) return true;
        frames(1);
    }
    // Checks once more after the last frame, so a condition met by that frame counts, and zero
    // seconds still tests it once.
    return done();
}

void AppHarness::tapNode(Node* node) {
    if (!node || !node->getParent()) {
        ADD_FAILURE() << "tapNode: no node, or a node without a parent";
        return;
    }
    // A node's position is expressed in its parent's space, so the parent has to do the
    // conversion.
    tap(node->getParent()->convertToWorldSpace(node->getPosition()));
}
