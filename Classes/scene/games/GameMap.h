#pragma once
// The play field: a node much larger than the window, moved under a
// crosshair that stays at the window centre. Its position is clamped so the
// window never shows anything outside the field.
#include "scene/BaseLayer.h"

class GameMapSquares;

class GameMap : public BaseLayer {
public:
    static GameMap* create();
    bool init() override;

    virtual eng::Rect getGameArea() { return gameArea; }
    virtual GameMapSquares* getGameMapSquares() { return squares; }

    // Adds the parallax squares behind the map, in the map's parent; the map
    // must already have a parent.
    void createSpaceSquares();

    void moveBy(const eng::Vec2& delta);
    // Places the map at window centre + offset.
    void moveTo(const eng::Vec2& offset);
    // Clamps a candidate map position in place.
    void adjustPoint(eng::Vec2& point) const;
    // Whether a target centred at that world point can still be brought to
    // the window centre, with 105 units to spare on each side.
    bool isActivePointForEnemy(const eng::Vec2& worldPoint) const;

private:
    friend class GameMapSquares;

    int columnCount = 121;
    int rowCount = 68;
    float cellSize = 88.f;
    eng::Rect gameArea;
    // Not retained: the squares retain the map and clear this when they go.
    GameMapSquares* squares = nullptr;
};
