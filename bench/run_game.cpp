// Main-mode runs of 60 s played by the auto-player, the whole game as the
// binary runs it (loading, home skipped by --mode, ready countdown, the run,
// end mark, result screen): without drawing, and drawn offscreen at
// 1920x1080. Every run is a child process of its own, so that its peak
// memory is its own. A side plays runs until its runs together last at
// least 10 s of wall time (and at least three), so that one run's few
// milliseconds of noise do not make the figure. Reported per side: game
// seconds per wall second over the run and the game thread's CPU time per
// frame (what the frames cost the CPU when a GPU draws them), each as
// min / median / max of the runs, the largest peak resident memory, and the resident memory at 10 s and
// 55 s of the run (flat when nothing grows per target). The multiples of real
// time are the run's frames only, from the run's start to its end; the
// start-up before them (set-up, launching, the loading screen's frames) is
// timed on its own, and so is the whole child process, fork to exit. The
// lines starting with "headline:" are the figures `make bench` collects.
// `bench_run_game no-render` or `bench_run_game offscreen` plays one side only.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <algorithm>

#include "MainRun.h"
#include "boot/AppDelegate.h"
#include "devtools/RunSetup.h"
#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/runtime/Frame.h"
#include "scene/games/GameData.h"
#include "scene/games/GameLayerBase.h"

namespace {

struct Figures {
    double gameSeconds = 0, wallSeconds = 0, runGameSeconds = 0, runWallSeconds = 0;
    // CPU time of the game's own thread over the run: with a GPU doing the
    // drawing, what the frames cost the CPU.
    double runThreadSeconds = 0;
    // Wall time from before the set-up to the run's first frame, and the
    // child process's whole life (fork to exit, as the parent sees it).
    double startupSeconds = 0, processSeconds = 0;
    long peakKb = 0, rssAt10Kb = 0, rssAt55Kb = 0;
    int kills = 0;
    bool ok = false;
};

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

long residentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Figures playOnce(bool render) {
    Figures fig;
    using wall = std::chrono::steady_clock;
    const auto setUpBegin = wall::now();
    const eng::AppOptions o = benchMainRun(render);
    AppDelegate app;
    if (!app.setUp(o) || !app.applicationDidFinishLaunching()) return fig;
    // Saving pictures is not what is measured (and would litter the current folder).
    RunDriver::getInstance()->runScreenshots = false;
    eng::Director* d = eng::Director::getInstance();
    const double dt = 1.0 / 60;
    const auto begin = wall::now();
    wall::time_point runBegin{};
    double runStartGame = -1, runStartThread = 0;
    long frames = 0;
    RunDriver* driver = RunDriver::getInstance();
    while (!d->isEndRequested() && frames < 120 * 60) {
        eng::runFrame(static_cast<float>(dt));
        ++frames;
        const double t = frames * dt;
        if (runStartGame < 0 && driver->isRunInProgress()) {
            runStartGame = t;
            runBegin = wall::now();
            runStartThread = threadSeconds();
            fig.startupSeconds = std::chrono::duration<double>(runBegin - setUpBegin).count();
        }
        if (runStartGame >= 0 && fig.rssAt10Kb == 0 && t - runStartGame >= 10) fig.rssAt10Kb = residentKb();
        if (runStartGame >= 0 && fig.rssAt55Kb == 0 && t - runStartGame >= 55) fig.rssAt55Kb = residentKb();
        if (runStartGame >= 0 && fig.runWallSeconds == 0 && driver->getRunsReported() > 0) {
            fig.runGameSeconds = t - runStartGame;
            fig.runWallSeconds = std::chrono::duration<double>(wall::now() - runBegin).count();
            fig.runThreadSeconds = threadSeconds() - runStartThread;
        }
    }
    fig.gameSeconds = frames * dt;
    fig.wallSeconds = std::chrono::duration<double>(wall::now() - begin).count();
    fig.kills = GameData::getInstance()->killCount;
    fig.ok = driver->getRunsReported() == 1 && fig.runWallSeconds > 0;
    app.tearDown();
    struct rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    fig.peakKb = ru.ru_maxrss;
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    return fig;
}

// In a child process: its peak memory is its own.
Figures playInChild(bool render) {
    int fds[2];
    Figures fig;
    if (pipe(fds) != 0) return fig;
    const auto forked = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // The game's own figures line goes to stderr here; ours stay on stdout.
        dup2(STDERR_FILENO, STDOUT_FILENO);
        Figures f = playOnce(render);
        if (write(fds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &fig, sizeof fig) != static_cast<ssize_t>(sizeof fig)) fig.ok = false;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    fig.processSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - forked).count();
    return fig;
}

constexpr double kMinSideWallSeconds = 10;
constexpr size_t kMinRuns = 3;
// Whatever happens, a side stops after this many runs.
constexpr size_t kMaxRuns = 2000;

struct Side {
    std::vector<Figures> runs;  // all complete
    bool ok = false;
    double measuredWall = 0;
    double minRate = 0, medianRate = 0, maxRate = 0;
    // The game thread's CPU per 1/60 s frame of the run, in ms.
    double minFrameMs = 0, medianFrameMs = 0, maxFrameMs = 0;
    double minStartup = 0, medianStartup = 0, maxStartup = 0;
    double minProcess = 0, medianProcess = 0, maxProcess = 0;
    long peakKb = 0;
};

void spread(std::vector<double> v, double& lo, double& mid, double& hi) {
    std::sort(v.begin(), v.end());
    lo = v.front();
    hi = v.back();
    const size_t n = v.size();
    mid = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Side playSide(bool render) {
    Side side;
    while (side.runs.size() < kMaxRuns && (side.measuredWall < kMinSideWallSeconds || side.runs.size() < kMinRuns)) {
        const Figures f = playInChild(render);
        if (!f.ok) return side;
        side.runs.push_back(f);
        side.measuredWall += f.runWallSeconds;
    }
    std::vector<double> rates, frameMs, startups, processes;
    for (const Figures& f : side.runs) {
        rates.push_back(f.runGameSeconds / f.runWallSeconds);
        frameMs.push_back(f.runThreadSeconds * 1000 / (f.runGameSeconds * 60));
        startups.push_back(f.startupSeconds);
        processes.push_back(f.processSeconds);
        side.peakKb = std::max(side.peakKb, f.peakKb);
    }
    spread(rates, side.minRate, side.medianRate, side.maxRate);
    spread(frameMs, side.minFrameMs, side.medianFrameMs, side.maxFrameMs);
    spread(startups, side.minStartup, side.medianStartup, side.maxStartup);
    spread(processes, side.minProcess, side.medianProcess, side.maxProcess);
    side.ok = true;
    return side;
}

void print(const char* what, const Side& s) {
    if (!s.ok) {
        std::printf("%s: a run did not complete (after %zu that did)\n", what, s.runs.size());
        return;
    }
    const Figures& f = s.runs.front();
    std::printf("%s: %zu runs, %.2f s wall in all; each the whole game %.1f s of game time in %.2f s wall, the run "
                "%.1f s; %d kills; first run's resident memory at 10 s %.1f MB, at 55 s %.1f MB\n",
                what, s.runs.size(), s.measuredWall, f.gameSeconds, f.wallSeconds, f.runGameSeconds, f.kills,
                f.rssAt10Kb / 1024.0, f.rssAt55Kb / 1024.0);
    std::printf("%s: start-up to the run's first frame %.1f ms (min %.1f, max %.1f); the child process, fork to "
                "exit, %.1f ms (min %.1f, max %.1f)\n",
                what, s.medianStartup * 1000, s.minStartup * 1000, s.maxStartup * 1000, s.medianProcess * 1000,
                s.minProcess * 1000, s.maxProcess * 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    if (!only.empty() && only != "no-render" && only != "offscreen") {
        std::fprintf(stderr, "usage: %s [no-render|offscreen]\n", argv[0]);
        return 2;
    }
    const bool plainToo = only != "offscreen", drawnToo = only != "no-render";
    Side plain, drawn;
    if (plainToo) {
        plain = playSide(false);
        print("no-render", plain);
        std::fflush(stdout);
    }
    if (drawnToo) {
        drawn = playSide(true);
        print("offscreen 1920x1080", drawn);
    }
    auto headline = [](const char* what, const Side& s) {
        if (!s.ok) {
            std::printf("headline: main run, %s: failed\n", what);
            return;
        }
        // Spread: how far the slowest and the fastest run lie from the median.
        std::printf("headline: main run, %s: %.1fx real time (min %.1f, max %.1f over %zu runs, %+.0f%% / %+.0f%%), "
                    "game thread %.3f ms CPU per frame (min %.3f, max %.3f), start-up %.0f ms, peak memory %.1f MB\n",
                    what, s.medianRate, s.minRate, s.maxRate, s.runs.size(), 100 * (s.minRate / s.medianRate - 1),
                    100 * (s.maxRate / s.medianRate - 1), s.medianFrameMs, s.minFrameMs, s.maxFrameMs,
                    s.medianStartup * 1000, s.peakKb / 1024.0);
    };
    if (plainToo) headline("no-render", plain);
    if (drawnToo) headline("offscreen 1920x1080", drawn);
    return (!plainToo || plain.ok) && (!drawnToo || drawn.ok) ? 0 : 1;
}
