/*
 * Builds the whole ring once at the start and then leaves all motion to one endless action on the
 * spawner. The targets and the plate are its children, so they turn with it and need no movement
 * of their own. Nothing here refills the ring.
 */
#include "scene/games/Enemy/EnemyCreatorBoss.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "util/RvAction.h"
#include "view/GLSprite.h"

using namespace eng;

namespace {
constexpr float kTurnTime = 3.f;
}  // namespace

EnemyCreatorBoss* EnemyCreatorBoss::create() {
    return createWith<EnemyCreatorBoss>(&EnemyCreatorBoss::init);
}

void EnemyCreatorBoss::startCreateEnemy() {
    plate = GLSPrite::create("enemyboss_plate.png");
    if (plate) addChild(plate, 10);
    for (int i = 0; i < kTargets; ++i) {
        // The first target sits at 90 degrees, straight up, and the next at 150, 210 and so on in
        // 60 degree steps.
        const float a = degreesToRadians(static_cast<float>(i) * 60.f + 90.f);
        createEnemyWithPoint(Vec2(std::cos(a), std::sin(a)) * kRingRadius, false);
    }
    const float d = randomInt(2) == 0 ? 1.f : -1.f;
    // Two turns one way and two back add up to zero, so each 12 second cycle starts from the same
    // angle and the rotation doesn't drift.
    runAction(RepeatForever::create(Sequence::create(
        RvRotateVarBy::create(kTurnTime, 360.f * d, RvVar::VarTypeSpeedUp),
        RvRotateVarBy::create(kTurnTime, 360.f * d, RvVar::VarTypeSlowDown),
        RvRotateVarBy::create(kTurnTime, -360.f * d, RvVar::VarTypeSpeedUp),
        RvRotateVarBy::create(kTurnTime, -360.f * d, RvVar::VarTypeSlowDown))));
}
