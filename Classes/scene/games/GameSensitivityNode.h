#pragma once
// The panel of the sensitivity test: a sensitivity bar that stores the
// chosen value and applies it to the run's touch input at once.
#include "engine/core/Node.h"

class GameSensivityBar;

class GameSensitivityNode : public eng::Node {
public:
    static GameSensitivityNode* create();
    bool init() override;

    GameSensivityBar* getSensivityBar() const { return bar; }

private:
    GameSensivityBar* bar = nullptr;  // child
};
