#include "engine/core/Action.h"

#include <algorithm>

namespace eng {

namespace {
// Frame times arrive as floats: N frames of D/N may sum to a hair under D.
// A microsecond of slack keeps such an action from ending one frame late.
constexpr double kEndSlack = 1e-6;
// Largest float below 1: a step that is not the last never passes t = 1.
constexpr float kBelowOne = 0.99999994f;
}  // namespace

bool ActionInterval::initWithDuration(float d) {
    _duration = d > 0 ? d : 0;
    _elapsed = 0;
    _firstTick = true;
    _done = false;
    return true;
}

bool ActionInterval::isDone() const { return _done; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
    _firstTick = true;
    _done = false;
}

void ActionInterval::step(float dt) {
    if (_firstTick) {
        _firstTick = false;
        _elapsed = 0;
    }
    _elapsed += dt;
    float t;
    if (_duration <= 0 || _elapsed >= static_cast<double>(_duration) - kEndSlack) {
        t = 1.f;
        _done = true;
    } else {
        t = std::clamp(static_cast<float>(_elapsed / _duration), 0.f, kBelowOne);
    }
    update(t);
}

void ActionInstant::step(float dt) {
    (void)dt;
    _done = true;
    update(1.f);
}

}  // namespace eng
