/*
 * Runs the frame loop and the scene switch. Each mainLoop call first runs the queued functions;
 * while the loop is animating it then swaps in a waiting scene, steps the scheduler and physics,
 * and draws. Asking for a scene only fills _nextScene, which holds a retain. setNextScene hands
 * that retain to _runningScene, where it lasts until the scene has had its exit calls.
 */
#include "engine/core/Director.h"

#include <climits>

#include "engine/core/ActionManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace eng {

Director* Director::getInstance() {
    static Director* d = new Director();
    return d;
}

Director::Director()
    : _scheduler(new Scheduler()), _actionManager(new ActionManager()), _eventDispatcher(new EventDispatcher()) {
    // Actions run before every other per-frame update.
    ActionManager* am = _actionManager;
    _scheduler->scheduleUpdate(am, INT_MIN, false, [am](float dt) { am->update(dt); });
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene || _nextScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    _nextScene = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene || scene == _nextScene) return;
    scene->retain();
    if (_nextScene) _nextScene->release();
    _nextScene = scene;
}

void Director::setNextScene() {
    Scene* next = _nextScene;
    // Emptied before the scene callbacks below, so a replaceScene made from onExit or onEnter is
    // kept as a fresh request for the next frame.
    _nextScene = nullptr;
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
    }
    _runningScene = next;
    _eventDispatcher->setSceneRoot(next);
    if (next) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::setOpenGLView(GLView* view) {
    if (view == _view) return;
    // The new view is retained before the old one is released, in case only the old one kept it
    // alive.
    if (view) view->retain();
    if (_view) _view->release();
    _view = view;
}

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size(1920, 1080); }
Size Director::getWinSizeInPixels() const { return _view ? _view->getFrameSize() : Size(1920, 1080); }
Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : getWinSize(); }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

void Director::startAnimation() { _animating = true; }

void Director::runOnMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_queueMutex);
    _queue.push_back(std::move(fn));
}

void Director::drainMainThreadQueue() {
    std::vector<std::function<void()>> fns;
    {
        std::lock_guard<std::mutex> lock(_queueMutex);
        // Swapped out under the lock but run without it: a queued function may call
        // runOnMainThread itself without deadlocking, and what it adds waits for the next drain.
        fns.swap(_queue);
    }
    for (auto& f : fns) f();
}

void Director::mainLoop(float dt) {
    // Runs even while the loop is stopped, so a queued startAnimation takes effect in this same
    // call.
    drainMainThreadQueue();
    if (_animating) {
        if (_nextScene) setNextScene();
        _deltaTime = dt;
        _scheduler->update(dt);
        // A scene switch asked for during this frame's callbacks runs next frame.
        if (_runningScene) _runningScene->stepPhysics(dt);
        drawScene();
        for (auto& hook : _afterDraw) hook();
        ++_totalFrames;
    }
    // Also reached while stopped, so objects autoreleased by queued functions do not pile up.
    AutoreleasePool::getInstance()->clear();
}

void Director::drawScene() {
    if (_drawFunction && _runningScene) _drawFunction(_runningScene);
}

void Director::reset() {
    if (_nextScene) {
        // This scene never entered, so it gets a release and no exit calls.
        _nextScene->release();
        _nextScene = nullptr;
    }
    if (_runningScene) {
        _runningScene->onExitTransitionDidStart();
        _runningScene->onExit();
        _runningScene->cleanup();
        _runningScene->release();
        _runningScene = nullptr;
    }
    _eventDispatcher->setSceneRoot(nullptr);
    // A screen that turned input off for its exit animation may never have
    // turned it on again; the next start begins with input on.
    _eventDispatcher->setEnabled(true);
    _afterDraw.clear();
    _drawFunction = nullptr;
    AutoreleasePool::getInstance()->clear();
    _purgeRequested = false;
    _animating = true;
    _totalFrames = 0;
}

}  // namespace eng
