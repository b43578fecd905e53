#pragma once
// An application for the runtime tests: the game's hooks, and the frame loop
// stops in the background as the game's does.
#include "engine/core/Director.h"
#include "engine/runtime/Application.h"

struct TestApp : eng::Application {
    int background = 0, foreground = 0;
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {
        ++background;
        eng::Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        ++foreground;
        eng::Director::getInstance()->startAnimation();
    }
};
