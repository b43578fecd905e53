#pragma once
// Progress actions for bars. The target node must also implement
// ProgressTarget (the rendering module's ProgressTimer does); on any other
// node these actions run their time and change nothing.
#include "engine/core/Action.h"

namespace eng {

// Implemented by nodes that show a percentage (0..100).
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

// From the target's percentage at start to `percent`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool initWithDuration(float duration, float percent);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _to = 100;
    float _from = 0;
    ProgressTarget* _progress = nullptr;
};

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool initWithDuration(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float _from = 0;
    float _to = 100;
    ProgressTarget* _progress = nullptr;
};

}  // namespace eng
