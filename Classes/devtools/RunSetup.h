#pragma once
// Starting a run by mode name (the command line),
// the one-line figures of a run, and what the process does around runs when
// it was started with --mode: quit after the result screen in headless
// runs, screenshots of the run at fixed times.
#include <string>

#include "data/EnemyModeType.h"

namespace RunSetup {

// The enumerator name ("JiChu" ... "SpeedBall", "Main").
const char* modeName(EnemyModeType type);
// False for a name that is not one of the thirteen (exact spelling).
bool modeFromName(const std::string& name, EnemyModeType& out);
// "JiChu, Fangshoufanji, ..., Main".
std::string validModeNames();

// Session state for a run of `type`: training mode for every drill, the
// sensitivity test at rank 3, the main mode from level 1; a drill takes
// `rank` (1..6), or its stored rank when `rank` is 0 or less.
void prepare(EnemyModeType type, int rank);

// "run: mode=... rank=... score=... kills=... shots=... hits=... misses=...
// combos=... play_time=... average_time=..." from GameData and the session.
std::string figuresLine();

}  // namespace RunSetup

// Process-wide choices made on the command line that the run layer and the
// screens consult.
class RunDriver {
public:
    static RunDriver* getInstance();

    // The run was asked for on the command line.
    bool directRun = false;
    EnemyModeType directMode = Main;
    int directRank = 0;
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
