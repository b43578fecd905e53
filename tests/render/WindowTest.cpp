#include <SDL.h>

#include <cstdlib>

#include "RenderFixture.h"
#include "engine/core/Layer.h"
#include "engine/runtime/GLViewSDL.h"

using namespace eng;

namespace rt {

// The window view through SDL's offscreen video driver (no display needed):
// same context code, same drawing, and a resize goes through onFrameResized.
TEST(WindowView, DrawsAndReadaptsTheDesignAreaOnResize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppOptions o;
    o.windowWidth = 320;
    o.windowHeight = 240;
    GLView* view = createGLViewForOptions(o);
    ASSERT_NE(view, nullptr);
    view->retain();
    auto* win = dynamic_cast<GLViewSDL*>(view);
    ASSERT_NE(win, nullptr) << "no SDL window view";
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

    d->reset();
    destroyRenderingForView(view);
    d->setOpenGLView(nullptr);
    view->release();
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace rt
