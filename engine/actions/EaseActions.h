#pragma once
// Easings: wrap an interval action and bend its time. Every curve maps
// 0 to 0 and 1 to 1 exactly.
#include "engine/core/Action.h"

namespace eng {

namespace ease {
float in(float t, float rate);     // t^rate
float out(float t, float rate);    // t^(1/rate)
float inOut(float t, float rate);  // t^rate on the first half, mirrored on the second
float backIn(float t);             // t^2 ((s+1) t - s), s = 1.70158
float backOut(float t);            // u^2 ((s+1) u + s) + 1, u = t - 1: overshoots, settles on 1
}  // namespace ease

class ActionEase : public ActionInterval {
public:
    bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override { _inner->update(ease(t)); }
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return _inner; }
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;

protected:
    RefPtr<ActionInterval> _inner;
};

class EaseRateAction : public ActionEase {
public:
    bool initWithAction(ActionInterval* action, float rate);
    float getRate() const { return _rate; }
    void setRate(float r) { _rate = r; }

protected:
    float _rate = 2;
};

// Reverses play the inner action backwards with the opposite curve
// (EaseIn(a, r) -> EaseIn(reverse a, 1/r), as usual engines do).
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override { return ease::in(t, _rate); }
    EaseIn* clone() const override;
    EaseIn* reverse() const override;
};

class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override { return ease::out(t, _rate); }
    EaseOut* clone() const override;
    EaseOut* reverse() const override;
};

class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);
    float ease(float t) const override { return ease::inOut(t, _rate); }
    EaseInOut* clone() const override;
    EaseInOut* reverse() const override;
};

class EaseBackOut;

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    float ease(float t) const override { return ease::backIn(t); }
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) const override { return ease::backOut(t); }
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;
};

}  // namespace eng
