#pragma once
// Pressure drill and the main mode: targets on a timer chain of the rank's
// spawn interval, each with the rank's life time before its countdown ring.
// The main mode keeps at least two targets up.
#include "scene/games/Enemy/EnemyCreator.h"

class EnemyCreatorYali : public EnemyCreator {
public:
    static EnemyCreatorYali* create();
    void startCreateEnemy() override;

protected:
    void spawn();
};
