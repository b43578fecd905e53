/*
 * Applies one change to the target per update call and ignores the progress value t. The create
 * functions fill the fields inside the createAutoreleased callback, and clone goes back through
 * create with the same settings, so a copy is a fresh action. Actions that touch the target
 * themselves do nothing without one, while CallFuncN hands its callback whatever _target holds.
 */
#include "engine/actions/InstantActions.h"

#include "engine/core/Node.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> fn) {
    return createAutoreleased<CallFunc>([&](CallFunc* a) {
        a->_fn = std::move(fn);
        return true;
    });
}

CallFunc* CallFunc::clone() const { return create(_fn); }

void CallFunc::update(float t) {
    (void)t;
    // Calling an empty std::function throws, so an action created without a callback does nothing.
    if (!_fn) return;
    // Copy: the call may stop or release this action.
    std::function<void()> fn = _fn;
    fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    return createAutoreleased<CallFuncN>([&](CallFuncN* a) {
        a->_fn = std::move(fn);
        return true;
    });
}

CallFuncN* CallFuncN::clone() const { return create(_fn); }

void CallFuncN::update(float t) {
    (void)t;
    if (!_fn) return;
    std::function<void(Node*)> fn = _fn;
    fn(_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    return createAutoreleased<RemoveSelf>([&](RemoveSelf* a) {
        a->_cleanup = cleanup;
        return true;
    });
}

void RemoveSelf::update(float t) {
    (void)t;
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

Show* Show::create() { return createAutoreleased<Show>(); }
// Defined here because the header only forward-declares Hide before Show, and Hide::create needs
// the full class.
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float t) {
    (void)t;
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return createAutoreleased<Hide>(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float t) {
    (void)t;
    if (_target) _target->setVisible(false);
}

Place* Place::create(const Vec2& pos) {
    return createAutoreleased<Place>([&](Place* a) {
        a->_pos = pos;
        return true;
    });
}

void Place::update(float t) {
    (void)t;
    if (_target) _target->setPosition(_pos);
}

}  // namespace eng
