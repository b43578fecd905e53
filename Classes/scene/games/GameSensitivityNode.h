#pragma once
// The panel of the sensitivity test: a sensitivity bar that stores the
// chosen value and applies it to the run's touch input at once.
#include <functional>

#include "engine/core/Node.h"

class GameSensivityBar;

class GameSensitivityNode : public eng::Node {
public:
    // `apply` hands a newly chosen value to the run's touch input.
    static GameSensitivityNode* create(std::function<void(float)> apply = nullptr);
    bool init() override;

    GameSensivityBar* getSensivityBar() const { return bar; }

private:
    GameSensivityBar* bar = nullptr;  // child
    std::function<void(float)> apply;
};
