#pragma once
// Headless display: an EGL context on Mesa's surfaceless platform drawing
// into a framebuffer object (colour + depth/stencil) of the frame size.
#include <cstdint>

#include "core/GLView.h"

namespace eng {

class GLViewOffscreen : public GLView {
public:
    // Null (logged) when no EGL context can be made.
    static GLViewOffscreen* create(int width, int height);
    ~GLViewOffscreen() override;

    bool isOpenGLReady() const override { return _context != nullptr; }
    bool isOffscreen() const override { return true; }
    // Makes the context current and binds the frame's framebuffer.
    void makeCurrent() override;
    void swapBuffers() override;
    void setFrameSize(float w, float h) override;
    uint32_t getFramebuffer() const { return _fbo; }
    // Frees the framebuffer and the context; the view draws nothing after.
    void destroyContext();

private:
    GLViewOffscreen() = default;
    bool init(int width, int height);
    bool allocateFramebuffer(int width, int height);
    // Waits until the frame before the last swap is drawn.
    void waitForFrame();
    void* _context = nullptr;  // EGLContext
    void* _frameInFlight = nullptr;  // GLsync of the last swapped frame
    uint32_t _fbo = 0, _color = 0, _depthStencil = 0;
};

}  // namespace eng
