#pragma once
// Sprite that knows its displayed size (own scale times an extra factor),
// ignoring the scales of its parents.
#include <string>

#include "engine/render/Sprite.h"

class GLSPrite : public eng::Sprite {
public:
    // A missing picture gives an empty sprite (logged), never null.
    static GLSPrite* create(const std::string& fileName);

    virtual float getScaleFactorX() const { return scaleFactorX; }
    virtual void setScaleFactorX(float f) { scaleFactorX = f; }
    virtual float getScaleFactorY() const { return scaleFactorY; }
    virtual void setScaleFactorY(float f) { scaleFactorY = f; }

    eng::Size getFactSize() const;
    eng::Vec2 getWorldPosition() const;

protected:
    float scaleFactorX = 1.f;
    float scaleFactorY = 1.f;
};
