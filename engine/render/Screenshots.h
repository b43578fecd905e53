#pragma once
// Screen captures: the --screenshot-dir / --screenshot-at service and the
// helpers behind it.
#include <string>

namespace eng {

struct AppOptions;
class GLView;
class Image;
class Scene;

// With --screenshot-dir, saves "screen_NNN[_name].png" once each new scene
// has been shown for SCREENSHOT_SETTLE_SECONDS of game time; with
// --screenshot-at S, saves "at_S.SSs.png" (in the screenshot folder, else
// the current folder) at that game time. Uses an after-draw hook; does
// nothing without a GL view.
void installScreenshots(const AppOptions& options);
constexpr double SCREENSHOT_SETTLE_SECONDS = 1.2;

// The scene drawn into a picture of the view's frame size, as the screen
// shows it (autoreleased); null without GL.
Image* captureScene(Scene* scene);
// What the view's framebuffer holds now (offscreen views; a window's
// back buffer only before the swap). Autoreleased; null without GL.
Image* readViewPixels(GLView* view);
// captureScene of the running scene saved as PNG or JPEG by extension.
bool saveScreenshot(const std::string& path);

}  // namespace eng
