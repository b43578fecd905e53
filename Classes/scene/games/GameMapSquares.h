#pragma once
// Four parallax layers of slowly drifting squares behind the play map; each
// layer is one sprite batch following the map at its own rate.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace eng {
class Sprite;
class SpriteBatchNode;
}  // namespace eng
class GameMap;

// Points covering `area` in a jittered grid of cells about `cell` in size,
// each inside its own cell and never at its centre, in random order.
std::vector<eng::Vec2> createRandPointsInRect(const eng::Size& area, const eng::Size& cell, const eng::Size& item);

class GameMapSquares : public eng::Node {
public:
    static constexpr int LayerCount = 4;
    static constexpr float FadeDuration = 0.35f;
    // Tag of the fade actions, so a new fade replaces a running one.
    static constexpr int FadeActionTag = 0x5F4D;

    static GameMapSquares* create(GameMap* map);
    ~GameMapSquares() override;
    bool initWithMap(GameMap* map);

    void fadeInSoon();
    void runFadeAction(bool fadeIn);
    float getSpeedRate(int layer) const;

    void update(float dt) override;

    const std::vector<eng::RefPtr<eng::Sprite>>& getSquares() const { return squares; }
    // Layer 1..4; none outside that range.
    eng::SpriteBatchNode* getLayerNode(int layer) const;
    GameMap* getMap() const { return map.get(); }

private:
    std::vector<eng::RefPtr<eng::Sprite>> squares;
    eng::SpriteBatchNode* layers[LayerCount] = {nullptr, nullptr, nullptr, nullptr};
    eng::RefPtr<GameMap> map;
};
