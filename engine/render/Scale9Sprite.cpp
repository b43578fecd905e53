/*
 * Draws one picture as a stretchable grid of up to nine quads. The creators and init methods that
 * take a picture end in setSpriteFrame(), and each later change of frame, insets or size ends in
 * rebuild(), which cuts the grid into _local in node space. draw() does no slicing: it transforms
 * and tints _local into _world and queues that. The renderer keeps only a pointer to the quads
 * until render(), so _world has to be a member, not a local array.
 */
#include "engine/render/Scale9Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

// Turns a failed init into a plain init() and still reports success, so a bad picture leaves a
// node that draws nothing.
template <class F>
static Scale9Sprite* make9(F init) {
    return createAutoreleased<Scale9Sprite>([&](Scale9Sprite* s) {
        if (!init(s)) s->init();
        return true;
    });
}

Scale9Sprite* Scale9Sprite::create() {
    return make9([](Scale9Sprite* s) { return s->init(); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& f) {
    return make9([&](Scale9Sprite* s) { return s->initWithFile(f); });
}
Scale9Sprite* Scale9Sprite::create(const std::string& f, const Rect& r, const Rect& caps) {
    return make9([&](Scale9Sprite* s) { return s->initWithFile(f, r, caps); });
}
Scale9Sprite* Scale9Sprite::create(const Rect& caps, const std::string& f) {
    return make9([&](Scale9Sprite* s) { return s->initWithFile(f, Rect::ZERO, caps); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& caps) {
    return make9([&](Scale9Sprite* s) { return s->initWithSpriteFrame(frame, caps); });
}
Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& caps) {
    // A null frame is passed on: initWithSpriteFrame() rejects it and make9 falls back to the
    // empty node.
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!f) log("Scale9Sprite: no sprite frame named '%s'", name.c_str());
    return createWithSpriteFrame(f, caps);
}

Scale9Sprite::~Scale9Sprite() {
    if (_frame) _frame->release();
}

bool Scale9Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Scale9Sprite::initWithFile(const std::string& fileName, const Rect& rect, const Rect& caps) {
    Texture2D* t = TextureCache::getInstance()->addImage(fileName);
    if (!t) {
        log("Scale9Sprite: picture '%s' unavailable; empty node", fileName.c_str());
        return false;
    }
    // Both sides must be positive for the rect to count; 0 x 20 still selects the whole picture.
    Rect r = rect.size.width > 0 && rect.size.height > 0 ? rect : Rect(Vec2::ZERO, t->getContentSize());
    return initWithSpriteFrame(SpriteFrame::createWithTexture(t, r), caps);
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& caps) {
    // Checked before init(), so a rejected frame leaves the node untouched for make9's fallback.
    if (!frame || !frame->getTexture()) return false;
    if (!init()) return false;
    setSpriteFrame(frame, caps);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame, const Rect& caps) {
    if (!frame) return;
    // Retain comes before release so that setting the frame already held cannot drop its last
    // reference.
    frame->retain();
    if (_frame) _frame->release();
    _frame = frame;
    _originalSize = frame->getRect().size;
    // Only a node without a size takes the picture's size; swapping frames later keeps the size
    // set by the caller.
    bool firstSize = _contentSize.width <= 0 && _contentSize.height <= 0;
    setCapInsets(caps);
    if (firstSize) setContentSize(_originalSize);
}

void Scale9Sprite::setCapInsets(const Rect& insets) {
    const float w = _originalSize.width, h = _originalSize.height;
    if (insets.size.width <= 0 || insets.size.height <= 0) _capInsets = Rect(w / 3, h / 3, w / 3, h / 3);
    else _capInsets = insets;
    // Keep the centre inside the picture.
    float x = clampf(_capInsets.origin.x, 0.f, w), y = clampf(_capInsets.origin.y, 0.f, h);
    // The origin is clamped first, then the size to what is left: on a picture 30 wide, x 25 with
    // width 10 becomes width 5.
    _capInsets = Rect(x, y, clampf(_capInsets.size.width, 0.f, w - x), clampf(_capInsets.size.height, 0.f, h - y));
    rebuild();
}

// Moves the left cut and keeps the right border, so the centre absorbs the change. If no centre
// width remains, setCapInsets() goes back to thirds on both axes.
void Scale9Sprite::setInsetLeft(float v) {
    float right = getInsetRight();
    setCapInsets(Rect(v, _capInsets.origin.y, _originalSize.width - v - right, _capInsets.size.height));
}
void Scale9Sprite::setInsetTop(float v) {
    float bottom = getInsetBottom();
    setCapInsets(Rect(_capInsets.origin.x, v, _capInsets.size.width, _originalSize.height - v - bottom));
}
// The left cut stays: with width 30 and left 10, a right inset of 5 gives a centre 15 wide.
void Scale9Sprite::setInsetRight(float v) {
    setCapInsets(Rect(_capInsets.origin.x, _capInsets.origin.y, _originalSize.width - _capInsets.origin.x - v,
                      _capInsets.size.height));
}
void Scale9Sprite::setInsetBottom(float v) {
    setCapInsets(Rect(_capInsets.origin.x, _capInsets.origin.y, _capInsets.size.width,
                      _originalSize.height - _capInsets.origin.y - v));
}

void Scale9Sprite::setContentSize(const Size& s) {
    // The base call must come first, as rebuild() reads _contentSize.
    Node::setContentSize(s);
    rebuild();
}

void Scale9Sprite::rebuild() {
    // Reset before the early returns, so a node without a usable texture has nothing to draw.
    _quadCount = 0;
    if (!_frame || !_frame->getTexture()) return;
    Texture2D* tex = _frame->getTexture();
    const float TW = static_cast<float>(tex->getPixelsWide()), TH = static_cast<float>(tex->getPixelsHigh());
    if (TW <= 0 || TH <= 0) return;
    const Rect fr = _frame->getRect();
    const bool rotated = _frame->isRotated();
    const float ow = _originalSize.width, oh = _originalSize.height;
    float left = _capInsets.origin.x, right = ow - _capInsets.getMaxX();
    float top = _capInsets.origin.y, bottom = oh - _capInsets.getMaxY();
    const float W = _contentSize.width, H = _contentSize.height;
    // Caps shrink together when the size is smaller than both of them.
    float sx = left + right > W && left + right > 0 ? W / (left + right) : 1.f;
    float sy = top + bottom > H && top + bottom > 0 ? H / (top + bottom) : 1.f;
    // With caps of 10 and 10 in a width of 10, sx is 0.5 and the cuts are 0, 5, 5, 10: the centre
    // column vanishes.
    const float xs[4] = {0, left * sx, W - right * sx, W};
    const float ys[4] = {0, bottom * sy, H - top * sy, H};  // y up
    const float fx[4] = {0, left, ow - right, ow};          // picture x from the left
    // Falls while ys rises: height 30 in thirds gives 30, 20, 10, 0, so the bottom row samples
    // picture rows 30 to 20.
    const float fy[4] = {oh, oh - bottom, top, 0};          // picture y from the top, matching ys
    // A rotated frame lies in the texture turned a quarter clockwise, while its rect keeps the
    // upright size. Picture y therefore runs backwards along texture x, and the picture's top-left
    // is found at x = origin + height.
    auto uvAt = [&](float px, float py) {
        // Picture pixel (from the frame's top-left) to texture coordinates.
        if (rotated) return Vec2((fr.origin.x + (fr.size.height - py)) / TW, (fr.origin.y + px) / TH);
        return Vec2((fr.origin.x + px) / TW, (fr.origin.y + py) / TH);
    };
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Empty slices are left out and the rest packed together, so an index in _local does
            // not tell the grid position.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            Quad& q = _local[_quadCount++];
            transformQuad(q, AffineTransform::IDENTITY, xs[i], ys[j], xs[i + 1], ys[j + 1]);
            q.bl.uv = uvAt(fx[i], fy[j]);
            q.br.uv = uvAt(fx[i + 1], fy[j]);
            q.tl.uv = uvAt(fx[i], fy[j + 1]);
            q.tr.uv = uvAt(fx[i + 1], fy[j + 1]);
        }
}

void Scale9Sprite::draw(Renderer* renderer, const AffineTransform& t, uint32_t flags) {
    (void)flags;
    if (!_quadCount || _displayedOpacity == 0 || !_frame) return;
    uint32_t name = _frame->getTexture()->getName();
    if (!name) return;
    const Color4B c = premultipliedColor(_displayedColor, _displayedOpacity);
    for (int i = 0; i < _quadCount; ++i) {
        Quad& q = _world[i];
        const Quad& l = _local[i];
        // The copy brings the texture coordinates along; position and colour are then set for this
        // frame.
        q = l;
        // Two opposite corners describe the whole slice, because rebuild() laid it out with the
        // identity transform.
        transformQuad(q, t, l.bl.pos.x, l.bl.pos.y, l.tr.pos.x, l.tr.pos.y);
        setQuadColor(q, c);
    }
    renderer->addQuads(_world, static_cast<uint32_t>(_quadCount), name, _blendFunc, _globalZOrder);
}

}  // namespace eng
