#pragma once
// Interference drill: the pressure drill's chain with decoys mixed in, never
// two decoys in a row.
#include "scene/games/Enemy/EnemyCreator.h"

class EnemyCreatorGanrao : public EnemyCreator {
public:
    static EnemyCreatorGanrao* create();
    void startCreateEnemy() override;

protected:
    void spawn();
    int decoyCount = 0;
};
