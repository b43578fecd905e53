// What the drifting background squares cost a frame of the main run, drawn
// offscreen at 1920x1080: the auto-player plays the run while frames take
// turns between the squares shown, hidden, and each layer hidden alone (the
// order reversed every round), each frame ending with glFinish. Three clocks per frame: the game thread's CPU time (what a
// frame costs the CPU when a GPU draws it; with Mesa it also holds the
// driver's share of the work), the process's CPU time (llvmpipe rasterises
// on its own threads) and wall time. Medians per kind; the squares' cost is
// the difference, a layer's what hiding it alone saves, next to the pixels
// it covers; the whole frame over the frame without them is the headline,
// the last line.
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
#include "engine/render/Image.h"
#include "engine/render/QuadCrop.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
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
    // Each layer's see-through middle, which the layer does not draw.
    eng::Rect middles[GameMapSquares::LayerCount];
    for (int layer = 1; layer <= GameMapSquares::LayerCount; ++layer) {
        eng::Texture2D* t = squares->getLayerNode(layer)->getTexture();
        if (eng::Image* img = t ? eng::Image::createWithFile(t->getPath()) : nullptr) {
            const eng::PictureMiddle m = eng::findUniformMiddle(img->getData(), img->getWidth(), img->getHeight());
            if (m.clear) middles[layer - 1] = m.area;
        }
    }
    // Shown: -1 all layers, 0 none, k all but layer k.
    auto show = [&](int state) {
        squares->setVisible(state != 0);
        for (int k = 1; k <= GameMapSquares::LayerCount; ++k) squares->getLayerNode(k)->setVisible(state != k);
    };
    auto timedFrame = [&](int state) {
        show(state);
        const double t0 = cpuClock(CLOCK_THREAD_CPUTIME_ID), p0 = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
        const auto w0 = std::chrono::steady_clock::now();
        eng::runFrame(dt);
        glFinish();
        const auto w1 = std::chrono::steady_clock::now();
        const double t1 = cpuClock(CLOCK_THREAD_CPUTIME_ID), p1 = cpuClock(CLOCK_PROCESS_CPUTIME_ID);
        return Times{t1 - t0, p1 - p0, std::chrono::duration<double, std::micro>(w1 - w0).count()};
    };
    // What a layer puts on screen: squares in view, their pixels (each
    // square's box cut to the frame; the see-through middle left out, as
    // the layer leaves it out), and the quads and draws of the frame.
    const eng::Size win = d->getWinSize();
    const eng::Rect screen(0, 0, win.width, win.height);
    double layerSquares[GameMapSquares::LayerCount] = {}, layerPixels[GameMapSquares::LayerCount] = {};
    int looks = 0;
    auto lookAtLayers = [&]() {
        size_t k = 0;
        for (int layer = 1; layer <= GameMapSquares::LayerCount; ++layer) {
            eng::SpriteBatchNode* batch = squares->getLayerNode(layer);
            const eng::AffineTransform world = batch->getNodeToWorldTransform();
            const size_t n = batch->getChildrenCount();
            const eng::Size side = batch->getTexture()->getContentSize();
            const eng::Rect& middle = middles[layer - 1];
            for (size_t i = 0; i < n; ++i, ++k) {
                const eng::Sprite* s = squares->getSquares()[k].get();
                const eng::Vec2 p = squares->getSquarePosition(k);
                const float w = side.width * s->getScaleX(), h = side.height * s->getScaleY();
                const eng::Rect box = world.applyRect(eng::Rect(p.x - w / 2, p.y - h / 2, w, h));
                if (!box.intersectsRect(screen)) continue;
                auto inScreen = [&](const eng::Rect& r) {
                    const float x0 = std::max(r.getMinX(), 0.f), x1 = std::min(r.getMaxX(), win.width);
                    const float y0 = std::max(r.getMinY(), 0.f), y1 = std::min(r.getMaxY(), win.height);
                    return x1 > x0 && y1 > y0 ? static_cast<double>(x1 - x0) * (y1 - y0) : 0.0;
                };
                double px = inScreen(box);
                if (middle.size.width > 0)
                    px -= inScreen(eng::Rect(box.getMinX() + middle.getMinX() * box.size.width,
                                             box.getMinY() + middle.getMinY() * box.size.height,
                                             middle.size.width * box.size.width, middle.size.height * box.size.height));
                layerSquares[layer - 1] += 1;
                layerPixels[layer - 1] += px;
            }
        }
        ++looks;
    };
    // 50 s of the run: it lasts 60. Six kinds of frame in turn, the order
    // reversed every round so that none always follows another.
    constexpr int kRounds = 500;
    constexpr int kStates = 2 + GameMapSquares::LayerCount;
    const int order[kStates] = {-1, 0, 1, 2, 3, 4};
    std::vector<double> times[kStates][3];
    double quads[2] = {0, 0}, draws[2] = {0, 0};
    int rounds = 0;
    for (int r = 0; r < kRounds && RunDriver::getInstance()->isRunInProgress(); ++r, ++rounds) {
        for (int j = 0; j < kStates; ++j) {
            const int at = r % 2 ? kStates - 1 - j : j;
            const Times t = timedFrame(order[at]);
            times[at][0].push_back(t.thread), times[at][1].push_back(t.process), times[at][2].push_back(t.wall);
            if (at < 2) {
                const eng::RenderStats& stats = eng::Renderer::current()->getLastFrameStats();
                quads[at] += stats.quads, draws[at] += stats.drawCalls;
            }
        }
        if (r % 10 == 0) lookAtLayers();
    }
    show(-1);
    app.tearDown();
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    if (rounds < 20) {
        std::printf("background squares: the run ended after %d rounds\n", rounds);
        return 1;
    }
    const char* names[3] = {"game thread CPU", "process CPU", "wall"};
    double on[3], off[3], cost[3];
    for (int k = 0; k < 3; ++k) {
        on[k] = median(times[0][k]), off[k] = median(times[1][k]);
        cost[k] = on[k] - off[k];
        std::printf("%-16s with squares %7.0f us, without %7.0f us per frame: the squares %7.0f us\n", names[k], on[k],
                    off[k], cost[k]);
    }
    std::printf("quads per frame %.0f with squares, %.0f without; draws %.1f and %.1f\n", quads[0] / rounds,
                quads[1] / rounds, draws[0] / rounds, draws[1] / rounds);
    const double framePixels = static_cast<double>(win.width) * win.height;
    for (int layer = 1; layer <= GameMapSquares::LayerCount; ++layer) {
        const double px = layerPixels[layer - 1] / looks;
        const double process = on[1] - median(times[1 + layer][1]), wall = on[2] - median(times[1 + layer][2]);
        std::printf("layer %d: %5.0f squares in view, %7.0f pixels (%.2f of the frame): process CPU %5.0f us "
                    "(%.1f ns a pixel), wall %5.0f us\n",
                    layer, layerSquares[layer - 1] / looks, px, px / framePixels, process,
                    px > 0 ? process * 1e3 / px : 0.0, wall);
    }
    std::printf("background squares per frame (%d rounds): game thread CPU %.0f us, process CPU %.0f us, wall %.0f us\n",
                rounds, cost[0], cost[1], cost[2]);
    auto ratio = [&](int k) { return off[k] > 0 ? on[k] / off[k] : 0.0; };
    std::printf("whole frame / frame without the background: wall %.2fx (%.0f / %.0f us), process CPU %.2fx (%.0f / %.0f us)\n",
                ratio(2), on[2], off[2], ratio(1), on[1], off[1]);
    return 0;
}
