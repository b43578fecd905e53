/*
 * Plain values for one mode, read by rank: entry 0 of a list belongs to rank 1. A list may stay
 * empty when the mode has no such row, so readers check its size first.
 */
#pragma once
// Design record of one mode: countdown, lives, goal and six rank rows.
#include <string>
#include <vector>

struct EnemyModeData {
    std::string name;
    std::string leaderboardId;
    float timeLimit = 0;
    bool hasLives = false;
    bool surviveGoal = false;
    std::vector<int> enemyKinds;
    std::vector<int> killGoals;
    std::vector<float> enemyLifeTimes;
    std::vector<float> spawnIntervals;
    std::vector<float> reactionTimeLimits;

    EnemyModeData() = default;
    // Leaves surviveGoal false and the three float lists empty; whoever builds the record fills
    // them afterwards.
    EnemyModeData(std::string name_, float timeLimit_, bool hasLives_, std::vector<int> enemyKinds_,
                  std::vector<int> killGoals_, std::string leaderboardId_)
        : name(std::move(name_)),
          leaderboardId(std::move(leaderboardId_)),
          timeLimit(timeLimit_),
          hasLives(hasLives_),
          enemyKinds(std::move(enemyKinds_)),
          killGoals(std::move(killGoals_)) {}
};
