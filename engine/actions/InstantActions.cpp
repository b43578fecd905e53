#include "engine/actions/InstantActions.h"

#include "engine/core/Node.h"

namespace eng {

namespace {
template <class T>
T* make(T* p) {
    p->autorelease();
    return p;
}
}  // namespace

CallFunc* CallFunc::create(std::function<void()> fn) {
    CallFunc* a = new CallFunc();
    a->_fn = std::move(fn);
    return make(a);
}

CallFunc* CallFunc::clone() const { return create(_fn); }

void CallFunc::update(float t) {
    (void)t;
    if (!_fn) return;
    // Copy: the call may stop or release this action.
    std::function<void()> fn = _fn;
    fn();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) {
    CallFuncN* a = new CallFuncN();
    a->_fn = std::move(fn);
    return make(a);
}

CallFuncN* CallFuncN::clone() const { return create(_fn); }

void CallFuncN::update(float t) {
    (void)t;
    if (!_fn) return;
    std::function<void(Node*)> fn = _fn;
    fn(_target);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    RemoveSelf* a = new RemoveSelf();
    a->_cleanup = cleanup;
    return make(a);
}

void RemoveSelf::update(float t) {
    (void)t;
    if (_target) _target->removeFromParentAndCleanup(_cleanup);
}

Show* Show::create() { return make(new Show()); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float t) {
    (void)t;
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() { return make(new Hide()); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float t) {
    (void)t;
    if (_target) _target->setVisible(false);
}

Place* Place::create(const Vec2& pos) {
    Place* a = new Place();
    a->_pos = pos;
    return make(a);
}

void Place::update(float t) {
    (void)t;
    if (_target) _target->setPosition(_pos);
}

}  // namespace eng
