#pragma once
// Roulette: six targets on a ring under a plate; the whole spawner turns one
// way speeding up and slowing down, then back.
#include "scene/games/Enemy/EnemyCreator.h"

class GLSPrite;

class EnemyCreatorBoss : public EnemyCreator {
public:
    static EnemyCreatorBoss* create();
    void startCreateEnemy() override;
    GLSPrite* getPlate() const { return plate; }

    static constexpr float kRingRadius = 210.f;
    static constexpr int kTargets = 6;

protected:
    GLSPrite* plate = nullptr;  // child
};
