#pragma once
// The GL side of a view's drawing target, so that views (window, offscreen
// surface) make no GL calls of their own.
#include <cstdint>

namespace eng {

// An offscreen frame: a framebuffer object with only a colour buffer, and a
// twin drawing into the same colour with a depth/stencil renderbuffer, for
// frames that clip (made when first asked for). Needs the view's context
// current.
class OffscreenFrame {
public:
    // (Re)sizes the storage and binds the framebuffer; false (logged) when
    // the framebuffer is incomplete.
    bool allocate(int width, int height);
    void bind() const;
    // Frees the GL objects and binds the default framebuffer.
    void destroy();
    uint32_t framebuffer() const { return _fbo; }
    // The twin, its depth/stencil storage made (at the frame's size) on the
    // first call after each allocate; 0 when the driver refuses it (logged).
    uint32_t stencilFramebuffer();
    // Ends a frame. Every framesPerPass()-th one hands the frames since to
    // the driver, with at most one such pass in flight: a software driver
    // would otherwise queue frame after frame (and their memory) behind the
    // loop. Reading pixels back still sees every frame drawn.
    void finishFrame();
    static constexpr int kDefaultFramesPerPass = 2, kMaxFramesPerPass = 16;
    // Clamped to [1, kMaxFramesPerPass]; takes effect from the next frame ended.
    void setFramesPerPass(int frames);
    int framesPerPass() const { return _framesPerPass; }
    // Passes handed to the driver so far.
    long passes() const { return _passes; }
    // Waits until the pair before the last one handed over is drawn.
    void waitForFrame();

private:
    void attachColor() const;
    int _width = 0, _height = 0;
    bool _stencilSized = false;  // the twin's storage has the frame's size
    uint32_t _fbo = 0, _stencilFbo = 0, _colorTexture = 0, _colorBuffer = 0, _depthStencil = 0;
    void* _frameInFlight = nullptr;  // GLsync of the last pair handed over
    int _framesQueued = 0;           // frames ended since
    int _framesPerPass = kDefaultFramesPerPass;
    long _passes = 0;
};

// Whether the driver draws into a width x height frame: within its
// renderbuffer and viewport limits, and its texture limit when the colour
// is a texture. Beyond them a driver may fail in ways no GL error reports,
// so a view asks first; `who` starts the log line that gives the limits.
// Needs the view's context current.
bool driverTakesFrame(int width, int height, bool colorTexture, const char* who);

// A window's own framebuffer as the target.
void bindWindowFramebuffer();
void setFullViewport(int width, int height);

}  // namespace eng
