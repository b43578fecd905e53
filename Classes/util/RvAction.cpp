/*
 * Timed moves, turns, scalings, orbits and curves for a node, built on the engine's interval
 * actions. Creation stores the shape of the motion, startWithTarget records where the target
 * stands, and update turns the progress t into a place on the path. The variable-speed ones work
 * with a start speed and a constant acceleration, which RvVar::profile works out for several of
 * them, and integrate these over the elapsed seconds. Start state is kept in the action itself, so
 * one instance serves one target at a time.
 */
#include "util/RvAction.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"

using namespace eng;

namespace {
constexpr double kPi = 3.141592653589793;
// Degree/radian conversions outside the marked double sums are single precision.
constexpr float kPiF = static_cast<float>(kPi);

}  // namespace

// Finds start speed u and acceleration a that cover amount in duration: evenly, speeding up from
// rest, or slowing to rest. For 100 in 2 s, uniform gives u = 50; speeding up gives u = 0, a = 50;
// slowing down gives u = 100, a = -50. A negative amount works too, as the signs follow it.
void RvVar::profile(float amount, float duration, int type, float& u, float& a) {
    const float L = amount;
    const float D = duration;
    // The peak speed, twice the mean, because a constant acceleration from or to rest averages
    // half its peak. A zero duration gives 0 instead of a division by zero.
    const float m = D != 0 ? 2.f * L / D : 0.f;
    if (type == VarTypeUniform) {
        u = D != 0 ? L / D : 0.f;
        a = 0.f;
    } else if (type == VarTypeSpeedUp) {
        u = 0.f;
        // From v * v = 2 * a * L; a zero amount would divide by zero, so it gets no acceleration.
        a = L != 0 ? m * m / (2.f * L) : 0.f;
    } else {
        u = m;
        a = L != 0 ? -m * m / (2.f * L) : 0.f;
    }
}

// Distance after s seconds, u * s + a * s * s / 2, summed in double and rounded once at the end.
float RvVar::covered(float u, float a, float s) {
    const double us = static_cast<double>(u) * s;
    const double as = 0.5 * static_cast<double>(a) * s * s;
    return static_cast<float>(us + as);
}

// --- RvMoveBy -------------------------------------------------------------------

RvMoveBy* RvMoveBy::create(float duration, const Vec2& delta) {
    return eng::createAutoreleased<RvMoveBy>([&](RvMoveBy* a) {
        a->initWithDuration(duration);
        a->positionDelta = delta;
        return true;
    });
}

RvMoveBy* RvMoveBy::clone() const { return create(_duration, positionDelta); }
RvMoveBy* RvMoveBy::reverse() const { return create(_duration, -positionDelta); }

void RvMoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition = previousPosition = target->getPosition();
}

void RvMoveBy::update(float t) {
    if (!_target) return;
    const Vec2 p = _target->getPosition();
    // Any shift that something else gave the target since the last step is added to the start, so
    // this move stacks with others instead of undoing them.
    startPosition += p - previousPosition;
    const Vec2 next = startPosition + positionDelta * t;
    // Writes only y; x stays where the target has it.
    _target->setPosition(Vec2(_target->getPositionX(), next.y));
    previousPosition = next;
}

// --- RvMoveVarBy ----------------------------------------------------------------

RvMoveVarBy* RvMoveVarBy::create(float duration, const Vec2& d, int type) {
    return eng::createAutoreleased<RvMoveVarBy>([&](RvMoveVarBy* a) {
        a->initWithDuration(duration);
        a->calVarData(d, type);
        a->hasDelta = true;
        return true;
    });
}

// A move given by its speeds instead of its distance. The duration is the time to get from one
// speed to the other: 100 to 300 at 400 takes 0.5 s.
RvMoveVarBy* RvMoveVarBy::create(float startV, float endV, float accel, const Vec2& unitPosition) {
    return eng::createAutoreleased<RvMoveVarBy>([&](RvMoveVarBy* a) {
        // Without acceleration the speeds never meet: a zero-length move.
        const float d = accel != 0 ? (endV - startV) / accel : 0.f;
        // Speeds and acceleration that point opposite ways give a negative time, which becomes 0.
        a->initWithDuration(d > 0 ? d : 0.f);
        a->startVelocity = startV;
        a->acceleration = accel;
        // The direction loses its signs here, so which way the target goes depends on the signs of
        // the speeds.
        a->unitDirection = Vec2(std::fabs(unitPosition.x), std::fabs(unitPosition.y));
        log("startVelocity:%f  endVelocity:%f  acceleration:%f duration:%f  unitPosition:(%f, %f)", startV, endV,
            accel, d, unitPosition.x, unitPosition.y);
        return true;
    });
}

void RvMoveVarBy::calVarData(const Vec2& d, int type) {
    varType = type;
    delta = d;
    const float L = d.length();
    // A zero delta has no direction; this avoids dividing by its length and leaves the target in
    // place.
    if (L == 0) {
        unitDirection = Vec2::ZERO;
        startVelocity = acceleration = 0;
        return;
    }
    unitDirection = d / L;
    RvVar::profile(L, _duration, type, startVelocity, acceleration);
}

void RvMoveVarBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition = target->getPosition();
    endPosition = startPosition + delta;
}

void RvMoveVarBy::update(float t) {
    if (!_target) return;
    // t is the fraction of the duration; the speed formulas need seconds.
    const float s = t * _duration;
    curDuration = s;
    curDistance = RvVar::covered(startVelocity, acceleration, s);
    curVelocity = startVelocity + acceleration * s;
    // With a known delta the last step lands exactly on the end, free of rounding, and a
    // zero-length duration still arrives there.
    if (hasDelta && t >= 1.f) {
        _target->setPosition(endPosition);
        return;
    }
    _target->setPosition(startPosition + unitDirection * curDistance);
}

// --- RvMoveVarTo ----------------------------------------------------------------

RvMoveVarTo* RvMoveVarTo::create(float duration, const Vec2& end, int type) {
    return eng::createAutoreleased<RvMoveVarTo>([&](RvMoveVarTo* a) {
        a->initWithDuration(duration);
        a->endPoint = end;
        a->varType = type;
        return true;
    });
}

RvMoveVarTo* RvMoveVarTo::clone() const { return create(_duration, endPoint, varType); }

// The distance depends on where the target stands, so it is worked out at each start. calVarData
// must come before the base call, which builds endPosition from the delta.
void RvMoveVarTo::startWithTarget(Node* target) {
    calVarData(endPoint - target->getPosition(), varType);
    hasDelta = true;
    RvMoveVarBy::startWithTarget(target);
    // start + (end - start) can miss the end point by a rounding.
    endPosition = endPoint;
}

// --- RvMoveSpeedUp --------------------------------------------------------------

RvMoveSpeedUp* RvMoveSpeedUp::create(float duration, const Vec2& end, int type, const std::function<void()>& onEnd,
                                     const std::function<void()>& onStart, float velocity, int pos) {
    return eng::createAutoreleased<RvMoveSpeedUp>([&](RvMoveSpeedUp* a) {
        a->initWithDuration(duration);
        a->endPoint = end;
        a->moveType = type;
        a->endCallback = onEnd;
        a->startCallback = onStart;
        a->givenVelocity = velocity;
        a->posType = pos;
        a->stopped = false;
        return true;
    });
}

// The path and its speeds are worked out in startWithTarget, so call this before the start; a
// running move keeps its displacement and runDuration.
void RvMoveSpeedUp::changeEndpointAndDuration(const Vec2& end, float duration) {
    endPoint = end;
    setDuration(duration);
}

// Fixes the displacement and speeds for this run. With a posType of one axis, the other coordinate
// counts neither towards the length nor in the motion.
void RvMoveSpeedUp::startWithTarget(Node* target) {
    runDuration = _duration;
    startPosition = target->getPosition();
    float L;
    if (posType == PosTypeX) {
        displacement = Vec2(endPoint.x - startPosition.x, 0);
        L = std::fabs(startPosition.x - endPoint.x);
    } else if (posType == PosTypeY) {
        displacement = Vec2(0, endPoint.y - startPosition.y);
        L = std::fabs(startPosition.y - endPoint.y);
    } else {
        displacement = endPoint - startPosition;
        L = displacement.length();
    }
    const float D = runDuration;
    // A givenVelocity of -1 means that none was given, and the move then starts or ends at rest.
    // The value here is the size of that acceleration, 2L / D²: for 100 in 2 s, 50.
    if (givenVelocity == -1) {
        acceleration = D != 0 ? 2.f * L / (D * D) : 0.f;
    } else {
        const double denom = 0.5 * static_cast<double>(D) * D;
        // Solves L = v * D + a * D² / 2 for a: 100 in 2 s from speed 20 gives (100 - 40) / 2 = 30.
        // A speed too high for the distance gives a negative value, so the move brakes by itself.
        acceleration = denom != 0 ? static_cast<float>((L - static_cast<double>(givenVelocity) * D) / denom) : 0.f;
    }
    if (moveType == MoveTypeSlowDown) {
        if (givenVelocity == -1) {
            // Without a given speed the move starts at twice the mean and brakes to rest, so only
            // here does the sign need turning.
            acceleration = -acceleration;
            startVelocity = D != 0 ? 2.f * L / D : 0.f;
        } else {
            startVelocity = givenVelocity;
        }
        log("MoveTypeSlowDown velocity:%f", startVelocity);
    } else if (moveType == MoveTypeSpeedUp) {
        startVelocity = givenVelocity == -1 ? 0.f : givenVelocity;
    } else {
        // Any other type moves evenly and ignores the given velocity.
        acceleration = 0;
        startVelocity = D != 0 ? L / D : 0.f;
    }
    // The start point and speeds are already fixed, so a callback that moves the target does not
    // change the path.
    if (startCallback) startCallback();
    ActionInterval::startWithTarget(target);
}

void RvMoveSpeedUp::update(float t) {
    // While stopped is set the target is not moved, and reaching the end does not call
    // endCallback.
    if (!_target || stopped) return;
    const float s = t * runDuration;
    curDuration = s;
    curVelocity = startVelocity + acceleration * s;
    const float len = displacement.length();
    // A move onto its own start point has nowhere to go.
    const float ratio = len > 0 ? static_cast<float>(static_cast<double>(RvVar::covered(startVelocity, acceleration, s)) / len) : 0.f;
    // The distance covered becomes a share of the displacement, which gives both coordinates at
    // once: 25 of 100 is a quarter of the way.
    const Vec2 p = startPosition + displacement * ratio;
    // A single-axis move writes only its own coordinate and leaves the other free for another
    // action.
    if (posType == PosTypeXY) _target->setPosition(p);
    else if (posType == PosTypeX) _target->setPositionX(p.x);
    else _target->setPositionY(p.y);
    // Called last, after the target has been put at its final position.
    if (t == 1.f && endCallback) endCallback();
}

// --- RvRotateVarBy --------------------------------------------------------------

RvRotateVarBy* RvRotateVarBy::create(float duration, float angle, int type) {
    return eng::createAutoreleased<RvRotateVarBy>(
        [&](RvRotateVarBy* a) { return a->initWithAngle(duration, angle, type); });
}

// Keeps the angle in degrees for clone and reverse, but profiles it in radians; update converts
// back.
bool RvRotateVarBy::initWithAngle(float duration, float a, int type) {
    initWithDuration(duration);
    angle = a;
    varType = type;
    const float L = static_cast<float>(a * kPi / 180.0);
    RvVar::profile(L, duration, type, startVelocity, acceleration);
    return true;
}

RvRotateVarBy* RvRotateVarBy::clone() const { return create(_duration, angle, varType); }
RvRotateVarBy* RvRotateVarBy::reverse() const { return create(_duration, -angle, varType); }

void RvRotateVarBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startRotation = target->getRotation();
}

void RvRotateVarBy::update(float t) {
    if (!_target) return;
    const float s = t * _duration;
    const float phi = RvVar::covered(startVelocity, acceleration, s);
    // Added to the rotation at the start, so the turn is relative. Outside changes to the rotation
    // during the run are overwritten.
    _target->setRotation(phi * 180.f / kPiF + startRotation);
}

// --- RvScaleVarBy ---------------------------------------------------------------

RvScaleVarBy* RvScaleVarBy::create(float duration, float change, int type) {
    return create(duration, change, change, type);
}

RvScaleVarBy* RvScaleVarBy::create(float duration, float cx, float cy, int type) {
    return eng::createAutoreleased<RvScaleVarBy>([&](RvScaleVarBy* a) {
        a->initWithDuration(duration);
        a->changeX = cx;
        a->changeY = cy;
        a->varType = type;
        // Each axis has its own profile over the shared duration, so different changes still
        // finish together.
        RvVar::profile(cx, duration, type, a->startVelocityX, a->accelerationX);
        RvVar::profile(cy, duration, type, a->startVelocityY, a->accelerationY);
        return true;
    });
}

RvScaleVarBy* RvScaleVarBy::clone() const { return create(_duration, changeX, changeY, varType); }
RvScaleVarBy* RvScaleVarBy::reverse() const { return create(_duration, -changeX, -changeY, varType); }

void RvScaleVarBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startScaleX = target->getScaleX();
    startScaleY = target->getScaleY();
}

void RvScaleVarBy::update(float t) {
    if (!_target) return;
    const float s = t * _duration;
    // The change is added, not multiplied: a change of 0.5 from scale 1 ends at 1.5, and from
    // scale 2 at 2.5.
    const float sx = RvVar::covered(startVelocityX, accelerationX, s) + startScaleX;
    const float sy = RvVar::covered(startVelocityY, accelerationY, s) + startScaleY;
    _target->setScale(sx, sy);
}

// --- RvCircleBy -----------------------------------------------------------------

RvCircleBy* RvCircleBy::create(const Vec2& c, float r, int dir, float total, float v0, float v1, int quarters) {
    // Speeds v0 and v1 run along the circle and total is in radians. With r = 100, v0 = 100, v1 =
    // 300 and total = 4, the angular speeds are 1 and 3, the acceleration (9 - 1) / 2 / 4 = 1 and
    // the duration 2 s. r must not be 0, since both speeds are divided by it.
    return eng::createAutoreleased<RvCircleBy>([&](RvCircleBy* a) {
        const float w0 = v0 / r;
        const float w1 = v1 / r;
        const float alpha = total != 0 ? (w1 * w1 - w0 * w0) * 0.5f / total : 0.f;
        float duration;
        // Equal speeds give no acceleration, so the time is simply angle over speed.
        if (alpha != 0) duration = (w1 - w0) / alpha;
        else duration = w0 != 0 ? total / w0 : 0.f;  // standing still: nothing to run
        a->initWithDuration(duration);
        a->centre = c;
        a->radius = r;
        a->direction = dir;
        a->totalAngle = total;
        a->startAngularSpeed = w0;
        a->angularAcceleration = alpha;
        a->quarterTurns = quarters;
        return true;
    });
}

void RvCircleBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Vec2 off = target->getPosition() - centre;
    // Multiplied by direction here and again in update, so for 1 or -1 the two cancel and the
    // orbit begins at the target's own angle.
    startAngle = std::atan2(off.y, off.x) * direction;
}

void RvCircleBy::update(float t) {
    if (!_target) return;
    const float s = t * _duration;
    const float theta = static_cast<float>(static_cast<double>(startAngularSpeed) * s +
                                           0.5 * static_cast<double>(angularAcceleration) * s * s + startAngle);
    const float a = theta * direction;
    // The radius is the given one, not the target's distance, so a target that starts off the
    // circle is placed on it by the first step.
    _target->setPosition(centre + Vec2(std::cos(a), std::sin(a)) * radius);
    // Degrees with the sign turned, plus a fixed offset of 90 for each quarter turn: at angle 0
    // with one quarter turn the rotation is 90.
    if (changeRotation) _target->setRotation(-a * 180.f / kPiF + 90.f * quarterTurns);
}

// --- RvCircleVarBy --------------------------------------------------------------

RvCircleVarBy* RvCircleVarBy::create(float duration, const Vec2& c, float r0, float r1, float total, int type) {
    return eng::createAutoreleased<RvCircleVarBy>([&](RvCircleVarBy* a) {
        a->initWithDuration(duration);
        a->centre = c;
        a->startRadius = r0;
        a->endRadius = r1;
        a->totalAngle = total;
        a->varType = type;
        // total is in degrees, as are the angles kept here; only the profile works in radians, and
        // update converts the result back.
        const float L = static_cast<float>(total * kPi / 180.0);
        RvVar::profile(L, duration, type, a->startAngularSpeed, a->angularAcceleration);
        return true;
    });
}

RvCircleVarBy* RvCircleVarBy::clone() const {
    return create(_duration, centre, startRadius, endRadius, totalAngle, varType);
}
RvCircleVarBy* RvCircleVarBy::reverse() const {
    return create(_duration, centre, startRadius, endRadius, -totalAngle, varType);
}

// Angles in this class run opposite to atan2's, hence the minus: 90 degrees lies straight below
// the centre when y points up.
Vec2 RvCircleVarBy::getPosition(float angle, float r) const {
    const float rad = -angle * kPiF / 180.f;
    return centre + Vec2(std::cos(rad), std::sin(rad)) * r;
}

void RvCircleVarBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    const Vec2 off = target->getPosition() - centre;
    startAngle = -std::atan2(off.y, off.x) * 180.f / kPiF;
    // Keeps the target's angle but puts it on startRadius at once, so a target at another distance
    // jumps there.
    target->setPosition(getPosition(startAngle, startRadius));
}

void RvCircleVarBy::update(float t) {
    if (!_target) return;
    const float s = t * _duration;
    const double travelled = (static_cast<double>(startAngularSpeed) * s +
                              0.5 * static_cast<double>(angularAcceleration) * s * s) * 180.0 / kPi;
    const float angle = static_cast<float>(startAngle + travelled);
    const Vec2 p0 = _target->getPosition();
    adjustPosition(angle);
    const Vec2 p1 = _target->getPosition();
    // The direction of the step just made, in radians, taken from the positions before and after
    // it.
    towardAngle = std::atan2(p1.y - p0.y, p1.x - p0.x);
    adjustRotation(angle);
}

// The radius moves in proportion to the angle covered: from 100 to 200 over 180 degrees, it is 150
// after 90. Since the angle follows the speed profile, the radius speeds up and slows down with
// it. An override set by usingChangingRadius wins over this.
void RvCircleVarBy::adjustPosition(float angle) {
    if (!_target) return;
    float r;
    if (hasRadiusOverride) r = radiusOverride;
    // By the angle travelled, not the absolute angle: a spiral that starts
    // away from 0 degrees would otherwise jump off its start radius.
    else if (totalAngle != 0) r = startRadius + ((angle - startAngle) / totalAngle) * (endRadius - startRadius);
    else r = startRadius;
    _target->setPosition(getPosition(angle, r));
}

void RvCircleVarBy::adjustRotation(float angle) {
    if (!_target || !changeRotation) return;
    // A custom function replaces the plain rotation and gets the orbit angle in degrees.
    if (changeRotationFunc) changeRotationFunc(_target, angle);
    else _target->setRotation(angle);
}

// From here on the given radius replaces the spiral. A running target moves to it at once along
// its present angle; without a target the value is only stored for later.
void RvCircleVarBy::usingChangingRadius(float r) {
    hasRadiusOverride = true;
    radiusOverride = r;
    if (!_target) return;
    const Vec2 off = _target->getPosition() - centre;
    const float angle = -std::atan2(off.y, off.x) * 180.f / kPiF;
    _target->setPosition(getPosition(angle, r));
}

// Makes the orbit a plain circle from the next step; a radius set through usingChangingRadius
// still takes precedence.
void RvCircleVarBy::resetRadius(float r) { startRadius = endRadius = r; }

// --- RvBezierBy -----------------------------------------------------------------

RvBezierBy* RvBezierBy::create(float duration, const BezierConfig& c) {
    return eng::createAutoreleased<RvBezierBy>([&](RvBezierBy* a) {
        if (!a->initWithDuration(duration)) return false;
        a->config = c;
        return true;
    });
}

RvBezierBy* RvBezierBy::clone() const { return create(_duration, config); }

// The same curve seen from its end, so the control points swap and are measured from the old end.
// On one axis, controls 10 and 40 with end 100 become -60 and -90 with end -100.
RvBezierBy* RvBezierBy::reverse() const {
    BezierConfig r;
    r.endPosition = -config.endPosition;
    r.controlPoint_1 = config.controlPoint_2 - config.endPosition;
    r.controlPoint_2 = config.controlPoint_1 - config.endPosition;
    return create(_duration, r);
}

void RvBezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition = previousPosition = target->getPosition();
}

// One axis of a cubic Bézier that starts at 0, which is why its first term vanishes. Controls 10
// and 40 with end 100 give 31.25 at t = 0.5.
static float bezierAt(float c1, float c2, float e, float t) {
    return std::pow(1 - t, 3) * 0 + 3 * t * std::pow(1 - t, 2) * c1 + 3 * std::pow(t, 2) * (1 - t) * c2 +
           std::pow(t, 3) * e;
}

void RvBezierBy::update(float t) {
    if (!_target) return;
    const Vec2 p = _target->getPosition();
    // Outside shifts since the last step carry over into the start, so the whole curve moves along
    // with them.
    startPosition += p - previousPosition;
    const Vec2 b(bezierAt(config.controlPoint_1.x, config.controlPoint_2.x, config.endPosition.x, t),
                 bezierAt(config.controlPoint_1.y, config.controlPoint_2.y, config.endPosition.y, t));
    const Vec2 next = startPosition + b;
    _target->setPosition(next);
    // A step without movement has no direction, so the function is not called and the previous
    // rotation stays.
    if (changeRotationFunc && (next.x != previousPosition.x || next.y != previousPosition.y)) {
        double dir = std::atan2(next.y - previousPosition.y, next.x - previousPosition.x);
        // Half a turn more, for a target that faces against its motion.
        if (reverseAngle) dir += kPi;
        changeRotationFunc(_target, static_cast<float>(dir));
    }
    previousPosition = next;
}

// --- RvParabola -----------------------------------------------------------------

RvParabola* RvParabola::create(float duration, float w, float h, float start, float end) {
    return eng::createAutoreleased<RvParabola>([&](RvParabola* a) {
        // The end fraction doubles as the clamp, so x runs to the end of the range without being
        // held earlier.
        a->initWithDuration(duration, w, h, start, end, end);
        return true;
    });
}

// An arc that rises to h and passes through target after T seconds. For h = 100, target (300, 75)
// and T = 3, the drop below the apex is 25, so q = 2, rise and fall take 2 s and 1 s, the full
// width is 400 and the target lies at fraction 0.75 of it.
RvParabola* RvParabola::create(float T, const Vec2& target, float h, int n) {
    // Rising and falling times from the apex height above the start and the target.
    const double under = static_cast<double>(h) - target.y;
    // Height goes with the square of time, so the root gives rise time over fall time. A target at
    // or above the apex has no such fall; the halves are then equal and the width is target.x.
    const double q = under > 0 ? std::sqrt(h / under) : 1.0;
    const float t2 = static_cast<float>(T / (q + 1));
    const float t1 = T - t2;
    const float f = t1 != 0 ? (t1 + t2) / (t1 + t1) : 1.f;
    const float w = T != 0 ? 2.f * (t1 / T) * target.x : 0.f;
    return eng::createAutoreleased<RvParabola>([&](RvParabola* a) {
        // Time and end fraction both grow by n, so the pace stays the same, while the clamp stays
        // at the target's fraction.
        a->initWithDuration(T * n, w, h, 0.f, f * n, f);
        return true;
    });
}

bool RvParabola::initWithDuration(float duration, float w, float h, float start, float end, float clamp) {
    ActionInterval::initWithDuration(duration);
    width = w;
    height = h;
    startFraction = start;
    endFraction = end;
    clampFraction = clamp;
    ENG_ASSERT_LOG(start <= end, "start fraction after end fraction");
    apexX = w * 0.5f;
    const float half = w * 0.5f;
    // Chosen so that the curve drops by h over half the width, from the apex down to the start. A
    // zero width would divide by zero and gets 0.
    k = half != 0 ? -h / (half * half) : 0.f;
    return true;
}

RvParabola* RvParabola::clone() const {
    // Goes through initWithDuration instead of create, because the clamp can differ from the end
    // fraction and create would lose it.
    return eng::createAutoreleased<RvParabola>([&](RvParabola* a) {
        a->initWithDuration(_duration, width, height, startFraction, endFraction, clampFraction);
        return true;
    });
}

void RvParabola::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startPosition = target->getPosition();
    // When starting partway along the curve, the origin is moved back by that point, so the first
    // step finds the target where it already stands.
    if (startFraction > 0) {
        const float x = width * startFraction;
        startPosition -= Vec2(x, curveY(x));
    }
}

void RvParabola::update(float t) {
    if (!_target) return;
    float x = width * startFraction + t * (width * endFraction - width * startFraction);
    // y is taken before x is held at the clamp, so past that point the target keeps following the
    // curve's height while its x stands still. With n = 2 it drops straight down beyond the target
    // point.
    const float y = curveY(x);
    if (std::fabs(x) > std::fabs(width * clampFraction)) x = width * clampFraction;
    _target->setPosition(startPosition + Vec2(x, y));
}
