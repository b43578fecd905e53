/*
 * Shows a rectangle of a texture as one coloured quad. Setters for texture, rect, frame and flips
 * keep two derived things up to date: the corner positions in node space and the texture
 * coordinates stored in the quad. Drawing then has to apply the transform and the premultiplied
 * colour before handing the quad to the renderer. The texture and the program are retained while
 * held and released on replacement or destruction. A batch skips draw and asks for the finished
 * quad through fillQuad instead.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

template <class F>
static Sprite* makeSprite(F init) {
    return createAutoreleased<Sprite>([&](Sprite* s) { return init(s); });
}

Sprite* Sprite::create() {
    return makeSprite([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& fileName) {
    return makeSprite([&](Sprite* s) {
        // A failed load falls back to the empty init and still reports success, so the caller gets
        // a usable sprite without a texture.
        if (!s->initWithFile(fileName)) s->init();
        return true;
    });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect) {
    return makeSprite([&](Sprite* s) {
        if (!s->initWithFile(fileName, rect)) s->init();
        return true;
    });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return makeSprite([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return makeSprite([&](Sprite* s) {
        if (!s->initWithSpriteFrame(frame)) s->init();
        return true;
    });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log("Sprite: no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(f);
}

Sprite::~Sprite() {
    if (_texture) _texture->release();
    if (_program) _program->release();
}

bool Sprite::init() { return initWithTexture(nullptr, Rect::ZERO, false); }

bool Sprite::initWithFile(const std::string& fileName) {
    Texture2D* t = TextureCache::getInstance()->addImage(fileName);
    if (!t) {
        log("Sprite: picture '%s' unavailable; empty sprite", fileName.c_str());
        return false;
    }
    return initWithTexture(t);
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance()->addImage(fileName);
    if (!t) {
        log("Sprite: picture '%s' unavailable; empty sprite", fileName.c_str());
        return false;
    }
    return initWithTexture(t, rect, false);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    Rect r = texture ? Rect(Vec2::ZERO, texture->getContentSize()) : Rect::ZERO;
    return initWithTexture(texture, r, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _flippedX = _flippedY = false;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    setQuadColor(_quad, Color4B::WHITE);
    // Retaining the new texture before releasing the old one matters when both are the same
    // object: the reverse order could destroy it in between.
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    // Comes after the texture is stored, because the texture coordinates are computed from that
    // texture's pixel size.
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite: no sprite frame given");
        return false;
    }
    // This first sets the frame up as if it were untrimmed. The setSpriteFrame call that follows
    // adds the trim offset and the original size, so it has to come second.
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log("Sprite: no sprite frame named '%s'", name.c_str());
        return false;
    }
    return initWithSpriteFrame(f);
}

void Sprite::setTexture(const std::string& fileName) {
    Texture2D* t = TextureCache::getInstance()->addImage(fileName);
    if (!t) {
        log("Sprite: picture '%s' unavailable; texture kept", fileName.c_str());
        return;
    }
    setTexture(t);
    // Setting the texture alone keeps the old rect if there was a texture before, so the rect is
    // reset here to cover the whole new picture.
    setTextureRect(Rect(Vec2::ZERO, t->getContentSize()));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture == _texture) return;
    bool hadNone = _texture == nullptr;
    if (texture) texture->retain();
    if (_texture) _texture->release();
    _texture = texture;
    // A sprite that had no texture has no meaningful rect yet and takes the whole picture.
    // Otherwise the rect stays, but its coordinates must be recomputed, since they are fractions
    // of the texture's size.
    if (hadNone && texture) setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
    else updateTexCoords();
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    _rect = rect;
    _rectRotated = rotated;
    // The content size has to be set before updateVertexRect, which centres the drawn rect inside
    // it. For a trimmed frame it is larger than the rect, so layout and anchor follow the
    // untrimmed picture.
    setContentSize(untrimmedSize);
    updateVertexRect();
    updateTexCoords();
}

// Places the drawn rect inside the content size, moved by the trim offset, which is mirrored when
// flipped. With content 100x80, rect 60x40 and offset (5, -10), the lower left corner is (5 + 20,
// -10 + 20) = (25, 10) and the upper right (85, 50). Flipped in x, the left edge becomes -5 + 20 =
// 15.
void Sprite::updateVertexRect() {
    Vec2 rel = _unflippedOffset;
    if (_flippedX) rel.x = -rel.x;
    if (_flippedY) rel.y = -rel.y;
    _offsetPosition.x = rel.x + (_contentSize.width - _rect.size.width) / 2;
    _offsetPosition.y = rel.y + (_contentSize.height - _rect.size.height) / 2;
    _x0 = _offsetPosition.x;
    _y0 = _offsetPosition.y;
    _x1 = _x0 + _rect.size.width;
    _y1 = _y0 + _rect.size.height;
    transformQuad(_quad, AffineTransform::IDENTITY, _x0, _y0, _x1, _y1);
}

void Sprite::updateTexCoords() {
    if (!_texture) return;
    const float W = static_cast<float>(_texture->getPixelsWide());
    const float H = static_cast<float>(_texture->getPixelsHigh());
    // A texture without a size would lead to a division by zero, so the old coordinates are left
    // in place.
    if (W <= 0 || H <= 0) return;
    // Displayed corners' coordinates; rows of the texture run top to bottom.
    Vec2 bl, br, tl, tr;
    // A rotated region lies on its side in the texture: it is the rect's height wide and the
    // rect's width tall. For a rect at (10, 20) of size 30x50 in a 100x100 texture, l = 0.1, r =
    // 0.6, t = 0.2 and b = 0.5. The displayed bottom left corner then reads (0.1, 0.2) and the top
    // right (0.6, 0.5), which turns the picture upright.
    if (_rectRotated) {
        float l = _rect.origin.x / W, r = (_rect.origin.x + _rect.size.height) / W;
        float t = _rect.origin.y / H, b = (_rect.origin.y + _rect.size.width) / H;
        bl = Vec2(l, t);
        br = Vec2(l, b);
        tl = Vec2(r, t);
        tr = Vec2(r, b);
    } else {
        float l = _rect.origin.x / W, r = (_rect.origin.x + _rect.size.width) / W;
        float t = _rect.origin.y / H, b = (_rect.origin.y + _rect.size.height) / H;
        bl = Vec2(l, b);
        br = Vec2(r, b);
        tl = Vec2(l, t);
        tr = Vec2(r, t);
    }
    // Flipping exchanges texture coordinates between displayed corners, so it works alike for
    // rotated and unrotated regions. The matching shift of a trimmed rect happens in
    // updateVertexRect, which is why the flip setters call both.
    if (_flippedX) {
        std::swap(bl, br);
        std::swap(tl, tr);
    }
    if (_flippedY) {
        std::swap(bl, tl);
        std::swap(br, tr);
    }
    _quad.bl.uv = bl;
    _quad.br.uv = br;
    _quad.tl.uv = tl;
    _quad.tr.uv = tr;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // Stored before setTextureRect runs, because the vertex rect is computed from it there.
    _unflippedOffset = frame->getOffset();
    if (frame->getTexture() != _texture) {
        if (frame->getTexture()) frame->getTexture()->retain();
        if (_texture) _texture->release();
        _texture = frame->getTexture();
    }
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) {
        log("Sprite: no sprite frame named '%s'", name.c_str());
        return;
    }
    setSpriteFrame(f);
}

SpriteFrame* Sprite::getSpriteFrame() const {
    if (!_texture) return nullptr;
    // The content size serves as the frame's original size, mirroring what setSpriteFrame does in
    // the other direction.
    return SpriteFrame::createWithTexture(_texture, _rect, _rectRotated, _unflippedOffset, _contentSize);
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Texture and rect decide the match; rotation, offset and original size are not compared.
    return frame && frame->getTexture() == _texture && frame->getRect() == _rect;
}

void Sprite::setFlippedX(bool f) {
    if (f == _flippedX) return;
    _flippedX = f;
    updateVertexRect();
    updateTexCoords();
}

void Sprite::setFlippedY(bool f) {
    if (f == _flippedY) return;
    _flippedY = f;
    updateVertexRect();
    updateTexCoords();
}

void Sprite::setProgram(GLProgram* p) {
    if (p) p->retain();
    if (_program) _program->release();
    _program = p;
}

// Writes into the caller's quad and leaves the sprite's own untouched. Positions and colour are
// computed afresh, while the texture coordinates are copied from the cached quad.
void Sprite::fillQuad(Quad& out, const AffineTransform& t) const {
    transformQuad(out, t, _x0, _y0, _x1, _y1);
    setQuadColor(out, premultipliedColor(_displayedColor, _displayedOpacity));
    out.bl.uv = _quad.bl.uv;
    out.br.uv = _quad.br.uv;
    out.tl.uv = _quad.tl.uv;
    out.tr.uv = _quad.tr.uv;
}

Quad Sprite::getLocalQuad() const {
    Quad q = _quad;
    // The cached quad may hold world positions from the last draw, so the node-space corners are
    // rebuilt in the copy.
    transformQuad(q, AffineTransform::IDENTITY, _x0, _y0, _x1, _y1);
    setQuadColor(q, premultipliedColor(_displayedColor, _displayedOpacity));
    return q;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    if (!_texture || _displayedOpacity == 0 || _rect.size.width <= 0 || _rect.size.height <= 0) return;
    uint32_t name = _texture->getName();
    if (!name) return;
    // Overwrites the cached positions with transformed ones; the node-space rect survives in _x0
    // to _y1, from which the next draw starts again.
    transformQuad(_quad, transform, _x0, _y0, _x1, _y1);
    setQuadColor(_quad, premultipliedColor(_displayedColor, _displayedOpacity));
    renderer->addQuads(&_quad, 1, name, _blendFunc, _globalZOrder, _program);
}

}  // namespace eng
