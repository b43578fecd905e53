/*
 * Registers one after-draw hook that adds up the Director's frame deltas and saves images when
 * that sum passes a scene's settle time or the requested moment. The state is shared with the
 * hook's closure, so it lives as long as the hook does.
 */
#include "engine/runtime/ScreenshotHook.h"


#include <cstdio>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/render/Screenshots.h"
#include "engine/runtime/Application.h"

namespace eng {

static std::string joinPath(const std::string& dir, const std::string& file) {
    if (dir.empty()) return file;
    return dir.back() == '/' ? dir + file : dir + "/" + file;
}

namespace {
// The scene is held by reference, so a new scene cannot reuse its address and pass for the same
// one. A negative `at` means no timed shot.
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
    if (!st->dir.empty()) FileUtils::getInstance()->createDirectory(st->dir);
    d->addAfterDrawHook([st] {
        Director* dir = Director::getInstance();
        st->gameTime += dir->getDeltaTime();
        Scene* running = dir->getRunningScene();
        // Each switch restarts the wait, so a scene left early gets no image and one that is
        // returned to gets another.
        if (running != st->scene.get()) {
            st->scene = running;
            st->shownAt = st->gameTime;
            st->sceneDone = false;
        }
        if (!st->dir.empty() && running && !st->sceneDone &&
            st->gameTime - st->shownAt + 1e-6 >= SCREENSHOT_SETTLE_SECONDS) {
            // Marked before saving, so a failed save is not retried every frame. The 1e-6 above
            // absorbs rounding: 72 steps of 1/60 s may add up to slightly under 1.2.
            st->sceneDone = true;
            char name[64];
            std::snprintf(name, sizeof(name), "screen_%03d", ++st->count);
            std::string file = name;
            if (!running->getName().empty()) file += "_" + running->getName();
            std::string path = joinPath(st->dir, file + ".png");
            if (saveScreenshot(path)) log("Screenshots: saved %s", path.c_str());
        }
        // Fires on the first frame at or past the moment; 2.5 gives "at_2.50s.png".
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
