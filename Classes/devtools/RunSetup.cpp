/*
 * Formats a run's figures as one line and decides when the process quits or saves pictures around
 * runs. A start records the owner and the rank, a report prints the line and counts the run, and a
 * settled result screen then permits quitting. These steps share a few flags, and a new start
 * clears the settled one, so an earlier result can't end the process during a later run.
 */
#include "devtools/RunSetup.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/platform/FileUtils.h"
#include "platform/PlatformUtil.h"
#include "engine/render/Screenshots.h"
#include "scene/games/GameData.h"

namespace {

// The rank noted when a run starts. figuresLine() prints it for training modes, so a rank changed
// afterwards doesn't alter the line.
int playedRank = 1;

}  // namespace

namespace RunSetup {

std::string figuresLine() {
    const GameData* d = GameData::getInstance();
    const GlobalData* g = GlobalData::getInstance();
    // The main mode's rank is its level, which rises during the run.
    const int rank = g->getTrainingMode() ? playedRank : g->getEnemyModeRank();
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "run: mode=%s rank=%d score=%d kills=%d shots=%d hits=%d misses=%d combos=%d play_time=%d "
                  "average_time=%.3f",
                  modeName(g->getEnemyModeType()), rank, d->score, d->killCount, d->shotCount, d->hitCount,
                  d->missCount, d->comboCount, d->playTime, static_cast<double>(d->averageTime));
    return buf;
}

}  // namespace RunSetup

RunDriver* RunDriver::getInstance() {
    static RunDriver driver;
    return &driver;
}

void RunDriver::runStarted(const void* owner) {
    runInProgress = true;
    resultSettled = false;
    runOwner = owner;
    playedRank = GlobalData::getInstance()->getEnemyModeRank();
    eng::log("run started: mode=%s rank=%d", RunSetup::modeName(GlobalData::getInstance()->getEnemyModeType()),
             playedRank);
}

void RunDriver::printFigures() {
    runInProgress = false;
    std::printf("%s\n", RunSetup::figuresLine().c_str());
    std::fflush(stdout);
}

void RunDriver::reportRun() {
    ++runsReported;
    printFigures();
}

// Printing clears the flag, so a run already reported isn't printed a second time at exit.
void RunDriver::reportUnfinishedRun() {
    if (runInProgress) printFigures();
}

void RunDriver::saveRunScreenshot(const std::string& tag) { savePicture("run_" + tag + ".png"); }

void RunDriver::saveLoadingScreenshot() { savePicture("screen_loading.png"); }

void RunDriver::savePicture(const std::string& name) {
    if (!runScreenshots) return;
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (!view || !view->isOpenGLReady()) return;
    std::string dir = screenshotDir;
    // An empty folder stays empty: adding a slash would point at the root instead of the current
    // folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    if (!dir.empty()) eng::FileUtils::getInstance()->createDirectory(dir);
    const std::string path = dir + name;
    if (eng::saveScreenshot(path))
        eng::log("screenshot: %s", path.c_str());
    else
        eng::log("screenshot: could not save %s", path.c_str());
}

void RunDriver::resultShown() {
    resultSettled = true;
    quitWhenDone();
}

void RunDriver::leftWithoutResult() {
    if (quitAfterRun && runsReported > 0) PlatformUtil::getInstance()->quitGame();
}

// A reported run whose result screen hasn't settled yet keeps the process going.
void RunDriver::quitWhenDone() {
    if (!quitAfterRun || runsReported == 0 || !resultSettled) return;
    PlatformUtil::getInstance()->quitGame();
}
