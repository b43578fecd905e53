#pragma once
// Interference drill: the pressure drill's chain with decoys mixed in, never
// two decoys in a row.
#include "scene/games/Enemy/EnemyCreator.h"

class EnemyCreatorGanrao : public EnemyCreator {
public:
    static EnemyCreatorGanrao* create();
    void startCreateEnemy() override;
    int getSpawnCount() const { return spawnCount; }

protected:
    void spawn();
    int spawnCount = 0;
    int decoyCount = 0;
};
