#pragma once
// Main mode: raises the level (the session rank) each time the kills since
// the last level-up reach the current level's goal.
#include "engine/core/Node.h"

class GameLevelController : public eng::Node {
public:
    static GameLevelController* create();
    bool init() override;
    void update(float dt) override;
};
