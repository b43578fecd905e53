#include "engine/render/ViewTarget.h"

#include "engine/base/Log.h"
#include "engine/render/GL.h"

namespace eng {

bool OffscreenFrame::allocate(int width, int height) {
    if (!_fbo) glGenFramebuffers(1, &_fbo);
    if (!_color) glGenRenderbuffers(1, &_color);
    if (!_depthStencil) glGenRenderbuffers(1, &_depthStencil);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthStencil);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("GLViewOffscreen: framebuffer %dx%d incomplete (0x%x)", width, height, status);
        return false;
    }
    glViewport(0, 0, width, height);
    return true;
}

void OffscreenFrame::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, _fbo); }

void OffscreenFrame::finishFrame() {
    if (epoxy_gl_version() < 30) {
        glFinish();  // no fences in GLES 2
        return;
    }
    GLsync current = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    waitForFrame();
    _frameInFlight = current;
}

void OffscreenFrame::waitForFrame() {
    if (!_frameInFlight) return;
    auto fence = static_cast<GLsync>(_frameInFlight);
    _frameInFlight = nullptr;
    GLenum r;
    do {
        r = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    } while (r == GL_TIMEOUT_EXPIRED);
    glDeleteSync(fence);
}

void OffscreenFrame::destroy() {
    waitForFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    _fbo = _color = _depthStencil = 0;
}

void bindWindowFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void setFullViewport(int width, int height) { glViewport(0, 0, width, height); }

void flushDrawing() { glFlush(); }

}  // namespace eng
