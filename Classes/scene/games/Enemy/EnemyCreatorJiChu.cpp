/*
 * Polls each frame and makes a target as soon as none is alive. spawnCount tells spawnOne whether
 * to use the opening placement or the random walk, and since a start resets it, a resumed run
 * opens the same way again.
 */
#include "scene/games/Enemy/EnemyCreatorJiChu.h"

#include <cmath>

#include "engine/base/Random.h"
#include "scene/games/Enemy/EnemyNode.h"

using namespace eng;

namespace {
constexpr float kFirstDistance = 300.f;
}  // namespace

EnemyCreatorJiChu* EnemyCreatorJiChu::create() {
    return createWith<EnemyCreatorJiChu>(&EnemyCreatorJiChu::init);
}

void EnemyCreatorJiChu::startCreateEnemy() {
    spawnCount = 0;
    scheduleUpdate();
}

EnemyNode* EnemyCreatorJiChu::spawnOne() {
    EnemyNode* enemy = nullptr;
    if (spawnCount == 0) {
        // A draw of 0 gives -30 degrees, 0.5 gives 0 and 1 gives 30, measured at the spawner's
        // origin.
        const float a = random01() * kPI / 3 - kPI / 6;
        enemy = createEnemyWithPoint(Vec2(std::cos(a), std::sin(a)) * kFirstDistance, false);
    } else {
        enemy = createEnemyNearAim(false);
    }
    // A failed creation leaves spawnCount alone, so the opening placement is tried again next
    // time.
    if (!enemy) return nullptr;
    enemy->runEnemyAction(-1, 2);
    ++spawnCount;
    return enemy;
}

void EnemyCreatorJiChu::update(float) {
    if (stopped || getCurrentEnemyCount() > 0) return;
    spawnOne();
}
