// What a finished run leaves, worked out of its figures and the stored records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/RunResult.h"

using run::DrillGoal;
using run::DrillVerdict;
using run::RunFigures;
using run::StoredRecords;

namespace {

// Leaves the training flag at its default, unlike the drill tests, which set it; misses and the
// time-up flag are not filled in either.
RunFigures mainRun(int score, int kills, int shots, float averageTime, int combos, int playTime) {
    RunFigures f;
    f.score = score;
    f.killCount = kills;
    f.shotCount = shots;
    f.averageTime = averageTime;
    f.comboCount = combos;
    f.playTime = playTime;
    return f;
}

// Only the main mode's best is set; the drill records and the rating count keep their defaults.
StoredRecords withBest(int best) {
    StoredRecords s;
    s.bestScore = best;
    return s;
}

// The main mode's rows compound in their order, each on the score the row before left.
TEST(RunResultTest, MainRowsGrowTheScoreInOrder) {
    struct Case {
        const char* what;
        RunFigures figures;
        int storedBest;
        std::vector<int> percents, scores;  // per row: kills, hit rate, average time, combos, play time
        bool newBest;
    };
    // Each row adds its percentage to the score before it and drops the fraction. In the truncated
    // case 333 gains 11 % to 369.63, kept as 369; 29 % makes 476.01, so 476; 7 % makes 509.32, so
    // 509; and 5 % makes 534.45, so 534. Rounding only once at the end would give another result.
    const Case cases[] = {
        {"hit rate 100 %", mainRun(1000, 10, 10, 0.f, 0, 30), 0, {0, 35, 0, 0, 0}, {1000, 1350, 1350, 1350, 1350},
         true},
        {"combos on the grown score", mainRun(1000, 10, 10, 0.f, 10, 30), 5000, {0, 35, 0, 10, 0},
         {1000, 1350, 1350, 1485, 1485}, false},
        {"average time and play time", mainRun(1000, 7, 10, 0.5f, 0, 60), 0, {0, 0, 65, 0, 20},
         {1000, 1000, 1650, 1650, 1980}, true},
        {"every row, truncated each time", mainRun(333, 85, 100, 0.71f, 7, 45), 0, {0, 11, 29, 7, 5},
         {333, 369, 476, 509, 534}, true},
        {"equal to the stored best is no new best", mainRun(1000, 1, 2, 0.f, 0, 30), 1000, {0, 0, 0, 0, 0},
         {1000, 1000, 1000, 1000, 1000}, false},
        {"no score grows nothing", mainRun(0, 0, 0, 0.f, 3, 60), 0, {0, 0, 0, 3, 20}, {0, 0, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty goal and verdict will do, since these figures are not from a drill.
        const run::RunResult r = run::workOut(c.figures, DrillGoal{}, DrillVerdict{}, withBest(c.storedBest));
        std::vector<int> percents, scores;
        for (const run::RewardRow& row : r.rows) {
            percents.push_back(row.percent);
            scores.push_back(row.scoreAfter);
        }
        // Comparing whole lists also checks that there are exactly five rows.
        EXPECT_EQ(percents, c.percents);
        EXPECT_EQ(scores, c.scores);
        EXPECT_EQ(r.finalScore, c.scores.back());
        EXPECT_EQ(r.newBest, c.newBest);
        EXPECT_EQ(r.bestBefore, c.storedBest);
        // Without a new best the stored one stays, as with 5000 against a final 1485.
        EXPECT_EQ(r.bestScore, c.newBest ? r.finalScore : c.storedBest);
        // The main board always hears the final score; the histories only after a kill.
        EXPECT_TRUE(r.reportsScore);
        EXPECT_EQ(r.reportedValue, r.finalScore);
        // The last case has combos and play time but no kill: its score of 0 is reported, yet
        // nothing goes to the histories and the guide is not done.
        EXPECT_EQ(r.addsToHistories, c.figures.killCount > 0);
        EXPECT_EQ(r.guideDone, c.figures.killCount > 0);
        EXPECT_FALSE(r.countsRatingCheck);
    }
}

TEST(RunResultTest, RowRewards) {
    // Nothing is earned up to 70, and the reward then climbs faster near the top: the single point
    // from 99 to 100 adds 6 percent.
    const std::pair<int, int> hit[] = {{0, 0}, {69, 0}, {70, 0}, {71, 1}, {85, 11}, {99, 29}, {100, 35}};
    for (auto [h, r] : hit) EXPECT_EQ(run::hitRateReward(h), r) << h;
    // Lower times earn more and 1.0 or slower earns nothing. An average of 0 means there is none,
    // so it must not count as the fastest.
    const std::pair<float, int> avg[] = {{0.5f, 65}, {0.71f, 29}, {0.3f, 105}, {1.0f, 0}, {1.5f, 0}, {0.f, 0}};
    for (auto [a, r] : avg) EXPECT_EQ(run::averageTimeReward(a), r) << a;
    // One percent for each unit above 40, so 60 gives 20, and 39 gives 0 rather than a negative
    // reward.
    const std::pair<int, int> played[] = {{60, 20}, {40, 0}, {39, 0}, {41, 1}};
    for (auto [p, r] : played) EXPECT_EQ(run::playTimeReward(p), r) << p;
    // No shots at all must give 0 instead of dividing by zero, and one miss in 129 still shows 99,
    // not 100.
    const struct {
        int kills, shots, rate;
    } rates[] = {{0, 0, 0}, {7, 10, 70}, {128, 129, 99}, {1, 3, 33}, {10, 10, 100}};
    for (const auto& c : rates) EXPECT_EQ(run::hitRate(c.kills, c.shots), c.rate) << c.kills << "/" << c.shots;
}

// Ranks count from 1 while the tables count from 0: rank 1 needs 20 kills and rank 6, the last,
// 45. Both tables are filled whatever the kind, so the kind alone decides which figures matter.
DrillGoal goal(DrillGoal::Kind kind, int rank) {
    DrillGoal g;
    g.kind = kind;
    g.rank = rank;
    g.killGoals = {20, 25, 30, 35, 40, 45};
    g.reactionTimeLimits = {0.6f, 0.55f, 0.5f, 0.45f, 0.4f, 0.35f};
    return g;
}

TEST(RunResultTest, DrillGoalsAndRankUps) {
    struct Case {
        const char* what;
        DrillGoal::Kind kind;
        int rank, kills, misses;
        float averageTime;
        bool timeUp;
        bool reached, rankUp;
        int rankAfter;
    };
    using K = DrillGoal::Kind;
    // Limits are inclusive: 20 kills meet a goal of 20, and an average of 0.6 meets a limit of
    // 0.6. Kill goals are met without waiting for the time to run out, whereas surviving needs the
    // time-up flag. At rank 6 a goal can be reached with no rank-up, and rank 7 lies past the
    // table, so even 500 kills reach nothing there.
    const Case cases[] = {
        {"kill goal met", K::Kills, 1, 20, 3, 1.f, false, true, true, 2},
        {"kill goal missed by one", K::Kills, 2, 24, 0, 1.f, true, false, false, 2},
        {"met at the top rank: no rank above", K::Kills, 6, 45, 0, 1.f, false, true, false, 6},
        {"met at rank 5: up to the top", K::Kills, 5, 40, 0, 1.f, false, true, true, 6},
        {"a rank with no goal in the table", K::Kills, 7, 500, 0, 1.f, false, false, false, 7},
        {"survived to the end", K::Survive, 2, 0, 0, 0.f, true, true, true, 3},
        {"kills do not count where surviving is the goal", K::Survive, 2, 100, 0, 1.f, false, false, false, 2},
        {"Zen: on the limit, no miss", K::ReactionTime, 1, 5, 0, 0.6f, false, true, true, 2},
        {"Zen: over the limit", K::ReactionTime, 1, 5, 0, 0.61f, false, false, false, 1},
        {"Zen: one miss spoils a good average", K::ReactionTime, 3, 5, 1, 0.3f, false, false, false, 3},
        {"Zen: no average, no goal", K::ReactionTime, 1, 0, 0, 0.f, true, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunFigures f;
        f.training = true;
        f.killCount = c.kills;
        f.missCount = c.misses;
        f.averageTime = c.averageTime;
        f.timeUp = c.timeUp;
        const DrillVerdict v = run::drillVerdict(f, goal(c.kind, c.rank));
        EXPECT_EQ(v.goalReached, c.reached);
        EXPECT_EQ(v.rankUp, c.rankUp);
        // The verdict's rank is the one after the run: rank 1 with its goal met comes back as 2,
        // and a missed goal leaves it as it was.
        EXPECT_EQ(v.rank, c.rankAfter);
    }
}

// A drill's best is kept, and its board told, only at the top rank.
TEST(RunResultTest, DrillBestsAtTheTopRank) {
    struct Case {
        const char* what;
        DrillGoal::Kind kind;
        DrillVerdict verdict;
        int score;
        float averageTime;
        int storedBest;
        float storedTime;
        bool shown, changed;
        int best;
        float bestTime;
        bool reports;
        long long reported;
    };
    using K = DrillGoal::Kind;
    // In order: goal reached, rank up, rank after the run. topMet and rankedUp both end at rank 6,
    // and only the rank-up flag tells a run played at the top from one that has just arrived
    // there.
    const DrillVerdict topMet{true, false, 6}, topMissed{false, false, 6}, rankedUp{true, true, 6},
        lower{true, true, 3};
    // Keeping a best and reporting are separate matters: a missed goal can still set a best of 60
    // without reporting it, while 30 with the goal met is reported though the best stays 40. Zen
    // keeps its time in seconds and reports thousandths, so 0.345 becomes 345, and an average of 0
    // never replaces a stored time.
    const Case cases[] = {
        {"a higher score is the new best", K::Kills, topMet, 50, 0.4f, 40, 0.f, true, true, 50, 0.f, true, 50},
        {"a lower one keeps the old", K::Kills, topMet, 30, 0.4f, 40, 0.f, true, false, 40, 0.f, true, 30},
        {"the goal missed: kept, not reported", K::Survive, topMissed, 60, 0.4f, 40, 0.f, true, true, 60, 0.f, false,
         60},
        {"just reached the top rank: no best yet", K::Kills, rankedUp, 90, 0.4f, 40, 0.f, false, false, 40, 0.f,
         false, 0},
        {"below the top rank", K::Kills, lower, 90, 0.4f, 40, 0.f, false, false, 40, 0.f, false, 0},
        {"Zen: the first average", K::ReactionTime, topMet, 5, 0.345f, 0, 0.f, true, true, 0, 0.345f, true, 345},
        {"Zen: faster is better", K::ReactionTime, topMet, 5, 0.3f, 0, 0.32f, true, true, 0, 0.3f, true, 300},
        {"Zen: slower keeps the old", K::ReactionTime, topMissed, 5, 0.5f, 0, 0.32f, true, false, 0, 0.32f, false,
         500},
        {"Zen: no average changes nothing", K::ReactionTime, topMissed, 0, 0.f, 0, 0.32f, true, false, 0, 0.32f,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunFigures f;
        f.training = true;
        f.score = c.score;
        // The row with no score also gets no kills, to fit its missing average.
        f.killCount = c.score > 0 ? 5 : 0;
        f.averageTime = c.averageTime;
        StoredRecords s;
        s.bestScore = 7000;  // the main mode's, untouched by a drill
        s.drillBestScore = c.storedBest;
        s.drillBestTime = c.storedTime;
        s.ratingCount = 13;
        // The goal's rank is 6 in every row, so the row below the top shows that the verdict's
        // rank decides whether a best is kept.
        const run::RunResult r = run::workOut(f, goal(c.kind, 6), c.verdict, s);
        EXPECT_EQ(r.showsDrillBest, c.shown);
        EXPECT_EQ(r.drillBestChanged, c.changed);
        EXPECT_EQ(r.drillBestScore, c.best);
        EXPECT_FLOAT_EQ(r.drillBestTime, c.bestTime);
        EXPECT_EQ(r.reportsScore, c.reports);
        // Where no best is shown, the 0 in the table is only a filler and is not compared.
        if (c.shown) {
            EXPECT_EQ(r.reportedValue, c.reported);
        }
        // The drill's screen checks the rating once: counted with the result.
        EXPECT_TRUE(r.countsRatingCheck);
        // One more than the 13 stored above.
        EXPECT_EQ(r.ratingCount, 14);
        EXPECT_FALSE(r.newBest);
        // Holds even for the rows with 5 kills, whereas in the main mode a kill is enough to add
        // to the histories.
        EXPECT_FALSE(r.addsToHistories);
        // Drill scores come out as they went in, with no reward rows raising them.
        EXPECT_EQ(r.finalScore, c.score);
        EXPECT_EQ(r.verdict.rank, c.verdict.rank);
    }
}

}  // namespace
