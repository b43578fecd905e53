/*
 * Holds the shared constants and the longer geometry of the vector, rect, colour and affine types.
 * isSegmentIntersect() and getIntersectPoint() both build on isLineIntersect(), which works on
 * endless lines and yields the position along each. translate(), scale() and rotate() go through
 * concat(), so the added step acts on a point before the existing transform does. The methods
 * return new values and leave their operands unchanged.
 */
#include "engine/base/Types.h"

#include <algorithm>

namespace eng {

const Vec2 Vec2::ZERO(0, 0);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Size Size::ZERO(0, 0);
const Rect Rect::ZERO(0, 0, 0, 0);

const Color3B Color3B::WHITE(255, 255, 255), Color3B::BLACK(0, 0, 0), Color3B::RED(255, 0, 0),
    Color3B::GREEN(0, 255, 0), Color3B::BLUE(0, 0, 255), Color3B::YELLOW(255, 255, 0),
    Color3B::GRAY(166, 166, 166), Color3B::ORANGE(255, 127, 0);
const Color4B Color4B::WHITE(255, 255, 255, 255), Color4B::BLACK(0, 0, 0, 255),
    Color4B::RED(255, 0, 0, 255), Color4B::GREEN(0, 255, 0, 255), Color4B::BLUE(0, 0, 255, 255),
    Color4B::YELLOW(255, 255, 0, 255), Color4B::GRAY(166, 166, 166, 255);
const Color4F Color4F::WHITE(1, 1, 1, 1), Color4F::BLACK(0, 0, 0, 1), Color4F::RED(1, 0, 0, 1),
    Color4F::GREEN(0, 1, 0, 1), Color4F::BLUE(0, 0, 1, 1), Color4F::YELLOW(1, 1, 0, 1),
    Color4F::GRAY(0.65f, 0.65f, 0.65f, 1);

const AffineTransform AffineTransform::IDENTITY(1, 0, 0, 1, 0, 0);

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
// Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 128. Clamping first keeps the
// cast within a byte.
static uint8_t toByte(float v) { return static_cast<uint8_t>(clampf(v, 0.f, 1.f) * 255.f + 0.5f); }
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

// atan2 of cross and dot gives a signed angle within -pi..pi, where acos of the dot alone would
// lose the sign. Angles below 1e-7 snap to exactly 0.
float Vec2::getAngle(const Vec2& o) const {
    Vec2 a2 = getNormalized(), b2 = o.getNormalized();
    float angle = std::atan2(a2.cross(b2), a2.dot(b2));
    if (std::fabs(angle) < 1e-7f) return 0.f;
    return angle;
}

// Turns the offset from the pivot, then adds the pivot back: (2, 0) about (1, 0) by pi/2 gives (1,
// 1).
Vec2 Vec2::rotateByAngle(const Vec2& pivot, float radians) const {
    Vec2 d = *this - pivot;
    float cs = std::cos(radians), sn = std::sin(radians);
    return pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
}

// s runs along AB and t along CD, with 0 and 1 at the ends. For (0,0)-(2,0) and (1,-1)-(1,1) both
// are 0.5, which is the point (1, 0). A zero-length line returns false. Either pointer may be
// null, and neither is written unless the lines truly cross.
bool Vec2::isLineIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D, float* s,
                           float* t) {
    if ((A.x == B.x && A.y == B.y) || (C.x == D.x && C.y == D.y)) return false;
    const float denom = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
    const float sNum = (D.x - C.x) * (A.y - C.y) - (D.y - C.y) * (A.x - C.x);
    const float tNum = (B.x - A.x) * (A.y - C.y) - (B.y - A.y) * (A.x - C.x);
    if (denom == 0) {
        // Parallel; collinear lines count as intersecting with parameters unknown.
        if (sNum == 0 || tNum == 0) return true;
        return false;
    }
    if (s) *s = sNum / denom;
    if (t) *t = tNum / denom;
    return true;
}

bool Vec2::isSegmentIntersect(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0, t = 0;
    if (!isLineIntersect(A, B, C, D, &s, &t)) return false;
    // Computed again because isLineIntersect() also returns true for collinear lines, leaving s
    // and t at 0, which the final range test would accept even for segments lying apart.
    const float denom = (D.y - C.y) * (B.x - A.x) - (D.x - C.x) * (B.y - A.y);
    if (denom == 0) {
        // Collinear: overlap of the projections.
        auto proj = [&](const Vec2& p) { return (p - A).dot(B - A); };
        // Projections are not divided by the length of AB, so B itself lies at the squared length.
        // With AB from 0 to 4 and CD from 3 to 6 on one axis, 12..24 meets 0..16, an overlap.
        float len = (B - A).lengthSquared();
        float c0 = proj(C), c1 = proj(D);
        if (c0 > c1) std::swap(c0, c1);
        return c1 >= 0 && c0 <= len;
    }
    return s >= 0 && s <= 1 && t >= 0 && t <= 1;
}

// The point may lie outside both segments, as the lines are endless. Collinear lines give A, since
// s stays 0; parallel ones give ZERO, which looks the same as a crossing at the origin.
Vec2 Vec2::getIntersectPoint(const Vec2& A, const Vec2& B, const Vec2& C, const Vec2& D) {
    float s = 0, t = 0;
    if (isLineIntersect(A, B, C, D, &s, &t)) return A + (B - A) * s;
    return Vec2::ZERO;
}

// An empty rect still counts by its position: joining with Rect::ZERO stretches the result to the
// origin.
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX()), minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX()), maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Rect AffineTransform::applyRect(const Rect& r) const {
    // All four corners are needed, since after a rotation any of them can be the extreme one. The
    // result is the upright bounding box: a unit square turned by 45 degrees gives sides of about
    // 1.414.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    // (this ∘ t)(p) = this(t(p))
    return {a * t.a + c * t.b,         b * t.a + d * t.b,         a * t.c + c * t.d,
            b * t.c + d * t.d,         a * t.tx + c * t.ty + tx,  b * t.tx + d * t.ty + ty};
}

// A transform with zero determinant has no inverse and yields IDENTITY, so callers that care must
// test for it themselves. Scale 2 with tx 10 inverts to scale 0.5 with tx -5.
AffineTransform AffineTransform::invert() const {
    float det = a * d - b * c;
    if (det == 0) return IDENTITY;
    float id = 1.f / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

// The offset is in the transform's own space: on a scale of 2, translating by 10 moves the result
// by 20.
AffineTransform AffineTransform::translate(float x, float y) const {
    return concat(AffineTransform(1, 0, 0, 1, x, y));
}
AffineTransform AffineTransform::scale(float sx, float sy) const {
    return concat(AffineTransform(sx, 0, 0, sy, 0, 0));
}
AffineTransform AffineTransform::rotate(float radians) const {
    float cs = std::cos(radians), sn = std::sin(radians);
    return concat(AffineTransform(cs, sn, -sn, cs, 0, 0));
}

}  // namespace eng
