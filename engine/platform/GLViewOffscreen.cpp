/*
 * Renders without a window, using an EGL context that has no surface and a framebuffer object as
 * the screen. create() gets the shared display, makes a GLES context current and allocates the
 * framebuffer, and gives up with null if a step fails. After that, makeCurrent() prepares for
 * drawing and swapBuffers() ends a frame, using a fence to limit how much work is queued. Teardown
 * needs the context current, because the fence and the GL objects belong to it, and the context
 * itself goes last.
 */
#include "platform/GLViewOffscreen.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "base/Log.h"

namespace eng {

// The display stays initialised for the life of the process: contexts come
// and go (one per headless run), the display does not.
static EGLDisplay surfacelessDisplay() {
    static EGLDisplay display = EGL_NO_DISPLAY;
    // A failed attempt is remembered too, so later calls return EGL_NO_DISPLAY without probing or
    // logging again.
    static bool tried = false;
    if (tried) return display;
    tried = true;
    // Without client extension support this query returns null, which rules out the platform
    // before the extension is looked for.
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!ext || !epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless")) {
        log("GLViewOffscreen: EGL_MESA_platform_surfaceless is not available");
        return display;
    }
    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (d == EGL_NO_DISPLAY || !eglInitialize(d, &major, &minor)) {
        log("GLViewOffscreen: EGL initialisation failed (0x%x)", eglGetError());
        return display;
    }
    // Stored only once eglInitialize() has succeeded, so callers need no test beyond
    // EGL_NO_DISPLAY.
    display = d;
    return display;
}

GLViewOffscreen* GLViewOffscreen::create(int width, int height) {
    auto* v = new GLViewOffscreen();
    if (!v->init(width, height)) {
        // Deleting a half-built view works because destroyContext() returns at once while _context
        // is null.
        delete v;
        return nullptr;
    }
    v->autorelease();
    return v;
}

bool GLViewOffscreen::init(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("GLViewOffscreen: bad frame size %dx%d", width, height);
        return false;
    }
    EGLDisplay d = surfacelessDisplay();
    if (d == EGL_NO_DISPLAY) return false;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        log("GLViewOffscreen: OpenGL ES is not available through EGL");
        return false;
    }
    const EGLint cfgAttrs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_NONE};
    EGLConfig cfg = nullptr;
    EGLint n = 0;
    // No surface is ever created, so a matching config is not essential; without one the context
    // is requested with EGL_NO_CONFIG_KHR.
    if (!eglChooseConfig(d, cfgAttrs, &cfg, 1, &n) || n < 1) cfg = nullptr;
    const EGLint ctxAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext ctx = eglCreateContext(d, cfg ? cfg : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, ctxAttrs);
    if (ctx == EGL_NO_CONTEXT) {
        log("GLViewOffscreen: cannot create a GLES2 context (0x%x)", eglGetError());
        return false;
    }
    if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        log("GLViewOffscreen: cannot make the context current (0x%x)", eglGetError());
        eglDestroyContext(d, ctx);
        return false;
    }
    // Must be set before the framebuffer is allocated: destroyContext() does nothing without it,
    // and the failure path below relies on that call to free the context.
    _context = ctx;
    if (!allocateFramebuffer(width, height)) {
        destroyContext();
        return false;
    }
    _frameSize = Size(static_cast<float>(width), static_cast<float>(height));
    _designSize = _frameSize;
    updateDesignResolution();
    return true;
}

// Used for the first allocation and for resizing. The object names are generated once and only
// their storage is replaced, so getFramebuffer() returns the same name after a resize. The context
// must be current.
bool GLViewOffscreen::allocateFramebuffer(int width, int height) {
    if (!_fbo) glGenFramebuffers(1, &_fbo);
    if (!_color) glGenRenderbuffers(1, &_color);
    if (!_depthStencil) glGenRenderbuffers(1, &_depthStencil);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glBindRenderbuffer(GL_RENDERBUFFER, _color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _color);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    // One packed buffer serves depth and stencil. GLES 2 has no combined attachment point, so it
    // is attached to each separately.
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

void GLViewOffscreen::setFrameSize(float w, float h) {
    // Storage is replaced only for a real change to a positive size, and makeCurrent() comes first
    // because GL calls act on whichever context is current.
    if (_context && (w != _frameSize.width || h != _frameSize.height) && w > 0 && h > 0) {
        makeCurrent();
        allocateFramebuffer(static_cast<int>(w), static_cast<int>(h));
    }
    GLView::setFrameSize(w, h);
}

void GLViewOffscreen::makeCurrent() {
    if (!_context) return;
    EGLDisplay d = surfacelessDisplay();
    if (eglGetCurrentContext() != _context) eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    // Bound even when the context was already current, since other code may have bound another
    // framebuffer in the meantime.
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
}

// llvmpipe rasterises on its own threads and a flush returns at once, so an
// unbounded loop queues frame after frame (each holding its streamed vertex
// buffers): about 80 MB more at peak in the widgets demo. One frame may stay
// in flight while the next is built, which measured a little faster than
// finishing every frame.
void GLViewOffscreen::swapBuffers() {
    if (!_context) return;
    // epoxy reports version 3.0 as 30. The context was requested as version 2, but a driver may
    // return a later compatible one, and then fences exist.
    if (epoxy_gl_version() < 30) {
        glFinish();  // no fences in GLES 2
        return;
    }
    GLsync current = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();
    // Waits for the previous frame's fence, not the new one. The first swap finds none and just
    // stores fence 1; the second creates fence 2, waits for fence 1 and stores fence 2.
    waitForFrame();
    _frameInFlight = current;
}

void GLViewOffscreen::waitForFrame() {
    if (!_frameInFlight) return;
    auto fence = static_cast<GLsync>(_frameInFlight);
    _frameInFlight = nullptr;
    GLenum r;
    do {
        // The timeout is in nanoseconds, so each wait lasts up to one second and is repeated on
        // expiry. Any other result, including a failed wait, ends the loop.
        r = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, 1000000000ull);
    } while (r == GL_TIMEOUT_EXPIRED);
    glDeleteSync(fence);
}

// Can be called more than once, as the destructor calls it again after an explicit call. The fence
// is waited for and the GL objects are deleted while the context is still current.
void GLViewOffscreen::destroyContext() {
    if (!_context) return;
    EGLDisplay d = surfacelessDisplay();
    if (eglGetCurrentContext() != _context) eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    waitForFrame();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_color) glDeleteRenderbuffers(1, &_color);
    if (_depthStencil) glDeleteRenderbuffers(1, &_depthStencil);
    _fbo = _color = _depthStencil = 0;
    // EGL puts off destroying a context that is current, so it is released first.
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(d, static_cast<EGLContext>(_context));
    _context = nullptr;
}

GLViewOffscreen::~GLViewOffscreen() { destroyContext(); }

}  // namespace eng
