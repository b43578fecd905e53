#pragma once
// Four parallax layers of slowly drifting squares behind the play map; each
// layer is one sprite batch following the map at its own rate.
//
// There are thousands of squares and only a few hundred on screen, so their
// drift is not one action per square: each square's place is worked out from
// the layer's clock when its layer is drawn, and only for the squares in
// view, found through a grid of cells each layer keeps of its squares (the
// sprites of the others keep their last drawn place). A square
// moves out along its drift and back, over and over, with the same float
// steps a repeat-forever sequence of two moves takes. Likewise the fades are
// one action on this node, whose opacity is the squares' opacity.
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace eng {
class Sprite;
class SpriteBatchNode;
}  // namespace eng
class GameMap;
class GameMapSquaresLayer;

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
    // Sets every square's opacity too.
    void setOpacity(uint8_t opacity) override;

    const std::vector<eng::RefPtr<eng::Sprite>>& getSquares() const { return squares; }
    // Where square `index` (of getSquares()) is now in its layer, drifted;
    // its sprite holds that place only while it is drawn.
    eng::Vec2 getSquarePosition(size_t index) const;
    // Layer 1..4; none outside that range.
    eng::SpriteBatchNode* getLayerNode(int layer) const;
    GameMap* getMap() const { return map.get(); }

private:
    friend class GameMapSquaresLayer;
    // One square's drift: out along `delta` and back in `period` seconds.
    struct Drift {
        eng::Vec2 delta;
        double period = 0;
        // Start of the current round trip on the clock, and the place it
        // starts from (a float trip out and back may not land on its start).
        double roundStart = 0;
        eng::Vec2 from;
    };
    // Brings `d` to the round trip running now and returns the place.
    static eng::Vec2 driftedPosition(Drift& d, double clock);

    std::vector<eng::RefPtr<eng::Sprite>> squares;
    std::vector<Drift> drifts;  // one per square
    // Time the drift has run: advanced while this node runs, as actions would be.
    double clock = 0;
    GameMapSquaresLayer* layers[LayerCount] = {nullptr, nullptr, nullptr, nullptr};
    eng::RefPtr<GameMap> map;
};
