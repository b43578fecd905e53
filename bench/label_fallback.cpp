// Relayout of a label in the system font "Arial" whose text (Japanese, with a
// changing number, like a goal or a counter) needs a face with CJK glyphs:
// the covering face found for the first text serves the next ones, so the
// cost per new text is layout, not a fontconfig match. Compared with a Latin
// text that the face itself covers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Label.h"

using namespace eng;

namespace {

void relayouts(benchmark::State& state, const char* format) {
    RefPtr<Label> label(Label::createWithSystemFont("", "Arial", 55));
    char text[128];
    int n = 0;
    for (auto _ : state) {
        std::snprintf(text, sizeof text, format, n++ % 1000);
        label->setString(text);
        benchmark::DoNotOptimize(label->getContentSize());
    }
    state.SetLabel(label->getResolvedFontPath());
}

void BM_ArialJapaneseText(benchmark::State& state) { relayouts(state, "20秒以内に的を%d個撃破"); }
BENCHMARK(BM_ArialJapaneseText)->Unit(benchmark::kMicrosecond);

void BM_ArialTraditionalChineseText(benchmark::State& state) { relayouts(state, "20秒內擊殺%d個靶子"); }
BENCHMARK(BM_ArialTraditionalChineseText)->Unit(benchmark::kMicrosecond);

void BM_ArialLatinText(benchmark::State& state) { relayouts(state, "Kill %d targets in 20 seconds"); }
BENCHMARK(BM_ArialLatinText)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
