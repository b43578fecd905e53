#pragma once
// The display: window (or offscreen surface, or nothing) plus the design
// resolution that maps window pixels to design points.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

enum class ResolutionPolicy { EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH };

class GLView : public Ref {
public:
    ~GLView() override = default;

    // Window size in pixels.
    virtual Size getFrameSize() const { return _frameSize; }
    virtual void setFrameSize(float w, float h);
    // EXACT_FIT is the stretch-to-fit policy: the design area fills the window.
    virtual void setDesignResolutionSize(float w, float h, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Window pixel (y down, origin top-left) to design point (y up).
    Vec2 convertFromWindow(float px, float py) const;
    // Design point to window pixel (y down, origin top-left): where to click to hit it.
    Vec2 convertToWindow(const Vec2& design) const;
    // Viewport in window pixels the design area is drawn into.
    Rect getViewportRect() const { return _viewport; }

    // Has a GL context to draw with.
    virtual bool isOpenGLReady() const { return false; }
    // Offscreen: draws go to a framebuffer object instead of a window.
    virtual bool isOffscreen() const { return false; }
    virtual void makeCurrent() {}
    // A framebuffer drawing into this view's colour with a stencil buffer,
    // for views whose own framebuffer has none; 0 when it has one.
    virtual uint32_t getStencilFramebuffer() const { return 0; }
    virtual void swapBuffers() {}
    // Reads the pixels in events from the platform and feeds the dispatcher.
    virtual void pollEvents() {}
    virtual void end() { _ended = true; }
    bool isEnded() const { return _ended; }
    virtual bool windowShouldClose() const { return _ended; }
    virtual void setViewName(const std::string& n) { _viewName = n; }
    const std::string& getViewName() const { return _viewName; }
    // Turn the accelerometer source on or off (game's request).
    virtual void setAccelerometerEnabled(bool e) {
        _accelerometerEnabled = e;
        if (onAccelerometerSwitched) onAccelerometerSwitched(e);
    }
    // Set by whoever made the view: the input layer behind the switch.
    std::function<void(bool)> onAccelerometerSwitched;
    bool isAccelerometerEnabled() const { return _accelerometerEnabled; }
    // Pointer capture (the game's request): the pointer is held and hidden,
    // and mouse motion arrives as EventMouse RELATIVE instead of positions.
    virtual void setPointerCaptured(bool c) {
        if (_pointerCaptured == c) return;
        _pointerCaptured = c;
        if (onPointerCaptureSwitched) onPointerCaptureSwitched(c);
    }
    bool isPointerCaptured() const { return _pointerCaptured; }
    // Set by whoever made the view: the window system behind the switch.
    std::function<void(bool)> onPointerCaptureSwitched;
    // Called by subclasses when the window was resized.
    std::function<void(float, float)> onFrameResized;

protected:
    void updateDesignResolution();
    Size _frameSize{1920, 1080};
    Size _designSize{1920, 1080};
    ResolutionPolicy _policy = ResolutionPolicy::EXACT_FIT;
    float _scaleX = 1, _scaleY = 1;
    Rect _viewport{0, 0, 1920, 1080};
    bool _ended = false;
    bool _accelerometerEnabled = false;
    bool _pointerCaptured = false;
    std::string _viewName;
};

// No window and no GL: the --no-render view. Frame size is settable.
class GLViewNull : public GLView {
public:
    static GLViewNull* create(float w = 1920, float h = 1080);
};

}  // namespace eng
