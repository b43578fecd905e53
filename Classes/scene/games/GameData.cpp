/*
 * Resets and refills the shared run figures. fillCounters overwrites instead of adding, so it may
 * be called repeatedly during a run; score, play time, lives and average time are left to the
 * caller.
 */
#include "scene/games/GameData.h"

#include "run/RunState.h"

void GameData::clearData() {
    killCount = 0;
    levelKillCount = 0;
    shotCount = 0;
    hitCount = 0;
    reactionTimeTotal = 0;
    reactionTimes.clear();
    missCount = 0;
    goalReached = false;
    rankUp = false;
    comboStreak = 0;
    comboCount = 0;
    resultWaiting = false;
}

void GameData::fillCounters(const RunState& s) {
    killCount = s.kills;
    levelKillCount = s.levelKills;
    shotCount = s.shots;
    hitCount = s.hits;
    missCount = s.misses;
    comboStreak = s.streak;
    comboCount = s.combos;
    reactionTimeTotal = s.reactionTimeTotal;
    reactionTimes = s.reactionTimes;
}
