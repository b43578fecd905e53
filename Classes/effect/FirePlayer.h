#pragma once
// Line fireworks: bursts of twenty coloured strokes every 0.35 s at
// shuffled spots around the window centre.
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Node.h"

class FirePlayer : public eng::Node {
public:
    static FirePlayer* create();
    bool init() override;

    // `times` bursts, the first 0.35 s from now.
    void play(int times);

    const std::vector<eng::Color3B>& getColors() const { return colors; }
    const std::vector<eng::Vec2>& getPositions() const { return positions; }
    uint32_t getBurstCount() const { return burstCount; }

    static constexpr float kBurstInterval = 0.35f;
    static constexpr int kLinesPerBurst = 20;

protected:
    void burst();

    std::vector<eng::Color3B> colors;
    std::vector<eng::Vec2> positions;  // offsets from the window centre
    uint32_t burstCount = 0;
};
