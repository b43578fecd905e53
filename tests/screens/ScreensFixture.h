/*
 * Starts the real application for each test and hands it over on the home screen. The harness owns
 * the running game, and the helpers pass waiting, tapping and node lookup on to it, while the
 * current screen is asked of the scene manager.
 */
#pragma once
// The whole game booted in-process, driven by taps on the real buttons.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "AppDelegate.h"
#include "SceneManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "platform/DesktopHost.h"
#include "support/AppHarness.h"
#include "support/HostCalls.h"
#include "engine/ui/Menu.h"

namespace screens {

class ScreensTest : public ::testing::Test {
protected:
    // Called from SetUp(), so a derived fixture can override it, for instance to turn rendering
    // on.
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
        // Lets the home screen run on a little before the test's first tap.
        harness->advance(0.5);
    }
    // Ends the game here, before the members of a derived fixture are destroyed.
    void TearDown() override { harness.reset(); }

    bool waitFor(const std::function<bool()>& done, double seconds) { return harness->waitFor(done, seconds); }

    template <class T>
    T* screen() const {
        return harness->find<T>();
    }

    void tapNode(eng::Node* node) { harness->tapNode(node); }

    static bool inGame() { return SceneManager::getInstance()->getSceneType() == SceneType::Game; }

    int hostCallsContaining(const std::string& text) const { return testsupport::hostCallsContaining(text); }

    std::unique_ptr<AppHarness> harness;
};

}  // namespace screens
