/*
 * Runs widget tests against a reset engine and lets them check pixels, sounds and input. SetUp
 * redirects the store and the log file to a temp folder, empties the caches and the audio log,
 * then starts an empty scene. Touch helpers share one finger object, so a gesture has to open with
 * touchDown before touchMove or touchUp. Time passes only through step and what is built on it;
 * effectStarts reads the audio log, while measure turns an image from frame into mean colours.
 * TearDown releases the images and the view and removes the folder.
 */
#pragma once
// The widgets on the real engine: the director on a manual clock, the audio
// engine with null output (its log shows what played), the game's search
// paths over the generated resources, a settings store in a temp folder and,
// for pixel checks, the offscreen GL view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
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
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/FileUtils.h"
#include "platform/UserDefault.h"
#include "platform/ViewFactory.h"
#include "render/Image.h"
#include "render/Screenshots.h"
#include "render/SpriteFrameCache.h"
#include "render/TextureCache.h"

namespace uitest {

// The game's folder order: style first, language last.
inline std::vector<std::string> gameSearchPaths(bool night, bool chinese) {
    return {night ? "res/style/style_night" : "res/style/style_day",
            "res", "fonts", "res/helper", "res/global", "res/home", "res/game", "res/plist", "res/setting",
            "res/gameover", "res/train", "res/music", "res/effect", "res/game/bonus", "res/game/combo",
            "res/game/effect", "res/game/ui", "res/game/enemy", "res/game/fever",
            chinese ? "res/language/cn" : "res/language/en"};
}

// The means are on the image's own channel scale, while coverage runs from 0 to 1. Everything
// stays 0 for a null image or an empty area.
struct Region {
    double r = 0, g = 0, b = 0, a = 0;
    double coverage = 0;  // share of pixels the predicate accepts
};

// Mean colour over a rectangle in design points (y up); the view maps one
// design point to one pixel in these tests.
inline Region measure(eng::Image* img, const eng::Rect& area,
                      const std::function<bool(const eng::Color4B&)>& pred = nullptr) {
    Region out;
    if (!img) return out;
    const int h = img->getHeight();
    // The rectangle is cut to whole pixels and clamped to the image, and its upper edges are left
    // out: x from 10 to 20 covers columns 10 to 19.
    const int x0 = std::max(0, static_cast<int>(area.getMinX()));
    const int x1 = std::min(img->getWidth(), static_cast<int>(area.getMaxX()));
    const int y0 = std::max(0, static_cast<int>(area.getMinY()));
    const int y1 = std::min(h, static_cast<int>(area.getMaxY()));
    long n = 0, hits = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Image rows count from the top, design points from the bottom: in a 1080 high image,
            // y = 0 reads row 1079.
            const eng::Color4B c = img->getPixel(x, h - 1 - y);
            out.r += c.r;
            out.g += c.g;
            out.b += c.b;
            out.a += c.a;
            // Without a predicate nothing is a hit, so coverage stays 0 although the means are
            // filled in.
            if (pred && pred(c)) ++hits;
            ++n;
        }
    // An area wholly outside the image leaves no pixels, and the division must be skipped.
    if (n) {
        out.r /= n;
        out.g /= n;
        out.b /= n;
        out.a /= n;
        out.coverage = static_cast<double>(hits) / n;
    }
    return out;
}

// Tests the sum, not each channel: (180, 180, 180) gives 540 and is not bright, while (255, 255,
// 31) gives 541 and is. Alpha plays no part.
inline bool isBright(const eng::Color4B& c) { return c.r + c.g + c.b > 3 * 180; }

// The virtuals are the choices a derived fixture can make; SetUp asks for them once the whole
// object exists.
class UiTest : public ::testing::Test {
protected:
    virtual bool wantsGL() const { return false; }
    virtual std::string language() const { return "en"; }
    virtual bool night() const { return false; }

    void SetUp() override {
        namespace fs = std::filesystem;
        std::string tmpl = (fs::temp_directory_path() / "veyrant-ui-XXXXXX").string();
        // The name is written into tmpl's own buffer, so it has to be copied before tmpl goes out
        // of scope.
        const char* made = mkdtemp(tmpl.data());
        ASSERT_NE(made, nullptr);
        dataDir = made;

        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        eng::seedRandom(7);
        eng::Device::setLanguageOverride(language());
        // Has to come before setWritablePath, or a store opened by an earlier test could stay in
        // use.
        eng::UserDefault::destroyInstance();
        eng::FileUtils* fu = eng::FileUtils::getInstance();
        fu->setWritablePath(dataDir);
        fu->setResourceRoot(VEYRANT_RES_ROOT);
        fu->setSearchPaths(gameSearchPaths(night(), language() == "zh"));
        fu->purgeCachedEntries();
        eng::TextureCache::getInstance()->removeAllTextures();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        // Needs dataDir, and places the log where TearDown removes it with the rest.
        logPath = dataDir + "/log.txt";
        eng::setLogFile(logPath);

        eng::AppOptions o;
        o.headless = wantsGL();
        o.noRender = !wantsGL();
        o.windowWidth = 1920;
        o.windowHeight = 1080;
        view = eng::createGLViewForOptions(o);
        ASSERT_NE(view, nullptr);
        if (wantsGL()) {
            ASSERT_TRUE(view->isOpenGLReady());
        }
        view->retain();
        // Same size as the window, which gives the one point to one pixel mapping that measure
        // relies on.
        view->setDesignResolutionSize(1920, 1080, eng::ResolutionPolicy::EXACT_FIT);
        eng::Director* d = eng::Director::getInstance();
        d->setOpenGLView(view);
        d->setAnimationInterval(1.0 / 60);
        d->getEventDispatcher()->setEnabled(true);

        eng::AudioEngine::getInstance()->setNullOutput(true);
        // The audio engine is shared by all tests in the process. Clearing its log before the
        // scene starts makes the effect counts below cover this test alone, first frame included.
        eng::AudioEngine::getInstance()->clearLog();

        scene = eng::Scene::create();
        d->runWithScene(scene);
        d->mainLoop(0);
    }

    void TearDown() override {
        eng::setLogFile("");
        eng::Director* d = eng::Director::getInstance();
        d->reset();
        d->getEventDispatcher()->removeAllEventListeners();
        d->getEventDispatcher()->setEnabled(true);
        eng::AudioEngine::getInstance()->end();
        if (view) {
            // Must run while the view still exists; only then is it taken from the director and
            // released.
            eng::destroyRenderingForView(view);
            d->setOpenGLView(nullptr);
            view->release();
            view = nullptr;
        }
        // Pairs with the retain in frame; image pointers a test has kept end here.
        for (auto* i : held)
            if (i) i->release();
        held.clear();
        eng::UserDefault::destroyInstance();
        eng::Device::setLanguageOverride("");
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    void step(float dt = 1.f / 60) {
        eng::Clock::getInstance()->advance(dt);
        eng::Director::getInstance()->mainLoop(dt);
        // Audio gets the same dt after the director, so sounds started during this frame are
        // already known to it.
        eng::AudioEngine::getInstance()->update(dt);
    }
    void advance(float seconds) {
        // Whole frames only, rounded to the nearest: 1 s is 60 steps, and anything under half a
        // frame is none.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        // Small steps instead of one large dt, so timers and actions see the frame times they
        // would get in play.
        for (int i = 0; i < frames; ++i) step();
    }

    // One frame drawn, then its pixels.
    eng::Image* frame() {
        step();
        eng::Image* img = eng::readViewPixels(view);
        if (img) img->retain();
        // Keeps the image for the rest of the test, so a test can compare several frames.
        held.push_back(img);
        return img;
    }

    // A finger (touch id 0) pressed, moved and lifted in design points.
    void touchDown(const eng::Vec2& p) {
        // A new touch for each press; the same object then serves the moves and the release, so
        // listeners see one continuous finger.
        finger = eng::RefPtr<eng::Touch>(new eng::Touch());
        finger->release();
        finger->setTouchInfo(0, p);
        sendTouch(eng::EventTouch::EventCode::BEGAN);
    }
    void touchMove(const eng::Vec2& p) {
        // The finger is null until the first touchDown, so a move cannot open a gesture.
        finger->setTouchInfo(0, p);
        sendTouch(eng::EventTouch::EventCode::MOVED);
    }
    void touchUp(const eng::Vec2& p) {
        finger->setTouchInfo(0, p);
        sendTouch(eng::EventTouch::EventCode::ENDED);
    }
    void tap(const eng::Vec2& p) {
        // Press and release arrive with no step in between, so no time passes during a tap.
        touchDown(p);
        touchUp(p);
    }
    void sendTouch(eng::EventTouch::EventCode code) {
        eng::EventTouch ev;
        ev.setEventCode(code);
        ev.setTouches({finger.get()});
        eng::Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    }
    void keyRelease(eng::KeyCode code) {
        // false marks the key as going up; no press is sent before it.
        eng::EventKeyboard ev(code, false);
        eng::Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    }

    // How many times the named effect file started, by the audio log.
    int effectStarts(const std::string& file) const {
        int n = 0;
        // Counts only Started records of effects, not music or other events, and the file must
        // match the logged name exactly.
        for (const auto& r : eng::AudioEngine::getInstance()->getLog())
            if (r.kind == eng::AudioKind::Effect && r.event == eng::AudioEvent::Started && r.file == file) ++n;
        return n;
    }
    // Counts starts of every effect file, which suits checks that nothing at all was played.
    int effectStartsTotal() const {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getLog())
            if (r.kind == eng::AudioKind::Effect && r.event == eng::AudioEvent::Started) ++n;
        return n;
    }

    int logLinesContaining(const std::string& text) const;

    std::string dataDir;
    std::string logPath;
    eng::GLView* view = nullptr;
    eng::Scene* scene = nullptr;
    eng::RefPtr<eng::Touch> finger;
    std::vector<eng::Image*> held;
};

// Switches SetUp from noRender to headless, so the GL view must be ready and frame has real pixels
// to read.
class UiGLTest : public UiTest {
protected:
    bool wantsGL() const override { return true; }
};

}  // namespace uitest
