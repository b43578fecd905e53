/*
 * Chooses how the game is drawn, falling back from an SDL window to an offscreen context and then
 * to a view that draws nothing. A drawing view has its context made current, then a renderer
 * started on it, which the director is lent along with the draw function. destroyRenderingForView
 * drops the cached pictures and the renderer before the context they live in.
 */
#include "platform/ViewFactory.h"

#include <memory>

#include "base/Log.h"
#include "core/Director.h"
#include "core/GLView.h"
#include "platform/Application.h"
#include "platform/GLViewOffscreen.h"
#include "platform/GLViewSDL.h"
#include "render/FrameDrawer.h"
#include "render/Renderer.h"
#include "render/SpriteFrameCache.h"
#include "render/Texture2D.h"
#include "render/TextureCache.h"

namespace eng {

// The one live renderer; the director only borrows it.
static std::unique_ptr<Renderer>& liveRenderer() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}

static void destroyContextOf(GLView* view) {
    if (auto* o = dynamic_cast<GLViewOffscreen*>(view)) o->destroyContext();
    else if (auto* s = dynamic_cast<GLViewSDL*>(view)) s->destroyContext();
}

GLView* createGLViewForOptions(const AppOptions& options) {
    // Each axis falls back by itself: a request of 0 x 600 becomes 1920 x 600.
    const int w = options.windowWidth > 0 ? options.windowWidth : 1920;
    const int h = options.windowHeight > 0 ? options.windowHeight : 1080;
    if (options.noRender) {
        // Pictures are still decoded for their sizes, but no pixels are kept.
        Texture2D::setKeepPixelsWithoutContext(false);
        return GLViewNull::create(static_cast<float>(w), static_cast<float>(h));
    }
    Texture2D::setKeepPixelsWithoutContext(true);
    // Going on would assign liveRenderer() below and so delete the renderer it already holds.
    if (Renderer::current()) {
        log("ViewFactory: a GL view is still alive; the new one runs without drawing");
        return GLViewNull::create(static_cast<float>(w), static_cast<float>(h));
    }
    GLView* view = nullptr;
    if (!options.headless) {
        view = GLViewSDL::create("Veyrant", w, h, options.fullscreen);
        if (!view) log("ViewFactory: no window could be opened; drawing offscreen instead");
    }
    if (!view) view = GLViewOffscreen::create(w, h);
    if (!view) {
        log("ViewFactory: no GL context could be made; running without drawing");
        return GLViewNull::create(static_cast<float>(w), static_cast<float>(h));
    }
    // GL calls act on the current context, so this comes before the renderer is created.
    view->makeCurrent();
    std::unique_ptr<Renderer> r = Renderer::create();
    if (!r) {
        log("ViewFactory: the renderer could not start; running without drawing");
        destroyContextOf(view);
        return GLViewNull::create(static_cast<float>(w), static_cast<float>(h));
    }
    Director* d = Director::getInstance();
    // Moving the unique_ptr leaves the renderer at the same address, so the pointer lent here
    // stays valid.
    d->setRenderer(r.get());
    liveRenderer() = std::move(r);
    d->setDrawFunction(drawSceneFrame);
    return view;
}

void destroyRenderingForView(GLView* view) {
    Director* d = Director::getInstance();
    if (view) view->makeCurrent();
    releaseFrameDrawer();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    // The director lets go of its borrowed pointer before the renderer is deleted, so it never
    // holds a dangling one.
    d->setDrawFunction(nullptr);
    d->setRenderer(nullptr);
    liveRenderer().reset();
    destroyContextOf(view);
}

}  // namespace eng
