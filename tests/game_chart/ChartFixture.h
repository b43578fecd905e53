/*
 * Gives each chart test a freshly reset engine and the means to drive it. SetUp points the
 * process-wide singletons at a new temp folder and the chosen search paths, then makes the view
 * and starts an empty scene. In between, step moves clock and director together, frame also reads
 * the pixels back, and tap and keyRelease send input straight to the dispatcher. TearDown unwinds
 * all this, keeping the view alive until its rendering is destroyed.
 */
#pragma once
// The chart board on the real engine: the director on a manual clock, the
// game's search paths over the generated resources, the language table
// loaded, a settings store in a temp folder and, for pixel checks, the
// offscreen GL view. The language service fixes its language on first use,
// so a fixture in another language only runs in a fresh process (ctest runs
// each test alone).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Clock.h"
#include "base/Log.h"
#include "base/Random.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "data/LanguageService.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "platform/ViewFactory.h"
#include "render/Image.h"
#include "render/Screenshots.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace charttest {

// The two flags change only the ends of the list: night picks the first folder, chinese the last.
inline std::vector<std::string> gameSearchPaths(bool night, bool chinese) {
    return {night ? "res/style/style_night" : "res/style/style_day",
            "res", "fonts", "res/helper", "res/global", "res/home", "res/game", "res/plist", "res/setting",
            "res/gameover", "res/train", "res/music", "res/effect", "res/game/bonus", "res/game/combo",
            "res/game/effect", "res/game/ui", "res/game/enemy", "res/game/fever",
            chinese ? "res/language/cn" : "res/language/en"};
}

// A derived fixture overrides the three virtuals below. They are read in SetUp, which googletest
// calls after construction, so the overrides are in force by then.
class ChartTest : public ::testing::Test {
protected:
    virtual bool wantsGL() const { return false; }
    // Only "zh" selects the Chinese folder; any other value gets the English one.
    virtual std::string language() const { return "en"; }
    virtual bool night() const { return false; }

    void SetUp() override {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "veyrant-chart-XXXXXX").string();
        // mkdtemp replaces the six X in place, so it needs a writable buffer; the result points
        // into tmpl and is copied to dataDir to outlive it.
        const char* made = mkdtemp(tmpl.data());
        ASSERT_NE(made, nullptr);
        dataDir = made;

        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        eng::seedRandom(7);
        eng::Device::setLanguageOverride(language());
        // The old store goes before the writable path changes, so no instance from an earlier test
        // lives on with the former folder.
        eng::UserDefault::destroyInstance();
        eng::FileUtils* fu = eng::FileUtils::getInstance();
        fu->setWritablePath(dataDir);
        fu->setResourceRoot(VEYRANT_RES_ROOT);
        fu->setSearchPaths(gameSearchPaths(night(), language() == "zh"));
        // Lookups, textures and frames cached under another test's paths, such as the night style,
        // must not serve this one.
        fu->purgeCachedEntries();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        LanguageService::getInstance()->load();

        eng::AppOptions o;
        o.headless = wantsGL();
        // Exactly one of headless and noRender is set, so tests without pixel checks do no
        // rendering.
        o.noRender = !wantsGL();
        o.windowWidth = 1920;
        o.windowHeight = 1080;
        view = eng::createGLViewForOptions(o);
        ASSERT_NE(view, nullptr);
        if (wantsGL()) {
            ASSERT_TRUE(view->isOpenGLReady());
        }
        // The fixture's own reference, given back in TearDown.
        view->retain();
        view->setDesignResolutionSize(1920, 1080, eng::ResolutionPolicy::EXACT_FIT);
        eng::Director* d = eng::Director::getInstance();
        d->setOpenGLView(view);
        d->setAnimationInterval(1.0 / 60);
        d->getEventDispatcher()->setEnabled(true);
        eng::AudioEngine::getInstance()->setNullOutput(true);

        scene = eng::Scene::create();
        d->runWithScene(scene);
        // One pass of zero length: the engine has run with the scene before the test body starts,
        // yet no time has gone by.
        d->mainLoop(0);
    }

    void TearDown() override {
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        d->getEventDispatcher()->removeAllEventListeners();
        d->getEventDispatcher()->setEnabled(true);
        eng::AudioEngine::getInstance()->end();
        // googletest calls TearDown even after a fatal failure in SetUp, so the view may not
        // exist.
        if (view) {
            eng::destroyRenderingForView(view);
            d->setOpenGLView(nullptr);
            view->release();
            view = nullptr;
        }
        for (auto* i : held)
            if (i) i->release();
        held.clear();
        eng::UserDefault::destroyInstance();
        eng::Device::setLanguageOverride("");
        // The error_code overload reports a failed removal in ec instead of throwing out of
        // TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void step(float dt = 1.f / 60) {
        eng::Clock::getInstance()->advance(dt);
        eng::Director::getInstance()->mainLoop(dt);
    }

    // One frame drawn, then its pixels (y down).
    eng::Image* frame() {
        step();
        eng::Image* img = eng::readViewPixels(view);
        if (img) img->retain();
        // A null image is stored too, hence the check in TearDown; a good one stays valid until
        // then.
        held.push_back(img);
        return img;
    }

    void tap(const eng::Vec2& p) {
        eng::RefPtr<eng::Touch> finger(new eng::Touch());
        // Drops the reference that came with new, leaving the RefPtr as sole owner.
        finger->release();
        finger->setTouchInfo(0, p);
        for (auto code : {eng::EventTouch::EventCode::BEGAN, eng::EventTouch::EventCode::ENDED}) {
            eng::EventTouch ev;
            ev.setEventCode(code);
            ev.setTouches({finger.get()});
            eng::Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
        }
    }
    void keyRelease(eng::KeyCode code) {
        eng::EventKeyboard ev(code, false);
        eng::Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    }

    std::string dataDir;
    eng::GLView* view = nullptr;
    eng::Scene* scene = nullptr;
    std::vector<eng::Image*> held;
};

}  // namespace charttest
