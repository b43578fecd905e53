/*
 * Finds the sensitivity that scores best by testing two inner points of a log interval and
 * dropping the end beyond the worse one. The caller asks next() for a sensitivity, has a block
 * played at it, and hands the score to record(), which narrows once both inner points are scored.
 * After the planned blocks, proposed() gives the middle of what is left, or the starting value
 * when the scores barely differ.
 */
#include "run/SensitivitySearch.h"

#include <algorithm>
#include <cmath>

namespace run {

namespace {
// The golden ratio's inverse: each comparison keeps this part of the interval,
// and one of the two inner points carries over to the next pair.
const double kGolden = (std::sqrt(5.0) - 1.0) / 2.0;
}  // namespace

float blockScore(const BlockFigures& f) {
    // Written as !(seconds > 0) so that not-a-number is rejected too. Example: 30 kills in 60
    // seconds, 30 hits from 40 shots and a reaction of 0.5 give 30 * 0.75 * 0.5 = 11.25.
    if (f.kills <= 0 || f.shots <= 0 || !(f.seconds > 0)) return 0.f;
    const double perMinute = f.kills * 60.0 / f.seconds;
    const double accuracy = std::min(1.0, static_cast<double>(f.hits) / f.shots);
    const double reaction = std::isfinite(f.averageReaction) && f.averageReaction > 0 ? f.averageReaction : 0.0;
    return static_cast<float>(perMinute * accuracy * kReferenceReaction / (kReferenceReaction + reaction));
}

SensitivitySearch::SensitivitySearch(float current, int blocks)
    : blockCount(std::max(2, blocks)),
      startValue(std::isfinite(current) ? std::min(std::max(current, kMinSensitivity), kMaxSensitivity) : 1.f) {
    const double lo = std::log(static_cast<double>(kMinSensitivity));
    const double hi = std::log(static_cast<double>(kMaxSensitivity));
    const double reach = std::log(static_cast<double>(kReach));
    const double centre = std::log(static_cast<double>(startValue));
    a = centre - reach;
    b = centre + reach;
    // Moved, not cut, so that a sensitivity near a bound gets as wide a look.
    if (a < lo) {
        // What is cut off below is added above. At the other bound, a current value of 8 would
        // span 2 to 32 and becomes 0.625 to 10, still a factor of 16.
        b = std::min(hi, b + (lo - a));
        a = lo;
    }
    if (b > hi) {
        a = std::max(lo, a - (b - hi));
        b = hi;
    }
    c = b - kGolden * (b - a);
    d = a + kGolden * (b - a);
}

float SensitivitySearch::next() const {
    if (done()) return played.back().sensitivity;
    return static_cast<float>(std::exp(!haveC ? c : d));
}

void SensitivitySearch::record(float score, const BlockFigures& figures) {
    if (done()) return;
    // Read before the flags change, since next() picks its point by haveC.
    const float s = next();
    const double value = std::isfinite(score) ? score : 0.0;
    if (!haveC) {
        fc = value;
        haveC = true;
    } else {
        fd = value;
        haveD = true;
    }
    played.push_back(SearchBlock{s, static_cast<float>(value), figures});
    if (haveC && haveD) narrow();
}

void SensitivitySearch::narrow() {
    // Looking for the highest score: the side beyond the worse point goes.
    if (fc >= fd) {
        b = d;
        d = c;
        fd = fc;
        c = b - kGolden * (b - a);
        // The old c, score included, now serves as d, so only the new c needs a block. Nine blocks
        // therefore narrow eight times. A tie lands here and keeps the lower side.
        haveC = false;
    } else {
        a = c;
        c = d;
        fc = fd;
        d = a + kGolden * (b - a);
        haveD = false;
    }
}

bool SensitivitySearch::flat() const {
    if (played.empty()) return false;
    float best = played.front().score, worst = best;
    for (const SearchBlock& blk : played) {
        best = std::max(best, blk.score);
        worst = std::min(worst, blk.score);
    }
    return best <= 0 || best - worst <= kFlatSpread * best;
}

float SensitivitySearch::proposed() const {
    if (done() && flat()) return startValue;
    const double s = std::exp((a + b) / 2.0);
    return static_cast<float>(std::min(std::max(s, static_cast<double>(kMinSensitivity)),
                                       static_cast<double>(kMaxSensitivity)));
}

float SensitivitySearch::low() const { return static_cast<float>(std::exp(a)); }
float SensitivitySearch::high() const { return static_cast<float>(std::exp(b)); }

}  // namespace run
