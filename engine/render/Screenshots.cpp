#include "engine/render/Screenshots.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"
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
    Image* img = rt->newImage(true);
    // The screen is opaque.
    unsigned char* p = img->getData();
    for (size_t i = 3; i < img->getDataLen(); i += 4) p[i] = 255;
    return img;
}

Image* readViewPixels(GLView* view) {
    if (!view || !view->isOpenGLReady() || !Renderer::current()) return nullptr;
    view->makeCurrent();
    Size frame = view->getFrameSize();
    int w = static_cast<int>(frame.width), h = static_cast<int>(frame.height);
    if (w <= 0 || h <= 0) return nullptr;
    std::vector<unsigned char> raw(static_cast<size_t>(w) * h * 4), px(raw.size());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&px[y * row], &raw[(h - 1 - y) * row], row);
    for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    Image* img = Image::create();
    img->initWithRawData(px.data(), w, h);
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

static std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

static void makeDirs(const std::string& dir) {
    std::string acc;
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            if (!acc.empty()) mkdir(acc.c_str(), 0755);
        }
        if (i < dir.size()) acc += dir[i];
    }
}

namespace {
struct ScreenshotState {
    std::string dir;
    double at = -1;
    bool atDone = false;
    double gameTime = 0;
    RefPtr<Scene> scene;
    double shownAt = 0;
    bool sceneDone = false;
    int count = 0;
};
}  // namespace

void installScreenshots(const AppOptions& options) {
    if (options.screenshotDir.empty() && options.screenshotAt < 0) return;
    Director* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    if (options.noRender || !view || !view->isOpenGLReady()) {
        log("Screenshots: no rendering in this run; no screenshots are saved");
        return;
    }
    auto st = std::make_shared<ScreenshotState>();
    st->dir = options.screenshotDir;
    st->at = options.screenshotAt;
    if (!st->dir.empty()) makeDirs(st->dir);
    d->addAfterDrawHook([st] {
        Director* dir = Director::getInstance();
        st->gameTime += dir->getDeltaTime();
        Scene* running = dir->getRunningScene();
        if (running != st->scene.get()) {
            st->scene = running;
            st->shownAt = st->gameTime;
            st->sceneDone = false;
        }
        if (!st->dir.empty() && running && !st->sceneDone &&
            st->gameTime - st->shownAt + 1e-6 >= SCREENSHOT_SETTLE_SECONDS) {
            st->sceneDone = true;
            char name[64];
            std::snprintf(name, sizeof(name), "screen_%03d", ++st->count);
            std::string file = name;
            if (!running->getName().empty()) file += "_" + running->getName();
            std::string path = joinPath(st->dir, file + ".png");
            if (saveScreenshot(path)) log("Screenshots: saved %s", path.c_str());
        }
        if (st->at >= 0 && !st->atDone && st->gameTime + 1e-6 >= st->at) {
            st->atDone = true;
            char name[64];
            std::snprintf(name, sizeof(name), "at_%.2fs.png", st->at);
            std::string path = joinPath(st->dir, name);
            if (saveScreenshot(path)) log("Screenshots: saved %s", path.c_str());
        }
    });
}

}  // namespace eng
