#pragma once
// Helpers for the action tests: a probe action that records what it is told,
// a node that reports its destruction, and a stage with a running scene.
#include <functional>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace acttest {

// Records start calls, every t it receives, and how many updates passed 1.
class Probe : public eng::ActionInterval {
public:
    struct Log {
        int starts = 0;
        int completions = 0;  // update(1) calls
        int stops = 0;
        std::vector<float> ts;
    };
    static Probe* create(float d, Log* log) {
        auto* p = new Probe();
        p->initWithDuration(d);
        p->_log = log;
        p->autorelease();
        return p;
    }
    Probe* clone() const override { return create(_duration, _log); }
    Probe* reverse() const override { return create(_duration, _log); }
    void startWithTarget(eng::Node* t) override {
        ActionInterval::startWithTarget(t);
        ++_log->starts;
    }
    void update(float t) override {
        _log->ts.push_back(t);
        if (t == 1.f) ++_log->completions;
    }
    void stop() override {
        ++_log->stops;
        ActionInterval::stop();
    }

private:
    Log* _log = nullptr;
};

// A node that clears a flag when destroyed.
class Watched : public eng::Node {
public:
    static Watched* create(bool* alive) {
        auto* n = new Watched();
        n->init();
        n->_alive = alive;
        *alive = true;
        n->autorelease();
        return n;
    }
    ~Watched() override {
        if (_alive) *_alive = false;
    }

private:
    bool* _alive = nullptr;
};

// Runs frames on a local manager until the action is gone; returns frames used.
inline int runUntilDone(eng::ActionManager& am, eng::Node* n, float dt, int maxFrames = 100000) {
    int frames = 0;
    while (am.getNumberOfRunningActionsInTarget(n) > 0 && frames < maxFrames) {
        am.update(dt);
        ++frames;
    }
    return frames;
}

// A running scene on the director; frames through Director::mainLoop.
struct Stage {
    eng::Scene* scene = nullptr;
    Stage() {
        eng::Director* d = eng::Director::getInstance();
        scene = eng::Scene::create();
        d->runWithScene(scene);
        d->mainLoop(0);  // the director swaps scenes at the start of a frame
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) eng::Director::getInstance()->mainLoop(dt);
    }
};

}  // namespace acttest
