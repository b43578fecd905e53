#pragma once
// A region of a texture, possibly trimmed (offset, original size) and
// stored rotated by 90 degrees clockwise as texture packers do.
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // Null (logged) when the picture cannot be loaded.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return _texture; }
    void setTexture(Texture2D* t);
    // In texture pixels, the size as displayed (before any rotation).
    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& r) { _rect = r; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool r) { _rotated = r; }
    // Offset of the trimmed rect's centre from the original picture's centre.
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& o) { _offset = o; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& s) { _originalSize = s; }
    SpriteFrame* clone() const;

private:
    SpriteFrame() = default;
    ENG_CREATE_FRIEND;
    Texture2D* _texture = nullptr;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

}  // namespace eng
