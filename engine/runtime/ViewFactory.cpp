#include "engine/runtime/ViewFactory.h"

#include <memory>

#include <SDL.h>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/GLViewOffscreen.h"
#include "engine/runtime/GLViewSDL.h"
#include "engine/runtime/SdlInput.h"
#include "engine/render/FrameDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

// The one live renderer; the director only borrows it.
static std::unique_ptr<Renderer>& liveRenderer() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}

// A null pointer or a view of another type matches neither cast, so nothing happens.
static void destroyContextOf(GLView* view) {
    if (auto* o = dynamic_cast<GLViewOffscreen*>(view)) o->destroyContext();
    else if (auto* s = dynamic_cast<GLViewSDL*>(view)) s->destroyContext();
}

static GLView* makeViewForOptions(const AppOptions& options) {
    const int w = options.windowWidth > 0 ? options.windowWidth : 1920;
    const int h = options.windowHeight > 0 ? options.windowHeight : 1080;
    if (options.noRender) {
        // Pictures are still decoded for their sizes, but no pixels are kept.
        Texture2D::setKeepPixelsWithoutContext(false);
        return GLViewNull::create(static_cast<float>(w), static_cast<float>(h));
    }
    Texture2D::setKeepPixelsWithoutContext(true);
    if (Renderer::current()) {
        log("ViewFactory: a GL view is still alive; the new one runs without drawing");
        return GLViewNull::create(static_cast<float>(w), static_cast<float>(h));
    }
    GLView* view = nullptr;
    if (!options.headless) {
        // Without a size asked for, the window fits the desktop it opens on.
        const bool fit = options.fitWindowToDesktop;
        view = GLViewSDL::create("Veyrant", fit ? 0 : w, fit ? 0 : h, options.fullscreen);
        if (!view) log("ViewFactory: no window could be opened; drawing offscreen instead");
    }
    if (!view) view = GLViewOffscreen::create(w, h);
    if (!view) {
        log("ViewFactory: no GL context could be made; running without drawing");
        return GLViewNull::create(static_cast<float>(w), static_cast<float>(h));
    }
    view->makeCurrent();
    std::unique_ptr<Renderer> r = Renderer::create();
    if (!r) {
        log("ViewFactory: the renderer could not start; running without drawing");
        destroyContextOf(view);
        return GLViewNull::create(static_cast<float>(w), static_cast<float>(h));
    }
    Director* d = Director::getInstance();
    d->setRenderer(r.get());
    liveRenderer() = std::move(r);
    d->setDrawFunction(drawSceneFrame);
    return view;
}

GLView* createGLViewForOptions(const AppOptions& options) {
    GLView* view = makeViewForOptions(options);
    // A run asks its view for tilt and nothing more; the input layer, made
    // here if it is not yet, follows the switch from its next update on.
    if (view) view->onAccelerometerSwitched = [](bool) { SdlInput::getInstance(); };
    // Relative mode needs SDL's video; an offscreen or null view only keeps the flag.
    if (dynamic_cast<GLViewSDL*>(view))
        view->onPointerCaptureSwitched = [](bool on) {
            if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0)
                log("input: pointer capture %s failed: %s", on ? "on" : "off", SDL_GetError());
            // What SDL holds now, for whoever drives the window from outside.
            logDebug("input: pointer capture %s, relative mode %s", on ? "on" : "off",
                     SDL_GetRelativeMouseMode() ? "on" : "off");
        };
    return view;
}

void destroyRenderingForView(GLView* view) {
    Director* d = Director::getInstance();
    if (view) view->makeCurrent();
    // GL objects must be deleted while their context is current, so the caches and the renderer go
    // first and the context last.
    releaseFrameDrawer();
    SpriteFrameCache::getInstance()->removeSpriteFrames();
    TextureCache::getInstance()->removeAllTextures();
    d->setDrawFunction(nullptr);
    // The director gives up its borrowed pointer before the renderer is deleted, so it is not left
    // dangling.
    d->setRenderer(nullptr);
    liveRenderer().reset();
    destroyContextOf(view);
}

}  // namespace eng
