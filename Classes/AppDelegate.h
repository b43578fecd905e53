/*
 * Declares the application object whose overrides handle launch, moves to background and
 * foreground, and termination.
 */
#pragma once
#include "platform/Application.h"

// The game's application object.
class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
};
