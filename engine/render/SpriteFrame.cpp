/*
 * Describes a region of a texture together with its rotation, trim offset and untrimmed size. The
 * factories funnel into the longest createWithTexture, which refuses a null texture and fills in
 * the fields. A frame retains its texture until it is replaced or the frame is destroyed.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance()->addImage(fileName);
    if (!t) {
        log("SpriteFrame: no picture '%s'", fileName.c_str());
        return nullptr;
    }
    return createWithTexture(t, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // Without trim data the region counts as the complete picture: no offset, and an original size
    // equal to the rect's.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    if (!texture) return nullptr;
    return createAutoreleased<SpriteFrame>([&](SpriteFrame* f) {
        f->setTexture(texture);
        f->_rect = rect;
        f->_rotated = rotated;
        f->_offset = offset;
        f->_originalSize = originalSize;
        return true;
    });
}

SpriteFrame::~SpriteFrame() {
    if (_texture) _texture->release();
}

void SpriteFrame::setTexture(Texture2D* t) {
    // Retain comes first so that setting the same texture again cannot free it.
    if (t) t->retain();
    if (_texture) _texture->release();
    _texture = t;
}

// The copy is a separate frame object that shares the same texture.
SpriteFrame* SpriteFrame::clone() const {
    return createWithTexture(_texture, _rect, _rotated, _offset, _originalSize);
}

}  // namespace eng
