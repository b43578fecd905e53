/*
 * Runs each play map test on a reset engine whose window size, night mode and rendering a derived
 * fixture can choose. SetUp reads those choices, prepares folders and caches, then creates the
 * view and an empty scene. Tests move time with step or advance and look at the result with frame.
 * TearDown puts the shared singletons back, since the next test in the process uses the same ones.
 */
#pragma once
// The play map on the real engine: director on a manual clock, the game's
// search paths over the generated resources, a settings store in a temp
// folder, and the offscreen GL view for pixel checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Clock.h"
#include "base/Log.h"
#include "base/Random.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "data/GlobalData.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "platform/ViewFactory.h"
#include "render/Image.h"
#include "render/Screenshots.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace maptest {

inline std::vector<std::string> gameSearchPaths(bool night) {
    return {night ? "res/style/style_night" : "res/style/style_day",
            "res", "fonts", "res/helper", "res/global", "res/home", "res/game", "res/plist", "res/setting",
            "res/gameover", "res/train", "res/music", "res/effect", "res/game/bonus", "res/game/combo",
            "res/game/effect", "res/game/ui", "res/game/enemy", "res/game/fever", "res/language/en"};
}

class MapTest : public ::testing::Test {
protected:
    virtual bool wantsGL() const { return false; }
    virtual bool night() const { return false; }
    // Width and height serve as both window and design size, so one design point stays one pixel
    // whatever an override returns.
    virtual int windowWidth() const { return 1920; }
    virtual int windowHeight() const { return 1080; }

    void SetUp() override {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "veyrant-map-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        // mkdtemp has filled in the name inside tmpl, which now holds the real path.
        dataDir = tmpl;

        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        // A fixed seed makes the random choices of a test repeat from run to run.
        eng::seedRandom(11);
        eng::Device::setLanguageOverride("en");
        eng::UserDefault::destroyInstance();
        eng::FileUtils* fu = eng::FileUtils::getInstance();
        fu->setWritablePath(dataDir);
        fu->setResourceRoot(VEYRANT_RES_ROOT);
        fu->setSearchPaths(gameSearchPaths(night()));
        fu->purgeCachedEntries();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        // Night mode lives in two places, the search paths and this global flag, and both must
        // agree.
        GlobalData::getInstance()->setNight(night());

        eng::AppOptions o;
        o.headless = wantsGL();
        o.noRender = !wantsGL();
        o.windowWidth = windowWidth();
        o.windowHeight = windowHeight();
        view = eng::createGLViewForOptions(o);
        ASSERT_NE(view, nullptr);
        if (wantsGL()) {
            ASSERT_TRUE(view->isOpenGLReady());
        }
        view->retain();
        view->setDesignResolutionSize(windowWidth(), windowHeight(), eng::ResolutionPolicy::EXACT_FIT);
        eng::Director* d = eng::Director::getInstance();
        d->setOpenGLView(view);
        d->setAnimationInterval(1.0 / 60);
        d->getEventDispatcher()->setEnabled(true);
        scene = eng::Scene::create();
        d->runWithScene(scene);
        d->mainLoop(0);
    }

    void TearDown() override {
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        d->getEventDispatcher()->removeAllEventListeners();
        d->getEventDispatcher()->setEnabled(true);
        // Null when SetUp stopped early. Otherwise the rendering goes first, while the view is
        // still there, and the fixture's reference last.
        if (view) {
            eng::destroyRenderingForView(view);
            d->setOpenGLView(nullptr);
            view->release();
            view = nullptr;
        }
        for (auto* i : held)
            if (i) i->release();
        held.clear();
        // GlobalData outlives the test, so a night test would otherwise leave its mode to the next
        // one.
        GlobalData::getInstance()->setNight(false);
        eng::UserDefault::destroyInstance();
        eng::Device::setLanguageOverride("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void step(float dt = 1.f / 60) {
        // The clock moves before the loop runs, so code that reads the time during the frame sees
        // the new value.
        eng::Clock::getInstance()->advance(dt);
        eng::Director::getInstance()->mainLoop(dt);
    }
    void advance(float seconds) {
        // Rounds to the nearest whole frame: 0.5 s gives 30 steps, 0.01 s gives 1 (0.6 + 0.5,
        // cut), and 0.008 s gives none (0.48 + 0.5, cut).
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) step();
    }
    eng::Image* frame() {
        // Taking a picture costs a frame: two calls in a row show moments 1/60 s apart.
        step();
        eng::Image* img = eng::readViewPixels(view);
        if (img) img->retain();
        held.push_back(img);
        return img;
    }

    std::string dataDir;
    eng::GLView* view = nullptr;
    eng::Scene* scene = nullptr;
    std::vector<eng::Image*> held;
};

}  // namespace maptest
