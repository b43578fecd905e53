#pragma once
// Makes the display for the command line: a window (SDL2 + GLES2), an
// offscreen EGL surface (--headless) or no GL at all (--no-render), and
// the renderer that goes with a GL view.
namespace eng {

struct AppOptions;
class GLView;

GLView* createGLViewForOptions(const AppOptions& options);
// Releases GL resources of the renderer before the view goes.
void destroyRenderingForView(GLView* view);

}  // namespace eng
