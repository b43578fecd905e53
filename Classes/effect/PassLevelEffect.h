#pragma once
// Two-sided fountain of confetti; starts on creation and cleans up after 2 s.
#include "engine/core/Node.h"

class PassLevelEffect : public eng::Node {
public:
    static PassLevelEffect* create();
    bool init() override;

    static constexpr int kParticles = 24;
};
