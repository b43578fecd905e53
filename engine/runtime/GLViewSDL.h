#pragma once
// Desktop display: an SDL2 window with an OpenGL ES 2.0 context (vsync,
// resizable, optionally fullscreen; F11 toggles fullscreen). Other events go
// to SdlInput.
#include <string>

#include "engine/core/GLView.h"

struct SDL_Window;

namespace eng {

class GLViewSDL : public GLView {
public:
    // Null (logged) when there is no display or no GLES2 context. A width or
    // height of 0 picks the largest 16:9 window inside 80 % of the desktop's
    // usable area. The window keeps `title`; the view's name is its own.
    static GLViewSDL* create(const std::string& title, int width, int height, bool fullscreen);
    // That size for a usable area of (w, h) pixels.
    static void fitToDesktop(int usableWidth, int usableHeight, int& width, int& height);
    ~GLViewSDL() override;

    bool isOpenGLReady() const override { return _context != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override;
    void end() override;
    SDL_Window* getWindow() const { return _window; }
    // Window and context go; the view draws nothing after.
    void destroyContext();
    // Re-reads the drawable size (after a resize) and re-adapts the design area.
    void handleResize();
    // Desktop-sized fullscreen on or off. The scene stays; the size change
    // re-adapts the design area as a resize does. False (logged) when the
    // window cannot switch.
    bool setFullscreen(bool on);
    bool isFullscreen() const;
    bool toggleFullscreen() { return setFullscreen(!isFullscreen()); }

private:
    GLViewSDL() = default;
    ENG_CREATE_FRIEND;
    bool init(const std::string& title, int width, int height, bool fullscreen);
    SDL_Window* _window = nullptr;
    void* _context = nullptr;  // SDL_GLContext
    // The window's size before fullscreen, to go back to.
    int _windowedWidth = 0, _windowedHeight = 0;
};

}  // namespace eng
