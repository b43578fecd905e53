#pragma once
// Main mode: raises the level (the session rank) each time the kills since
// the last level-up reach the current level's goal.
#include "engine/core/Node.h"
#include "run/RunSession.h"

class GameLevelController : public eng::Node {
public:
    // Watches the run's kills; without a run, kills of its own.
    static GameLevelController* create(RunSessionPtr session = nullptr);
    bool init() override;
    void update(float dt) override;

    RunSession& getSession() { return *session; }

private:
    RunSessionPtr session;
};
