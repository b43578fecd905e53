// The command-line tools follow the game through its events. This file's
// object is linked straight into the binary and the tests, so the
// subscription below is made before main().
#include <cstdio>
#include <string>

#include "data/RunModes.h"
#include "devtools/ButtonReport.h"
#include "devtools/LookReport.h"
#include "devtools/RunSetup.h"
#include "devtools/Tour.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
#include "scene/GameEvents.h"
#include "scene/SensitivityFinderBoard.h"
#include "scene/SensitivityFinderRun.h"
#include "scene/games/GameLayerBase.h"

namespace {

// Pictures of a run at these seconds of play, and one this long after its end mark shows.
constexpr float kRunShotTimes[] = {10.f, 30.f};
constexpr float kEndShotDelay = 0.7f;
// Long enough for the result screen to settle and be captured.
constexpr float kQuitAfterResultDelay = 2.5f;

void launched(const eng::AppOptions& o) {
    RunDriver* run = RunDriver::getInstance();
    run->screenshotDir = o.screenshotDir;
    const bool direct = RunSetup::directRun().requested;
    // Without a window nobody can leave the result screen: one run, then quit.
    run->quitAfterRun = direct && (o.headless || o.noRender);
    run->runScreenshots = direct && (o.headless || !o.screenshotDir.empty());
    // A window driven from outside learns where to click from the log.
    eng::GLView* view = eng::Director::getInstance()->getOpenGLView();
    if (eng::getLogLevel() == eng::LogLevel::Debug && view && view->isOpenGLReady() && !view->isOffscreen())
        ButtonReport::install();
    if (eng::getLogLevel() == eng::LogLevel::Debug && view && view->isOpenGLReady() && !view->isOffscreen())
        LookReport::install();
    if (o.tour) Tour::getInstance()->start(o.screenshotDir);
}

void terminating(eng::Application& app) {
    // Quitting mid-run (a time limit, the window closed): the figures so far.
    RunDriver* run = RunDriver::getInstance();
    if (run->isRunInProgress())
        if (GameLayerBase* layer = GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()))
            layer->calculateGameData();
    run->reportUnfinishedRun();
    // A tour that stopped early (logged with its step) did not do its job.
    if (!Tour::getInstance()->getFailure().empty()) app.setExitStatus(1);
}

void follow(const GameEvent& e) {
    RunDriver* run = RunDriver::getInstance();
    switch (e.kind) {
        case GameEventKind::Launched:
            if (e.options) launched(*e.options);
            break;
        case GameEventKind::Terminating:
            if (e.app) terminating(*e.app);
            break;
        case GameEventKind::DirectRunLoading:
            run->saveLoadingScreenshot();
            break;
        case GameEventKind::RunStarted:
            run->runStarted(e.node);
            if (!e.node) break;
            for (float t : kRunShotTimes) {
                const std::string tag = std::to_string(static_cast<int>(t)) + "s";
                e.node->scheduleOnce([tag](float) { RunDriver::getInstance()->saveRunScreenshot(tag); }, t,
                                     "runShot" + tag);
            }
            break;
        case GameEventKind::RunEndShown:
            if (e.node)
                e.node->scheduleOnce([](float) { RunDriver::getInstance()->saveRunScreenshot("end"); },
                                     kEndShotDelay, "runShotEnd");
            break;
        case GameEventKind::RunEnded:
            run->reportRun();
            break;
        case GameEventKind::RunLeft:
            run->runLeft(e.node);
            break;
        case GameEventKind::LeftWithoutResult:
            run->leftWithoutResult();
            break;
        case GameEventKind::SensitivityFound:
            // Beside the run's figures line: what the finder proposes, and each block.
            if (auto* board = dynamic_cast<SensitivityFinderBoard*>(e.node)) {
                std::printf("%s\n", finder::summaryLine(board->getSearch()).c_str());
                std::fflush(stdout);
            }
            break;
        case GameEventKind::ResultScreenShown:
            if (run->quitAfterRun && e.node)
                e.node->scheduleOnce([](float) { RunDriver::getInstance()->resultShown(); }, kQuitAfterResultDelay,
                                     "quitAfterRun");
            break;
    }
}

[[maybe_unused]] const int kSubscription = GameEvents::subscribe(follow);

}  // namespace
