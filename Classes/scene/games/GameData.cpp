#include "scene/games/GameData.h"

void GameData::clearData() {
    killCount = 0;
    levelKillCount = 0;
    shotCount = 0;
    hitCount = 0;
    reactionTimeTotal = 0;
    missCount = 0;
    goalReached = false;
    rankUp = false;
    comboStreak = 0;
    comboCount = 0;
    resultWaiting = false;
}
