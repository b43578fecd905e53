#pragma once
// The lives of a run: a row of hearts at the top right (kept hidden), one
// life per run, so the first attack that lands ends it.
#include <vector>

#include "engine/core/Node.h"
#include "run/RunSession.h"

namespace eng {
class Sprite;
}

class LifeNode : public eng::Node {
public:
    // The hearts of the run's lives; without a run, of lives of their own.
    static LifeNode* create(RunSessionPtr session = nullptr);
    bool init() override;
    ~LifeNode() override;

    virtual int getCurrentLifeNumber() { return session->state.lives; }

    // Takes one life unless none is left or the run has stopped.
    void loseLife();
    void recover();
    void refreshLifeUI();

    const std::vector<eng::Sprite*>& getFullHearts() const { return fullHearts; }

private:
    std::vector<eng::Sprite*> emptyHearts;  // children
    std::vector<eng::Sprite*> fullHearts;   // children
    int maxLifeNumber = 1;
    RunSessionPtr session;
    int subscription = 0;
};
