#include "engine/render/ViewTarget.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/render/Texture2D.h"

namespace eng {

bool driverTakesFrame(int width, int height, bool colorTexture, const char* who) {
    GLint renderbuffer = 0, texture = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    int maxWidth = std::min(renderbuffer, viewport[0]), maxHeight = std::min(renderbuffer, viewport[1]);
    if (colorTexture) {
        maxWidth = std::min(maxWidth, texture);
        maxHeight = std::min(maxHeight, texture);
    }
    if (width > 0 && height > 0 && width <= maxWidth && height <= maxHeight) return true;
    log("%s: a %dx%d frame is beyond what the GL driver draws into (at most %dx%d)", who, width, height, maxWidth,
        maxHeight);
    return false;
}

bool OffscreenFrame::allocate(int width, int height) {
    if (!driverTakesFrame(width, height, _colorTexture || (!_colorBuffer && bgraTexturesSupported()),
                          "GLViewOffscreen"))
        return false;
    if (!_fbo) glGenFramebuffers(1, &_fbo);
    // BGRA colour where GL takes it: Mesa's software rasteriser keeps its
    // fast span path for BGRA targets without depth or stencil only.
    if (!_colorTexture && !_colorBuffer) {
        if (bgraTexturesSupported()) glGenTextures(1, &_colorTexture);
        else glGenRenderbuffers(1, &_colorBuffer);
    }
    if (_colorTexture) {
        glBindTexture(GL_TEXTURE_2D, _colorTexture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        glBindTexture(GL_TEXTURE_2D, 0);
    } else {
        glBindRenderbuffer(GL_RENDERBUFFER, _colorBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    attachColor();
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("GLViewOffscreen: framebuffer %dx%d incomplete (0x%x)", width, height, status);
        return false;
    }
    _width = width;
    _height = height;
    // The depth/stencil twin follows the new size when a frame next clips.
    _stencilSized = false;
    glViewport(0, 0, width, height);
    return true;
}

void OffscreenFrame::attachColor() const {
    if (_colorTexture) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
    else glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _colorBuffer);
}

uint32_t OffscreenFrame::stencilFramebuffer() {
    if (_stencilSized || !_fbo || _width <= 0) return _stencilSized ? _stencilFbo : 0;
    // Made on the first frame that clips: a frame-sized depth/stencil buffer
    // is 8 MB at 1920x1080, which the driver clears (and so keeps resident)
    // whether or not anything clips.
    GLint prevFb = 0, prevRb = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &prevFb);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &prevRb);
    if (!_stencilFbo) glGenFramebuffers(1, &_stencilFbo);
    if (!_depthStencil) glGenRenderbuffers(1, &_depthStencil);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, kDepthStencilFormat, _width, _height);
    glBindFramebuffer(GL_FRAMEBUFFER, _stencilFbo);
    attachColor();
    attachDepthStencil(_depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(prevFb));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(prevRb));
    _stencilSized = true;
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("GLViewOffscreen: framebuffer %dx%d with depth/stencil incomplete (0x%x); clipping is left out", _width,
            _height, status);
        glDeleteFramebuffers(1, &_stencilFbo);
        _stencilFbo = 0;
    }
    return _stencilFbo;
}

void OffscreenFrame::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, _fbo); }

// Frames go to the rasteriser a few at a time. Each is drawn in full, but
// every hand-over costs Mesa's software rasteriser a round of waking and
// joining all its threads, which at 1920x1080 took as long as a third of a
// frame; each frame held back keeps its streamed vertices until drawn. Four
// took runs about 5 % less wall time than two but held 3 to 10 MB more at the
// main run's peak and about 30 MB more at the tour's.
void OffscreenFrame::setFramesPerPass(int frames) { _framesPerPass = std::clamp(frames, 1, kMaxFramesPerPass); }

void OffscreenFrame::finishFrame() {
    if (++_framesQueued < _framesPerPass) return;
    _framesQueued = 0;
    ++_passes;
    if (glContextVersion() < 30) {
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
    if (_stencilFbo) glDeleteFramebuffers(1, &_stencilFbo);
    if (_colorTexture) glDeleteTextures(1, &_colorTexture);
    if (_colorBuffer) glDeleteRenderbuffers(1, &_colorBuffer);
    if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    _fbo = _stencilFbo = _colorTexture = _colorBuffer = _depthStencil = 0;
    _width = _height = 0;
    _stencilSized = false;
}

void bindWindowFramebuffer() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

void setFullViewport(int width, int height) { glViewport(0, 0, width, height); }

}  // namespace eng
