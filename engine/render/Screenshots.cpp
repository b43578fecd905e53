/*
 * Makes opaque pictures of what is drawn, by two paths. One draws a scene afresh into an offscreen
 * target of the view's frame size; the other reads back the pixels the view's framebuffer already
 * holds. Both make the view's context current before any GL work and give null without a renderer.
 * Saving to a file takes the first path with the running scene.
 */
#include "engine/render/Screenshots.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/render/GL.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace eng {

Image* captureScene(Scene* scene) {
    Director* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    if (!scene || !view || !Renderer::current()) return nullptr;
    view->makeCurrent();
    Size frame = view->getFrameSize();
    int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    RenderTexture* rt = RenderTexture::create(w, h);
    if (!rt) return nullptr;
    Size design = view->getDesignResolutionSize();
    rt->beginWithArea(Rect(0, 0, design.width, design.height), Color4F(0, 0, 0, 1), view->getViewportRect());
    rt->visitNode(scene);
    rt->end();
    // The pixels are taken while the target's buffers still exist, so this must stay before
    // releaseBuffers.
    Image* img = rt->newImage(true);
    // Not held until the end of the frame: a frame may capture twice.
    rt->releaseBuffers();
    // The screen is opaque.
    unsigned char* p = img->getData();
    // Alpha is the fourth byte of each pixel: offsets 3, 7, 11 and so on.
    for (size_t i = 3; i < img->getDataLen(); i += 4) p[i] = 255;
    return img;
}

Image* readViewPixels(GLView* view) {
    if (!view || !view->isOpenGLReady() || !Renderer::current()) return nullptr;
    view->makeCurrent();
    Size frame = view->getFrameSize();
    int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    if (w <= 0 || h <= 0) return nullptr;
    // Read into the picture itself and flip it in place: no second copy of the frame.
    Image* img = Image::create();
    img->initWithRawData(nullptr, w, h);
    unsigned char* px = img->getData();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Writes w * 4 bytes per row without padding, so px must hold w * h * 4 bytes: 1,920,000 for
    // 800x600.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px);
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<unsigned char> line(row);
    // GL gives the bottom row first. Rows are swapped from the outside in: with h = 5, rows 0 and
    // 4, then 1 and 3, while row 2 stays.
    for (int top = 0, bottom = h - 1; top < bottom; ++top, --bottom) {
        std::memcpy(line.data(), px + top * row, row);
        std::memcpy(px + top * row, px + bottom * row, row);
        std::memcpy(px + bottom * row, line.data(), row);
    }
    for (size_t i = 3; i < img->getDataLen(); i += 4) px[i] = 255;
    return img;
}

bool saveScreenshot(const std::string& path) {
    Image* img = captureScene(Director::getInstance()->getRunningScene());
    if (!img) {
        log("Screenshots: nothing to capture for '%s'", path.c_str());
        return false;
    }
    return img->saveToFile(path);
}

}  // namespace eng
