#pragma once
// Runs the frame: main-thread queue, input already pumped by the view,
// scheduler and actions, physics, drawing, autorelease drain.
#include <functional>
#include <mutex>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/GLView.h"

namespace eng {

class Scene;
class Scheduler;
class ActionManager;
class EventDispatcher;
class Renderer;

class Director {
public:
    static Director* getInstance();

    // Scenes. replaceScene swaps at the start of the next frame, so a callback
    // of the old scene can ask for the switch safely.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene; }
    // The scene that will run from the next frame (or the running one).
    Scene* getNextScene() const { return _nextScene ? _nextScene : _runningScene; }

    // Display.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view; }
    Size getWinSize() const;          // design size in points
    Size getWinSizeInPixels() const;  // window size in pixels
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getContentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float f) { _contentScaleFactor = f; }

    // Frame timing.
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    void stopAnimation() { _animating = false; }
    void startAnimation();
    bool isAnimating() const { return _animating; }
    float getDeltaTime() const { return _deltaTime; }
    uint64_t getTotalFrames() const { return _totalFrames; }
    void setDisplayStats(bool s) { _displayStats = s; }
    bool isDisplayStats() const { return _displayStats; }

    // One frame of dt seconds. Does nothing but the main-thread queue while the
    // frame loop is stopped.
    void mainLoop(float dt);
    // Ends the program's loop at the next chance.
    void end() { _purgeRequested = true; }
    bool isEndRequested() const { return _purgeRequested; }
    // Drops scenes and listeners; used between whole-app runs in one process.
    void reset();

    Scheduler* getScheduler() const { return _scheduler; }
    ActionManager* getActionManager() const { return _actionManager; }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher; }
    void setRenderer(Renderer* r) { _renderer = r; }
    Renderer* getRenderer() const { return _renderer; }
    // Draws one frame of the running scene; the runtime installs the
    // renderer's frame drawing together with the GL view (absent with --no-render).
    void setDrawFunction(std::function<void(Scene*)> fn) { _drawFunction = std::move(fn); }
    bool hasDrawFunction() const { return static_cast<bool>(_drawFunction); }

    // Thread-safe: fn runs on the main thread at the start of a frame.
    void runOnMainThread(std::function<void()> fn);
    // Runs what is queued now (also used by the frame).
    void drainMainThreadQueue();

    // Hooks run after drawing each frame (screenshots, stats).
    void addAfterDrawHook(std::function<void()> fn) { _afterDraw.push_back(std::move(fn)); }

private:
    Director();
    void setNextScene();
    void drawScene();

    Scene* _runningScene = nullptr;
    Scene* _nextScene = nullptr;
    GLView* _view = nullptr;
    Renderer* _renderer = nullptr;
    Scheduler* _scheduler;
    ActionManager* _actionManager;
    EventDispatcher* _eventDispatcher;
    double _animationInterval = 1.0 / 60.0;
    bool _animating = true;
    bool _displayStats = false;
    bool _purgeRequested = false;
    float _deltaTime = 0;
    float _contentScaleFactor = 1;
    uint64_t _totalFrames = 0;
    std::mutex _queueMutex;
    std::vector<std::function<void()>> _queue;
    std::vector<std::function<void()>> _afterDraw;
    std::function<void(Scene*)> _drawFunction;
};

}  // namespace eng
