#include <SDL.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "engine/runtime/GLViewSDL.h"

using namespace eng;

namespace rt {

// A 320 x 240 window view through SDL's offscreen video driver, opened by the
// tests that want one and closed after each of them, even one stopped early.
class WindowViewTest : public ::testing::Test {
protected:
    void openWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        opened = true;
        AppOptions o;
        o.windowWidth = 320;
        o.windowHeight = 240;
        view = createGLViewForOptions(o);
        ASSERT_NE(view, nullptr);
        view->retain();
        win = dynamic_cast<GLViewSDL*>(view);
        ASSERT_NE(win, nullptr) << "no SDL window view";
    }
    void TearDown() override {
        if (view) {
            Director* d = Director::getInstance();
            d->reset();
            destroyRenderingForView(view);
            d->setOpenGLView(nullptr);
            view->release();
        }
        if (opened) unsetenv("SDL_VIDEODRIVER");
    }

    GLView* view = nullptr;
    GLViewSDL* win = nullptr;

private:
    bool opened = false;
};

// The window view through SDL's offscreen video driver (no display needed):
// same context code, same drawing, and a resize goes through onFrameResized.
TEST_F(WindowViewTest, DrawsAndReadaptsTheDesignAreaOnResize) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    ASSERT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getFrameSize(), Size(320, 240));

    int adapted = 0;
    view->setDesignResolutionSize(640, 480, ResolutionPolicy::SHOW_ALL);
    view->onFrameResized = [&](float w, float h) {
        ++adapted;
        // What a game's screen adaptation does: pick the design area again.
        view->setDesignResolutionSize(w > h * 1.5f ? 960 : 640, 480, ResolutionPolicy::SHOW_ALL);
    };
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    Scene* sc = Scene::create();
    auto* red = LayerColor::create(Color4B(255, 0, 0, 255), 320, 480);  // left half of the 640 design
    sc->addChild(red);
    d->runWithScene(sc);
    d->mainLoop(1.f / 60);
    Image* img = captureScene(sc);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 320);
    EXPECT_GT(measure(img, Rect(10, 10, 140, 220), isRed).coverage, 0.98);
    EXPECT_LT(measure(img, Rect(170, 10, 140, 220), isRed).coverage, 0.02);

    SDL_SetWindowSize(win->getWindow(), 720, 240);
    win->pollEvents();
    win->handleResize();
    EXPECT_EQ(view->getFrameSize(), Size(720, 240));
    EXPECT_EQ(adapted, 1);
    EXPECT_EQ(view->getDesignResolutionSize(), Size(960, 480));
    d->mainLoop(1.f / 60);
    img = captureScene(sc);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->getWidth(), 720);
    // 960 x 480 shown whole in 720 x 240: scale 0.5, centred; red spans 0..160 of the 480-wide picture.
    EXPECT_GT(measure(img, Rect(125, 10, 30, 220), isRed).coverage, 0.98);
    EXPECT_LT(measure(img, Rect(300, 10, 100, 220), isRed).coverage, 0.02);
}

// Design points and window pixels convert both ways under every policy, so
// a point the game reports as a window pixel is where a click lands on it.
TEST_F(WindowViewTest, DesignPointsAndWindowPixelsConvertBothWays) {
    struct Case {
        ResolutionPolicy policy;
        float frameW, frameH, designW, designH;
    };
    const Case cases[] = {
        {ResolutionPolicy::EXACT_FIT, 960, 540, 1920, 1080},
        {ResolutionPolicy::EXACT_FIT, 1280, 800, 1920, 1200},
        {ResolutionPolicy::SHOW_ALL, 1200, 540, 1920, 1080},   // bars left and right
        {ResolutionPolicy::SHOW_ALL, 800, 800, 1920, 1080},    // bars above and below
        {ResolutionPolicy::NO_BORDER, 800, 800, 1920, 1080},
        {ResolutionPolicy::FIXED_HEIGHT, 1600, 600, 1920, 1080},
    };
    for (const Case& c : cases) {
        GLViewNull* view = GLViewNull::create(c.frameW, c.frameH);
        view->setDesignResolutionSize(c.designW, c.designH, c.policy);
        for (const Vec2 design : {Vec2(0, 0), Vec2(960, 370), Vec2(1850, 1000)}) {
            const Vec2 px = view->convertToWindow(design);
            const Vec2 back = view->convertFromWindow(px.x, px.y);
            EXPECT_NEAR(back.x, design.x, 1e-3) << static_cast<int>(c.policy) << " " << c.frameW << "x" << c.frameH;
            EXPECT_NEAR(back.y, design.y, 1e-3) << static_cast<int>(c.policy) << " " << c.frameW << "x" << c.frameH;
        }
    }
    // The design origin is the bottom-left of the drawn area: the window's y points down.
    GLViewNull* view = GLViewNull::create(1200, 540);
    view->setDesignResolutionSize(1920, 1080, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(view->convertToWindow(Vec2(0, 0)), Vec2(120, 540));
    EXPECT_EQ(view->convertToWindow(Vec2(1920, 1080)), Vec2(1080, 0));
}

// F11 switches the window to desktop fullscreen and back: the window's own
// key, which the game never sees; the scene on stage stays, and each change
// of size goes through onFrameResized as a resize does.
TEST_F(WindowViewTest, F11TogglesDesktopFullscreenAndKeepsTheScene) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    ASSERT_NE(Size(desktop.w, desktop.h), Size(320, 240)) << "the desktop must differ from the window to see a change";

    std::vector<Size> resized;
    view->onFrameResized = [&](float w, float h) { resized.emplace_back(w, h); };
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    Scene* sc = Scene::create();
    int keys = 0;
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyPressed = [&](KeyCode, Event*) { ++keys; };
    listener->onKeyReleased = [&](KeyCode, Event*) { ++keys; };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sc);
    d->runWithScene(sc);
    d->mainLoop(1.f / 60);

    auto pressF11 = [&] {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.windowID = SDL_GetWindowID(win->getWindow());
            e.key.keysym.sym = SDLK_F11;
            e.key.keysym.scancode = SDL_SCANCODE_F11;
            SDL_PushEvent(&e);
        }
        win->pollEvents();
        d->mainLoop(1.f / 60);
    };
    pressF11();
    EXPECT_TRUE(win->isFullscreen());
    EXPECT_EQ(view->getFrameSize(), Size(desktop.w, desktop.h));
    ASSERT_FALSE(resized.empty());
    EXPECT_EQ(resized.back(), Size(desktop.w, desktop.h));
    EXPECT_EQ(d->getRunningScene(), sc);

    pressF11();
    EXPECT_FALSE(win->isFullscreen());
    EXPECT_EQ(view->getFrameSize(), Size(320, 240));
    EXPECT_EQ(resized.back(), Size(320, 240));
    EXPECT_EQ(d->getRunningScene(), sc);
    EXPECT_EQ(keys, 0) << "F11 reached the game";
}

}  // namespace rt
