/*
 * Gives a pixel test a 480 x 320 offscreen view with an empty running scene, moves it forward
 * frame by frame on a manual clock and reads the result back as an Image. SetUp connects view,
 * director and scene, frame() steps and captures, and TearDown resets the director before it gives
 * up the view. The helpers supply the two ends of a test: solid textures and PNG files as input,
 * colour predicates for measure() as output checks.
 */
#pragma once
// Offscreen GL view + director for pixel tests. Pictures are made in memory
// and checked loosely (mean colour of a region, coverage).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/Clock.h"
#include "engine/base/Types.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/ViewFactory.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshots.h"
#include "engine/render/Texture2D.h"
#include "support/PixelCheck.h"

namespace rt {

using pixels::measure;
using pixels::Region;

inline bool isBright(const eng::Color4B& c) { return c.r + c.g + c.b > 3 * 128; }
inline bool isDark(const eng::Color4B& c) { return c.r + c.g + c.b < 3 * 40; }
// An edge pixel blended half and half has about 128 in its main channel and passes none of the
// three colour tests, so they count solid colour only.
inline bool isRed(const eng::Color4B& c) { return c.r > 180 && c.g < 80 && c.b < 80; }
inline bool isGreen(const eng::Color4B& c) { return c.g > 180 && c.r < 80 && c.b < 80; }
inline bool isBlue(const eng::Color4B& c) { return c.b > 180 && c.r < 80 && c.g < 80; }

// A w x h picture of one colour (straight alpha).
inline eng::Texture2D* solidTexture(int w, int h, const eng::Color4B& c) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    // No reference is taken here: callers hand the texture straight to a sprite or keep it in a
    // RefPtr.
    auto* t = eng::Texture2D::create();
    t->initWithData(px.data(), w, h);
    return t;
}

// A PNG file made of a function of the pixel (x, y from the top-left).
inline std::string writePng(const std::string& path, int w, int h,
                            const std::function<eng::Color4B(int, int)>& f) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            eng::Color4B c = f(x, y);
            unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    eng::Image* img = eng::Image::create();
    img->initWithRawData(px.data(), w, h);
    img->saveToFile(path);
    return path;
}

std::string tempDir();

class RenderTest : public ::testing::Test {
protected:
    static constexpr int W = 480, H = 320;
    void SetUp() override {
        // With the manual clock, time moves only through step(): 30 frames are 0.5 s however long
        // they take to draw.
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        eng::AppOptions o;
        o.headless = true;
        o.windowWidth = W;
        o.windowHeight = H;
        view = eng::createGLViewForOptions(o);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isOpenGLReady());
        view->retain();
        view->setDesignResolutionSize(W, H, eng::ResolutionPolicy::EXACT_FIT);
        eng::Director::getInstance()->setOpenGLView(view);
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        // TearDown also runs when SetUp stopped at a null view, so there may be nothing to
        // dismantle.
        if (view) {
            eng::destroyRenderingForView(view);
            d->setOpenGLView(nullptr);
            view->release();
            view = nullptr;
        }
    }
    // Runs n frames and returns the last frame's pixels.
    eng::Image* frame(int n = 1) {
        for (int i = 0; i < n; ++i) step();
        eng::Image* img = eng::readViewPixels(view);
        // The extra reference keeps the image valid until the fixture is destroyed, so a test can
        // compare several frames. A failed read is stored as null and skipped on release.
        if (img) img->retain();
        held.push_back(img);
        return img;
    }
    void step(float dt = 1.f / 60) {
        eng::Clock::getInstance()->advance(dt);
        eng::Director::getInstance()->mainLoop(dt);
    }
    const eng::RenderStats& stats() const { return eng::Director::getInstance()->getRenderer()->getLastFrameStats(); }
    ~RenderTest() override {
        for (auto* i : held)
            if (i) i->release();
    }

    eng::GLView* view = nullptr;
    eng::Scene* scene = nullptr;
    std::vector<eng::Image*> held;
};

}  // namespace rt
