/*
 * Maps a design area onto a window of another size. Every change of frame size, design size or
 * policy goes through updateDesignResolution, which derives the scales and viewport that the
 * visible-area and coordinate conversions then read.
 */
#include "engine/core/GLView.h"

#include <algorithm>

namespace eng {

void GLView::setFrameSize(float w, float h) {
    _frameSize = Size(w, h);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
    if (w <= 0 || h <= 0) return;
    _designSize = Size(w, h);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // A zero or negative size keeps the previous scales, which avoids dividing by zero.
    if (_designSize.width <= 0 || _designSize.height <= 0 || _frameSize.width <= 0 || _frameSize.height <= 0) return;
    float sx = _frameSize.width / _designSize.width;
    float sy = _frameSize.height / _designSize.height;
    // With a 2000x1000 frame and a 1000x800 design, the ratios are 2 and 1.25. NO_BORDER takes 2
    // and the viewport starts at y -300; SHOW_ALL takes 1.25 and leaves 375 pixels on each side.
    switch (_policy) {
        case ResolutionPolicy::NO_BORDER: sx = sy = std::max(sx, sy); break;
        case ResolutionPolicy::SHOW_ALL: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::FIXED_HEIGHT:
            sx = sy;
            // The design width is rewritten to fill the frame, 1600 in that example, while the
            // height stays as requested across later resizes.
            _designSize.width = _frameSize.width / sx;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            sy = sx;
            _designSize.height = _frameSize.height / sy;
            break;
        case ResolutionPolicy::EXACT_FIT: break;
    }
    _scaleX = sx;
    _scaleY = sy;
    float vw = _designSize.width * sx, vh = _designSize.height * sy;
    _viewport = Rect((_frameSize.width - vw) / 2, (_frameSize.height - vh) / 2, vw, vh);
}

Size GLView::getVisibleSize() const {
    // NO_BORDER crops the design area: in that example 1000x500 remains visible, starting at (0,
    // 150).
    if (_policy == ResolutionPolicy::NO_BORDER)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER) {
        Size vs = getVisibleSize();
        return Vec2((_designSize.width - vs.width) / 2, (_designSize.height - vs.height) / 2);
    }
    return Vec2::ZERO;
}

Vec2 GLView::convertFromWindow(float px, float py) const {
    float x = (px - _viewport.origin.x) / _scaleX;
    float y = (_frameSize.height - py - _viewport.origin.y) / _scaleY;
    return Vec2(x, y);
}

// Exact inverse of convertFromWindow, so the two must change together.
Vec2 GLView::convertToWindow(const Vec2& design) const {
    return Vec2(design.x * _scaleX + _viewport.origin.x, _frameSize.height - _viewport.origin.y - design.y * _scaleY);
}

GLViewNull* GLViewNull::create(float w, float h) {
    return createAutoreleased<GLViewNull>([&](GLViewNull* v) {
        v->_frameSize = Size(w, h);
        v->_designSize = Size(w, h);
        v->updateDesignResolution();
        return true;
    });
}

}  // namespace eng
