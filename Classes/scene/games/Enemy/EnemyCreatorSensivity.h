#pragma once
// Sensitivity test: the basic drill's placement, kept topped up to three targets.
#include "scene/games/Enemy/EnemyCreatorJiChu.h"

class EnemyCreatorSensivity : public EnemyCreatorJiChu {
public:
    static EnemyCreatorSensivity* create();
    void update(float dt) override;
    static constexpr int kLiveTargets = 3;
};
