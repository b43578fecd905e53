#pragma once
// Nine-slice sprite: corners keep their size, edges stretch one way, the
// centre both. Cap insets are the centre rectangle in the picture's pixels
// (from its top-left); by default the middle third each way.
#include <string>

#include "engine/core/Node.h"
#include "engine/render/RenderTypes.h"

namespace eng {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // A missing picture gives an empty node (logged), never null.
    static Scale9Sprite* create(const std::string& fileName);
    static Scale9Sprite* create(const std::string& fileName, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* create(const Rect& capInsets, const std::string& fileName);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect::ZERO);
    ~Scale9Sprite() override;

    bool init() override;
    // A zero rect is the whole picture; zero insets are the thirds.
    bool initWithFile(const std::string& fileName, const Rect& rect = Rect::ZERO, const Rect& capInsets = Rect::ZERO);
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    void setSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);

    // The displayed size (the content size).
    void setPreferredSize(const Size& s) { setContentSize(s); }
    Size getPreferredSize() const { return _contentSize; }
    void setContentSize(const Size& s) override;
    Size getOriginalSize() const { return _originalSize; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float v);
    void setInsetTop(float v);
    void setInsetRight(float v);
    void setInsetBottom(float v);
    float getInsetLeft() const { return _capInsets.origin.x; }
    float getInsetTop() const { return _capInsets.origin.y; }
    float getInsetRight() const { return _originalSize.width - _capInsets.getMaxX(); }
    float getInsetBottom() const { return _originalSize.height - _capInsets.getMaxY(); }
    void setBlendFunc(const BlendFunc& b) { _blendFunc = b; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    SpriteFrame* getSpriteFrame() const { return _frame; }

    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;

private:
    void rebuild();
    SpriteFrame* _frame = nullptr;
    Size _originalSize;
    Rect _capInsets;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Quad _local[9]{};
    Quad _world[9]{};
    int _quadCount = 0;
};

}  // namespace eng
