// What the drifting background squares cost a frame of the main run, drawn
// offscreen at 1920x1080: the auto-player plays the run while frames
// alternate, ABBA, between the squares shown and hidden, each frame ending
// with glFinish. Three clocks per frame: the game thread's CPU time (what a
// frame costs the CPU when a GPU draws it; with Mesa it also holds the
// driver's share of the work), the process's CPU time (llvmpipe rasterises
// on its own threads) and wall time. Medians per side; the squares' cost is
// the difference; the whole frame over the frame without them is the
// headline, the last line.
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "MainRun.h"
#include "boot/AppDelegate.h"
#include "devtools/RunSetup.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Frame.h"
#include "scene/games/GameMapSquares.h"

namespace {

double cpuClock(clockid_t id) {
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

struct Times {
    double thread, process, wall;  // microseconds
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

GameMapSquares* findSquares(eng::Node* n) {
    if (!n) return nullptr;
    if (auto* s = dynamic_cast<GameMapSquares*>(n)) return s;
    for (eng::Node* c : n->getChildren())
        if (GameMapSquares* s = findSquares(c)) return s;
    return nullptr;
}

}  // namespace

int main() {
    const eng::AppOptions o = benchMainRun(true);
    AppDelegate app;
    if (!app.setUp(o) || !app.applicationDidFinishLaunching()) {
        std::printf("background squares: the game did not start\n");
        return 1;
    }
    RunDriver::getInstance()->runScreenshots = false;
    eng::Director* d = eng::Director::getInstance();
    const float dt = 1.f / 60;
    // Into the run, past the squares' fade-in.
    int frames = 0;
    while (!RunDriver::getInstance()->isRunInProgress() && frames < 60 * 30) {
        eng::runFrame(dt);
        ++frames;
    }
    for (int i = 0; i < 120; ++i) eng::runFrame(dt);
    GameMapSquares* squares = findSquares(d->getRunningScene());
    if (!RunDriver::getInstance()->isRunInProgress() || !squares) {
        std::printf("background squares: no run with squares to measure\n");
        app.tearDown();
        return 1;
    }
    auto timedFrame = [&](bool shown) {
        squares->setVisible(shown);
        const double t0 = cpuClock(CLOCK_THREAD_CPUTIME_ID), p0 = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
        const auto w0 = std::chrono::steady_clock::now();
        eng::runFrame(dt);
        glFinish();
        const auto w1 = std::chrono::steady_clock::now();
        const double t1 = cpuClock(CLOCK_THREAD_CPUTIME_ID), p1 = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
        return Times{t1 - t0, p1 - p0, std::chrono::duration<double, std::micro>(w1 - w0).count()};
    };
    // 50 s of the run: it lasts 60.
    constexpr int kPairs = 1500;
    std::vector<double> with[3], without[3];
    for (int i = 0; i < kPairs && RunDriver::getInstance()->isRunInProgress(); ++i) {
        const bool shownFirst = i % 2 == 0;
        const Times a = timedFrame(shownFirst), b = timedFrame(!shownFirst);
        const Times& on = shownFirst ? a : b;
        const Times& off = shownFirst ? b : a;
        with[0].push_back(on.thread), with[1].push_back(on.process), with[2].push_back(on.wall);
        without[0].push_back(off.thread), without[1].push_back(off.process), without[2].push_back(off.wall);
    }
    squares->setVisible(true);
    app.tearDown();
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    if (with[0].size() < 100) {
        std::printf("background squares: the run ended after %zu frame pairs\n", with[0].size());
        return 1;
    }
    const char* names[3] = {"game thread CPU", "process CPU", "wall"};
    double cost[3], on[3], off[3];
    for (int k = 0; k < 3; ++k) {
        on[k] = median(with[k]), off[k] = median(without[k]);
        cost[k] = on[k] - off[k];
        std::printf("%-16s with squares %7.0f us, without %7.0f us per frame: the squares %7.0f us\n", names[k], on[k],
                    off[k], cost[k]);
    }
    std::printf("background squares per frame (%zu pairs): game thread CPU %.0f us, process CPU %.0f us, wall %.0f us\n",
                with[0].size(), cost[0], cost[1], cost[2]);
    auto ratio = [&](int k) { return off[k] > 0 ? on[k] / off[k] : 0.0; };
    std::printf("whole frame / frame without the background: wall %.2fx (%.0f / %.0f us), process CPU %.2fx (%.0f / %.0f us)\n",
                ratio(2), on[2], off[2], ratio(1), on[1], off[1]);
    return 0;
}
