#pragma once
// A ring of constant 10-point stroke: the solid circle picture with an inner
// disc left out. The disc is left out of the geometry, not cut by a stencil:
// the picture is drawn as the triangles between its square and the disc's
// 50-sided outline, so a frame with rings never needs a stencil buffer (which
// would take a software rasteriser off its fast path for the whole frame).
#include <string>

#include "engine/core/Node.h"

class GLSPrite;

class CircleFrame : public eng::Node {
public:
    // The name is not used; the ring is always "circle_solid_350.png".
    static CircleFrame* create(const std::string& name = "");

    // The picture's content size times its scale.
    eng::Size getSize() const;
    // Outer radius in points.
    void setRadius(float r);
    // Radius of the disc left out: the outer radius less the stroke, 0 below it.
    float getInnerRadius() const;
    // Grows by `factor` while fading out over 0.3 s, then removes itself.
    // The first argument is not used.
    void runScaleAction(float unused, float factor);

    GLSPrite* getSprite() const { return sprite; }

    void visit(eng::Renderer* renderer, const eng::AffineTransform& parentTransform, uint32_t parentFlags) override;

    static constexpr float kScaleTime = 0.3f;
    // Sides of the disc left out.
    static constexpr int kSegments = 50;

protected:
    bool initFrame();

    GLSPrite* sprite = nullptr;
    float strokeWidth = 10.f;
};
