#pragma once
// The whole game booted in-process (AppHarness): loading, home, then runs
// started the way the home screen starts them, driven frame by frame on the
// manual clock with mouse, keys and tilt.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "boot/AppDelegate.h"
#include "devtools/RunSetup.h"
#include "scene/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/runtime/SdlInput.h"
#include "scene/games/AimNode.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/GameData.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameOperation.h"
#include "support/AppHarness.h"

namespace sessiontest {

class SessionTest : public ::testing::Test {
public:
    virtual AppHarness::Options options() const {
        AppHarness::Options o;
        o.render = false;
        o.seed = 5;
        return o;
    }

    void SetUp() override {
        harness = std::make_unique<AppHarness>(options());
        ASSERT_TRUE(harness->boot(std::make_unique<AppDelegate>()));
        GameData::getInstance()->autoPlay = false;
        // Loading's half second, then home.
        harness->advance(0.6);
        ASSERT_EQ(SceneManager::getInstance()->getSceneType(), Home);
    }

    void TearDown() override {
        GameData::getInstance()->autoPlay = false;
        harness.reset();
    }

    AppHarness& h() { return *harness; }
    static UserData* store() { return UserData::getInstance(); }
    static SceneType sceneType() { return SceneManager::getInstance()->getSceneType(); }
    static GameLayerBase* run() { return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()); }

    // What the home screen's buttons do: the session state, then the game screen.
    void startRun(EnemyModeType mode, int rank) {
        RunSetup::prepare(mode, rank);
        SceneManager::getInstance()->gotoScene(Game);
        h().frames(1);
    }
    // Frames until `done` holds or `limit` seconds pass; the seconds it took.
    template <class F>
    double until(F done, double limit) {
        int n = 0;
        const int max = static_cast<int>(limit * 60 + 0.5);
        while (!done() && n < max) {
            h().frames(1);
            ++n;
        }
        return n / 60.0;
    }
    bool untilStarted(double limit = 8) {
        until([] { return run() && run()->getRunStarted(); }, limit);
        return run() && run()->getRunStarted();
    }

    static eng::Size win() { return eng::Director::getInstance()->getWinSize(); }
    static eng::Vec2 centre() {
        const eng::Size w = eng::Director::getInstance()->getWinSize();
        return eng::Vec2(w.width * 0.5f, w.height * 0.5f);
    }
    // A lone target whose centre is `offset` from the crosshair (world units).
    static eng::RefPtr<EnemyNode> targetAtCrosshair(const eng::Vec2& offset = eng::Vec2::ZERO) {
        EnemyCreator* c = run()->getEnemyCreator();
        c->removeAllEnemys();
        return eng::RefPtr<EnemyNode>(c->createEnemyWithPoint(c->convertToNodeSpace(centre() + offset), false));
    }
    // Escape opens the pause board over a run; its Leave (the arrow up from
    // Resume, then Enter) leaves as the back button does.
    void leaveByKeys() {
        h().key(SDLK_ESCAPE);
        h().key(SDLK_UP);
        h().key(SDLK_RETURN);
    }
    // The desktop's right mouse button (the second trigger).
    static void rightClick() {
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.state = SDL_PRESSED;
        eng::SdlInput::getInstance()->handleEvent(e, eng::Director::getInstance()->getOpenGLView());
    }

    std::unique_ptr<AppHarness> harness;
};

}  // namespace sessiontest
