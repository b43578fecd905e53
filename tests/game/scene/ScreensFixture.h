/*
 * Starts a fresh app for each test, without rendering, and tears it down afterwards. SetUp builds
 * the harness from options(), boots the app and waits until the scene manager reports Home, so a
 * test body begins on the home screen. The helpers pass waits, lookups and taps to the harness;
 * openMainResult skips the run by filling the shared GameData and switching straight to the
 * result.
 */
#pragma once
// The whole game booted in-process, driven by taps on the real buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "boot/AppDelegate.h"
#include "scene/SceneManager.h"
#include "data/GlobalData.h"
#include "scene/GameOverLayer.h"
#include "scene/games/GameData.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "platform/DesktopHost.h"
#include "support/AppHarness.h"
#include "support/HostCalls.h"
#include "engine/ui/Menu.h"

namespace screens {

class ScreensTest : public ::testing::Test {
protected:
    // Called from SetUp, so an override takes effect before the boot.
    virtual AppHarness::Options options() const {
        AppHarness::Options o;
        o.render = false;
        return o;
    }

    void SetUp() override {
        harness = std::make_unique<AppHarness>(options());
        ASSERT_TRUE(harness->boot(std::make_unique<AppDelegate>()));
        // Loading, then home.
        ASSERT_TRUE(waitFor([] { return SceneManager::getInstance()->getSceneType() == SceneType::Home; }, 3.0));
        harness->advance(0.5);
    }
    void TearDown() override { harness.reset(); }

    bool waitFor(const std::function<bool()>& done, double seconds) { return harness->waitFor(done, seconds); }

    // Look the screen up again after a switch; a pointer taken earlier may belong to a screen that
    // was replaced.
    template <class T>
    T* screen() const {
        return harness->find<T>();
    }

    void tapNode(eng::Node* node) { harness->tapNode(node); }

    // The main-mode result screen for these run figures, on stage.
    GameOverLayer* openMainResult(int score, int kills, int shots, float averageTime, int combo, int playTime) {
        // GameData is a shared singleton: fields not set here keep what an earlier step left, and
        // these six must be in place before the switch.
        GameData* d = GameData::getInstance();
        d->score = score;
        d->killCount = kills;
        d->shotCount = shots;
        d->averageTime = averageTime;
        d->comboCount = combo;
        d->playTime = playTime;
        GlobalData::getInstance()->setTrainingMode(false);
        GlobalData::getInstance()->setEnemyModeType(Main);
        SceneManager::getInstance()->gotoScene(SceneType::GameOver);
        harness->frames(1);
        return screen<GameOverLayer>();
    }

    static bool inGame() { return SceneManager::getInstance()->getSceneType() == SceneType::Game; }

    int hostCallsContaining(const std::string& text) const { return testsupport::hostCallsContaining(text); }

    std::unique_ptr<AppHarness> harness;
};

}  // namespace screens
