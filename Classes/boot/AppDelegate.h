#pragma once
#include <string>

#include "boot/RunLogKeeper.h"
#include "engine/runtime/Application.h"

struct BootOptions;

// The game's application object.
class AppDelegate : public eng::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // What the command line asks of the game's boot (language; the host of
    // this platform).
    static BootOptions bootOptionsFor(const eng::AppOptions& options);
    void applicationWillTerminate() override;

private:
    // A screen that names the missing resource folder and how to build it.
    void showMissingResources(const std::string& folder);
    RunLogKeeper runLog;
};
