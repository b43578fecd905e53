#pragma once
// Defend-and-counter: one target at a time, 500 points beyond the window
// edge in a random direction; an arrow at the crosshair points at it while
// it is off screen.
#include "engine/render/Sprite.h"
#include "scene/games/Enemy/EnemyCreator.h"

class ArrowSprite : public eng::Sprite {
public:
    // "arrow.png", hidden, pulsing for ever.
    static ArrowSprite* create();
};

class EnemyCreatorFangshoufanji : public EnemyCreator {
public:
    static EnemyCreatorFangshoufanji* create();
    void startCreateEnemy() override;
    void update(float dt) override;
    ArrowSprite* getArrow() const { return arrow; }

    static constexpr float kBeyondEdge = 500.f;
    static constexpr float kArrowDistance = 250.f;

protected:
    void updateArrow();
    ArrowSprite* arrow = nullptr;  // child
};
