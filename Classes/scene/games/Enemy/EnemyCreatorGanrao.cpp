/*
 * Runs a chain of one-shot timers in which each spawn makes one target, real or decoy, and
 * schedules the next. decoyCount is carried between spawns and is only 0 or 1. The chain ends when
 * the spawner is stopped or the mode lacks timings for the rank.
 */
#include "scene/games/Enemy/EnemyCreatorGanrao.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "data/GlobalData.h"
#include "scene/games/Enemy/EnemyNode.h"

using namespace eng;

EnemyCreatorGanrao* EnemyCreatorGanrao::create() {
    return createWith<EnemyCreatorGanrao>(&EnemyCreatorGanrao::init);
}

void EnemyCreatorGanrao::startCreateEnemy() {
    spawnCount = 0;
    decoyCount = 0;
    spawn();
}

void EnemyCreatorGanrao::spawn() {
    if (stopped) return;
    const int rank = currentRank();
    const EnemyModeData& data = GlobalData::getInstance()->getCurrentEnemyModeData();
    // Both lists are checked before indexing with rank - 1; returning here schedules nothing, so
    // no further spawn follows.
    if (data.spawnIntervals.size() < static_cast<size_t>(rank) || data.enemyLifeTimes.size() < static_cast<size_t>(rank)) {
        log("EnemyCreatorGanrao: the mode has no timings for rank %d; no targets", rank);
        return;
    }
    const float interval = data.spawnIntervals[rank - 1];
    const float life = data.enemyLifeTimes[rank - 1];
    bool decoy = false;
    // After a decoy the next target is real without a draw. Otherwise 3 or 4 out of 0..4 makes a
    // decoy, a chance of 2 in 5.
    if (decoyCount == 1) {
        decoyCount = 0;
    } else if (randomInt(5) >= 3) {
        decoy = true;
        ++decoyCount;
    }
    if (EnemyNode* enemy = createEnemyNearAim(decoy)) enemy->runEnemyAction(life, life);
    ++spawnCount;
    scheduleOnce([this](float) { spawn(); }, interval, kNextEnemyTimerKey);
}
