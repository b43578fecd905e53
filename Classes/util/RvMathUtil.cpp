/*
 * Intersects a ray with a rectangle's four edges, mirrors its angle at the edge hit, and does
 * small sums on angles and falls. The ray is a segment 10000 units long, so edges farther away are
 * not found. Reflection builds on the single-hit search; angles are radians, and no state is kept
 * between calls.
 */
#include "util/RvMathUtil.h"

#include <cmath>

#include "engine/base/Log.h"

using namespace eng;

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr float kHalfPi = 1.5707963267948966f;
constexpr float kPiF = 3.14159265358979323846f;

float dirAngle(const Vec2& from, const Vec2& to) { return std::atan2(to.y - from.y, to.x - from.x); }

// Neighbouring entries share an edge, so callers pair i with (i + 1) % 4 to walk the outline.
void corners(const Rect& r, Vec2 c[4]) {
    c[0] = r.origin;
    c[1] = r.origin + Vec2(r.size.width, 0);
    c[2] = r.origin + Vec2(r.size.width, r.size.height);
    c[3] = r.origin + Vec2(0, r.size.height);
}
}  // namespace

void RvMathUtil::adjustAngleToMPI2(float& angle) const {
    while (angle > kTwoPi) angle = static_cast<float>(angle - kTwoPi);
    while (angle < 0) angle = static_cast<float>(angle + kTwoPi);
}

std::vector<Vec2> RvMathUtil::getRectIntersect(const Rect& rect, const Vec2& p, float angle) const {
    Vec2 c[4];
    corners(rect, c);
    const Vec2 far = p + Vec2(std::cos(angle), std::sin(angle)) * 10000.f;
    std::vector<Vec2> out;
    for (int i = 0; i < 4; ++i) {
        const Vec2& a = c[i];
        const Vec2& b = c[(i + 1) % 4];
        if (Vec2::isSegmentIntersect(a, b, p, far)) out.push_back(Vec2::getIntersectPoint(a, b, p, far));
    }
    return out;
}

bool RvMathUtil::getRectIntersect(const Rect& rect, const Vec2& p, float angle, Vec2& edgeStart, Vec2& edgeEnd,
                                  Vec2& hit) const {
    Vec2 c[4];
    corners(rect, c);
    const Vec2 far = p + Vec2(std::cos(angle), std::sin(angle)) * 10000.f;
    for (int i = 0; i < 4; ++i) {
        const Vec2& a = c[i];
        const Vec2& b = c[(i + 1) % 4];
        if (!Vec2::isSegmentIntersect(a, b, p, far)) continue;
        // Without this skip, a ray starting on an edge could report its own start as the hit.
        if (dirAngle(p, a) == dirAngle(b, p)) continue;  // p lies on this edge
        hit = Vec2::getIntersectPoint(a, b, p, far);
        float f = dirAngle(a, b), back = dirAngle(b, a), ray = angle;
        adjustAngleToMPI2(f);
        adjustAngleToMPI2(back);
        adjustAngleToMPI2(ray);
        if (std::fabs(back - ray) > std::fabs(f - ray)) {
            edgeStart = a;
            edgeEnd = b;
        } else {
            edgeStart = b;
            edgeEnd = a;
        }
        return true;
    }
    return false;
}

// A miss still writes reflectAngle but leaves hit untouched, so check the result first.
bool RvMathUtil::getRectReflect(const Rect& rect, const Vec2& p, float angle, Vec2& hit, float& reflectAngle) const {
    Vec2 s, e;
    const bool ok = getRectIntersect(rect, p, angle, s, e, hit);
    float edge = dirAngle(s, e);
    adjustAngleToMPI2(angle);
    adjustAngleToMPI2(edge);
    const float normal = angle > edge ? edge - kHalfPi : edge + kHalfPi;
    float back = angle + kPiF;
    adjustAngleToMPI2(back);
    // Mirrors the reversed ray about the normal: a 45 degree ray on a vertical edge has normal 180
    // and back 225, giving 135. The result is not wrapped and may be negative.
    reflectAngle = 2 * normal - back;
    return ok;
}

float RvMathUtil::getMinAbsAngleDistance(float a, float b) const {
    adjustAngleToMPI2(a);
    adjustAngleToMPI2(b);
    const float hi = a > b ? a : b;
    const float lo = a > b ? b : a;
    const float d1 = hi - lo;
    // The way round through zero: for 0.1 and 6.2, d1 is 6.1 but this is about 0.18.
    const float d2 = static_cast<float>(lo + kTwoPi - hi);
    ENG_ASSERT_LOG(d1 >= 0 && d2 >= 0, "negative angle distance");
    return d1 < d2 ? d1 : d2;
}

// Fall time grows with the square root of height: 100 in 1 s means 400 in 2 s. getFallHeight is
// the inverse.
float RvMathUtil::getFallDuration(float h1, float t1, float h2) const { return t1 / std::sqrt(h1 / h2); }

float RvMathUtil::getFallHeight(float h1, float t1, float t2) const {
    const float r = t1 / t2;
    return h1 / (r * r);
}
