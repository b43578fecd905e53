/*
 * Each frame, once the whole previous group is dead, update makes a new one. createGroup picks a
 * start point and one of eight directions, lines the targets up behind the first and gives them
 * all the same move, so they keep their spacing. The queue drill differs only in its length.
 * guideLines ties a lone target to its line until the target dies.
 */
#include "scene/games/Enemy/EnemyCreatorYidong.h"

#include <cmath>

#include "engine/base/Random.h"
#include "data/GlobalData.h"
#include "engine/render/SpriteBatchNode.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "util/GLShapeDrawer.h"

using namespace eng;

namespace {
const Color3B kDayLineColour(102, 102, 102);
}  // namespace

EnemyCreatorYidong* EnemyCreatorYidong::create() {
    return createWith<EnemyCreatorYidong>(&EnemyCreatorYidong::init);
}

void EnemyCreatorYidong::startCreateEnemy() {
    spawnCount = 0;
    scheduleUpdate();
}

void EnemyCreatorYidong::update(float) {
    if (stopped || getCurrentEnemyCount() > 0) return;
    createGroup();
}

void EnemyCreatorYidong::createGroup() {
    const int rank = currentRank();
    // Rank 1 gives a leg of 250 points and rank 6 gives 400. The time per leg is fixed, so a
    // longer leg also means a faster target.
    const float leg = 30.f * static_cast<float>(rank - 1) + 250.f;
    const Vec2 p0 = createPointNearAim();
    const float a = static_cast<float>(randomInt(8)) * kPI / 4;
    const Vec2 move = Vec2(std::cos(a), std::sin(a)) * leg;
    const float spacing = 2 * GlobalData::getInstance()->getCurrentEnemyRadius() + 50;
    // Followers are set back opposite to the movement. With a radius of 40 a queue of three stands
    // 0, 130 and 260 points behind p0.
    const Vec2 behind(std::cos(a + kPI), std::sin(a + kPI));
    EnemyNode* leader = nullptr;
    for (int i = 0; i < queueLength; ++i) {
        EnemyNode* enemy = createEnemyWithPoint(p0 + behind * (spacing * static_cast<float>(i)), false);
        if (!enemy) break;
        enemy->runEnemyAction(-1, 2);
        enemy->runMoveAction(kLegDuration, move);
        if (!leader) leader = enemy;
    }
    ++spawnCount;
    // A queue gets no line, and a group that failed to start has no leader to tie one to.
    if (queueLength != 1 || !leader) return;
    SpriteBatchNode* line = GLShapeDrawer::drawVirtualLine(p0, p0 + move, false, 15);
    if (!line) return;
    // The line picture is white; by day it would vanish into the light field.
    if (!GlobalData::getInstance()->getNight())
        for (Node* dash : line->getChildren()) dash->setColor(kDayLineColour);
    addChild(line, -1);
    guideLines[leader] = line;
    // The line is a child of the spawner, not of the target, so it has to be taken away when the
    // target dies. The map's reference keeps it valid until the erase.
    leader->setDeadFunc([this](EnemyNode* e) {
        auto it = guideLines.find(e);
        if (it == guideLines.end()) return;
        it->second->removeFromParent();
        guideLines.erase(it);
    });
}

EnemyCreatorDuilie* EnemyCreatorDuilie::create() {
    return createWith<EnemyCreatorDuilie>(&EnemyCreatorDuilie::init);
}

void EnemyCreatorDuilie::startCreateEnemy() {
    // Set before the base start, so that the first group already has three targets.
    queueLength = 3;
    EnemyCreatorYidong::startCreateEnemy();
}
