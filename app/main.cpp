// veyrant: the game on the desktop, in a window or headless.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "boot/AppDelegate.h"
#include "boot/Version.h"
#include "devtools/RunHistory.h"
#include "devtools/RunSetup.h"
#include "Demos.h"
#include "boot/GameBoot.h"
#include "devtools/ReplayDriver.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/platform/FileUtils.h"

namespace {

// Turns the command line into options, then takes one of three paths: the run log tools, a demo
// scene or the game. parseArgs fills the options and two request structs, and main acts on its
// code: 0 goes on, 1 ends with success, anything else becomes the exit code. The log tools return
// before an application object exists. Otherwise the replay driver gets its version and record
// path, and a replay file is loaded and applied, before DemoApp or GameApp runs with the options.
// After the run, the same options tell whether a requested screenshot came too late.
void usage() {
    std::printf(
        "usage: veyrant [options]\n"
        "  --headless             render offscreen (EGL), no window\n"
        "  --no-render            no drawing at all (logic only)\n"
        "  --data-dir DIR         folder for settings and logs (veyrant.log)\n"
        "  --res-dir DIR          folder holding res/ and fonts/ (default: $VEYRANT_RES_ROOT, else next to the binary)\n"
        "  --language CODE        en | zh | ja | zh_TW\n"
        "  --seed N               random seed (default: time)\n"
        "  --mode NAME --rank N   start a run directly (mode: JiChu ... SpeedBall, Main; rank 1 to 6)\n"
        "  --autoplay             let the auto-player aim and shoot\n"
        "  --tour                 press through every screen and board (auto-player runs),\n"
        "                         a screenshot of each in --screenshot-dir, then quit\n"
        "  --frames N             quit after N frames (N > 0)\n"
        "  --seconds S            quit after S seconds of game time (S > 0)\n"
        "  --screenshot-dir DIR   save a PNG of every screen once it has settled\n"
        "  --screenshot-at S      save a PNG at game time S\n"
        "  --fixed-step           game time advances 1/60 s per frame, whatever the wall clock\n"
        "                         says (the default headless): a window or browser run repeats\n"
        "  --stats                show draw calls and quads per frame\n"
        "  --window WxH           window size in pixels, sides 64 to 16384 (default: fits the desktop)\n"
        "  --fullscreen           fullscreen window\n"
        "  --verbose              debug lines in the log too (same as VEYRANT_LOG=debug)\n"
        "  --record FILE          write the session (options, seed, settings, frame times and\n"
        "                         every input event) to FILE when it ends\n"
        "  --replay FILE          play a recorded session again (with --headless, --no-render or in\n"
        "                         a window), on a temporary store unless --data-dir is given\n"
        "  --version              print the version and quit\n"
        "  --history              print the runs kept in the data folder by mode, then exit\n"
        "  --export FILE          write every run kept to FILE (.csv or .json), then exit\n"
        "  --demo NAME            engine demo scene (");
    // The text above stops at an open bracket; the loop fills in the registered demo names, so a
    // new demo shows up here without an edit.
    bool first = true;
    for (auto& kv : demoRegistry()) {
        std::printf("%s%s", first ? "" : ", ", kv.first.c_str());
        first = false;
    }
    std::printf(")\n");
}

// Succeeds only when strtod used up the whole string: "12x" stops at the x, "" leaves end at s,
// and "inf", "nan" or "1e999" give a value that is not finite. On failure *out keeps its old
// value.
bool parseNumber(const char* s, double* out) {
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (!end || *end != '\0' || end == s || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// "1280x720": two runs of decimal digits around an 'x'. Sides too long for
// a long come out as LONG_MAX, beyond every limit.
bool parseWindowSize(const char* s, long* w, long* h) {
    // Takes p by reference and moves it past the digits, so the second call carries on where the
    // first one stopped.
    auto side = [](const char*& p, long* out) {
        // strtol would also accept leading blanks and a sign, so the first character must be a
        // digit. The cast is needed because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
        char* end = nullptr;
        // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would
        // be taken for this number's.
        errno = 0;
        *out = std::strtol(p, &end, 10);
        if (errno == ERANGE) *out = std::numeric_limits<long>::max();
        p = end;
        return true;
    };
    const char* p = s;
    // The tests run left to right: first side, the x, second side. If the string ends where the x
    // should be, p steps past the terminator, but the function returns without reading there.
    if (!side(p, w) || *p++ != 'x' || !side(p, h)) return false;
    // Anything after the second side fails the parse, as in "1280x720p".
    return *p == '\0';
}

constexpr int kMinRank = 1, kMaxRank = 6;

// The game time at which the run's own limits stop it (infinity without one):
// the frame loop quits after the frame that reaches either limit.
double runEndTime(const eng::AppOptions& o, double frameInterval) {
    double frames = std::numeric_limits<double>::infinity();
    if (o.frames > 0) frames = static_cast<double>(o.frames);
    // A part frame counts as a whole one: 1.99 s at 1/60 s is 119.4 frames, so 120. The small
    // subtraction keeps an exact multiple from rounding up a frame, should 2 s come out a hair
    // above 120.
    if (o.seconds > 0 && frameInterval > 0) frames = std::min(frames, std::ceil(o.seconds / frameInterval - 1e-9));
    return frames * frameInterval;
}

// The run's header line in the log: version, the command line, the machine.
std::string runHeader(int argc, char** argv) {
    std::string h = "veyrant " VEYRANT_VERSION " | options:";
    for (int i = 1; i < argc; ++i) h += std::string(" ") + argv[i];
    if (argc <= 1) h += " (none)";
    return h + " | machine: " + eng::describeMachine();
}

// After the run: a picture asked for beyond its end was never taken.
void reportMissedScreenshot(const eng::AppOptions& o) {
    // A negative screenshotAt means that no picture was asked for.
    if (o.screenshotAt < 0 || o.noRender) return;
    const double end = runEndTime(o, eng::Director::getInstance()->getAnimationInterval());
    // With --frames 60 at 1/60 s the end is 1 s: a picture at 1 passes within the tolerance, one
    // at 1.5 is reported. A run without limits ends at infinity, so it reports nothing.
    if (o.screenshotAt > end + 1e-6)
        std::fprintf(stderr,
                     "veyrant: the run ended at %.2f s of game time, before --screenshot-at %.2f: "
                     "no picture was taken\n",
                     end, o.screenshotAt);
}

// What the command line asks of the recorder and the player.
struct ReplayFiles {
    std::string record, replay;
};

// What the run log tools were asked for; they run instead of the game.
struct RunLogRequest {
    bool history = false;
    std::string exportFile;
};

// Returns 0 on success, 2 on a bad command line (message printed). The run
// log tools' options go to `runLogTools` when given.
int parseArgs(int argc, char** argv, eng::AppOptions& o, ReplayFiles& files, RunLogRequest* runLogTools = nullptr) {
    // Takes the log tools' options when the caller passed no request, so the loop below can write
    // to runLog without testing a pointer.
    RunLogRequest unused;
    RunLogRequest& runLog = runLogTools ? *runLogTools : unused;
    // Tells an explicit --window from the default size; both the replay check and the desktop
    // fitting after the loop depend on it.
    bool windowGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i onto the value, so the loop skips it and later messages can print it as argv[i].
        // The next argument is taken whatever it looks like: "--data-dir --stats" names a folder
        // "--stats".
        auto need = [&](const char* what) -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "veyrant: %s needs %s\n", a.c_str(), what);
                return nullptr;
            }
            return argv[++i];
        };
        auto number = [&](const char* what, double* out) -> bool {
            const char* v = need(what);
            if (!v) return false;
            if (!parseNumber(v, out)) {
                std::fprintf(stderr, "veyrant: %s expects a number, got '%s'\n", a.c_str(), v);
                return false;
            }
            return true;
        };
        // Counts and limits: a zero or negative one would run for ever.
        auto positive = [&](const char* what, double* out) -> bool {
            if (!number(what, out)) return false;
            if (*out <= 0) {
                std::fprintf(stderr, "veyrant: %s must be above 0, got '%s'\n", a.c_str(), argv[i]);
                return false;
            }
            return true;
        };
        auto whole = [&](double v) -> bool {
            // Below 1e15 a double holds every whole number exactly, so the later cast to an
            // integer changes nothing. "1e3" passes as 1000, 2.5 does not.
            if (v == std::floor(v) && std::fabs(v) < 1e15) return true;
            std::fprintf(stderr, "veyrant: %s expects a whole number of at most 15 digits, got '%s'\n", a.c_str(), argv[i]);
            return false;
        };
        double num = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--no-render") o.noRender = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--tour") o.tour = true;
        else if (a == "--stats") o.stats = true;
        else if (a == "--fixed-step") o.manualClock = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--data-dir") { const char* v = need("a folder"); if (!v) return 2; o.dataDir = v; }
        else if (a == "--res-dir") { const char* v = need("a folder"); if (!v) return 2; o.resRoot = v; }
        else if (a == "--language") {
            const char* v = need("a language code");
            if (!v) return 2;
            std::string l = v;
            if (l != "en" && l != "zh" && l != "ja" && l != "zh_TW") {
                std::fprintf(stderr, "veyrant: unknown language '%s' (en, zh, ja, zh_TW)\n", v);
                return 2;
            }
            o.language = l;
        }
        else if (a == "--seed") {
            // number must come first: it sets num, which whole then tests.
            if (!number("a number", &num) || !whole(num)) return 2;
            o.seed = static_cast<long>(num);
        }
        else if (a == "--mode") {
            const char* v = need("a mode name");
            if (!v) return 2;
            EnemyModeType type = Main;
            // Called only to check the name; the type it fills in is dropped and the options keep
            // the text.
            if (!RunSetup::modeFromName(v, type)) {
                std::fprintf(stderr, "veyrant: unknown mode '%s' (%s)\n", v, RunSetup::validModeNames().c_str());
                return 2;
            }
            o.mode = v;
        }
        else if (a == "--rank") {
            if (!number("a rank", &num)) return 2;
            // Checked while still a double, so 2.5 is refused rather than cut down to 2, and a
            // huge value never reaches the cast to int.
            if (num != std::floor(num) || num < kMinRank || num > kMaxRank) {
                std::fprintf(stderr, "veyrant: --rank must be one of 1, 2, 3, 4, 5, 6, got '%s'\n", argv[i]);
                return 2;
            }
            o.rank = static_cast<int>(num);
        }
        else if (a == "--frames") {
            if (!positive("a number of frames", &num) || !whole(num)) return 2;
            o.frames = static_cast<long>(num);
        }
        else if (a == "--seconds") { if (!positive("a number of seconds", &num)) return 2; o.seconds = num; }
        else if (a == "--screenshot-dir") { const char* v = need("a folder"); if (!v) return 2; o.screenshotDir = v; }
        else if (a == "--screenshot-at") {
            if (!number("a time", &num)) return 2;
            // Time 0 is allowed here, unlike --frames and --seconds, which must be above 0.
            if (num < 0) {
                std::fprintf(stderr, "veyrant: --screenshot-at must be 0 or later, got '%s'\n", argv[i]);
                return 2;
            }
            o.screenshotAt = num;
        }
        else if (a == "--verbose") eng::setLogLevel(eng::LogLevel::Debug);
        else if (a == "--record") { const char* v = need("a file"); if (!v) return 2; files.record = v; }
        else if (a == "--replay") { const char* v = need("a file"); if (!v) return 2; files.replay = v; }
        else if (a == "--history") runLog.history = true;
        else if (a == "--export") { const char* v = need("a file name"); if (!v) return 2; runLog.exportFile = v; }
        else if (a == "--demo") { const char* v = need("a demo name"); if (!v) return 2; o.demo = v; }
        else if (a == "--window") {
            const char* v = need("WxH");
            if (!v) return 2;
            long w = 0, h = 0;
            if (!parseWindowSize(v, &w, &h)) {
                std::fprintf(stderr, "veyrant: --window expects WxH, e.g. 1280x720\n");
                return 2;
            }
            constexpr int lo = eng::AppOptions::kMinWindowSide, hi = eng::AppOptions::kMaxWindowSide;
            // Compared as long, before the casts to int below: an overlong side, held at LONG_MAX,
            // fails against the upper limit instead of being cut to some smaller number.
            if (w < lo || h < lo || w > hi || h > hi) {
                std::fprintf(stderr, "veyrant: --window sides must be %d to %d pixels, got '%s'\n", lo, hi, v);
                return 2;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
            windowGiven = true;
        } else if (a == "--help" || a == "-h") {
            // Ends parsing at once, so options after it are not looked at. Code 1 means done with
            // nothing to run; main turns it into exit code 0.
            usage();
            return 1;
        } else if (a == "--version") {
            std::printf("veyrant %s\n", VEYRANT_VERSION);
            return 1;
        } else {
            std::fprintf(stderr, "veyrant: unknown option '%s'\n", a.c_str());
            usage();
            return 2;
        }
    }
    // Runs after the loop, so the order of the options does not matter. An option counts as given
    // when its field has left the unset state tested here: text not empty, seed or rank 0 or more,
    // frames or seconds above 0.
    if (!files.replay.empty() && (!o.mode.empty() || o.seed >= 0 || o.rank >= 0 || o.autoplay || o.tour ||
                                  !o.demo.empty() || o.frames > 0 || o.seconds > 0 || !o.language.empty() ||
                                  windowGiven || o.fullscreen || !files.record.empty())) {
        std::fprintf(stderr,
                     "veyrant: --replay takes the session's options from its file; it goes with --headless, "
                     "--no-render, --data-dir, --res-dir, --screenshot-dir, --screenshot-at, --stats and "
                     "--verbose only\n");
        return 2;
    }
    if (!files.record.empty() && (o.tour || !o.demo.empty())) {
        std::fprintf(stderr, "veyrant: --record records the game, not %s\n", o.tour ? "the tour" : "a demo");
        return 2;
    }
    if (o.headless && o.noRender) o.headless = false;  // no drawing wins
    // The window is fitted to the desktop only when neither a size nor fullscreen was asked for.
    o.fitWindowToDesktop = !windowGiven && !o.fullscreen;
    return 0;
}

// Runs one registered demo scene.
class DemoApp : public eng::Application {
public:
    explicit DemoApp(DemoFactory f) : _factory(std::move(f)) {}
    bool applicationDidFinishLaunching() override {
        // Booting comes before the factory call, so the demo scene is built in a game that is
        // already set up.
        bootGame(AppDelegate::bootOptionsFor(getOptions()));
        eng::Scene* s = _factory();
        // A factory that returns null makes the launch fail before the director is handed a scene.
        if (!s) return false;
        eng::Director::getInstance()->runWithScene(s);
        return true;
    }
    void applicationDidEnterBackground() override { eng::Director::getInstance()->stopAnimation(); }
    void applicationWillEnterForeground() override { eng::Director::getInstance()->startAnimation(); }

private:
    DemoFactory _factory;
};

// The game, with the recorder or the player around it.
class GameApp : public AppDelegate {
public:
    bool applicationDidFinishLaunching() override {
        ReplayDriver* replays = ReplayDriver::getInstance();
        // The driver sees the options before the base class launches the game.
        replays->launching(getOptions());
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        // The recorded frames end a replay where its session ended, also
        // when that session went on after a run.
        if (replays->isPlaying()) RunDriver::getInstance()->quitAfterRun = false;
        return true;
    }
    void applicationWillTerminate() override {
        AppDelegate::applicationWillTerminate();
        // Asked after the base class has done its own shutdown. A false result sets exit status 1.
        if (!ReplayDriver::getInstance()->finishing()) setExitStatus(1);
    }
};

}  // namespace

int main(int argc, char** argv) {
    eng::AppOptions options;
    RunLogRequest runLog;
    // Set before parsing, so --verbose, which sets the level during parsing, wins over the
    // environment.
    eng::setLogLevel(eng::logLevelFromEnvironment(eng::LogLevel::Info));
    ReplayFiles files;
    int rc = parseArgs(argc, argv, options, files, &runLog);
    if (rc == 1) return 0;
    if (rc != 0) return rc;
    if (runLog.history || !runLog.exportFile.empty()) {
        // The folder must be in place before the two calls below, which work on the runs kept
        // there.
        if (!options.dataDir.empty()) eng::FileUtils::getInstance()->setWritablePath(options.dataDir);
        if (runLog.history) rc = RunHistory::printHistory();
        // rc is still 0 from parsing unless the history failed, so with both options a failed
        // history skips the export and its code is returned.
        if (rc == 0 && !runLog.exportFile.empty()) rc = RunHistory::exportTo(runLog.exportFile);
        return rc;
    }
    ReplayDriver* replays = ReplayDriver::getInstance();
    replays->setVersion(VEYRANT_VERSION);
    replays->setRecordPath(files.record);
    if (!files.replay.empty()) {
        std::string error;
        // A file that does not load exits with 2, like a bad command line; one that loads but
        // cannot be applied exits with 1.
        if (!replays->load(files.replay, &error)) {
            std::fprintf(stderr, "veyrant: --replay: %s\n", error.c_str());
            return 2;
        }
        if (!replays->applyTo(options, &error)) {
            std::fprintf(stderr, "veyrant: --replay: %s\n", error.c_str());
            return 1;
        }
    }
    // Built from argv, so a replay's header shows the --replay command line and not the options of
    // the recorded session.
    eng::setLogHeader(runHeader(argc, argv));
    if (!options.demo.empty()) {
        // Demo names are checked here and not in parseArgs, so an unknown one is reported only
        // after the rest of the command line has passed.
        auto it = demoRegistry().find(options.demo);
        if (it == demoRegistry().end()) {
            std::fprintf(stderr, "veyrant: no demo named '%s'\n", options.demo.c_str());
            usage();
            return 2;
        }
        DemoApp app(it->second);
        rc = app.run(options);
        // Has to follow the run, since it reads the director's frame interval to work out when the
        // run ended.
        reportMissedScreenshot(options);
        return rc;
    }
    GameApp app;
    rc = app.run(options);
    // Called once run has returned, and only for the game: the demo branch above returns without
    // it.
    replays->finished();
    reportMissedScreenshot(options);
    return rc;
}
