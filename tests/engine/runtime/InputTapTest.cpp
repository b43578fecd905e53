// The input tap: what the input layer delivers is seen with its frame and its
// point in the frame, and a feed put in its place delivers the same events at
// the same points, while live input is dropped.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/InputTap.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Frame.h"
#include "engine/runtime/SdlInput.h"
#include "RuntimeApp.h"

using namespace eng;

namespace {


SDL_Event focus(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

SDL_Event keyEvent(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
}

SDL_Event rightButton() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_RIGHT;
    e.button.x = 10;
    e.button.y = 10;
    return e;
}

// What the tap saw, enough to make the event again.
struct Seen {
    long frame = 0;
    InputTap::Point point = InputTap::Point::BeforeUpdates;
    Event::Type type = Event::Type::CUSTOM;
    int key = 0;
    bool pressed = false;
    Acceleration tilt;
    std::string name;
};

struct TapTest : ::testing::Test {
    Director* director = Director::getInstance();
    InputTap* tap = InputTap::getInstance();
    TestApp app;
    SdlInput* input = nullptr;
    GLView* view = nullptr;
    std::vector<std::string> heard;
    long frameNo = -1;
    int early = 0;  // the target of the early update

    static void SetUpTestSuite() { ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        tap->reset();
        Clock::getInstance()->setMode(Clock::Mode::Manual);
        view = GLViewNull::create(960, 640);
        view->setDesignResolutionSize(480, 320, ResolutionPolicy::EXACT_FIT);
        director->setOpenGLView(view);
        input = SdlInput::getInstance();
        Scene* scene = Scene::create();
        director->runWithScene(scene);
        Node* target = Node::create();
        scene->addChild(target);
        EventDispatcher* ed = director->getEventDispatcher();
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyPressed = [this](KeyCode k, Event*) { note("down " + std::to_string(int(k))); };
        keys->onKeyReleased = [this](KeyCode k, Event*) { note("up " + std::to_string(int(k))); };
        ed->addEventListenerWithSceneGraphPriority(keys, target);
        auto* acc = EventListenerAcceleration::create([this](Acceleration* a, Event*) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "tilt %.3f %.3f", a->x, a->y);
            note(buf);
        });
        ed->addEventListenerWithSceneGraphPriority(acc, target);
        ed->addEventListenerWithSceneGraphPriority(
            EventListenerCustom::create(kSecondaryFireEvent, [this](EventCustom*) { note("second trigger"); }), target);
        // The game's updates come after the input layer's; some come before it.
        director->getScheduler()->scheduleUpdate(this, 0, false, [this](float) { note("update"); });
        director->getScheduler()->scheduleUpdate(&early, -2000, false, [this](float) { note("early update"); });
        frame();
    }

    void TearDown() override {
        director->getScheduler()->unscheduleUpdate(this);
        director->getScheduler()->unscheduleUpdate(&early);
        tap->reset();
        setFrameTimeSource(nullptr);
        input->reset();
        director->reset();
        director->getEventDispatcher()->removeAllEventListeners();
        director->setOpenGLView(nullptr);
    }

    void note(const std::string& what) { heard.push_back(std::to_string(frameNo) + " " + what); }
    void frame() {
        frameNo = tap->getFrame() + 1;
        runFrame(1.f / 60.f);
    }
    void send(const SDL_Event& e) { input->handleEvent(e, view); }

    // The same player all along: a key tap, the right button, the arrow key
    // tilting for a few frames (readings from the input layer's own update).
    void play() {
        input->setAccelerometerEnabled(true);
        frame();
        send(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
        send(rightButton());
        frame();
        send(keyEvent(SDL_KEYUP, SDLK_SPACE));
        send(keyEvent(SDL_KEYDOWN, SDLK_RIGHT));
        for (int i = 0; i < 4; ++i) frame();
        send(keyEvent(SDL_KEYUP, SDLK_RIGHT));
        frame();
        // The window loses the focus for two frames: they stand still.
        send(focus(SDL_WINDOWEVENT_FOCUS_LOST));
        frame();
        frame();
        send(focus(SDL_WINDOWEVENT_FOCUS_GAINED));
        frame();
    }
};

TEST_F(TapTest, AFeedDeliversWhatWasSeenAtTheSamePointsAndLiveInputIsDropped) {
    input->setAccelerometerEnabled(true);
    const bool keysTilt = input->getTiltSource() == SdlInput::TiltSource::Keys;
    input->setAccelerometerEnabled(false);
    if (!keysTilt) GTEST_SKIP() << "this machine has an accelerometer";
    std::vector<Seen> seen;
    tap->setWatcher([&](const Event& e, long f, InputTap::Point p) {
        Seen s;
        s.frame = f;
        s.point = p;
        s.type = e.getType();
        if (e.getType() == Event::Type::KEYBOARD) {
            s.key = static_cast<int>(static_cast<const EventKeyboard&>(e).getKeyCode());
            s.pressed = static_cast<const EventKeyboard&>(e).isPressed();
        } else if (e.getType() == Event::Type::ACCELERATION) {
            s.tilt = static_cast<const EventAcceleration&>(e).getAcceleration();
        } else if (e.getType() == Event::Type::CUSTOM) {
            s.name = static_cast<const EventCustom&>(e).getEventName();
        }
        seen.push_back(s);
    });
    const long first = tap->getFrame() + 1;
    heard.clear();
    play();
    const std::vector<std::string> live = heard;
    EXPECT_EQ(app.background, 1);
    EXPECT_EQ(app.foreground, 1);
    tap->setWatcher(nullptr);
    ASSERT_FALSE(seen.empty());
    bool between = false, inUpdates = false;
    for (const Seen& s : seen) {
        between |= s.point == InputTap::Point::BetweenFrames;
        inUpdates |= s.point == InputTap::Point::InUpdates && s.type == Event::Type::ACCELERATION;
    }
    EXPECT_TRUE(between) << "keys handed over between frames";
    EXPECT_TRUE(inUpdates) << "tilt readings from the input layer's update";

    // The same session again: the input layer still reads the player, the
    // feed puts in what was seen, each in its frame at its point.
    const long offset = tap->getFrame() + 1 - first;
    size_t next = 0;
    std::vector<std::pair<long, int>> points;
    tap->setFeed([&](long f, InputTap::Point p) {
        points.emplace_back(f - offset, static_cast<int>(p));
        while (next < seen.size() && seen[next].frame + offset == f && seen[next].point == p) {
            const Seen& s = seen[next++];
            if (s.type == Event::Type::KEYBOARD) {
                EventKeyboard ev(static_cast<KeyCode>(s.key), s.pressed);
                tap->inject(&ev);
            } else if (s.type == Event::Type::ACCELERATION) {
                EventAcceleration ev(s.tilt);
                tap->inject(&ev);
            } else if (s.name == kEnterBackgroundEvent) {
                app.applicationDidEnterBackground();
            } else if (s.name == kEnterForegroundEvent) {
                app.applicationWillEnterForeground();
            } else if (s.type == Event::Type::CUSTOM) {
                EventCustom ev(s.name);
                tap->inject(&ev);
            }
        }
    });
    input->reset();
    heard.clear();
    play();
    EXPECT_EQ(next, seen.size());
    // Once by the feed; the live focus changes were dropped.
    EXPECT_EQ(app.background, 2);
    EXPECT_EQ(app.foreground, 2);
    // Frame numbers shift by the frames in between; the rest is the same.
    std::vector<std::string> fed;
    for (const std::string& h : heard) {
        const size_t space = h.find(' ');
        fed.push_back(std::to_string(std::stol(h.substr(0, space)) - offset) + h.substr(space));
    }
    EXPECT_EQ(fed, live);
    // Each frame asks at its points in order; the two frames in the
    // background run no updates, so they have no point among them.
    std::map<long, std::string> byFrame;
    for (const auto& p : points) byFrame[p.first] += std::to_string(p.second);
    int still = 0;
    for (const auto& f : byFrame) {
        EXPECT_TRUE(f.second == "012" || f.second == "02") << "frame " << f.first << ": " << f.second;
        still += f.second == "02";
    }
    EXPECT_EQ(still, 2);

    // Without the feed, live input counts again.
    tap->setFeed(nullptr);
    heard.clear();
    send(keyEvent(SDL_KEYDOWN, SDLK_SPACE));
    EXPECT_EQ(heard, std::vector<std::string>{std::to_string(frameNo) + " down " + std::to_string(int(KeyCode::KEY_SPACE))});
}

TEST_F(TapTest, TheFrameTimeSourceSetsTheFramesLength) {
    std::vector<float> asked;
    setFrameTimeSource([&](float measured) {
        asked.push_back(measured);
        return 0.05f;
    });
    const double before = Clock::getInstance()->now();
    EXPECT_EQ(runFrame(1.f / 60.f), 0.05f);
    EXPECT_NEAR(Clock::getInstance()->now() - before, 0.05, 1e-9);
    EXPECT_EQ(asked, std::vector<float>{1.f / 60.f});
    setFrameTimeSource(nullptr);
    EXPECT_EQ(runFrame(1.f / 60.f), 1.f / 60.f);
}

}  // namespace
