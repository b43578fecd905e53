#pragma once
// Angles and rays leaving a rectangle.
#include <memory>
#include <vector>

#include "engine/base/Types.h"
#include "util/Singleton.h"

class RvMathUtil : public Singleton<RvMathUtil> {
public:
    // Into 0..2π, in place (2π itself is kept).
    void adjustAngleToMPI2(float& angle) const;
    // Points where the ray from `point` at `angle` crosses the rectangle's edges.
    std::vector<eng::Vec2> getRectIntersect(const eng::Rect& rect, const eng::Vec2& point, float angle) const;
    // First edge the ray leaves through, oriented along the ray.
    bool getRectIntersect(const eng::Rect& rect, const eng::Vec2& point, float angle, eng::Vec2& edgeStart,
                          eng::Vec2& edgeEnd, eng::Vec2& hit) const;
    bool getRectReflect(const eng::Rect& rect, const eng::Vec2& point, float angle, eng::Vec2& hit,
                        float& reflectAngle) const;
    float getMinAbsAngleDistance(float a, float b) const;
    float getFallDuration(float h1, float t1, float h2) const;
    float getFallHeight(float h1, float t1, float t2) const;

private:
    RvMathUtil() = default;
    friend class Singleton<RvMathUtil>;
};
