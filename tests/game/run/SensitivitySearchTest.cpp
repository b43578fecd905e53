// The sensitivity finder's search against score functions whose best is known.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "run/SensitivitySearch.h"

using run::BlockFigures;
using run::SensitivitySearch;

namespace {

// A bell over log(sensitivity) with its top at `best`.
std::function<float(float)> bell(float best, float width) {
    // The distance is a ratio: half and double the best score the same. At best x e^width the
    // score is 100 x e^-0.5, about 60.7. Both parameters are captured by value, since the function
    // outlives this call.
    return [best, width](float s) {
        const double x = std::log(s / best) / width;
        return static_cast<float>(100.0 * std::exp(-0.5 * x * x));
    };
}

// Each block asks next() for a sensitivity and records its score before asking again. The loop
// depends on the search finishing by itself after its number of blocks.
float playOut(SensitivitySearch& search, const std::function<float(float)>& score) {
    while (!search.done()) search.record(score(search.next()));
    return search.proposed();
}

}  // namespace

TEST(SensitivitySearchTest, ConvergesOnTheKnownBest) {
    // A fixed seed makes every run of the test the same. The noisy functions share this state by
    // reference, so adding or moving a noisy case changes the noise of those after it.
    std::uint32_t noise = 12345;
    auto noisy = [&noise](const std::function<float(float)>& f, float part) {
        return [&noise, f, part](float s) {
            noise = noise * 1664525u + 1013904223u;
            // Dropping the low 8 bits leaves 24, so the division gives 0 up to just under 1, then
            // stretched to -1 up to just under 1. With part 0.02 a score of 42 moves by at most
            // 0.84.
            const double u = (noise >> 8) / double(1 << 24) * 2.0 - 1.0;  // -1..1
            return static_cast<float>(f(s) * (1.0 + part * u));
        };
    };
    struct Case {
        const char* what;
        float current;
        std::function<float(float)> score;
        float low, high;  // the proposal must land in [low, high]
    };
    // The tolerance is a factor, to match a search over ratios: 8 percent to either side, 20 with
    // noise. Scores that rise or fall all the way must lead close to the bounds 10 and 0.1. In the
    // flat cases low equals high, so the current value must come back unchanged, even under 2
    // percent noise.
    const Case cases[] = {
        {"best inside, below the current", 3.f, bell(1.6f, 0.6f), 1.6f / 1.08f, 1.6f * 1.08f},
        {"best inside, above the current", 0.5f, bell(1.2f, 0.6f), 1.2f / 1.08f, 1.2f * 1.08f},
        {"best at the current", 1.f, bell(1.f, 0.5f), 1.f / 1.08f, 1.f * 1.08f},
        {"best at the upper bound", 5.f, [](float s) { return s; }, 9.3f, 10.f},
        {"best at the lower bound", 0.2f, [](float s) { return 1.f / s; }, 0.1f, 0.108f},
        {"flat: the current stays", 3.f, [](float) { return 42.f; }, 3.f, 3.f},
        {"nearly flat: the current stays", 2.f, noisy([](float) { return 42.f; }, 0.02f), 2.f, 2.f},
        {"no kills anywhere: the current stays", 0.7f, [](float) { return 0.f; }, 0.7f, 0.7f},
        {"noisy bell", 3.f, noisy(bell(1.6f, 0.6f), 0.03f), 1.6f / 1.2f, 1.6f * 1.2f},
    };
    for (const Case& c : cases) {
        SensitivitySearch search(c.current);
        const float proposed = playOut(search, c.score);
        EXPECT_GE(proposed, c.low) << c.what;
        EXPECT_LE(proposed, c.high) << c.what;
        // Every case plays the full number of blocks; none stops early, not even a flat one.
        EXPECT_EQ(static_cast<int>(search.blocks().size()), SensitivitySearch::kDefaultBlocks) << c.what;
    }
}

TEST(SensitivitySearchTest, PairsStartAroundTheCurrentAndTheIntervalNarrowsEachBlock) {
    SensitivitySearch search(3.f);
    EXPECT_LT(search.next(), 3.f);
    // Widths are compared as logarithms of high / low, so the same factor counts the same at any
    // sensitivity.
    float width = std::log(search.high() / search.low());
    const auto score = bell(1.6f, 0.6f);
    int block = 0;
    while (!search.done()) {
        const float s = search.next();
        EXPECT_GE(s, search.low()) << block;
        EXPECT_LE(s, search.high()) << block;
        search.record(score(s));
        ++block;
        // One score gives nothing to compare with, so the interval is not expected to shrink until
        // the second block is in.
        if (block == 1) {
            EXPECT_GT(search.next(), 3.f) << "the second of the first pair lies above the current";
            continue;
        }
        const float now = std::log(search.high() / search.low());
        // Nine blocks make eight cuts. From a factor of 16 that leaves less than 16^(0.62^8),
        // about 1.06, which is why the proposal can land within 8 percent of the best.
        EXPECT_LT(now, width * 0.62f) << block;
        width = now;
    }
    EXPECT_EQ(block, SensitivitySearch::kDefaultBlocks);
    EXPECT_GE(search.low(), SensitivitySearch::kMinSensitivity);
    EXPECT_LE(search.high(), SensitivitySearch::kMaxSensitivity);
    // Played blocks are kept in order, with their scores.
    ASSERT_EQ(search.blocks().size(), 9u);
    EXPECT_FLOAT_EQ(search.blocks()[0].score, score(search.blocks()[0].sensitivity));
    // Once done, more scores change nothing.
    const float proposed = search.proposed();
    // 1000 is ten times the top of the bell, so it would pull the proposal if it were taken in.
    search.record(1000.f);
    EXPECT_EQ(search.blocks().size(), 9u);
    EXPECT_EQ(search.proposed(), proposed);
}

TEST(SensitivitySearchTest, CurrentOutsideTheBoundsIsBroughtInside) {
    struct Case {
        float current, kept;
    };
    // Finite values move to the nearer bound. NAN and INFINITY become 1 instead: infinity is not
    // treated as a very large value, which would have given 10.
    const Case cases[] = {{0.01f, 0.1f}, {50.f, 10.f}, {NAN, 1.f}, {INFINITY, 1.f}, {2.5f, 2.5f}};
    for (const Case& c : cases) {
        SensitivitySearch search(c.current);
        EXPECT_EQ(search.current(), c.kept) << c.current;
        EXPECT_GE(search.low(), SensitivitySearch::kMinSensitivity) << c.current;
        EXPECT_LE(search.high(), SensitivitySearch::kMaxSensitivity) << c.current;
        // The same factor of room whatever the current: moved inside, not cut.
        EXPECT_NEAR(search.high() / search.low(), 16.f, 0.01f) << c.current;
    }
}

TEST(SensitivitySearchTest, BlockScoreWeighsKillsAccuracyAndReaction) {
    auto block = [](int kills, int shots, int hits, float reaction, float seconds) {
        BlockFigures f;
        f.kills = kills;
        f.shots = shots;
        f.hits = hits;
        f.averageReaction = reaction;
        f.seconds = seconds;
        return f;
    };
    // 12 kills in 12 s = 60 a minute, every shot a hit, 0.5 s each: 60 x 1 x 0.5.
    EXPECT_FLOAT_EQ(run::blockScore(block(12, 12, 12, 0.5f, 12.f)), 30.f);
    // 10 kills in 12 s are 50 a minute and 10 hits in 20 shots are half. Each case below changes
    // one figure of this block, so a failure names the figure that is weighed wrongly.
    const float base = run::blockScore(block(10, 20, 10, 0.6f, 12.f));
    struct Case {
        const char* what;
        BlockFigures figures;
        bool better;
    };
    const Case cases[] = {
        {"more kills", block(14, 20, 10, 0.6f, 12.f), true},
        {"fewer misses", block(10, 12, 10, 0.6f, 12.f), true},
        {"faster kills", block(10, 20, 10, 0.4f, 12.f), true},
        {"same kills over more time", block(10, 20, 10, 0.6f, 18.f), false},
        {"slower kills", block(10, 20, 10, 0.9f, 12.f), false},
    };
    for (const Case& c : cases) EXPECT_EQ(run::blockScore(c.figures) > base, c.better) << c.what;
    // No kills, no shots and no time. The last two would be divisors, for the accuracy and for the
    // kills a minute, so the score has to be a plain 0 and not infinity or NAN.
    const BlockFigures nothing[] = {block(0, 5, 0, 0.f, 12.f), block(3, 0, 0, 0.5f, 12.f), block(3, 3, 3, 0.5f, 0.f)};
    for (const BlockFigures& f : nothing) EXPECT_EQ(run::blockScore(f), 0.f);
}
