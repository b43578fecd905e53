#pragma once
// Headless display: an EGL context on Mesa's surfaceless platform drawing
// into a framebuffer object of the frame size: colour only, or the same
// colour with depth/stencil for frames that clip.
#include <cstdint>

#include "engine/core/GLView.h"
#include "engine/render/ViewTarget.h"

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
    // Frames handed to the driver at a time (see OffscreenFrame::finishFrame);
    // VEYRANT_FRAMES_PER_PASS sets it for a new view.
    void setFramesPerPass(int frames) { _frame.setFramesPerPass(frames); }
    int getFramesPerPass() const { return _frame.framesPerPass(); }
    long getPassCount() const { return _frame.passes(); }
    uint32_t getFramebuffer() const { return _frame.framebuffer(); }
    uint32_t getStencilFramebuffer() const override { return _frame.stencilFramebuffer(); }
    // Frees the framebuffer and the context; the view draws nothing after.
    void destroyContext();

private:
    GLViewOffscreen() = default;
    ENG_CREATE_FRIEND;
    bool init(int width, int height);
    void* _context = nullptr;  // EGLContext
    // Mutable: the stencil twin is made when a frame first asks for it.
    mutable OffscreenFrame _frame;
};

}  // namespace eng
