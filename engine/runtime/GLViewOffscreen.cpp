/*
 * Gives the engine a GLES 2 context without a window or an EGL surface and draws into an
 * OffscreenFrame instead. The EGL display is shared through one static function, while each view
 * owns its context and frame. The frame's GL objects belong to that context, so it has to be
 * current whenever the frame is allocated, bound or destroyed. A null _context means there is
 * nothing to draw with, and the methods that touch GL test it first.
 */
#include "engine/runtime/GLViewOffscreen.h"

#include <epoxy/egl.h>

#include <cstdlib>

#include "engine/base/Log.h"

namespace eng {

// The display stays initialised for the life of the process: contexts come
// and go (one per headless run), the display does not.
static EGLDisplay surfacelessDisplay() {
    static EGLDisplay display = EGL_NO_DISPLAY;
    static bool tried = false;
    // A failed first attempt is remembered too: later calls return EGL_NO_DISPLAY without trying
    // or logging again.
    if (tried) return display;
    tried = true;
    const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    // An EGL without client extensions answers the query above with null, so ext is tested before
    // epoxy's lookup.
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
    display = d;
    return display;
}

GLViewOffscreen* GLViewOffscreen::create(int width, int height) {
    return createAutoreleased<GLViewOffscreen>([&](GLViewOffscreen* v) { return v->init(width, height); });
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
    // No matching config is not fatal: no surface is ever made from it, so the context is then
    // asked for with EGL_NO_CONFIG_KHR, and creation fails below if the driver needs a config.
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
    // Set before allocate, because destroyContext does nothing while _context is null and a
    // refused frame would leak the context.
    _context = ctx;
    if (!_frame.allocate(width, height)) {
        destroyContext();
        return false;
    }
    if (const char* v = std::getenv("VEYRANT_FRAMES_PER_PASS")) {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        // The whole string has to be a number: "4" sets 4, while "4x" stops at the x and, like "0"
        // or "17", is logged and leaves the current value.
        if (end != v && *end == 0 && n >= 1 && n <= OffscreenFrame::kMaxFramesPerPass)
            _frame.setFramesPerPass(static_cast<int>(n));
        else
            log("GLViewOffscreen: VEYRANT_FRAMES_PER_PASS='%s' is not a whole number from 1 to %d; %d frames per pass",
                v, OffscreenFrame::kMaxFramesPerPass, _frame.framesPerPass());
    }
    _frameSize = Size(static_cast<float>(width), static_cast<float>(height));
    _designSize = _frameSize;
    updateDesignResolution();
    return true;
}

void GLViewOffscreen::setFrameSize(float w, float h) {
    if (_context && (w != _frameSize.width || h != _frameSize.height) && w > 0 && h > 0) {
        // allocate works on whichever context is current, so this view's has to come first.
        makeCurrent();
        // A size the driver refuses leaves the frame as it was (logged).
        if (!_frame.allocate(static_cast<int>(w), static_cast<int>(h))) return;
    }
    GLView::setFrameSize(w, h);
}

void GLViewOffscreen::makeCurrent() {
    if (!_context) return;
    EGLDisplay d = surfacelessDisplay();
    if (eglGetCurrentContext() != _context) eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    _frame.bind();
}

// llvmpipe rasterises on its own threads and a flush returns at once, so an
// unbounded loop queues frame after frame (each holding its streamed vertex
// buffers): about 80 MB more at peak in the widgets demo. The frame paces
// the loop instead (see OffscreenFrame::finishFrame).
void GLViewOffscreen::swapBuffers() {
    if (_context) _frame.finishFrame();
}

// A second call finds _context null and returns, so the destructor may follow an explicit call.
// The context is made current for the GL deletes in _frame.destroy, then released, since EGL puts
// off destroying a context that is still current.
void GLViewOffscreen::destroyContext() {
    if (!_context) return;
    EGLDisplay d = surfacelessDisplay();
    if (eglGetCurrentContext() != _context) eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, _context);
    _frame.destroy();
    eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(d, static_cast<EGLContext>(_context));
    _context = nullptr;
}

GLViewOffscreen::~GLViewOffscreen() { destroyContext(); }

}  // namespace eng
