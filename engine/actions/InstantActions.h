#pragma once
// Stock instant actions: they act once, at their first step (inside a
// Sequence: when the sequence's time reaches them).
#include <functional>

#include "engine/core/Action.h"
#include "engine/base/Types.h"

namespace eng {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;

protected:
    std::function<void()> _fn;
};

// Calls fn with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }
    void update(float t) override;

protected:
    std::function<void(Node*)> _fn;
};

// Removes the target from its parent (with cleanup by default).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override { return create(_cleanup); }
    RemoveSelf* reverse() const override { return clone(); }
    void update(float t) override;

protected:
    bool _cleanup = true;
};

class Hide;

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float t) override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& pos);
    Place* clone() const override { return create(_pos); }
    Place* reverse() const override { return clone(); }
    void update(float t) override;

protected:
    Vec2 _pos;
};

}  // namespace eng
