/*
 * Turns the figures of a finished run into its final score or its drill outcome, keeping no state
 * between calls. For the main mode workOut puts the figures through the reward functions and
 * compounds their percentages onto the score. For a drill it relies on a verdict that drillVerdict
 * has to produce first from the same figures and goal: workOut copies it and picks the best and
 * the reported value by it.
 */
#include "run/RunResult.h"

#include <cmath>
#include <cstddef>

namespace run {

namespace {

constexpr int kTopRank = 6;

}  // namespace

// Single precision throughout: the ratio, the power and the product are floats.

int hitRateReward(int h) {
    // The curve climbs from 0 at 70 to 29 at 99, then jumps to 35 at 100. For 85 the ratio is 0.5,
    // its power 0.354, and times 30 that is 10.6, rounded up to 11.
    if (h < 70) return 0;
    if (h >= 100) return 35;
    const float ratio = static_cast<float>(h - 70) / 30.f;
    return static_cast<int>(std::ceil(std::pow(ratio, 1.5f) * 30.f));
}

int averageTimeReward(float a) {
    int g = 0;
    // Faster earns more: an average of 0.5 s gives g = 50 and a reward of 65 percent, while 1 s
    // gives nothing.
    if (a > 0.f && a <= 1.f) g = 100 - static_cast<int>(std::ceil(a * 100.f));
    if (g <= 0) return 0;
    return static_cast<int>(std::ceil(std::pow(static_cast<float>(g) / 30.f, 1.5f) * 30.f));
}

int playTimeReward(int playTime) { return playTime >= 40 ? playTime - 40 : 0; }

int hitRate(int kills, int shots) {
    return shots > 0 ? static_cast<int>(static_cast<float>(kills) / static_cast<float>(shots) * 100.f) : 0;
}

DrillVerdict drillVerdict(const RunFigures& f, const DrillGoal& goal) {
    DrillVerdict v;
    v.rank = goal.rank;
    // Rank 0 wraps to a huge index, so the size checks below refuse it just like a rank past the
    // end of the list.
    const size_t i = static_cast<size_t>(goal.rank - 1);
    switch (goal.kind) {
        case DrillGoal::Kind::ReactionTime:
            v.goalReached = f.averageTime != 0 && i < goal.reactionTimeLimits.size() &&
                            f.averageTime <= goal.reactionTimeLimits[i] && f.missCount == 0;
            break;
        case DrillGoal::Kind::Survive:
            v.goalReached = f.timeUp;
            break;
        case DrillGoal::Kind::Kills:
            v.goalReached = i < goal.killGoals.size() && f.killCount >= goal.killGoals[i];
            break;
    }
    if (v.goalReached && goal.rank < kTopRank) {
        v.rankUp = true;
        v.rank = goal.rank + 1;
    }
    return v;
}

RunResult workOut(const RunFigures& f, const DrillGoal& goal, const DrillVerdict& verdict,
                  const StoredRecords& stored) {
    RunResult r;
    r.figures = f;
    r.guideDone = f.killCount > 0;
    r.finalScore = f.score;

    if (!f.training) {
        r.hitRate = hitRate(f.killCount, f.shotCount);
        const int percents[RowCount] = {0, hitRateReward(r.hitRate), averageTimeReward(f.averageTime), f.comboCount,
                                        playTimeReward(f.playTime)};
        int score = f.score;
        for (int i = 0; i < RowCount; ++i) {
            // A percentage applies to the score already raised by the rows before it, with the
            // fraction dropped: 100 with two rows of 50 becomes 150, then 225, not 200.
            if (percents[i] > 0)
                score += static_cast<int>(static_cast<float>(score) * (static_cast<float>(percents[i]) / 100.f));
            r.rows[static_cast<size_t>(i)] = RewardRow{percents[i], score};
        }
        r.finalScore = score;
        r.bestBefore = stored.bestScore;
        r.newBest = score > stored.bestScore;
        r.bestScore = r.newBest ? score : stored.bestScore;
        r.addsToHistories = f.killCount > 0;
        r.reportsScore = true;
        r.reportedValue = score;
        return r;
    }

    r.verdict = verdict;
    // A rise from rank 5 also ends at 6, so rankUp has to be ruled out to leave only runs played
    // at the top.
    r.showsDrillBest = !verdict.rankUp && verdict.rank == kTopRank;
    r.drillBestScore = stored.drillBestScore;
    r.drillBestTime = stored.drillBestTime;
    if (r.showsDrillBest) {
        if (goal.kind == DrillGoal::Kind::ReactionTime) {
            if (f.averageTime > 0.f && (stored.drillBestTime == 0.f || f.averageTime < stored.drillBestTime)) {
                r.drillBestTime = f.averageTime;
                r.drillBestChanged = true;
            }
            r.reportedValue = static_cast<long long>(f.averageTime * 1000.f);
        } else {
            if (stored.drillBestScore < f.score) {
                r.drillBestScore = f.score;
                r.drillBestChanged = true;
            }
            r.reportedValue = f.score;
        }
        r.reportsScore = verdict.goalReached;
    }
    r.countsRatingCheck = true;
    r.ratingCount = stored.ratingCount + 1;
    return r;
}

}  // namespace run
