// The record of a run's figures: its first values and what clearData resets.
#include <gtest/gtest.h>

#include "boot/GameState.h"
#include "run/RunState.h"
#include "scene/games/GameData.h"

namespace {

TEST(GameDataTest, FirstValuesAndClear) {
    resetGameState();  // the record as a fresh launch has it
    GameData* d = GameData::getInstance();
    ASSERT_EQ(d, GameData::getInstance());
    EXPECT_EQ(d->killCount, 84);
    EXPECT_EQ(d->levelKillCount, 0);
    EXPECT_EQ(d->shotCount, 84);
    EXPECT_EQ(d->hitCount, 0);
    EXPECT_EQ(d->score, 1800);
    EXPECT_EQ(d->playTime, 60);
    EXPECT_EQ(d->lifeCount, 2);
    EXPECT_FLOAT_EQ(d->averageTime, 0.71f);
    EXPECT_FLOAT_EQ(d->reactionTimeTotal, 0);
    EXPECT_FALSE(d->autoPlay);
    EXPECT_EQ(d->missCount, 0);
    EXPECT_FALSE(d->goalReached);
    EXPECT_FALSE(d->rankUp);
    EXPECT_EQ(d->comboStreak, 0);
    EXPECT_EQ(d->comboCount, 25);

    d->levelKillCount = 3;
    d->hitCount = 7;
    d->reactionTimeTotal = 4.5f;
    d->autoPlay = true;
    d->missCount = 2;
    d->goalReached = d->rankUp = true;
    d->comboStreak = 4;
    d->score = 2340;
    d->playTime = 41;
    d->lifeCount = 0;
    d->averageTime = 1.25f;
    d->clearData();
    for (int v : {d->killCount, d->levelKillCount, d->shotCount, d->hitCount, d->missCount, d->comboStreak,
                  d->comboCount})
        EXPECT_EQ(v, 0);
    EXPECT_FLOAT_EQ(d->reactionTimeTotal, 0);
    EXPECT_FALSE(d->goalReached);
    EXPECT_FALSE(d->rankUp);
    // Kept: recomputed at game over, or never set by a run.
    EXPECT_EQ(d->score, 2340);
    EXPECT_EQ(d->playTime, 41);
    EXPECT_EQ(d->lifeCount, 0);
    EXPECT_FLOAT_EQ(d->averageTime, 1.25f);
    EXPECT_TRUE(d->autoPlay);
    resetGameState();
}

// The run's counters as its rules have them, each kill's reaction time among them.
TEST(GameDataTest, FillCopiesTheRunsCountersAndClearDropsThem) {
    resetGameState();
    GameData* d = GameData::getInstance();
    RunState s;
    s.kills = 3;
    s.levelKills = 1;
    s.shots = 5;
    s.hits = 4;
    s.misses = 1;
    s.streak = 2;
    s.combos = 1;
    s.reactionTimeTotal = 1.75f;
    s.reactionTimes = {0.5f, 0.75f, 0.5f};
    d->fillCounters(s);
    EXPECT_EQ(d->killCount, 3);
    EXPECT_EQ(d->levelKillCount, 1);
    EXPECT_EQ(d->shotCount, 5);
    EXPECT_EQ(d->hitCount, 4);
    EXPECT_EQ(d->missCount, 1);
    EXPECT_EQ(d->comboStreak, 2);
    EXPECT_EQ(d->comboCount, 1);
    EXPECT_FLOAT_EQ(d->reactionTimeTotal, 1.75f);
    EXPECT_EQ(d->reactionTimes, (std::vector<float>{0.5f, 0.75f, 0.5f}));
    d->clearData();
    EXPECT_TRUE(d->reactionTimes.empty());
    resetGameState();
}

}  // namespace
