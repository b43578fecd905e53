#pragma once
// Speed ball: one target at a time, alternately at the origin and at a side
// point; the side changes every ten spawns.
#include <vector>

#include "scene/games/Enemy/EnemyCreator.h"

class EnemyCreatorSpeedBall : public EnemyCreator {
public:
    static EnemyCreatorSpeedBall* create();
    void startCreateEnemy() override;
    void update(float dt) override;
    const std::vector<eng::Vec2>& getDirections() const { return directions; }
    // Where the spawn with counter k goes (spawner coordinates).
    eng::Vec2 pointForCount(int k) const;

protected:
    std::vector<eng::Vec2> directions;
};
