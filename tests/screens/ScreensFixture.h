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
#include "engine/ui/Menu.h"

namespace screens {

// The first child of the running scene that is a T.
template <class T>
T* findLayer(eng::Scene* scene) {
    if (!scene) return nullptr;
    for (eng::Node* n : scene->getChildren())
        if (auto* t = dynamic_cast<T*>(n)) return t;
    return nullptr;
}

class ScreensTest : public ::testing::Test {
protected:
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

    // Steps game time until `done` holds; false when `seconds` pass first.
    bool waitFor(const std::function<bool()>& done, double seconds) {
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            harness->frames(1);
        }
        return done();
    }

    template <class T>
    T* screen() const {
        return findLayer<T>(harness->scene());
    }

    // A tap on the centre of a node, through the window's input path.
    void tapNode(eng::Node* node) {
        ASSERT_NE(node, nullptr);
        const eng::Vec2 at = node->getParent()->convertToWorldSpace(node->getPosition());
        harness->tap(at);
    }

    static bool inGame() { return SceneManager::getInstance()->getSceneType() == SceneType::Game; }

    int hostCallsContaining(const std::string& text) const {
        std::ifstream in(DesktopHost::callLogPath());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }

    std::unique_ptr<AppHarness> harness;
};

}  // namespace screens
