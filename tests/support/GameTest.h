#pragma once
// A piece of the game on the real engine: the director on a manual clock, the
// audio engine with null output (its log shows what played), the game's
// search paths over the generated resources in the chosen style and
// language, a settings store in a temp folder and, for pixel checks, the
// offscreen GL view. Every case starts from a fresh game state
// (resetGameState), so the language and the stored settings of one case
// never reach the next.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "boot/GameState.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "engine/runtime/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "engine/runtime/ViewFactory.h"
#include "engine/render/Image.h"
#include "support/LogLines.h"
#include "support/PixelCheck.h"
#include "support/TempDir.h"
#include "engine/render/Screenshots.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "boot/GameBoot.h"
#include "engine/runtime/Frame.h"

namespace gametest {

// The game's folder order (kept here for tests that name it).
inline std::vector<std::string> gameSearchPaths(bool night, bool chinese) { return ::gameSearchPaths(night, chinese); }

using pixels::measure;
using pixels::Region;

inline bool isBright(const eng::Color4B& c) { return c.r + c.g + c.b > 3 * 180; }

class GameTest : public ::testing::Test {
protected:
    virtual bool wantsGL() const { return false; }
    virtual std::string language() const { return "en"; }
    virtual bool night() const { return false; }
    virtual int windowWidth() const { return 1920; }
    virtual int windowHeight() const { return 1080; }
    virtual long seed() const { return 7; }
    // Read language.xml before the test (texts through getText).
    virtual bool loadsLanguageTable() const { return false; }

    void SetUp() override {
        ASSERT_FALSE(dataFolder.path().empty());
        dataDir = dataFolder.path();

        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        eng::seedRandom(seed());
        // What a fresh launch starts from, then the game's one boot.
        resetGameState();
        eng::UserDefault::destroyInstance();
        eng::FileUtils::getInstance()->setWritablePath(dataDir);
        BootOptions boot;
        boot.resRoot = VEYRANT_RES_ROOT;
        boot.language = language();
        boot.night = night();
        bootGame(boot);
        if (loadsLanguageTable()) LanguageService::getInstance()->load();
        logPath = dataDir + "/log.txt";
        eng::setLogFile(logPath);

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

        eng::AudioEngine::getInstance()->setNullOutput(true);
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
            eng::destroyRenderingForView(view);
            d->setOpenGLView(nullptr);
            view->release();
            view = nullptr;
        }
        for (auto* i : held)
            if (i) i->release();
        held.clear();
        resetGameState();
        eng::Device::setLanguageOverride("");
    }

    void step(float dt = 1.f / 60) { eng::runFrame(dt); }
    void advance(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) step();
    }

    // One frame drawn, then its pixels.
    eng::Image* frame() {
        step();
        eng::Image* img = eng::readViewPixels(view);
        if (img) img->retain();
        held.push_back(img);
        return img;
    }

    // A finger (touch id 0) pressed, moved and lifted in design points.
    void touchDown(const eng::Vec2& p) {
        finger = eng::makeRef<eng::Touch>();
        finger->setTouchInfo(0, p);
        sendTouch(eng::EventTouch::EventCode::BEGAN);
    }
    void touchMove(const eng::Vec2& p) {
        finger->setTouchInfo(0, p);
        sendTouch(eng::EventTouch::EventCode::MOVED);
    }
    void touchUp(const eng::Vec2& p) {
        finger->setTouchInfo(0, p);
        sendTouch(eng::EventTouch::EventCode::ENDED);
    }
    void tap(const eng::Vec2& p) {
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
        eng::EventKeyboard ev(code, false);
        eng::Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    }

    // How many times the named effect file started, by the audio log.
    int effectStarts(const std::string& file) const {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getLog())
            if (r.kind == eng::AudioKind::Effect && r.event == eng::AudioEvent::Started && r.file == file) ++n;
        return n;
    }
    int effectStartsTotal() const {
        int n = 0;
        for (const auto& r : eng::AudioEngine::getInstance()->getLog())
            if (r.kind == eng::AudioKind::Effect && r.event == eng::AudioEvent::Started) ++n;
        return n;
    }

    int logLinesContaining(const std::string& text) const { return testsupport::countLogLines(logPath, text); }

    TempDir dataFolder{"veyrant-game"};
    std::string dataDir;
    std::string logPath;
    eng::GLView* view = nullptr;
    eng::Scene* scene = nullptr;
    eng::RefPtr<eng::Touch> finger;
    std::vector<eng::Image*> held;
};

class GameGLTest : public GameTest {
protected:
    bool wantsGL() const override { return true; }
};

}  // namespace gametest
