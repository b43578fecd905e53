/*
 * Easing curves, and interval actions that wrap another interval action. A wrapper takes its
 * duration from the inner action and passes start and stop on to it. Clones and reverses wrap a
 * fresh copy or reverse of the inner action, and give null when that is null.
 */
#include "engine/actions/EaseActions.h"

#include <cmath>

namespace eng {

namespace ease {

namespace {
constexpr float kBack = 1.70158f;
}

float in(float t, float rate) {
    // Keeps both ends exact for any rate; with rate 0, pow(0, 0) would give 1 at the start.
    if (t == 0.f || t == 1.f) return t;
    return std::pow(t, rate);
}

float out(float t, float rate) {
    if (t == 0.f || t == 1.f) return t;
    // Inverse of in at the same rate: with rate 2, 0.25 gives 0.5.
    return std::pow(t, 1.f / rate);
}

float inOut(float t, float rate) {
    if (t == 0.f || t == 1.f) return t;
    // Two mirrored halves that meet at 0.5: with rate 2, t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    float u = t * 2.f;
    if (u < 1.f) return 0.5f * std::pow(u, rate);
    return 1.f - 0.5f * std::pow(2.f - u, rate);
}

float backIn(float t) {
    if (t == 0.f || t == 1.f) return t;
    // Dips below zero before rising: t = 0.5 gives about -0.088, so users must accept progress
    // outside 0..1.
    return t * t * ((kBack + 1.f) * t - kBack);
}

float backOut(float t) {
    if (t == 0.f || t == 1.f) return t;
    float u = t - 1.f;
    // Equals 1 - backIn(1 - t), so it overshoots: t = 0.5 gives about 1.088.
    return u * u * ((kBack + 1.f) * u + kBack) + 1.f;
}

}  // namespace ease

bool ActionEase::initWithAction(ActionInterval* action) {
    // Refused here because start, stop, clone and reverse use _inner unchecked.
    if (!action) return false;
    _inner = action;
    return ActionInterval::initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // Opposite order to startWithTarget: inner first, then the base.
    _inner->stop();
    ActionInterval::stop();
}

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    _rate = rate;
    return ActionEase::initWithAction(action);
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseIn>([&](EaseIn* a) { return a->initWithAction(action, rate); });
}
EaseIn* EaseIn::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? create(c, _rate) : nullptr;
}
EaseIn* EaseIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    // Rate 2 becomes 0.5, which turns a slow start into a fast one.
    return r ? create(r, 1.f / _rate) : nullptr;
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseOut>([&](EaseOut* a) { return a->initWithAction(action, rate); });
}
EaseOut* EaseOut::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? create(c, _rate) : nullptr;
}
EaseOut* EaseOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r, 1.f / _rate) : nullptr;
}

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createAutoreleased<EaseInOut>([&](EaseInOut* a) { return a->initWithAction(action, rate); });
}
EaseInOut* EaseInOut::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? create(c, _rate) : nullptr;
}
// The curve is symmetric in time, so the reverse keeps the rate.
EaseInOut* EaseInOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r, _rate) : nullptr;
}

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return createAutoreleased<EaseBackIn>([&](EaseBackIn* a) { return a->initWithAction(action); });
}
EaseBackIn* EaseBackIn::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? create(c) : nullptr;
}
ActionEase* EaseBackIn::reverse() const {
    ActionInterval* r = _inner->reverse();
    // Backwards in time, backIn is backOut, so the reverse is the other class and the return type
    // is their shared base.
    return r ? static_cast<ActionEase*>(EaseBackOut::create(r)) : nullptr;
}

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return createAutoreleased<EaseBackOut>([&](EaseBackOut* a) { return a->initWithAction(action); });
}
EaseBackOut* EaseBackOut::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? create(c) : nullptr;
}
ActionEase* EaseBackOut::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? static_cast<ActionEase*>(EaseBackIn::create(r)) : nullptr;
}

}  // namespace eng
