/*
 * A chain of one-shot timers runs check, which fills the centre if no target is alive and then
 * arms the next check. spawnCount here counts checks, including those that made nothing.
 */
#include "scene/games/Enemy/EnemyCreatorZenMode.h"

#include "engine/base/Random.h"
#include "scene/games/Enemy/EnemyNode.h"

using namespace eng;

EnemyCreatorZenMode* EnemyCreatorZenMode::create() {
    return createWith<EnemyCreatorZenMode>(&EnemyCreatorZenMode::init);
}

void EnemyCreatorZenMode::startCreateEnemy() {
    spawnCount = 0;
    // The first check comes after 0.5 to 2 seconds; the later ones are 1 to 2 seconds apart.
    armCheck(random01() * 1.5f + 0.5f);
}

void EnemyCreatorZenMode::armCheck(float delay) {
    scheduleOnce([this](float) { check(); }, delay, kNextEnemyTimerKey);
}

void EnemyCreatorZenMode::check() {
    // Returning without arming ends the chain, so a new start is needed to go on.
    if (stopped) return;
    if (getCurrentEnemyCount() == 0) createEnemyWithPoint(windowCentreInSpawner(), false);
    ++spawnCount;
    armCheck(random01() + 1.f);
}
