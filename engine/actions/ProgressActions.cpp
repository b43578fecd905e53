/*
 * Moves a node's percentage over time, either from the value it shows at start or between two
 * given values. Starting the action casts the node to ProgressTarget and keeps that pointer. The
 * updates then write interpolated values through it, so they change nothing until the action has
 * been started.
 */
#include "engine/actions/ProgressActions.h"

#include "engine/core/Node.h"

namespace eng {

namespace {
// At t == 1 this returns b itself, because a + (b - a) can miss b by a rounding error and leave a
// bar just short of full.
float lerp(float a, float b, float t) { return t == 1.f ? b : a + (b - a) * t; }
}

ProgressTo* ProgressTo::create(float duration, float percent) {
    return createAutoreleased<ProgressTo>([&](ProgressTo* a) {
        a->initWithDuration(duration, percent);
        return true;
    });
}

bool ProgressTo::initWithDuration(float duration, float percent) {
    ActionInterval::initWithDuration(duration);
    _to = percent;
    return true;
}

// The starting percentage is left out of the copy, since startWithTarget() reads it afresh from
// the node.
ProgressTo* ProgressTo::clone() const { return create(_duration, _to); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null when the node is no ProgressTarget; update() tests for that.
    _progress = dynamic_cast<ProgressTarget*>(target);
    _from = _progress ? _progress->getPercentage() : 0.f;
}

void ProgressTo::update(float t) {
    if (_target && _progress) _progress->setPercentage(lerp(_from, _to, t));
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return createAutoreleased<ProgressFromTo>([&](ProgressFromTo* a) {
        a->initWithDuration(duration, fromPercent, toPercent);
        return true;
    });
}

bool ProgressFromTo::initWithDuration(float duration, float fromPercent, float toPercent) {
    ActionInterval::initWithDuration(duration);
    _from = fromPercent;
    _to = toPercent;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const { return create(_duration, _from, _to); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(_duration, _to, _from); }

void ProgressFromTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _progress = dynamic_cast<ProgressTarget*>(target);
}

void ProgressFromTo::update(float t) {
    if (_target && _progress) _progress->setPercentage(lerp(_from, _to, t));
}

}  // namespace eng
