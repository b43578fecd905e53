/*
 * Builds the scene for a screen type, passes it to the director and fits the design resolution to
 * the window. `gotoScene` records the current and previous types, then `showScene` fits the
 * resolution, makes the layer from the registered screens and wraps it in a new physics scene. A
 * window resize either builds the current screen again through `showScene`, leaving both types as
 * they were, or keeps it and letterboxes it. The constructor registers the screens and sets the
 * search paths, so both are ready before the first layer is made.
 */
#include "scene/SceneManager.h"

#include <string>
#include <vector>

#include "data/SearchPaths.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "effect/AnimManager.h"
#include "effect/MusicManager.h"
#include "platform/PlatformUtil.h"
#include "scene/GameEvents.h"
#include "scene/KelDialog.h"

using namespace eng;

namespace {
// The single-precision 16:9 the shape test compares against.
constexpr float kWideAspect = 16.f / 9.f;
constexpr float kDesignWidth = 1920.f;
constexpr float kDesignHeight = 1080.f;
}  // namespace

SceneRouter* sceneRouter() { return SceneManager::getInstance(); }

SceneManager::SceneManager() {
    registerScreens(screens);
    resetSearchPaths();
    PlatformUtil::getInstance()->readyGetSeverData();
}

// Night mode and the language are read at the time of the call, so call this again after either
// changes.
void SceneManager::resetSearchPaths() {
    Director::getInstance()->setContentScaleFactor(1.f);
    applySearchPaths(UserData::getInstance()->getValue(Night) != 0, LanguageService::getInstance()->isChinese());
}

void SceneManager::loadResource() {
    LanguageService::getInstance()->load();
    AnimManager::getInstance()->load();
    MusicManager::getInstance()->preloadEffects();
    UserData::getInstance();
}

// One side is fixed at 1920 or 1080 and the other follows the frame's shape, so EXACT_FIT distorts
// nothing. With fixed width a 1024x768 frame gives a 1920x1440 design.
void SceneManager::changeDesignResolution(DesignResolutionType type) {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    const Size frame = view->getFrameSize();
    // An empty frame would divide by zero below; the resolution already set stays.
    if (frame.width <= 0 || frame.height <= 0) return;
    if (type == FixedHeight)
        view->setDesignResolutionSize(frame.width * kDesignHeight / frame.height, kDesignHeight,
                                      ResolutionPolicy::EXACT_FIT);
    else
        view->setDesignResolutionSize(kDesignWidth, frame.height * kDesignWidth / frame.width,
                                      ResolutionPolicy::EXACT_FIT);
}

void SceneManager::adaptScreen() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    const Size frame = view->getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) return;
    // Frames wider than 16:9 fix the height and the rest fix the width, so the design never falls
    // below 1920x1080 on either side. A 2560x1080 frame gives 2560x1080.
    changeDesignResolution(frame.width / frame.height > kWideAspect ? FixedHeight : FixedWidth);
}

const char* SceneManager::sceneTypeName(SceneType type) {
    switch (type) {
        case Test: return "test";
        case Loading: return "loading";
        case Home: return "home";
        case Game: return "game";
        case GameOver: return "gameover";
        case TrainingGameOver: return "training_gameover";
        case TrainingMode: return "training_mode";
    }
    return "unknown";
}

Layer* SceneManager::getLayer(SceneType type) { return screens.make(type); }

void SceneManager::gotoScene(SceneType type) {
    const SceneType oldCurrent = sceneType, oldPrevious = preSceneType;
    // Both types are set before the layer is built, so a screen can see where it was reached from.
    // Going from Home to Game makes Home the previous type; if no layer can be made, both are put
    // back.
    preSceneType = sceneType;
    sceneType = type;
    if (!showScene(type)) {
        sceneType = oldCurrent;
        preSceneType = oldPrevious;
    }
}

bool SceneManager::showScene(SceneType type) {
    // Comes first so that the layer is laid out in the design size for the present window.
    adaptScreen();
    Layer* layer = getLayer(type);
    if (!layer) {
        // Stay on the screen we have rather than show an empty one.
        log("SceneManager: no screen for scene type %d", static_cast<int>(type));
        return false;
    }
    Scene* scene = Scene::createWithPhysics();
    scene->setName(sceneTypeName(type));
    scene->addChild(layer);
    // Posted once the layer is in the scene but before the director receives it.
    if (type == GameOver || type == TrainingGameOver) GameEvents::post(GameEventKind::ResultScreenShown, scene);
    Director* d = Director::getInstance();
    // A scene still waiting to start counts as well as a running one; `runWithScene` is for when
    // there is neither.
    if (d->getRunningScene() || d->getNextScene())
        d->replaceScene(scene);
    else
        d->runWithScene(scene);
    return true;
}

void SceneManager::onWindowResized() {
    GLView* view = Director::getInstance()->getOpenGLView();
    if (!view) return;
    // A run, and a result screen that has stored and reported its figures,
    // are kept whole (letterboxed) rather than built again; so is a screen
    // with a board open, which a rebuild would close under the player.
    if (sceneType == Game || sceneType == GameOver || sceneType == TrainingGameOver ||
        KelDialog::topOn(Director::getInstance()->getRunningScene())) {
        // Setting the same design size again under SHOW_ALL keeps the layout's coordinates and
        // scales it evenly, with bars where the window's shape differs.
        const Size design = view->getDesignResolutionSize();
        view->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::SHOW_ALL);
        logDebug("window resized: %s kept whole", sceneTypeName(sceneType));
        return;
    }
    // Rebuilt in the new shape as it was reached: the screen sees the type it
    // came from, not itself (home would otherwise play its style-switch entry).
    logDebug("window resized: %s built again", sceneTypeName(sceneType));
    showScene(sceneType);
}
