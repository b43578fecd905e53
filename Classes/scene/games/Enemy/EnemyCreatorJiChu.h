#pragma once
// Basic drill: one target at a time, the first 300 points out at a random
// angle within 30 degrees of the right, the rest near the last one.
#include "scene/games/Enemy/EnemyCreator.h"

class EnemyCreatorJiChu : public EnemyCreator {
public:
    static EnemyCreatorJiChu* create();
    void startCreateEnemy() override;
    void update(float dt) override;

protected:
    // Places and starts one target as this drill does.
    EnemyNode* spawnOne();
};
