#pragma once
// The run's score, drawn plain or, while a fever runs, in the fever digits.
#include <cstdint>

#include "run/RunSession.h"
#include "view/GLNode.h"

namespace eng {
class Label;
}

class ScoreNode : public GLNode {
public:
    // The score of the run, drawn from its events; without a run it shows
    // only what addScore gives it.
    static ScoreNode* create(RunSessionPtr session = nullptr);
    bool init() override;
    ~ScoreNode() override;
    void update(float dt) override;
    // Fades keep the plain label's own transparency.
    void setOpacity(uint8_t opacity) override;

    virtual int getCurrentScore() { return currentScore; }

    void addScore(int n);
    // Back to 0.
    void refreshScore();

    eng::Label* getScoreLabel() const { return scoreLabel; }
    eng::Label* getFeverScoreLabel() const { return feverScoreLabel; }

private:
    void refreshLabels();

    RunSessionPtr session;
    int subscription = 0;

    eng::Label* scoreLabel = nullptr;       // child
    eng::Label* feverScoreLabel = nullptr;  // child; null when "fever_score.png" is missing
    int currentScore = 0;
    uint8_t plainOpacity = 255;
    // The player's HUD share for the fever digits.
    uint8_t feverOpacity = 255;
};
