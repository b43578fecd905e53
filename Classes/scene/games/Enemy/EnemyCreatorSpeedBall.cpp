/*
 * Each frame without a live target, update places one at the point pointForCount derives from
 * spawnCount. The list of side directions is fixed at the start from the rank.
 */
#include "scene/games/Enemy/EnemyCreatorSpeedBall.h"

#include "data/GlobalData.h"
#include "scene/games/Enemy/EnemyNode.h"

using namespace eng;

EnemyCreatorSpeedBall* EnemyCreatorSpeedBall::create() {
    return createWith<EnemyCreatorSpeedBall>(&EnemyCreatorSpeedBall::init);
}

void EnemyCreatorSpeedBall::startCreateEnemy() {
    spawnCount = 0;
    const Vec2 right(1, 0), left(-1, 0), up(0, 1), down(0, -1);
    switch (currentRank()) {
        case 1: directions = {right}; break;
        case 2: directions = {right, left}; break;
        case 3: directions = {up}; break;
        case 4: directions = {up, down}; break;
        default: directions = {right, left, up, down}; break;
    }
    scheduleUpdate();
}

Vec2 EnemyCreatorSpeedBall::pointForCount(int k) const {
    // Even counts go to the origin. At rank 2, counts 1, 3, 5, 7 and 9 go right, 11 to 19 left,
    // and 21 right again.
    if (k % 2 == 0 || directions.empty()) return Vec2::ZERO;
    // A radius of 40 gives 130 between centres, which leaves 50 points between the two circles.
    const float distance = 2 * GlobalData::getInstance()->getCurrentEnemyRadius() + 50;
    return directions[static_cast<size_t>(k / 10) % directions.size()] * distance;
}

void EnemyCreatorSpeedBall::update(float) {
    if (stopped || getCurrentEnemyCount() > 0) return;
    EnemyNode* enemy = createEnemyWithPoint(pointForCount(spawnCount), false);
    if (!enemy) return;
    enemy->runEnemyAction(-1, 2);
    // Counting only successful spawns keeps the alternation intact.
    ++spawnCount;
}
