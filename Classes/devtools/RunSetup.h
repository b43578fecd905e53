#pragma once
// The one-line figures of a run, and what the process does around runs when
// it was started with --mode: quit after the result screen in headless
// runs, screenshots of the run at fixed times. It follows the game's events
// (scene/GameEvents.h); the game does not call it.
#include <string>

#include "data/RunModes.h"

namespace RunSetup {

// "run: mode=... rank=... score=... kills=... shots=... hits=... misses=...
// combos=... play_time=... average_time=..." from GameData and the session.
std::string figuresLine();

}  // namespace RunSetup

// What the command line asked for around runs, and the runs seen so far.
class RunDriver {
public:
    static RunDriver* getInstance();

    // Quit once the result screen of the first run has been shown.
    bool quitAfterRun = false;
    // Folder for the run's screenshots; empty: the current folder.
    std::string screenshotDir;
    // Save pictures of the run at 10 s, 30 s and its end.
    bool runScreenshots = false;

    // A run's figures were completed (game over): print them once.
    void reportRun();
    // A run began (the ready countdown is over); `owner` is its layer.
    void runStarted(const void* owner);
    // The run of that layer was left without a game over (back key or
    // button): no figures. A newer run already going is not touched.
    void runLeft(const void* owner) {
        if (owner == runOwner) runInProgress = false;
    }
    // The process is quitting: a run still going prints what it has so far.
    void reportUnfinishedRun();
    // Saves "run_<tag>.png" in the screenshot folder when there is GL.
    void saveRunScreenshot(const std::string& tag);
    // The loading screen goes before the screenshot service would catch it
    // (it captures settled screens): saved as "screen_loading.png".
    void saveLoadingScreenshot();
    // The result screen has settled (its result was stored at game over): quits when asked to.
    void resultShown();
    // A run reported without a result screen to follow (the auto-player left
    // the sensitivity test): quits when asked to quit after the run.
    void leftWithoutResult();

    bool isRunInProgress() const { return runInProgress; }
    int getRunsReported() const { return runsReported; }

private:
    RunDriver() = default;
    void savePicture(const std::string& name);
    // Prints the figures line; the run is over.
    void printFigures();
    void quitWhenDone();
    bool runInProgress = false;
    bool resultSettled = false;
    const void* runOwner = nullptr;
    int runsReported = 0;
};
