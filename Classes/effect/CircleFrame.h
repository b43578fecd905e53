#pragma once
// A ring of constant 10-point stroke: the solid circle picture with an
// inner disc cut out by an inverted stencil that follows the picture's scale.
#include <string>

#include "engine/core/Node.h"

class GLSPrite;
namespace eng {
class DrawNode;
class ClippingNode;
}

class CircleFrame : public eng::Node {
public:
    // The name is not used; the ring is always "circle_solid_350.png".
    static CircleFrame* create(const std::string& name = "");

    // The picture's content size times its scale.
    eng::Size getSize() const;
    // Outer radius in points.
    void setRadius(float r);
    // Grows by `factor` while fading out over 0.3 s, then removes itself.
    // The first argument is not used.
    void runScaleAction(float unused, float factor);

    GLSPrite* getSprite() const { return sprite; }
    eng::DrawNode* getStencil() const { return stencil; }
    float getStrokeWidth() const { return strokeWidth; }

    void update(float dt) override;

    static constexpr float kScaleTime = 0.3f;

protected:
    bool initFrame();
    void updateStencil();

    GLSPrite* sprite = nullptr;
    eng::DrawNode* stencil = nullptr;
    float stencilBaseRadius = 0;
    float strokeWidth = 10.f;
};
