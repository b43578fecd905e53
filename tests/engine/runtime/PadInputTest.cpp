/*
 * Plugs a virtual controller into SDL and checks what the engine's listeners hear from it.
 * VirtualPad changes a stick, button or gyroscope, pump() reads SDL's queue, and what comes out as
 * controller, key and touch events is written down by listeners on a node of the running scene.
 * Tests then compare those records, clearing them before a step whose events they want to see
 * alone. Time is moved by hand, so pacing and timestamps don't depend on the machine's speed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/InputTap.h"
#include "engine/core/Scene.h"
#include "engine/runtime/SdlInput.h"
#include "support/VirtualPad.h"

using namespace eng;
using CT = EventController::ControllerEventType;

namespace {

// A flat copy of a controller event, kept because the tests look at it after the dispatch is over.
// Value and rates are copied whatever the type, so a test reads the ones that suit the type it
// expects.
struct Seen {
    CT type;
    int id, code;
    float value;
    float rate[3];
    double timestamp;
};

struct PadInputTest : ::testing::Test {
    Director* director = Director::getInstance();
    SdlInput* input = nullptr;
    GLView* view = nullptr;
    Scene* scene = nullptr;
    std::vector<Seen> pad;
    std::vector<std::string> keys;
    std::vector<std::string> touches;

    // SDL's event system starts once for the whole suite, so each test has to leave the shared
    // input and director empty for the next.
    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        // With the manual clock, time stands still between calls of frame(). The gyro test needs
        // this to compare a timestamp with now() exactly.
        Clock::getInstance()->setMode(Clock::Mode::Manual);
        view = GLViewNull::create(960, 640);
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        input = SdlInput::getInstance();
        scene = Scene::create();
        director->runWithScene(scene);
        // The scene plays a frame before the listeners are attached, so anything dispatched while
        // it starts is not recorded.
        frame();

        Node* target = Node::create();
        scene->addChild(target);
        EventDispatcher* ed = director->getEventDispatcher();
        ed->addEventListenerWithSceneGraphPriority(EventListenerCustom::create(kControllerEvent, [this](EventCustom* e) {
            // A failed assertion here returns from the lambda, not from the test: the test is
            // marked failed and runs on with this event missing from the list.
            auto* c = dynamic_cast<EventController*>(e);
            ASSERT_NE(c, nullptr);
            pad.push_back({c->getControllerEventType(), c->getControllerId(), c->getCode(), c->getValue(),
                           {c->getRateX(), c->getRateY(), c->getRateZ()}, c->getTimestamp()});
        }),
                                                   target);
        // Keys are kept as text, "down" or "up" and the key's number, so a whole sequence can be
        // compared at once. key() builds the expected text and must keep the same form.
        auto* k = EventListenerKeyboard::create();
        k->onKeyPressed = [this](KeyCode c, Event*) { keys.push_back("down " + std::to_string(int(c))); };
        k->onKeyReleased = [this](KeyCode c, Event*) { keys.push_back("up " + std::to_string(int(c))); };
        ed->addEventListenerWithSceneGraphPriority(k, target);
        auto* t = EventListenerTouchOneByOne::create();
        // Returning true claims the touch. Without that, its end or cancellation would not reach
        // this listener, and the unplugging test could not tell that neither had happened.
        t->onTouchBegan = [this](Touch*, Event*) {
            touches.push_back("began");
            return true;
        };
        t->onTouchCancelled = [this](Touch*, Event*) { touches.push_back("cancelled"); };
        t->onTouchEnded = [this](Touch*, Event*) { touches.push_back("ended"); };
        ed->addEventListenerWithSceneGraphPriority(t, target);
    }

    // The listeners hold a pointer to this fixture, so they are removed before it is destroyed.
    void TearDown() override {
        input->reset();
        director->reset();
        director->getEventDispatcher()->removeAllEventListeners();
        director->setOpenGLView(nullptr);
    }

    // Clock and director move by the same dt. SDL's queue is not pumped here, which lets the gyro
    // test tell what a reading sends at once from what goes out with a frame.
    void frame(float dt = 1.f / 60.f) {
        Clock::getInstance()->advance(dt);
        director->mainLoop(dt);
    }
    // Reads SDL's queue, then plays a frame.
    void step() {
        VirtualPad::pump();
        frame();
    }
    // Gives copies in order of arrival, so the result stays valid after pad is cleared. With no
    // event of the type it is empty, hence the size checks before indexing.
    std::vector<Seen> only(CT type) const {
        std::vector<Seen> out;
        for (const Seen& s : pad)
            if (s.type == type) out.push_back(s);
        return out;
    }
};

std::string key(const char* what, KeyCode k) { return std::string(what) + " " + std::to_string(int(k)); }

TEST_F(PadInputTest, AVirtualPadsSticksAndButtonsArriveAsControllerEvents) {
    VirtualPad vp;
    ASSERT_TRUE(vp.attach());
    // Attaching just queues the news in SDL; the step delivers it, and the pad counts below hold
    // from then on.
    step();
    ASSERT_EQ(only(CT::CONNECTED).size(), 1u);
    EXPECT_EQ(only(CT::CONNECTED)[0].id, vp.id());
    EXPECT_EQ(input->getPadCount(), 1u);
    EXPECT_EQ(InputTap::getInstance()->getControllerCount(), 1);

    struct AxisCase {
        int sdlAxis;
        float set;
        int code;
        float expected;  // y up
    };
    // The rows run in order on one pad, and each changes its axis from where it was left: the
    // trigger's 0 is a release because the row before pulled it to 1. SDL's y points down, so 0.5
    // is expected as -0.5 and -1 as 1.
    const AxisCase axes[] = {
        {SDL_CONTROLLER_AXIS_RIGHTX, 1.f, EventController::AXIS_RIGHT_X, 1.f},
        {SDL_CONTROLLER_AXIS_RIGHTY, 0.5f, EventController::AXIS_RIGHT_Y, -0.5f},
        {SDL_CONTROLLER_AXIS_RIGHTY, -1.f, EventController::AXIS_RIGHT_Y, 1.f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f, EventController::AXIS_TRIGGER_RIGHT, 1.f},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f, EventController::AXIS_TRIGGER_RIGHT, 0.f},
    };
    for (const AxisCase& c : axes) {
        SCOPED_TRACE(c.sdlAxis);
        pad.clear();
        vp.axis(c.sdlAxis, c.set);
        step();
        const auto seen = only(CT::AXIS);
        // One event for one change. The right stick's x is still at 1 while the later rows run,
        // and repeating a held axis would break this count.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].code, c.code);
        // SDL stores an axis as a 16-bit integer, so 0.5 may come back a few hundred-thousandths
        // off; the tolerance covers that.
        EXPECT_NEAR(seen[0].value, c.expected, 1e-3f);
        EXPECT_EQ(seen[0].id, vp.id());
    }

    // Every button is a controller button; the menu ones are keys besides.
    struct ButtonCase {
        int sdlButton;
        KeyCode key;
    };
    const ButtonCase buttons[] = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::KEY_ENTER},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::KEY_ESCAPE},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::KEY_PAUSE},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::KEY_UP_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::KEY_DOWN_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::KEY_LEFT_ARROW},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::KEY_RIGHT_ARROW},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::KEY_NONE},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, KeyCode::KEY_NONE},
    };
    for (const ButtonCase& c : buttons) {
        SCOPED_TRACE(c.sdlButton);
        pad.clear();
        keys.clear();
        // Press and release go in separate steps, so each is read and played in a frame of its
        // own.
        vp.button(c.sdlButton, true);
        step();
        vp.button(c.sdlButton, false);
        step();
        // Two controller events even for a button that is also a key: the key comes in addition
        // and goes to the other list.
        ASSERT_EQ(pad.size(), 2u);
        EXPECT_EQ(pad[0].type, CT::BUTTON_DOWN);
        EXPECT_EQ(pad[1].type, CT::BUTTON_UP);
        EXPECT_EQ(pad[0].code, c.sdlButton);
        // KEY_NONE expects an empty list, so X or the right shoulder sending any key fails. For A
        // the list is KEY_ENTER down, then up.
        const std::vector<std::string> expected =
            c.key == KeyCode::KEY_NONE ? std::vector<std::string>{}
                                       : std::vector<std::string>{key("down", c.key), key("up", c.key)};
        EXPECT_EQ(keys, expected);
    }
}

// Pressing needs more travel than holding. On x, 0.4 from rest does nothing and 0.8 presses, yet
// once held 0.45 still holds and 0.1 lets go. The gap keeps a stick hovering near one point from
// pressing again and again.
TEST_F(PadInputTest, AFlickOfTheLeftStickIsAnArrowKey) {
    VirtualPad vp;
    ASSERT_TRUE(vp.attach());
    step();
    // SDL's y points down: -1 is up.
    struct Case {
        int sdlAxis;
        float value;
        std::vector<std::string> keys;
    };
    // One continuous movement: each row starts from the stick position and held key the previous
    // one left, so rows can't be reordered. Going from -0.9 to 0.9 in one step must release left
    // before pressing right. X is back at 0 before the y rows, so no sideways key mixes in.
    const Case steps[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 0.4f, {}},  // not far enough
        {SDL_CONTROLLER_AXIS_LEFTX, 0.8f, {key("down", KeyCode::KEY_RIGHT_ARROW)}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.45f, {}},  // still held: it lets go further in
        {SDL_CONTROLLER_AXIS_LEFTX, 0.1f, {key("up", KeyCode::KEY_RIGHT_ARROW)}},
        {SDL_CONTROLLER_AXIS_LEFTX, -0.9f, {key("down", KeyCode::KEY_LEFT_ARROW)}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.9f,
         {key("up", KeyCode::KEY_LEFT_ARROW), key("down", KeyCode::KEY_RIGHT_ARROW)}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0.f, {key("up", KeyCode::KEY_RIGHT_ARROW)}},
        {SDL_CONTROLLER_AXIS_LEFTY, -1.f, {key("down", KeyCode::KEY_UP_ARROW)}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0.f, {key("up", KeyCode::KEY_UP_ARROW)}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0.7f, {key("down", KeyCode::KEY_DOWN_ARROW)}},
        {SDL_CONTROLLER_AXIS_LEFTY, 0.f, {key("up", KeyCode::KEY_DOWN_ARROW)}},
    };
    for (const Case& c : steps) {
        SCOPED_TRACE(std::to_string(c.sdlAxis) + " at " + std::to_string(c.value));
        keys.clear();
        vp.axis(c.sdlAxis, c.value);
        step();
        EXPECT_EQ(keys, c.keys);
    }
}

TEST_F(PadInputTest, PullingAndPluggingAPadMidRunLetsGoOfItAndNothingElse) {
    VirtualPad vp;
    ASSERT_TRUE(vp.attach());
    step();
    // A finger is down and the pad holds A, the right stick and the left stick's flick.
    SDL_Event f{};
    // The finger goes straight to the input, not through SDL's queue. SDL gives finger positions
    // as fractions of the window, so 0.5 and 0.5 is its middle.
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 3;
    f.tfinger.x = f.tfinger.y = 0.5f;
    input->handleEvent(f, view);
    vp.button(SDL_CONTROLLER_BUTTON_A, true);
    vp.axis(SDL_CONTROLLER_AXIS_RIGHTX, -1.f);
    vp.axis(SDL_CONTROLLER_AXIS_LEFTX, 1.f);
    step();
    // From here the two lists hold what unplugging causes. The touches are left alone, so the
    // check on them below covers the whole test.
    pad.clear();
    keys.clear();

    vp.detach();
    step();
    // What it held is let go (in whatever order SDL recentres it), then it
    // is gone; the touch and the frames go on.
    ASSERT_FALSE(pad.empty());
    EXPECT_EQ(pad.back().type, CT::DISCONNECTED);
    std::vector<std::pair<CT, int>> got;
    // Takes all but the last event, which is the disconnection. Writing i + 1 < size() avoids
    // size() - 1, which would wrap round on an empty list.
    for (size_t i = 0; i + 1 < pad.size(); ++i) got.emplace_back(pad[i].type, pad[i].code);
    std::sort(got.begin(), got.end());
    // Must be listed as std::sort leaves the pairs: by type first, then by code.
    const std::vector<std::pair<CT, int>> expected = {{CT::AXIS, EventController::AXIS_LEFT_X},
                                                      {CT::AXIS, EventController::AXIS_RIGHT_X},
                                                      {CT::BUTTON_UP, SDL_CONTROLLER_BUTTON_A}};
    EXPECT_EQ(got, expected);
    for (const Seen& s : only(CT::AXIS)) EXPECT_EQ(s.value, 0.f);
    std::sort(keys.begin(), keys.end());
    // Enter was held by A and the right arrow by the left stick at 1. The right stick held no key,
    // so it has none to release.
    const std::vector<std::string> released = {key("up", KeyCode::KEY_ENTER), key("up", KeyCode::KEY_RIGHT_ARROW)};
    EXPECT_EQ(keys, released);
    EXPECT_EQ(touches, std::vector<std::string>{"began"});
    EXPECT_EQ(input->getActiveTouchCount(), 1u);
    EXPECT_TRUE(director->isAnimating());
    EXPECT_EQ(input->getPadCount(), 0u);
    EXPECT_EQ(InputTap::getInstance()->getControllerCount(), 0);

    // Plugged back in, it speaks again.
    pad.clear();
    ASSERT_TRUE(vp.attach());
    step();
    vp.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.5f);
    step();
    // Just the connection and the new movement: a button or axis remembered from before the
    // unplugging would add to the count.
    ASSERT_EQ(pad.size(), 2u);
    EXPECT_EQ(pad[0].type, CT::CONNECTED);
    EXPECT_EQ(pad[1].type, CT::AXIS);
    EXPECT_NEAR(pad[1].value, 0.5f, 1e-3f);
}

TEST_F(PadInputTest, AGyroReadingArrivesAsAGyroEventPaced) {
    VirtualPad vp;
    ASSERT_TRUE(vp.attach());
    step();
    pad.clear();
    // Neither the reading nor pump() moves the clock, so the event must carry exactly this time.
    // It also has to arrive without a frame being played.
    const double t0 = Clock::getInstance()->now();
    vp.gyro(0.5f, -1.25f, 2.f);
    VirtualPad::pump();
    ASSERT_EQ(pad.size(), 1u);
    EXPECT_EQ(pad[0].type, CT::GYRO);
    EXPECT_EQ(pad[0].id, vp.id());
    EXPECT_FLOAT_EQ(pad[0].rate[0], 0.5f);
    EXPECT_FLOAT_EQ(pad[0].rate[1], -1.25f);
    EXPECT_FLOAT_EQ(pad[0].rate[2], 2.f);
    EXPECT_DOUBLE_EQ(pad[0].timestamp, t0);

    // A fast gyroscope is paced: the newest reading goes out with the next frame.
    vp.gyro(1, 1, 1);
    // No time has passed since the first reading, so both of these wait. The second replaces the
    // first instead of queueing behind it: after the frame one event is added, with 3 and not 1.
    vp.gyro(3, 0, 0);
    VirtualPad::pump();
    EXPECT_EQ(pad.size(), 1u);
    frame();
    ASSERT_EQ(pad.size(), 2u);
    EXPECT_FLOAT_EQ(pad[1].rate[0], 3.f);

    // Not a number: dropped.
    frame();
    // The frame before lets the pacing interval run out and the one after would send a reading
    // that was merely held back, so an unchanged count means it was thrown away.
    vp.gyro(NAN, 0, 0);
    VirtualPad::pump();
    frame();
    EXPECT_EQ(pad.size(), 2u);
}

}  // namespace
