#pragma once
// Action base classes. An interval action gets startWithTarget() when it starts
// and update(t) every frame with t = elapsed / duration clamped to 0..1; the
// last step passes exactly 1. The first step already counts its frame time,
// and an action added from inside another action's step first steps on the
// next frame.
#include "engine/base/Ref.h"

namespace eng {

class Node;

class Action : public Ref {
public:
    static const int INVALID_TAG = -1;

    virtual Action* clone() const = 0;   // a fresh autoreleased copy, or null
    virtual Action* reverse() const = 0; // autoreleased, or null
    virtual bool isDone() const { return true; }
    virtual void startWithTarget(Node* target) { _originalTarget = _target = target; }
    // Called when the action is removed from its target (done or stopped).
    virtual void stop() { _target = nullptr; }
    virtual void step(float dt) = 0;
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return _target; }
    void setTarget(Node* t) { _target = t; }
    Node* getOriginalTarget() const { return _originalTarget; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }
    unsigned int getFlags() const { return _flags; }
    void setFlags(unsigned int f) { _flags = f; }

protected:
    Action() = default;
    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;
    unsigned int _flags = 0;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return _duration; }
    void setDuration(float d) { _duration = d; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

protected:
    float _duration = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float d);
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    float getElapsed() const { return static_cast<float>(_elapsed); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

protected:
    // Double: a long action summed from thousands of float frame times would
    // otherwise drift by milliseconds.
    double _elapsed = 0;
    bool _firstTick = true;
    bool _done = false;
};

// Runs once, immediately (update(1) at its first step).
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override { FiniteTimeAction::startWithTarget(target); _done = false; }
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

protected:
    bool _done = false;
};

}  // namespace eng
