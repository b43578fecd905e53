#pragma once
// Part of a sprite shown by a percentage: a bar that grows from its
// midpoint along the change-rate axes, or a radial sweep clockwise from
// twelve o'clock around the midpoint. Driven by ProgressTo / ProgressFromTo.
#include "engine/actions/ProgressActions.h"
#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class Sprite;

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { RADIAL, BAR };

    // Null (logged) without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    void setType(Type t);
    Type getType() const { return _type; }
    void setPercentage(float percent) override;
    float getPercentage() const override { return _percentage; }
    // In the sprite's unit square: where the bar grows from / the sweep's centre.
    void setMidpoint(const Vec2& p);
    Vec2 getMidpoint() const { return _midpoint; }
    // Bar: 1 on an axis grows along it, 0 keeps it full.
    void setBarChangeRate(const Vec2& r);
    Vec2 getBarChangeRate() const { return _barChangeRate; }
    // Radial: counter-clockwise instead.
    void setReverseDirection(bool r);
    bool isReverseDirection() const { return _reverse; }
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    // The shown area as points of the unit square, for tests.
    const std::vector<Vec2>& getShape() const;

private:
    void rebuild();
    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    Vec2 _midpoint{0.5f, 0.5f};
    Vec2 _barChangeRate{1, 1};
    bool _reverse = false;
    bool _dirty = true;
    std::vector<Vec2> _shape;   // unit-square polygon (fan around _shape[0] when radial)
    std::vector<uint16_t> _indices;
    std::vector<V2F_C4B_T2F> _world;
};

}  // namespace eng
