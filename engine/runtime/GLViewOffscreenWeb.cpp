// A page has no offscreen GL context of its own: the canvas is the display,
// so the browser build opens its window view and this one is never made.
#include "engine/base/Log.h"
#include "engine/runtime/GLViewOffscreen.h"

namespace eng {

GLViewOffscreen* GLViewOffscreen::create(int width, int height) {
    log("GLViewOffscreen: no offscreen context in a browser (%dx%d asked for)", width, height);
    return nullptr;
}

bool GLViewOffscreen::init(int, int) { return false; }
void GLViewOffscreen::setFrameSize(float w, float h) { GLView::setFrameSize(w, h); }
void GLViewOffscreen::makeCurrent() {}
void GLViewOffscreen::swapBuffers() {}
void GLViewOffscreen::destroyContext() {}
GLViewOffscreen::~GLViewOffscreen() = default;

}  // namespace eng
