#include "engine/runtime/Application.h"

#include <signal.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <cmath>
#include <ctime>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/ViewFactory.h"
#include "engine/runtime/Frame.h"
#include "engine/runtime/ScreenshotHook.h"

namespace eng {

Application* Application::s_instance = nullptr;

namespace {
// The log file the last setUp opened; a later run may move it, a test's stays.
std::string s_runLog;

// SIGINT or SIGTERM caught by the frame loop (0: none).
volatile std::sig_atomic_t s_quitSignal = 0;

// glibc raises its mmap threshold to the size of each large block freed, so
// later frame-sized buffers (a decoded picture, a screenshot: 8 MB each at
// 1920x1080) come from the heap and stay resident once freed. With the
// threshold fixed at glibc's own starting value they go back when freed.
void keepLargeBlocksMapped() {
#ifdef __GLIBC__
    static const bool set = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)set;
#endif
}

// The texture cache would otherwise keep every picture any screen ever drew
// (the full-screen loading picture alone is 8 MB at 1920x1080). A frame after
// a new scene is first drawn, when the old one and whatever it let go of are
// gone, pictures nothing holds any more leave the cache; a later screen that
// wants one reads its file again.
void installTextureRelease() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view || !view->isOpenGLReady()) return;
    struct Seen {
        const Scene* scene = nullptr;
        bool changed = false;
    };
    auto seen = std::make_shared<Seen>();
    Director::getInstance()->addAfterDrawHook([seen] {
        const Scene* running = Director::getInstance()->getRunningScene();
        if (seen->changed) {
            seen->changed = false;
            TextureCache::getInstance()->removeUnusedTextures();
        }
        if (running != seen->scene) {
            seen->scene = running;
            seen->changed = true;
        }
    });
}
extern "C" void onQuitSignal(int sig) { s_quitSignal = sig; }

// SDL turns these signals into a quit event that only a window's loop reads,
// so headless and no-render games ran on. Caught here for every mode; the
// handler resets itself, so a second signal ends the process at once.
class QuitSignals {
public:
    QuitSignals() {
        s_quitSignal = 0;
        struct sigaction quit {};
        quit.sa_handler = onQuitSignal;
        sigemptyset(&quit.sa_mask);
        quit.sa_flags = SA_RESETHAND;
        sigaction(SIGINT, &quit, &_oldInt);
        sigaction(SIGTERM, &quit, &_oldTerm);
    }
    ~QuitSignals() {
        sigaction(SIGINT, &_oldInt, nullptr);
        sigaction(SIGTERM, &_oldTerm, nullptr);
    }
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

private:
    struct sigaction _oldInt {}, _oldTerm {};
};
}  // namespace

Application::Application() { s_instance = this; }

Application::~Application() {
    if (s_instance == this) s_instance = nullptr;
}

bool Application::setUp(const AppOptions& options) {
    _options = options;
    keepLargeBlocksMapped();
    seedRandom(options.seed >= 0 ? options.seed : static_cast<long>(std::time(nullptr)));
    Clock* clock = Clock::getInstance();
    const bool manual = options.manualClock || options.headless || options.noRender;
    clock->setMode(manual ? Clock::Mode::Manual : Clock::Mode::Real);

    FileUtils* fu = FileUtils::getInstance();
    if (!options.resRoot.empty()) fu->setResourceRoot(options.resRoot);
    if (!options.dataDir.empty()) fu->setWritablePath(options.dataDir);
    // Every mode keeps its log in the writable folder, unless someone (a test)
    // already sends the log elsewhere.
    if (getLogFile().empty() || getLogFile() == s_runLog) {
        s_runLog = fu->getWritablePath() + "veyrant.log";
        setLogFile(s_runLog);
    }

    initGLContextAttrs();
    GLView* view = createGLViewForOptions(options);
    if (!view) {
        log("could not create the display");
        return false;
    }
    Director::getInstance()->setOpenGLView(view);
    Director::getInstance()->setDisplayStats(options.stats);
    installScreenshots(options);
    installTextureRelease();
    // Headless runs mix into nothing at game pace.
    if (manual) AudioEngine::getInstance()->setNullOutput(true);
    return true;
}

void Application::tearDown() {
    // No request outlives the app: its worker would run on into the exit.
    HttpClient::destroyInstance();
    Director* d = Director::getInstance();
    d->reset();
    AudioEngine::getInstance()->end();
    if (GLView* v = d->getOpenGLView()) {
        destroyRenderingForView(v);
        d->setOpenGLView(nullptr);
    }
    // Close the run's own log: a test's temp folder goes away after the run.
    if (!s_runLog.empty() && getLogFile() == s_runLog) setLogFile("");
    s_runLog.clear();
}

namespace {
struct LoopState {
    long frames = 0;
    double gameTime = 0;
    double last = 0;
};

// One turn of the frame loop; false once the loop should end. `pace`: sleep
// out the frame interval when nothing else paces the loop.
bool stepLoop(LoopState& s, const AppOptions& options, bool pace) {
    Director* d = Director::getInstance();
    Clock* clock = Clock::getInstance();
    if (d->isEndRequested()) return false;
    if (s_quitSignal) {
        log("quitting on %s", s_quitSignal == SIGINT ? "SIGINT" : "SIGTERM");
        return false;
    }
    GLView* v = d->getOpenGLView();
    if (v && v->windowShouldClose()) return false;
    const double interval = d->getAnimationInterval();
    float dt;
    if (clock->isManual()) {
        dt = static_cast<float>(interval);
    } else {
        // Pace the loop ourselves when the swap does not (no vsync).
        double now = clock->now();
        double wait = s.last + interval - now;
        if (pace && wait > 0.0005) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        now = clock->now();
        dt = static_cast<float>(std::min(now - s.last, 0.25));
        s.last = now;
    }
    dt = runFrame(dt);
    // Game time stands still while the frame loop is stopped (background).
    if (d->isAnimating()) {
        ++s.frames;
        s.gameTime += dt;
    }
    if (options.frames >= 0 && s.frames >= options.frames) return false;
    if (options.seconds >= 0 && s.gameTime + 1e-9 >= options.seconds) return false;
    return true;
}

#ifdef __EMSCRIPTEN__
// The browser calls the frame loop once per animation frame; the main
// thread never waits.
struct WebLoop {
    Application* app;
    LoopState state;
};

void webFrame(void* arg) {
    auto* loop = static_cast<WebLoop*>(arg);
    if (stepLoop(loop->state, loop->app->getOptions(), false)) return;
    emscripten_cancel_main_loop();
    loop->app->applicationWillTerminate();
    loop->app->tearDown();
    log("frame loop ended");
    delete loop;
}
#endif
}  // namespace

int Application::run(const AppOptions& options) {
    // Before setUp: SDL, started there, leaves a signal alone that already has a handler.
    QuitSignals signals;
    _exitStatus = 0;
    if (!setUp(options)) return 1;
    if (!applicationDidFinishLaunching()) {
        tearDown();
        return 1;
    }
    LoopState state;
    state.last = Clock::getInstance()->now();
#ifdef __EMSCRIPTEN__
    // Does not return: the page keeps the application alive.
    emscripten_set_main_loop_arg(webFrame, new WebLoop{this, state}, 0, 1);
#endif
    while (stepLoop(state, _options, true)) {
    }
    applicationWillTerminate();
    tearDown();
    return _exitStatus;
}

}  // namespace eng
