/*
 * Shows part of a sprite by building a polygon in the unit square and mapping it onto the sprite's
 * quad. The setters clamp and store their input and mark the shape dirty; rebuild() then does the
 * geometry once, when draw() or getShape() next needs it. Bars become one rectangle and radial
 * sweeps a triangle fan, both kept as points plus indices. The sprite is retained for as long as
 * it is set.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    return createAutoreleased<ProgressTimer>([&](ProgressTimer* p) { return p->initWithSprite(sprite); });
}

ProgressTimer::~ProgressTimer() {
    if (_sprite) _sprite->release();
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer: no sprite given");
        return false;
    }
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

// Retains the new sprite before releasing the old one, so a sprite kept alive through the old one
// survives the swap. The content size is taken once, here, and does not follow later changes of
// the sprite.
void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == _sprite) return;
    if (sprite) sprite->retain();
    if (_sprite) _sprite->release();
    _sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size::ZERO);
    _dirty = true;
}

void ProgressTimer::setType(Type t) {
    if (t == _type) return;
    _type = t;
    _dirty = true;
}

void ProgressTimer::setPercentage(float percent) {
    percent = clampf(percent, 0.f, 100.f);
    if (percent == _percentage) return;
    _percentage = percent;
    _dirty = true;
}

void ProgressTimer::setMidpoint(const Vec2& p) {
    // The radial sweep relies on the centre lying inside the unit square, hence the clamp.
    _midpoint = Vec2(clampf(p.x, 0.f, 1.f), clampf(p.y, 0.f, 1.f));
    _dirty = true;
}

void ProgressTimer::setBarChangeRate(const Vec2& r) {
    _barChangeRate = Vec2(clampf(r.x, 0.f, 1.f), clampf(r.y, 0.f, 1.f));
    _dirty = true;
}

void ProgressTimer::setReverseDirection(bool r) {
    _reverse = r;
    _dirty = true;
}

// Rebuilds a stale shape first, which is why the const is cast away. The result is empty at 0
// percent, and a later rebuild changes it in place.
const std::vector<Vec2>& ProgressTimer::getShape() const {
    const_cast<ProgressTimer*>(this)->rebuild();
    return _shape;
}

// Clockwise angle of `p` seen from `m`, measured from straight up, in [0, 2pi).
static float sweepAngle(const Vec2& m, const Vec2& p) {
    float a = std::atan2(p.x - m.x, p.y - m.y);
    if (a < 0) a += 2 * kPI;
    return a;
}

void ProgressTimer::rebuild() {
    if (!_dirty) return;
    _dirty = false;
    _shape.clear();
    _indices.clear();
    const float alpha = _percentage / 100.f;
    if (alpha <= 0) return;
    if (_type == Type::BAR) {
        // Width and height of the bar. A change rate of (1, 0) at 25 percent gives 0.25 by 1.
        Vec2 ext((1 - _barChangeRate.x) + alpha * _barChangeRate.x, (1 - _barChangeRate.y) + alpha * _barChangeRate.y);
        Vec2 lo = _midpoint - ext * 0.5f, hi = _midpoint + ext * 0.5f;
        // Pushes the window back inside the square without changing its size. Midpoint x 0 with
        // width 0.25 starts as -0.125 to 0.125 and becomes 0 to 0.25, so the bar grows from the
        // left edge. Sizes never exceed 1, so it fits.
        if (lo.x < 0) { hi.x -= lo.x; lo.x = 0; }
        if (hi.x > 1) { lo.x -= hi.x - 1; hi.x = 1; }
        if (lo.y < 0) { hi.y -= lo.y; lo.y = 0; }
        if (hi.y > 1) { lo.y -= hi.y - 1; hi.y = 1; }
        _shape = {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)};
        _indices = {0, 1, 2, 0, 2, 3};
        return;
    }
    // Radial: mirror x for counter-clockwise, sweep clockwise, mirror back.
    Vec2 m = _midpoint;
    if (_reverse) m.x = 1 - m.x;
    const float end = alpha >= 1 ? 2 * kPI : alpha * 2 * kPI;
    // The outline clockwise from the point above the centre, which appears twice: as the start and
    // as the end of a full turn.
    const Vec2 ring[6] = {Vec2(m.x, 1), Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1), Vec2(m.x, 1)};
    float ang[6];
    ang[0] = 0;
    for (int i = 1; i < 5; ++i) ang[i] = sweepAngle(m, ring[i]);
    // Set by hand, because sweepAngle() would give 0 for this point as it does for the first.
    ang[5] = 2 * kPI;
    _shape.push_back(m);
    _shape.push_back(ring[0]);
    for (int i = 1; i < 6; ++i) {
        if (ang[i] < end) {
            if (i < 5) _shape.push_back(ring[i]);
            else _shape.push_back(ring[5]);
            continue;
        }
        // The sweep ends on the edge ring[i-1] -> ring[i].
        Vec2 dir(std::sin(end), std::cos(end));
        Vec2 a = ring[i - 1], b = ring[i];
        Vec2 e = b - a;
        float den = dir.cross(e);
        Vec2 hit = b;
        // The ray is parallel to the edge, or the edge has no length because the centre lies on
        // the border; the edge's end point is used then.
        if (std::fabs(den) > 1e-6f) {
            float s = (a - m).cross(dir) / den;
            hit = a + e * clampf(s, 0.f, 1.f);
        }
        _shape.push_back(hit);
        break;
    }
    if (_reverse)
        for (Vec2& p : _shape) p.x = 1 - p.x;
    // A fan around the centre: n points give n - 2 triangles.
    for (size_t i = 1; i + 1 < _shape.size(); ++i) {
        _indices.push_back(0);
        _indices.push_back(static_cast<uint16_t>(i));
        _indices.push_back(static_cast<uint16_t>(i + 1));
    }
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& t, uint32_t flags) {
    (void)flags;
    if (!_sprite || !_sprite->getTexture() || _displayedOpacity == 0) return;
    rebuild();
    if (_indices.empty()) return;
    const Quad q = _sprite->getLocalQuad();
    const Color4B sc = q.bl.color;
    // Opacity scales red, green and blue as well as alpha, as premultiplied colours need. The
    // bottom-left corner's colour stands for the whole sprite.
    const Color4B c(static_cast<uint8_t>(sc.r * _displayedColor.r / 255 * _displayedOpacity / 255),
                    static_cast<uint8_t>(sc.g * _displayedColor.g / 255 * _displayedOpacity / 255),
                    static_cast<uint8_t>(sc.b * _displayedColor.b / 255 * _displayedOpacity / 255),
                    static_cast<uint8_t>(sc.a * _displayedOpacity / 255));
    const Vec2 p0 = q.bl.pos, p1 = q.tr.pos;
    _world.resize(_shape.size());
    for (size_t i = 0; i < _shape.size(); ++i) {
        const Vec2& u = _shape[i];
        Vec2 local(p0.x + (p1.x - p0.x) * u.x, p0.y + (p1.y - p0.y) * u.y);
        // Blends all four corners' texture coordinates, so a picture stored rotated in its atlas
        // still maps correctly.
        Vec2 bottom = q.bl.uv.lerp(q.br.uv, u.x), top = q.tl.uv.lerp(q.tr.uv, u.x);
        _world[i] = V2F_C4B_T2F{t.apply(local), c, bottom.lerp(top, u.y)};
    }
    renderer->addTriangles(_world.data(), static_cast<uint32_t>(_world.size()), _indices.data(),
                           static_cast<uint32_t>(_indices.size()), _sprite->getTexture(), _sprite->getBlendFunc(),
                           _globalZOrder);
}

}  // namespace eng
