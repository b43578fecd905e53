#pragma once
// The fever bar's picture: a frame, the energy filling from the middle to
// both ends, particles and tails at the filled ends, and two lightning
// marks beside the bar.
#include "engine/core/Node.h"

namespace eng {
class ParticleSystemQuad;
class ProgressTimer;
class Sprite;
}

class EnergyProgress : public eng::Node {
public:
    static EnergyProgress* create();
    bool init() override;
    void update(float dt) override;

    void startFever();
    // Back to the frame of a run without fever.
    void endFever();
    void showLighting();
    void setParticleVisible(bool visible);

    // The energy, 0..100: the bar's percentage is its only copy.
    float getEnergy() const;
    void setEnergy(float percent);

    eng::ProgressTimer* getEnergyTimer() const { return energyTimer; }
    eng::Sprite* getBackground() const { return background; }
    eng::Sprite* getLeftLighting() const { return leftLighting; }
    eng::Sprite* getRightLighting() const { return rightLighting; }
    eng::Sprite* getLeftTail() const { return leftTail; }
    eng::Sprite* getRightTail() const { return rightTail; }

private:
    eng::Sprite* background = nullptr;          // child
    eng::ProgressTimer* energyTimer = nullptr;  // child
    eng::ParticleSystemQuad* leftParticle = nullptr;   // child, may be null
    eng::ParticleSystemQuad* rightParticle = nullptr;  // child, may be null
    eng::Sprite* leftTail = nullptr;   // child
    eng::Sprite* rightTail = nullptr;  // child
    bool particlesAllowed = true;
    eng::Sprite* leftLighting = nullptr;   // child
    eng::Sprite* rightLighting = nullptr;  // child
};
