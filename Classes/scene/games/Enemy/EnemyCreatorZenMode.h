#pragma once
// Zen: one target at the window centre, checked every 1 to 2 seconds.
#include "scene/games/Enemy/EnemyCreator.h"

class EnemyCreatorZenMode : public EnemyCreator {
public:
    static EnemyCreatorZenMode* create();
    void startCreateEnemy() override;

protected:
    void check();
    void armCheck(float delay);
};
