// veyrant_soak: plays every mode in turn with the auto-player through the real
// screens (run, result, the drills list or home and its chart), headless and
// in-process, with bursts of random input on each result screen, the chart
// and after each round, for a number of
// wall-clock minutes. Once a game minute it samples resident memory, open
// descriptors, threads, live nodes and textures, and the store's and the
// log's sizes, prints the curve, and fails on an error line, a lost scene, or
// growth past a small bound after the first round (the warm-up).
//   veyrant_soak [--minutes N] [--seed S] [--storm-events E]
#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "boot/AppDelegate.h"
#include "devtools/RunSetup.h"
#include "scene/SceneManager.h"
#include "data/GlobalData.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/TextureCache.h"
#include "scene/AchievementChart.h"
#include "scene/games/GameData.h"
#include "support/AppHarness.h"
#include "support/Storm.h"

namespace {

struct Sample {
    double gameMinutes = 0;
    long rssKb = 0, fds = 0, threads = 0, nodes = 0, textures = 0;
    long long storeBytes = 0, logBytes = 0;
};

long statusField(const char* name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t len = std::strlen(name);
    while (std::getline(in, line))
        if (line.compare(0, len, name) == 0 && line[len] == ':') return std::atol(line.c_str() + len + 1);
    return -1;
}

long openDescriptors() {
    long n = 0;
    if (DIR* d = opendir("/proc/self/fd")) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n - 1;  // the listing's own
}

long long fileBytes(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
}

long countNodes(eng::Node* n) {
    if (!n) return 0;
    long c = 1;
    for (eng::Node* child : n->getChildren()) c += countNodes(child);
    return c;
}

Sample sample(const AppHarness& h, double gameSeconds) {
    Sample s;
    s.gameMinutes = gameSeconds / 60.0;
    s.rssKb = statusField("VmRSS");
    s.threads = statusField("Threads");
    s.fds = openDescriptors();
    s.nodes = countNodes(eng::Director::getInstance()->getRunningScene());
    s.textures = static_cast<long>(eng::TextureCache::getInstance()->getTextureCount());
    const std::string store = h.dataDir() + "/UserDefault.sqlite";
    s.storeBytes = fileBytes(store) + fileBytes(store + "-wal");
    s.logBytes = fileBytes(eng::getLogFile());
    return s;
}

void print(const Sample& s) {
    std::printf("soak: %7.1f  %8ld  %4ld  %4ld  %6ld  %5ld  %9lld  %9lld\n", s.gameMinutes, s.rssKb, s.fds, s.threads,
                s.nodes, s.textures, s.storeBytes, s.logBytes);
    std::fflush(stdout);
}

int countErrorLines(const std::string& logFile) {
    std::ifstream in(logFile);
    std::string line;
    int n = 0;
    while (std::getline(in, line))
        if (line.find("Assert failed") != std::string::npos) ++n;
    return n;
}

// The sensitivity test is left out: it has no result screen (the auto-player
// leaves it by its back button, for home), and the loop below plays each mode
// to its result.
const EnemyModeType kModes[] = {JiChu, Fangshoufanji, Yali, Yidong, Duilie, Ganrao, Zhangaiwu,
                                Saoche, ZenMode, Boss, SpeedBall, Main};

}  // namespace

int main(int argc, char** argv) {
    double minutes = 20;
    unsigned seed = 1;
    int stormEvents = 400;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--minutes")) minutes = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<unsigned>(std::atol(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--storm-events")) stormEvents = std::atoi(argv[i + 1]);
    }
    AppHarness::Options o;
    o.seed = seed;
    AppHarness h(o);
    if (!h.boot(std::make_unique<AppDelegate>())) {
        std::fprintf(stderr, "soak: the game did not boot\n");
        return 1;
    }
    eng::setLogQuiet(true);
    h.advance(3);
    GameData::getInstance()->autoPlay = true;
    testsupport::Storm storm(h, seed);

    const auto start = std::chrono::steady_clock::now();
    auto wallMinutes = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / 60.0;
    };
    double gameSeconds = 0, lastSample = -1e9;
    std::vector<Sample> curve;
    std::printf("soak: %7s  %8s  %4s  %4s  %6s  %5s  %9s  %9s\n", "game min", "rss kB", "fds", "thr", "nodes", "tex",
                "store B", "log B");
    auto step = [&](double seconds) {
        h.advance(seconds);
        gameSeconds += seconds;
        if (gameSeconds - lastSample >= 60) {
            lastSample = gameSeconds;
            curve.push_back(sample(h, gameSeconds));
            print(curve.back());
        }
    };
    int rounds = 0, runs = 0, failures = 0;
    size_t warm = 0;  // samples taken during the first round
    bool lost = false;
    while (!lost && (rounds == 0 || wallMinutes() < minutes)) {
        for (EnemyModeType mode : kModes) {
            RunSetup::prepare(mode, 6);
            SceneManager::getInstance()->gotoScene(Game);
            // The run, to its result screen.
            double waited = 0;
            while (waited < 400 && SceneManager::getInstance()->getSceneType() != GameOver &&
                   SceneManager::getInstance()->getSceneType() != TrainingGameOver) {
                step(1);
                waited += 1;
            }
            if (waited >= 400) {
                std::fprintf(stderr, "soak: mode %s never reached its result screen\n", RunSetup::modeName(mode));
                ++failures;
            }
            ++runs;
            step(6);  // the result counts up
            // Random input on the result screen too (the main one included).
            auto burst = [&](int events) {
                for (int i = 0; i < events && !lost; ++i)
                    if (!storm.step()) {
                        std::fprintf(stderr, "soak: the storm left the game without one running scene\n");
                        lost = true;
                    }
                storm.settle();
                gameSeconds += events / 60.0;
            };
            burst(stormEvents / 4);
            // Next: the drills list after a drill; home and its chart after the main run.
            if (mode == Main) {
                SceneManager::getInstance()->gotoScene(Home);
                step(2);
                // The chart as the home screen's chart button opens it.
                if (AchievementChart* chart = AchievementChart::create()) {
                    GlobalData* g = GlobalData::getInstance();
                    chart->setChartData(g->getScores(), g->getReactionTimes());
                    chart->setBackCloses(true);
                    chart->runEnter();
                }
                step(3);
                burst(stormEvents / 4);
                h.key(27);  // the back key closes the chart
            } else {
                SceneManager::getInstance()->gotoScene(TrainingMode);
            }
            step(2);
            if (!eng::Director::getInstance()->getRunningScene()) lost = true;
        }
        for (int i = 0; i < stormEvents && !lost; ++i) {
            if (!storm.step()) {
                std::fprintf(stderr, "soak: the storm left the game without one running scene\n");
                lost = true;
            }
        }
        storm.settle();
        gameSeconds += stormEvents / 60.0;
        ++rounds;
        if (rounds == 1) warm = curve.size();
    }
    curve.push_back(sample(h, gameSeconds));
    print(curve.back());

    const int errors = countErrorLines(eng::getLogFile());
    std::printf("soak: %.1f wall minutes, %.1f game minutes, %d rounds of %zu modes, %d runs, storm %s\n", wallMinutes(),
                gameSeconds / 60, rounds, sizeof kModes / sizeof kModes[0], runs, storm.counts().summary().c_str());
    bool ok = !lost && failures == 0 && errors == 0;
    if (errors) std::printf("soak: %d error lines in %s\n", errors, eng::getLogFile().c_str());
    if (curve.size() > warm + 1 && warm > 0) {
        const Sample& a = curve[warm - 1];
        const Sample& b = curve.back();
        struct Bound {
            const char* what;
            long long from, to, slack;
        };
        // After warm-up nothing should keep growing: small slack for caches
        // filling up and the store's journal before its checkpoint.
        const Bound bounds[] = {
            {"resident memory (kB)", a.rssKb, b.rssKb, 64 * 1024},
            {"open descriptors", a.fds, b.fds, 4},
            {"threads", a.threads, b.threads, 2},
            {"textures", a.textures, b.textures, 16},
            {"store bytes", a.storeBytes, b.storeBytes, 4 << 20},
            {"log bytes", a.logBytes, b.logBytes, 4 << 20},
        };
        for (const Bound& x : bounds) {
            const bool grew = x.to > x.from + x.slack;
            std::printf("soak: %-22s %10lld -> %10lld%s\n", x.what, x.from, x.to, grew ? "  GREW" : "");
            ok &= !grew;
        }
    }
    std::printf("soak: %s\n", ok ? "passed" : "FAILED");
    h.shutdown();
    return ok ? 0 : 1;
}
