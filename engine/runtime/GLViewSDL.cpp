/*
 * Opens a resizable window with a GLES 2 context and keeps the engine's frame size equal to the
 * window's drawable size in pixels. Events come in through pollEvents, which keeps F11 for itself
 * and hands the others to SdlInput, calling handleResize first when the size changed.
 * setFullscreen also calls handleResize, whose size comparison drops repeated reports. A view
 * holds one reference on SDL's video and event subsystems for as long as it has a window.
 */
#include "engine/runtime/GLViewSDL.h"

#include <SDL.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/ViewTarget.h"
#include "engine/runtime/SdlInput.h"

namespace eng {

GLViewSDL* GLViewSDL::create(const std::string& title, int width, int height, bool fullscreen) {
    return createAutoreleased<GLViewSDL>([&](GLViewSDL* v) { return v->init(title, width, height, fullscreen); });
}

bool GLViewSDL::init(const std::string& title, int width, int height, bool fullscreen) {
    // SDL counts these calls, so each failure after this one has to give the reference back: the
    // window and context failures do it by hand, the driver limit check through destroyContext.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log("GLViewSDL: no video: %s", SDL_GetError());
        return false;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // One side at 0 or below is enough to replace both: fitToDesktop writes width and height by
    // reference.
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
            log("GLViewSDL: desktop size unknown (%s); fitting a 1600x900 desktop", SDL_GetError());
            usable = SDL_Rect{0, 0, 1600, 900};
        }
        fitToDesktop(usable.w, usable.h, width, height);
    }
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!_window) {
        log("GLViewSDL: cannot open a %dx%d window: %s", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        log("GLViewSDL: no OpenGL ES 2.0 context: %s", SDL_GetError());
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // Not fatal: without vsync a frame loop on the real clock sleeps out the rest of each interval
    // itself.
    if (SDL_GL_SetSwapInterval(1) != 0) log("GLViewSDL: vsync is not available: %s", SDL_GetError());
    _viewName = title;
    int dw = 0, dh = 0;
    // Asked of SDL rather than taken from width and height: on a high-DPI display the drawable can
    // have more pixels than the window has units, and desktop fullscreen ignores the size asked
    // for.
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    if (!driverTakesFrame(dw, dh, false, "GLViewSDL")) {
        destroyContext();
        return false;
    }
    _frameSize = Size(static_cast<float>(dw), static_cast<float>(dh));
    _designSize = _frameSize;
    updateDesignResolution();
    setFullViewport(dw, dh);
    return true;
}

// Takes 80 % of each usable side and lets the tighter one decide. A 1920x1040 desktop gives a
// 1536x832 box, wider than 16:9, so the height stays 832 and the width becomes 1479. A 1280x1024
// one gives 1024x819.2, so the width stays 1024 and the height becomes 576.
void GLViewSDL::fitToDesktop(int usableWidth, int usableHeight, int& width, int& height) {
    const double w = usableWidth * 0.8, h = usableHeight * 0.8;
    // The largest 16:9 inside that box.
    if (w / h > 16.0 / 9.0) {
        height = static_cast<int>(h);
        width = static_cast<int>(h * 16.0 / 9.0);
    } else {
        width = static_cast<int>(w);
        height = static_cast<int>(w * 9.0 / 16.0);
    }
    // The floor is 16:9 as well, so it keeps the shape, but on a very small desktop the window can
    // outgrow the 80 % box.
    width = std::max(width, 320);
    height = std::max(height, 180);
}

void GLViewSDL::makeCurrent() {
    if (_context && SDL_GL_GetCurrentContext() != _context) SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    if (_context) bindWindowFramebuffer();
}

void GLViewSDL::swapBuffers() {
    if (_window && _context) SDL_GL_SwapWindow(_window);
}

void GLViewSDL::handleResize() {
    if (!_window) return;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(_window, &dw, &dh);
    if (dw <= 0 || dh <= 0) return;
    // SDL can report one change as both SIZE_CHANGED and RESIZED; the second ends here, so
    // onFrameResized does not run again for it.
    if (dw == static_cast<int>(_frameSize.width) && dh == static_cast<int>(_frameSize.height)) return;
    logDebug("window: %dx%d", dw, dh);
    setFrameSize(static_cast<float>(dw), static_cast<float>(dh));
    // The game re-runs its screen adaptation here, as at start-up.
    if (onFrameResized) onFrameResized(static_cast<float>(dw), static_cast<float>(dh));
}

bool GLViewSDL::isFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the one test covers both kinds of
    // fullscreen.
    return _window && (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool GLViewSDL::setFullscreen(bool on) {
    if (!_window) return false;
    // Taken only when coming from windowed mode: a repeated request would otherwise record the
    // desktop's size as the one to go back to. These are window units, not drawable pixels.
    if (on && !isFullscreen()) SDL_GetWindowSize(_window, &_windowedWidth, &_windowedHeight);
    if (SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("GLViewSDL: cannot %s fullscreen: %s", on ? "enter" : "leave", SDL_GetError());
        return false;
    }
    if (!on && _windowedWidth > 0 && _windowedHeight > 0) {
        // Without a window manager nothing restores the size the window had
        // (SDL keeps the desktop's); the game asks for it itself.
        int w = 0, h = 0;
        SDL_GetWindowSize(_window, &w, &h);
        if (w != _windowedWidth || h != _windowedHeight) SDL_SetWindowSize(_window, _windowedWidth, _windowedHeight);
    }
    log("window: fullscreen %s", on ? "on" : "off");
    // Some video drivers resize at once without an event; an unchanged size is ignored.
    handleResize();
    return true;
}

void GLViewSDL::pollEvents() {
    if (!_window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The window's own key: the game never sees it.
        if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.keysym.sym == SDLK_F11) {
            // A held key sends repeats, which would flip the window back and forth. The release is
            // swallowed along with the press, so SdlInput never gets one without the other.
            if (e.type == SDL_KEYDOWN && !e.key.repeat) toggleFullscreen();
            continue;
        }
        if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                           e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            handleResize();
        }
        // Size events come here as well, after handleResize has dealt with them.
        SdlInput::getInstance()->handleEvent(e, this);
        if (e.type == SDL_QUIT) end();
    }
}

void GLViewSDL::end() { GLView::end(); }

// The context is detached and deleted before the window it was made for. The subsystem reference
// goes with _window: after a failed init that is already null, so the reference is not given back
// twice, and the same holds when the destructor follows an explicit call.
void GLViewSDL::destroyContext() {
    if (_context) {
        SDL_GL_MakeCurrent(_window, nullptr);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        _context = nullptr;
    }
    if (_window) {
        SDL_DestroyWindow(_window);
        _window = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
}

GLViewSDL::~GLViewSDL() { destroyContext(); }

}  // namespace eng
