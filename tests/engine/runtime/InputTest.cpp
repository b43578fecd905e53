/*
 * Feeds hand-made SDL events to the input layer and checks what listeners on a running scene
 * receive: touches, pointer motion, keys, tilt and the stop and restart of the frame loop. The
 * fixture shows a 480 x 320 design area in a 960 x 640 window, so pixel distances halve and y
 * turns round: pixel (100, 100) is design point (50, 270). Listeners write to shared records,
 * which the tests compare whole or clear between phases. Events go in directly or through SDL's
 * queue, and time stands still until a frame moves the manual clock.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/SdlInput.h"
#include "RuntimeApp.h"

using namespace eng;

namespace {


// The format must take its values as doubles, since both arguments arrive as such. Text beyond 95
// characters is cut.
std::string fmt(const char* f, double a, double b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// Passing SDL_TOUCH_MOUSEID as the last argument marks the event as one SDL makes from a touch,
// which the input layer has to ignore because the finger event reports the same contact.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Coordinates are fractions of the window with y pointing down, not pixels. The touch device is
// the same for all fingers, so the finger id alone tells them apart.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The scancode stays zero, so the tests rest on the keycode and the modifiers.
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false, Uint16 mods = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mods;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

// SDL reports acceleration in metres per second squared, hence the factors of SDL_STANDARD_GRAVITY
// in the tests.
SDL_Event sensor(float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = 4242;  // not a sensor SDL knows: a made-up accelerometer
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    return e;
}

// The sensor type matters here: accelerometer and gyroscope readings share this event and differ
// in that field.
SDL_Event controllerSensor(SDL_SensorType type, float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.which = 7;
    e.csensor.sensor = type;
    e.csensor.data[0] = x;
    e.csensor.data[1] = y;
    e.csensor.data[2] = z;
    return e;
}

struct InputTest : ::testing::Test {
    Director* director = Director::getInstance();
    SdlInput* input = nullptr;
    GLView* view = nullptr;
    Scene* scene = nullptr;
    // Touch and key callbacks both write here, in the order they arrive.
    std::vector<std::string> log;
    std::vector<Acceleration> tilts;
    struct Seen {
        const Touch* touch;  // identity only: the object may be gone by now
        Vec2 previous, start, delta;
    };
    // Gets an entry for each touch callback but none for keys, so its indices match those of the
    // log just while a test sends no keys and clears nothing.
    std::vector<Seen> seen;

    // Starts SDL's event subsystem, which push() needs for its queue. No window is opened; the
    // view is a GLViewNull.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        // With a manual clock, timestamps and the pacing of tilt readings depend on the frames a
        // test runs and not on the machine's speed.
        Clock::getInstance()->setMode(Clock::Mode::Manual);
        // Window 960 x 640 pixels showing a 480 x 320 design area.
        view = GLViewNull::create(960, 640);
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        input = SdlInput::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        frame();

        Node* target = Node::create();
        scene->addChild(target);
        auto* touches = EventListenerTouchOneByOne::create();
        // The listeners take copies of this lambda because the local is gone when SetUp returns.
        // It copies the touch's positions out at once, as the object may not outlive the gesture.
        auto note = [this](const char* what, Touch* t) {
            seen.push_back({t, t->getPreviousLocation(), t->getStartLocation(), t->getDelta()});
            log.push_back(std::string(what) + " " + std::to_string(t->getID()) +
                          fmt(" (%.0f,%.0f)", t->getLocation().x, t->getLocation().y));
        };
        touches->onTouchBegan = [note](Touch* t, Event*) {
            note("began", t);
            return true;
        };
        touches->onTouchMoved = [note](Touch* t, Event*) { note("moved", t); };
        touches->onTouchEnded = [note](Touch* t, Event*) { note("ended", t); };
        touches->onTouchCancelled = [note](Touch* t, Event*) { note("cancelled", t); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, target);

        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { log.push_back("down " + std::to_string(int(k))); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { log.push_back("up " + std::to_string(int(k))); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, target);

        // The reading is stored by value, so it can be compared after the event has gone.
        auto* acc = EventListenerAcceleration::create([this](Acceleration* a, Event*) { tilts.push_back(*a); });
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(acc, target);
    }

    // The input layer, the director and its dispatcher are shared by the tests in this process, so
    // touches, listeners and the scene are cleared here. The view is detached last, after the
    // others have been reset.
    void TearDown() override {
        input->reset();
        director->reset();
        director->getEventDispatcher()->removeAllEventListeners();
        director->setOpenGLView(nullptr);
    }

    // Clock and main loop get the same step. In manual mode the clock does not move by itself, so
    // without the first call a held tilt reading would see no time pass.
    void frame(float dt = 1.f / 60.f) {
        Clock::getInstance()->advance(dt);
        director->mainLoop(dt);
    }
    // Skips SDL's queue: the event is handled before this returns, and its effects can be checked
    // on the next line.
    void send(const SDL_Event& e) { input->handleEvent(e, view); }
    // Through SDL's own queue, as the window does.
    void push(SDL_Event e) {
        // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative
        // number on failure. The loop then empties the queue, so events SDL put there itself reach
        // the input layer too.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        SDL_Event out;
        while (SDL_PollEvent(&out)) input->handleEvent(out, view);
    }
};

// A finger gets the lowest free id from 1 up, as 0 belongs to the mouse. When finger 1001 lifts
// while 2002 holds id 2, the new finger 3003 becomes 1 again.
TEST_F(InputTest, FingersAreTouchesWithTheirOwnIds) {
    struct Step {
        Uint32 type;
        SDL_FingerID finger;
        float x, y;
        const char* expected;  // nullptr: nothing is dispatched
    };
    // Normalised (0.25, 0.5) is pixel (240, 320), design point (120, 160).
    const Step steps[] = {
        {SDL_FINGERDOWN, 1001, 0.25f, 0.5f, "began 1 (120,160)"},
        {SDL_FINGERDOWN, 2002, 0.75f, 0.25f, "began 2 (360,240)"},
        {SDL_FINGERMOTION, 1001, 0.5f, 0.5f, "moved 1 (240,160)"},
        {SDL_FINGERMOTION, 2002, 0.75f, 0.0f, "moved 2 (360,320)"},
        {SDL_FINGERUP, 1001, 0.5f, 0.5f, "ended 1 (240,160)"},
        {SDL_FINGERMOTION, 1001, 0.1f, 0.1f, nullptr},  // already lifted
        {SDL_FINGERDOWN, 3003, 0.0f, 1.0f, "began 1 (0,0)"},
        {SDL_FINGERUP, 2002, 0.75f, 0.0f, "ended 2 (360,320)"},
        {SDL_FINGERUP, 3003, 0.0f, 1.0f, "ended 1 (0,0)"},
    };
    // For (0.75, 0.25) the pixel is (720, 160), and the design point is (360, 320 - 80) = (360,
    // 240). A step without an expected text must leave the log as long as it was.
    for (const Step& s : steps) {
        const size_t before = log.size();
        push(finger(s.type, s.finger, s.x, s.y));
        if (s.expected) {
            ASSERT_EQ(log.size(), before + 1) << s.expected;
            EXPECT_EQ(log.back(), s.expected);
        } else {
            EXPECT_EQ(log.size(), before);
        }
    }
    // One touch object per finger for its whole life, with the move's history.
    EXPECT_EQ(seen[0].touch, seen[2].touch);
    // Entries 0, 2 and 4 are the press, move and release of finger 1001; entries 1 and 3 belong to
    // finger 2002.
    EXPECT_EQ(seen[2].touch, seen[4].touch);
    EXPECT_NE(seen[0].touch, seen[1].touch);
    EXPECT_EQ(seen[2].previous, Vec2(120, 160));
    EXPECT_EQ(seen[2].start, Vec2(120, 160));
    // The second finger went from (360, 240) to (360, 320): up on the screen is a positive y in
    // design points.
    EXPECT_EQ(seen[3].delta, Vec2(0, 80));
    EXPECT_EQ(input->getActiveTouchCount(), 0u);
}

TEST_F(InputTest, MouseDragIsTouchZero) {
    // Moving without the button, other buttons and touch-made mouse events do nothing.
    send(mouseMotion(10, 10));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(log.empty());

    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(mouseMotion(200, 100));
    send(mouseMotion(200, 300));
    // The release is 20 pixels away from the last motion. The touch ends at the new place with a
    // delta of 10 design points, and no extra move is sent.
    send(mouseButton(SDL_MOUSEBUTTONUP, 220, 300));
    send(mouseMotion(300, 300));
    const std::vector<std::string> expected = {"began 0 (50,270)", "moved 0 (100,270)", "moved 0 (100,170)",
                                               "ended 0 (110,170)"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(seen[2].delta, Vec2(0, -100));
    EXPECT_EQ(seen[3].delta, Vec2(10, 0));
}

// The event carries its own position, and the expected points come from it: the second wheel
// reports (50, 270) although the last motion was at pixel (300, 300).
SDL_Event wheel(int x, int y, int atX, int atY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.mouseX = atX;
    e.wheel.mouseY = atY;
    e.wheel.direction = direction;
    e.wheel.which = which;
    return e;
}

// Hovering, the wheel and leaving the window reach mouse listeners in design
// points; a held button makes touch 0 instead, and touch-made events are not a pointer.
TEST_F(InputTest, ThePointerHoversAndScrollsBesideTouchZero) {
    std::vector<std::string> pointer;
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseMove = [&](EventMouse* e) {
        pointer.push_back(fmt("hover (%.0f,%.0f)", e->getLocation().x, e->getLocation().y));
    };
    mouse->onMouseScroll = [&](EventMouse* e) {
        pointer.push_back(fmt("wheel %.0f,%.0f", e->getScrollX(), e->getScrollY()) +
                          fmt(" (%.0f,%.0f)", e->getLocation().x, e->getLocation().y));
    };
    mouse->onMouseLeave = [&](EventMouse*) { pointer.push_back("leave"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mouse, scene);

    // Eleven events give six pointer entries: the press, drag and release go to the touch log, and
    // the two touch-made events vanish.
    send(mouseMotion(100, 100));
    send(mouseMotion(10, 10, SDL_TOUCH_MOUSEID));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(mouseMotion(200, 100));
    send(mouseButton(SDL_MOUSEBUTTONUP, 200, 100));
    send(mouseMotion(300, 300));
    send(wheel(0, -1, 300, 300));
    // A flipped direction means SDL delivers the values reversed, so 2 is expected to arrive as
    // -2.
    send(wheel(0, 2, 100, 100, SDL_MOUSEWHEEL_FLIPPED));
    send(wheel(1, 0, 100, 100));
    send(wheel(0, 1, 100, 100, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID));
    send(windowEvent(SDL_WINDOWEVENT_LEAVE));
    const std::vector<std::string> expected = {"hover (50,270)",         "hover (150,170)", "wheel 0,-1 (150,170)",
                                               "wheel 0,-2 (50,270)",   "wheel 1,0 (50,270)", "leave"};
    EXPECT_EQ(pointer, expected);
    EXPECT_EQ(log, (std::vector<std::string>{"began 0 (50,270)", "moved 0 (100,270)", "ended 0 (100,270)"}));
}

SDL_Event relativeMotion(int x, int y, int dx, int dy) {
    SDL_Event e = mouseMotion(x, y);
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    return e;
}

TEST_F(InputTest, ACapturedPointerSendsRelativeMotionAndButtonDowns) {
    std::vector<std::string> pointer;
    Vec2 sum;
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseMove = [&](EventMouse*) { pointer.push_back("hover"); };
    mouse->onMouseRelative = [&](EventMouse* e) {
        sum += e->getDelta();
        pointer.push_back(fmt("relative %.1f,%.1f", e->getDelta().x, e->getDelta().y));
    };
    mouse->onMouseDown = [&](EventMouse*) { pointer.push_back("down"); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(mouse, scene);
    std::vector<bool> switched;
    view->onPointerCaptureSwitched = [&](bool on) { switched.push_back(on); };

    // A press before the capture stays a touch until its release.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    // Asking twice for the same state must notify the view's callback once.
    view->setPointerCaptured(true);
    view->setPointerCaptured(true);
    EXPECT_EQ(switched, std::vector<bool>{true});
    // A touch is still held, yet this motion goes out as relative and adds no move to the touch.
    // Its 4 and 2 pixels become 2 and -1 design points.
    send(relativeMotion(100, 100, 4, 2));
    // The button went down before the capture, so its release must still end touch 0; otherwise
    // the touch would stay active.
    send(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));
    // Two window pixels are one design point: odd counts leave halves, which add up.
    for (int i = 0; i < 3; ++i) send(relativeMotion(100, 100, 1, 0));
    send(relativeMotion(100, 100, -3, -1));
    // These two presses and one release yield a single down for the listener and no touch.
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
    send(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));
    send(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT));
    EXPECT_EQ(input->getActiveTouchCount(), 0u);
    view->setPointerCaptured(false);
    send(mouseMotion(300, 300));

    const std::vector<std::string> expected = {"relative 2.0,-1.0", "relative 0.5,0.0", "relative 0.5,0.0",
                                               "relative 0.5,0.0",  "relative -1.5,0.5", "down", "hover"};
    EXPECT_EQ(pointer, expected);
    // Across is 2 + 3 * 0.5 - 1.5 = 2 and up is -1 + 0.5 = -0.5. Rounding the half points away
    // would lose the slow motion.
    EXPECT_NEAR(sum.x, 2.f, 1e-6f);
    EXPECT_NEAR(sum.y, -0.5f, 1e-6f);
    EXPECT_EQ(log, (std::vector<std::string>{"began 0 (50,270)", "ended 0 (50,270)"}));
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));
}

// Escape and the system's back key share one code, and a key without a mapping of its own arrives
// as KEY_OTHER. Shift turns Tab into back-tab, while Control leaves it a Tab.
TEST_F(InputTest, KeysAndTheBackKey) {
    struct KeyCase {
        SDL_Keycode sdl;
        KeyCode code;
        Uint16 mods = 0;
    };
    const KeyCase cases[] = {
        {SDLK_ESCAPE, KeyCode::KEY_BACK},          {SDLK_AC_BACK, KeyCode::KEY_BACK},
        {SDLK_LEFT, KeyCode::KEY_LEFT_ARROW},      {SDLK_RIGHT, KeyCode::KEY_RIGHT_ARROW},
        {SDLK_UP, KeyCode::KEY_UP_ARROW},          {SDLK_DOWN, KeyCode::KEY_DOWN_ARROW},
        {SDLK_SPACE, KeyCode::KEY_SPACE},          {SDLK_RETURN, KeyCode::KEY_RETURN},
        {SDLK_PAGEUP, KeyCode::KEY_PG_UP},         {SDLK_PAGEDOWN, KeyCode::KEY_PG_DOWN},
        {SDLK_a, KeyCode::KEY_OTHER},
        // Shift+Tab goes back round the focus, and is never a Tab.
        {SDLK_TAB, KeyCode::KEY_TAB},              {SDLK_TAB, KeyCode::KEY_BACK_TAB, KMOD_LSHIFT},
        {SDLK_TAB, KeyCode::KEY_BACK_TAB, KMOD_RSHIFT}, {SDLK_TAB, KeyCode::KEY_TAB, KMOD_LCTRL},
    };
    // Pins the number itself. The cases below compare through the enum and would still pass if its
    // values were shifted.
    EXPECT_EQ(int(KeyCode::KEY_BACK), 6);
    for (const KeyCase& c : cases) {
        // The whole log is compared for each case, so the last key's entries have to go first.
        log.clear();
        push(key(SDL_KEYDOWN, c.sdl, false, c.mods));
        push(key(SDL_KEYDOWN, c.sdl, true, c.mods));  // auto-repeat is not a new press
        push(key(SDL_KEYUP, c.sdl, false, c.mods));
        const std::vector<std::string> expected = {"down " + std::to_string(int(c.code)),
                                                   "up " + std::to_string(int(c.code))};
        EXPECT_EQ(log, expected) << SDL_GetKeyName(c.sdl);
    }
}

// A reading is divided by standard gravity and its sign reversed: half a g on SDL's x arrives as
// -0.5, and minus one g on z arrives as 1.
TEST_F(InputTest, SensorReadingsArriveInG) {
    send(sensor(0, SDL_STANDARD_GRAVITY, 0));
    EXPECT_TRUE(tilts.empty());  // switched off

    input->setAccelerometerEnabled(true);
    EXPECT_TRUE(view->isAccelerometerEnabled());
    const double t0 = Clock::getInstance()->now();
    send(sensor(SDL_STANDARD_GRAVITY * 0.5f, 0, -SDL_STANDARD_GRAVITY));
    ASSERT_EQ(tilts.size(), 1u);
    EXPECT_NEAR(tilts[0].x, -0.5, 1e-6);
    EXPECT_NEAR(tilts[0].y, 0.0, 1e-6);
    EXPECT_NEAR(tilts[0].z, 1.0, 1e-6);
    // No frame has run since t0 was read, so the manual clock must give the very same time.
    EXPECT_DOUBLE_EQ(tilts[0].timestamp, t0);
    EXPECT_EQ(input->getTiltSource(), SdlInput::TiltSource::Sensor);

    // A faster sensor is paced: the newest reading goes out with the next frame.
    send(sensor(0, SDL_STANDARD_GRAVITY, 0));
    send(sensor(0, -SDL_STANDARD_GRAVITY, 0));
    EXPECT_EQ(tilts.size(), 1u);
    // Both readings came at the same instant as the first and were held back. The frame sends the
    // later one, where -g turns into 1; the earlier would have given -1.
    frame();
    ASSERT_EQ(tilts.size(), 2u);
    EXPECT_NEAR(tilts[1].y, 1.0, 1e-6);

    // A game controller's accelerometer; its gyroscope is not tilt.
    frame();
    // The frame before this moved the clock on, so the accelerometer reading further down goes out
    // at once and needs no frame of its own.
    send(controllerSensor(SDL_SENSOR_GYRO, 1, 1, 1));
    EXPECT_EQ(tilts.size(), 2u);
    send(controllerSensor(SDL_SENSOR_ACCEL, -SDL_STANDARD_GRAVITY, 0, 0));
    ASSERT_EQ(tilts.size(), 3u);
    EXPECT_NEAR(tilts[2].x, 1.0, 1e-6);

    // Bad readings are dropped; the keys do not tilt while a device reports.
    frame();
    // Ten frames with the right arrow held would add readings if the keys were the source, so an
    // unchanged count covers both the bad reading and the held key.
    send(sensor(NAN, 0, 0));
    send(key(SDL_KEYDOWN, SDLK_RIGHT));
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(tilts.size(), 3u);

    input->setAccelerometerEnabled(false);
    EXPECT_FALSE(view->isAccelerometerEnabled());
    frame();
    send(sensor(0, 1, 0));
    EXPECT_EQ(tilts.size(), 3u);
}

TEST_F(InputTest, ArrowKeysTiltWithoutASensor) {
    // The game's switch on the view turns it on.
    view->setAccelerometerEnabled(true);
    // The switch was thrown on the view, and the input layer takes it over during a frame.
    // Switching off at the end of the test needs a frame for the same reason.
    frame();
    ASSERT_TRUE(input->isAccelerometerEnabled());
    if (input->getTiltSource() != SdlInput::TiltSource::Keys) GTEST_SKIP() << "this machine has an accelerometer";
    // Drops what the frame above may have sent, so that index 0 is the first reading with the keys
    // held.
    tilts.clear();

    send(key(SDL_KEYDOWN, SDLK_RIGHT));
    send(key(SDL_KEYDOWN, SDLK_UP));
    for (int i = 0; i < 30; ++i) frame();
    // One reading a frame at 60 frames a second.
    ASSERT_EQ(tilts.size(), 30u);
    // Full tilt is 0.5 and takes 15 frames at 60 a second, so the seventh reading stands at 7 *
    // 0.5 / 15 = 0.233.
    EXPECT_NEAR(tilts[6].x, 7 * 0.5 / 15, 1e-4);  // ramping: full tilt after a quarter second
    EXPECT_NEAR(tilts.back().x, 0.5, 1e-6);
    EXPECT_NEAR(tilts.back().y, 0.5, 1e-6);
    // The three axes keep a total length of one g: 1 - 0.25 - 0.25 = 0.5, and z is minus its root.
    EXPECT_NEAR(tilts.back().z, -std::sqrt(0.5), 1e-6);
    for (size_t i = 1; i < tilts.size(); ++i) EXPECT_GE(tilts[i].x, tilts[i - 1].x);

    send(key(SDL_KEYUP, SDLK_RIGHT));
    // Up and down held together cancel out, and with the right arrow released both axes run back
    // to zero. Thirty frames are twice the time the ramp needs.
    send(key(SDL_KEYDOWN, SDLK_DOWN));  // against the held up arrow
    for (int i = 0; i < 30; ++i) frame();
    EXPECT_NEAR(tilts.back().x, 0.0, 1e-6);
    EXPECT_NEAR(tilts.back().y, 0.0, 1e-6);
    EXPECT_NEAR(tilts.back().z, -1.0, 1e-6);

    // Longer frames still send one reading each.
    tilts.clear();
    for (int i = 0; i < 10; ++i) frame(1.f / 30.f);
    EXPECT_EQ(tilts.size(), 10u);

    view->setAccelerometerEnabled(false);
    frame();
    tilts.clear();
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(tilts.empty());
}

TEST_F(InputTest, BackgroundStopsAndForegroundRestartsTheFrameLoop) {
    TestApp app;
    int ticks = 0;
    scene->schedule([&ticks](float) { ++ticks; }, "tick");
    frame();
    ASSERT_EQ(ticks, 1);
    send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    // Removes the finger's began entry, so the comparison at the end sees just what the window
    // events caused.
    log.clear();

    struct Step {
        Uint8 window;
        int background, foreground;
        bool animating;
    };
    // The counts are running totals. Losing focus, being minimised and being hidden form one
    // departure, and a single event of the returning kind ends it, even after three of the leaving
    // kind.
    const Step steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, 1, 0, false},
        {SDL_WINDOWEVENT_MINIMIZED, 1, 0, false},  // once per transition
        {SDL_WINDOWEVENT_HIDDEN, 1, 0, false},
        {SDL_WINDOWEVENT_RESTORED, 1, 1, true},
        {SDL_WINDOWEVENT_FOCUS_GAINED, 1, 1, true},
        {SDL_WINDOWEVENT_MINIMIZED, 2, 1, false},
        {SDL_WINDOWEVENT_SHOWN, 2, 2, true},
    };
    for (const Step& s : steps) {
        push(windowEvent(s.window));
        EXPECT_EQ(app.background, s.background);
        EXPECT_EQ(app.foreground, s.foreground);
        EXPECT_EQ(director->isAnimating(), s.animating);
        // Two frames per step show the effect on the scene: the scheduled tick runs twice while
        // animating and not at all in the background.
        const int before = ticks;
        frame();
        frame();
        EXPECT_EQ(ticks, before + (s.animating ? 2 : 0));
    }
    // The finger that was down when the window went away was cancelled.
    const std::vector<std::string> expected = {"cancelled 1 (240,160)"};
    // The finger at the middle of the window is design point (240, 160). It is cancelled once,
    // although the window goes away twice.
    EXPECT_EQ(log, expected);
    EXPECT_EQ(input->getActiveTouchCount(), 0u);
}

// A quit event ends nothing by force here: it raises the director's end request, which can be read
// before another frame runs.
TEST_F(InputTest, QuitEndsTheDirector) {
    EXPECT_FALSE(director->isEndRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    EXPECT_TRUE(director->isEndRequested());
}

}  // namespace
