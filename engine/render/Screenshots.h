#pragma once
// Screen captures: the scene or the view's pixels as a picture.
#include <string>

namespace eng {

class GLView;
class Image;
class Scene;

// The scene drawn into a picture of the view's frame size, as the screen
// shows it (autoreleased); null without GL.
Image* captureScene(Scene* scene);
// What the view's framebuffer holds now (offscreen views; a window's
// back buffer only before the swap). Autoreleased; null without GL.
Image* readViewPixels(GLView* view);
// captureScene of the running scene saved as PNG or JPEG by extension.
bool saveScreenshot(const std::string& path);

}  // namespace eng
