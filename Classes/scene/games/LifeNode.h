#pragma once
// The lives of a run: a row of hearts at the top right (kept hidden), one
// life per run, so the first attack that lands ends it.
#include <vector>

#include "engine/core/Node.h"

namespace eng {
class Sprite;
}

class LifeNode : public eng::Node {
public:
    static LifeNode* create();
    bool init() override;

    virtual int getCurrentLifeNumber() { return currentLifeNumber; }

    // Takes one life unless none is left or the run has stopped.
    void loseLife();
    void recover();
    void refreshLifeUI();

    const std::vector<eng::Sprite*>& getFullHearts() const { return fullHearts; }

private:
    std::vector<eng::Sprite*> emptyHearts;  // children
    std::vector<eng::Sprite*> fullHearts;   // children
    int maxLifeNumber = 1;
    int currentLifeNumber = 1;
};
