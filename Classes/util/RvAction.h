#pragma once
// The game's own time-based actions: straight moves, turns and scales with a
// uniform, rising or falling speed, and moves along curves. All of them are
// interval actions of the engine and compose with sequences and spawns.
#include <functional>

#include "engine/core/Action.h"
#include "engine/base/Types.h"

namespace eng { class Node; }

// Speed profile shared by the variable-speed actions.
struct RvVar {
    enum VarType { VarTypeUniform = 0, VarTypeSpeedUp = 1, VarTypeSlowDown = 2 };
    // Start speed u and acceleration a covering `amount` in `duration`.
    static void profile(float amount, float duration, int type, float& u, float& a);
    // u*s + a*s*s/2 formed in double precision, rounded to float once.
    static float covered(float u, float a, float s);
};

// Stackable move that drives only Y; motion added by other actions is kept.
class RvMoveBy : public eng::ActionInterval {
public:
    static RvMoveBy* create(float duration, const eng::Vec2& delta);
    RvMoveBy* clone() const override;
    RvMoveBy* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

protected:
    eng::Vec2 positionDelta, startPosition, previousPosition;
};

class RvMoveVarBy : public eng::ActionInterval, public RvVar {
public:
    // Duration form.
    static RvMoveVarBy* create(float duration, const eng::Vec2& delta, int varType);
    // Velocity form; the duration follows from the velocities.
    static RvMoveVarBy* create(float startVelocity, float endVelocity, float acceleration,
                               const eng::Vec2& unitPosition);
    void calVarData(const eng::Vec2& delta, int varType);

    RvMoveVarBy* clone() const override { return nullptr; }
    RvMoveVarBy* reverse() const override { return nullptr; }
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

    virtual float getCurDuration() const { return curDuration; }
    virtual float getCurVelocity() const { return curVelocity; }
    virtual float getCurDistance() const { return curDistance; }

protected:
    eng::Vec2 unitDirection;
    int varType = VarTypeUniform;
    float acceleration = 0;
    float startVelocity = 0;
    eng::Vec2 startPosition;
    float curDuration = 0, curVelocity = 0, curDistance = 0;
    // Duration form: the whole displacement, so the last step lands exactly.
    bool hasDelta = false;
    eng::Vec2 delta;
    eng::Vec2 endPosition;
};

class RvMoveVarTo : public RvMoveVarBy {
public:
    static RvMoveVarTo* create(float duration, const eng::Vec2& endPoint, int varType);
    RvMoveVarTo* clone() const override;
    RvMoveVarTo* reverse() const override { return nullptr; }
    void startWithTarget(eng::Node* target) override;

protected:
    eng::Vec2 endPoint;
};

class RvMoveSpeedUp : public eng::ActionInterval {
public:
    enum MoveType { MoveTypeSpeedUp = 0, MoveTypeSlowDown = 1, MoveTypeUniform = 2 };
    enum PosType { PosTypeX = 0, PosTypeY = 1, PosTypeXY = 2 };

    static RvMoveSpeedUp* create(float duration, const eng::Vec2& endPoint, int moveType,
                                 const std::function<void()>& endCallback,
                                 const std::function<void()>& startCallback, float velocity, int posType);
    void changeEndpointAndDuration(const eng::Vec2& endPoint, float duration);

    RvMoveSpeedUp* clone() const override { return nullptr; }
    RvMoveSpeedUp* reverse() const override { return nullptr; }
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

    virtual float getCurVelocity() const { return curVelocity; }
    virtual float getCurDuration() const { return curDuration; }
    virtual bool getStopped() const { return stopped; }
    virtual void setStopped(bool s) { stopped = s; }

protected:
    eng::Vec2 startPosition, endPoint, displacement;
    float runDuration = 0;
    float acceleration = 0, startVelocity = 0;
    float givenVelocity = -1;
    int moveType = MoveTypeUniform;
    std::function<void()> endCallback, startCallback;
    int posType = PosTypeXY;
    float curVelocity = 0, curDuration = 0;
    bool stopped = false;
};

class RvRotateVarBy : public eng::ActionInterval, public RvVar {
public:
    static RvRotateVarBy* create(float duration, float angle, int varType);
    // Sets it up anew, so that one turn can be run again (pooled effects).
    bool initWithAngle(float duration, float angle, int varType);
    RvRotateVarBy* clone() const override;
    RvRotateVarBy* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

protected:
    float angle = 0;
    int varType = RvVar::VarTypeUniform;
    float acceleration = 0, startVelocity = 0;
    float startRotation = 0;
};

class RvScaleVarBy : public eng::ActionInterval, public RvVar {
public:
    static RvScaleVarBy* create(float duration, float change, int varType);
    static RvScaleVarBy* create(float duration, float changeX, float changeY, int varType);
    RvScaleVarBy* clone() const override;
    RvScaleVarBy* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

protected:
    float changeX = 0, changeY = 0;
    int varType = RvVar::VarTypeUniform;
    float accelerationX = 0, startVelocityX = 0, startScaleX = 1;
    float accelerationY = 0, startVelocityY = 0, startScaleY = 1;
};

// --- curves -------------------------------------------------------------------

// Arc whose speed changes linearly from a start to an end speed.
class RvCircleBy : public eng::ActionInterval {
public:
    static RvCircleBy* create(const eng::Vec2& centre, float radius, int direction, float totalAngle,
                              float startSpeed, float endSpeed, int quarterTurns);
    RvCircleBy* clone() const override { return nullptr; }
    RvCircleBy* reverse() const override { return nullptr; }
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;
    virtual bool getChangeRotation() const { return changeRotation; }
    virtual void setChangeRotation(bool c) { changeRotation = c; }

protected:
    eng::Vec2 centre;
    float radius = 0;
    float startAngle = 0, totalAngle = 0;
    int direction = 1;
    float angularAcceleration = 0, startAngularSpeed = 0;
    int quarterTurns = 0;
    bool changeRotation = false;
};

// Arc or spiral with the speed profiles of the straight actions. Angles in
// degrees, clockwise-positive like node rotation.
class RvCircleVarBy : public eng::ActionInterval, public RvVar {
public:
    using RotationFunc = std::function<void(eng::Node*, float)>;
    static RvCircleVarBy* create(float duration, const eng::Vec2& centre, float startRadius, float endRadius,
                                 float totalAngle, int varType);
    RvCircleVarBy* clone() const override;
    RvCircleVarBy* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

    eng::Vec2 getPosition(float angle, float radius) const;
    // angle: absolute, degrees; the spiral radius follows the angle travelled since the start.
    void adjustPosition(float angle);
    void adjustRotation(float angle);
    void usingChangingRadius(float radius);
    void resetRadius(float radius);

    virtual bool getChangeRotation() const { return changeRotation; }
    virtual void setChangeRotation(bool c) { changeRotation = c; }
    virtual const RotationFunc& getChangeRotationFunc() const { return changeRotationFunc; }
    virtual void setChangeRotationFunc(const RotationFunc& f) { changeRotationFunc = f; }
    virtual float getTowardAngle() const { return towardAngle; }

protected:
    float totalAngle = 0;
    int varType = RvVar::VarTypeUniform;
    float angularAcceleration = 0, startAngularSpeed = 0;
    float startAngle = 0;
    eng::Vec2 centre;
    float startRadius = 0, endRadius = 0;
    bool hasRadiusOverride = false;
    float radiusOverride = 0;
    bool changeRotation = false;
    RotationFunc changeRotationFunc;
    float towardAngle = 0;
};

// Control points and end, relative to the start.
struct BezierConfig {
    eng::Vec2 endPosition;
    eng::Vec2 controlPoint_1;
    eng::Vec2 controlPoint_2;
};

// Stackable cubic Bezier move that reports its direction of travel.
class RvBezierBy : public eng::ActionInterval {
public:
    using RotationFunc = std::function<void(eng::Node*, float)>;
    static RvBezierBy* create(float duration, const BezierConfig& config);
    RvBezierBy* clone() const override;
    RvBezierBy* reverse() const override;
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

    virtual const RotationFunc& getChangeRotationFunc() const { return changeRotationFunc; }
    virtual void setChangeRotationFunc(const RotationFunc& f) { changeRotationFunc = f; }
    virtual bool getReverseAngle() const { return reverseAngle; }
    virtual void setReverseAngle(bool r) { reverseAngle = r; }

protected:
    BezierConfig config;
    eng::Vec2 startPosition, previousPosition;
    RotationFunc changeRotationFunc;
    bool reverseAngle = false;
};

// Thrown-object arc y(x) = k (x - w/2)^2 + h through (0,0), (w/2,h), (w,0).
class RvParabola : public eng::ActionInterval {
public:
    // Width form; the clamp fraction is the end fraction.
    static RvParabola* create(float duration, float width, float height, float startFraction, float endFraction);
    // Target form: lands on start + target after T, repeated n times downwards.
    static RvParabola* create(float duration, const eng::Vec2& target, float height, int repeat);
    bool initWithDuration(float duration, float width, float height, float startFraction, float endFraction,
                          float clampFraction);
    RvParabola* clone() const override;
    RvParabola* reverse() const override { return nullptr; }
    void startWithTarget(eng::Node* target) override;
    void update(float t) override;

protected:
    float curveY(float x) const { return k * (x - apexX) * (x - apexX) + height; }
    eng::Vec2 startPosition;
    float width = 0, height = 0;
    float startFraction = 0, endFraction = 1, clampFraction = 1;
    float k = 0, apexX = 0;
};
