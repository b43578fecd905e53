// One frame of updates for 10,000 nodes, each running
// RepeatForever(Sequence(MoveBy, MoveBy)); reported in ns per node per frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

using namespace eng;

namespace {

// Times the per-frame cost of many running actions, once through the director's whole main loop
// and once through the action manager alone. Both benchmarks share one scene, built on first use
// and left running, so the second starts from wherever the first left the actions. The reporter
// passes its figures to main, which turns the main-loop time into the final per-node line.
constexpr int kNodes = 10000;
constexpr float kFrame = 1.f / 60;

// Built once: a running scene whose nodes all move back and forth.
Scene* stage() {
    static Scene* scene = [] {
        Director* d = Director::getInstance();
        Scene* s = Scene::create();
        // The static pointer outlives this function, so it holds its own reference, which is never
        // released.
        s->retain();
        d->runWithScene(s);
        d->mainLoop(0);
        for (int i = 0; i < kNodes; ++i) {
            Node* n = Node::create();
            n->setPosition(static_cast<float>(i % 100), static_cast<float>(i / 100));
            s->addChild(n);
            // Different lengths so the nodes do not all switch halves together.
            float half = 0.25f + 0.001f * static_cast<float>(i % 500);
            // The two moves cancel out, so positions stay bounded however many iterations the
            // library picks.
            n->runAction(RepeatForever::create(
                Sequence::create(MoveBy::create(half, Vec2(30, 10)), MoveBy::create(half, Vec2(-30, -10)))));
        }
        d->mainLoop(0);
        return s;
    }();
    return scene;
}

void BM_FrameOfNodeUpdates(benchmark::State& state) {
    Scene* s = stage();
    Director* d = Director::getInstance();
    for (auto _ : state) d->mainLoop(kFrame);
    benchmark::DoNotOptimize(s->getChildren().front()->getPosition());
    state.counters["nodes"] = kNodes;
}
BENCHMARK(BM_FrameOfNodeUpdates)->Unit(benchmark::kMicrosecond);

void BM_ActionManagerUpdateOnly(benchmark::State& state) {
    Scene* s = stage();
    ActionManager* am = Director::getInstance()->getActionManager();
    for (auto _ : state) am->update(kFrame);
    benchmark::DoNotOptimize(s->getChildren().back()->getPosition());
}
BENCHMARK(BM_ActionManagerUpdateOnly)->Unit(benchmark::kMicrosecond);

// Console output as usual, and keeps the real time per iteration in ns.
class Recorder : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nsPerIteration;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // Skips failed runs and aggregates such as mean or median. With repetitions, the last
            // one overwrites the earlier ones under the same name.
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            double perUnit = 1.0;
            switch (r.time_unit) {
                case benchmark::kSecond: perUnit = 1e9; break;
                case benchmark::kMillisecond: perUnit = 1e6; break;
                case benchmark::kMicrosecond: perUnit = 1e3; break;
                case benchmark::kNanosecond: perUnit = 1.0; break;
            }
            // The adjusted time is per iteration in the benchmark's own unit: 250 us becomes 250 *
            // 1e3 = 250,000 ns.
            nsPerIteration[r.benchmark_name()] = r.GetAdjustedRealTime() * perUnit;
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Recorder rec;
    benchmark::RunSpecifiedBenchmarks(&rec);
    benchmark::Shutdown();
    // The key must match the registered name exactly; a filter that excludes this benchmark ends
    // in exit code 1.
    auto it = rec.nsPerIteration.find("BM_FrameOfNodeUpdates");
    if (it == rec.nsPerIteration.end()) {
        std::fprintf(stderr, "BM_FrameOfNodeUpdates did not run\n");
        return 1;
    }
    // One iteration is one frame of all nodes, so 250,000 ns gives 25.00.
    std::printf("node update: %.2f ns per node per frame\n", it->second / kNodes);
    return 0;
}
