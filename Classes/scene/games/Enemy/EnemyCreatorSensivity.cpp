/*
 * Reuses the basic drill's start and spawnOne but fills up all missing targets in a single frame.
 */
#include "scene/games/Enemy/EnemyCreatorSensivity.h"

using namespace eng;

EnemyCreatorSensivity* EnemyCreatorSensivity::create() {
    return createWith<EnemyCreatorSensivity>(&EnemyCreatorSensivity::init);
}

void EnemyCreatorSensivity::update(float) {
    if (stopped) return;
    // With one target alive this makes two; at three or more the loop doesn't run.
    const int missing = kLiveTargets - getCurrentEnemyCount();
    for (int i = 0; i < missing; ++i)
        if (!spawnOne()) break;
}
