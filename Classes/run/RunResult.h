#pragma once
// What a finished run leaves behind, worked out once when it ends: the main
// mode's final score with each reward row, the best score and the history
// entries, a drill's goal, rank-up and best, the rating counter. Plain
// figures in, plain figures out; writing them down is the caller's.
#include <array>
#include <vector>

namespace run {

// The figures of a finished run.
struct RunFigures {
    bool training = false;
    int score = 0;  // before any reward
    int killCount = 0;
    int shotCount = 0;
    int comboCount = 0;
    int playTime = 0;
    int missCount = 0;
    int hitCount = 0;  // shots that struck a target
    float averageTime = 0;
    bool timeUp = false;  // the countdown ran out (not lost to an attack or a miss)
};

// What a drill asks of the rank played.
struct DrillGoal {
    enum class Kind { Kills, Survive, ReactionTime };
    Kind kind = Kind::Kills;  // ReactionTime: Zen, whose best is its fastest average
    int rank = 1;             // the rank played, 1..6
    std::vector<int> killGoals;
    std::vector<float> reactionTimeLimits;
};

// What the store holds before the run.
struct StoredRecords {
    int bestScore = 0;         // the main mode's
    int drillBestScore = 0;    // the drill's
    float drillBestTime = 0;   // Zen's fastest average; 0: none yet
    int ratingCount = 0;       // rating checks so far
};

// The drill's verdict.
struct DrillVerdict {
    bool goalReached = false;
    bool rankUp = false;
    int rank = 1;  // after the run: one more on a rank-up
};

// One row of the main result; the score grows by `percent` of itself.
struct RewardRow {
    int percent = 0;
    int scoreAfter = 0;
};

enum RowIndex { KillsRow, HitRateRow, AverageTimeRow, CombosRow, PlayTimeRow, RowCount };

struct RunResult {
    RunFigures figures;
    // A kill ends the guide for good.
    bool guideDone = false;

    // Main mode.
    int hitRate = 0;
    std::array<RewardRow, RowCount> rows{};
    int finalScore = 0;
    int bestBefore = 0;
    int bestScore = 0;  // after the run
    bool newBest = false;
    bool addsToHistories = false;  // the final score and the average time, only after a kill

    // Drill.
    DrillVerdict verdict;
    bool showsDrillBest = false;  // at the top rank, without a rank-up
    bool drillBestChanged = false;
    int drillBestScore = 0;
    float drillBestTime = 0;

    // The leaderboard: the main board always, a drill's board at the top rank when its goal is met.
    bool reportsScore = false;
    long long reportedValue = 0;

    // The result screen's rating check, counted with the result (drills).
    bool countsRatingCheck = false;
    int ratingCount = 0;
};

// The reward percentage of each row.
int hitRateReward(int hitRate);
int averageTimeReward(float averageTime);
int playTimeReward(int playTime);
int hitRate(int kills, int shots);

// The drill's goal against the run's figures.
DrillVerdict drillVerdict(const RunFigures& figures, const DrillGoal& goal);

// Everything the run leaves; `goal` and `verdict` are the drill's (unused for the main mode).
RunResult workOut(const RunFigures& figures, const DrillGoal& goal, const DrillVerdict& verdict,
                  const StoredRecords& stored);

}  // namespace run
