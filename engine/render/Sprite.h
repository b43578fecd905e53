#pragma once
// A textured quad: a rect of a texture (or a sprite frame), anchor in the
// middle, colour and opacity through vertex colours, flips, blend function.
#include <string>

#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    // A missing or broken picture gives an empty sprite (logged), never null.
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null (logged) when no frame has that name.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    ~Sprite() override;

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithFile(const std::string& fileName, const Rect& rect);
    virtual bool initWithTexture(Texture2D* texture);
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& name);

    // --- picture ----------------------------------------------------------
    // A file: the whole picture becomes the texture rect.
    virtual void setTexture(const std::string& fileName);
    // Keeps the texture rect (the whole picture when there was no texture).
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    virtual void setTextureRect(const Rect& rect);
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& name);
    // A new frame describing what is shown now.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    // --- look -----------------------------------------------------------------
    void setFlippedX(bool f);
    void setFlippedY(bool f);
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }
    void setBlendFunc(const BlendFunc& b) { _blendFunc = b; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setProgram(GLProgram* p);
    GLProgram* getProgram() const { return _program; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

    // The quad in world space through `t`, with the current colour (batches).
    void fillQuad(Quad& out, const AffineTransform& t) const;
    // The quad in node space: drawn rect, texture coordinates, colour.
    Quad getLocalQuad() const;

protected:
    void updateTexCoords();
    void updateVertexRect();
    Texture2D* _texture = nullptr;
    GLProgram* _program = nullptr;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _unflippedOffset;   // trimmed rect's centre from the untrimmed centre
    Vec2 _offsetPosition;    // bottom-left of the drawn rect in node space
    float _x0 = 0, _y0 = 0, _x1 = 0, _y1 = 0;
    bool _flippedX = false, _flippedY = false;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Quad _quad{};
};

}  // namespace eng
