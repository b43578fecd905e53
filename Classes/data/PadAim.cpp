/*
 * Turns controller input into aim motion. A stick's length goes through the dead zone, then the
 * curve, and the result is put back on the stick's direction as a speed; a gyroscope's turn rates
 * are scaled straight into a distance. Input that is not finite gives no motion, and settings are
 * clamped to their ranges.
 */
#include "data/PadAim.h"

#include <algorithm>
#include <cmath>

namespace padaim {
namespace {
float clampTo(float v, float lo, float hi, float fallback) {
    if (!std::isfinite(v)) return fallback;
    return std::min(std::max(v, lo), hi);
}
}  // namespace

float afterDeadZone(float magnitude, float zone) {
    if (!std::isfinite(magnitude)) return 0;
    zone = clampTo(zone, 0, kMaxDeadZone, 0);
    const float m = std::min(std::fabs(magnitude), 1.f);
    if (m <= zone) return 0;
    // With a zone of 0.15, a push of 0.575 gives 0.425 / 0.85 = 0.5. The cap on zone keeps the
    // divisor at about 0.1 or more.
    return (m - zone) / (1.f - zone);
}

float response(float amount, float exponent) {
    if (!std::isfinite(amount) || amount <= 0) return 0;
    exponent = clampTo(exponent, kMinCurve, kMaxCurve, 1.f);
    return std::pow(std::min(amount, 1.f), exponent);
}

eng::Vec2 stickVelocity(const eng::Vec2& stick, float zone, float exponent, float sensitivity) {
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y) || !std::isfinite(sensitivity) || sensitivity <= 0)
        return eng::Vec2(0, 0);
    const float length = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    const float amount = response(afterDeadZone(length, zone), exponent);
    if (amount <= 0) return eng::Vec2(0, 0);
    // Dividing by length leaves only the direction, so a corner push of (1, 1) is no faster than
    // (1, 0). length cannot be 0 here, since amount is above 0.
    const float speed = amount * kMaxStickSpeed * sensitivity / length;
    return eng::Vec2(stick.x * speed, stick.y * speed);
}

eng::Vec2 gyroMotion(float pitchRate, float yawRate, float dt, float sensitivity) {
    if (!std::isfinite(pitchRate) || !std::isfinite(yawRate) || !std::isfinite(dt) || dt <= 0 ||
        !std::isfinite(sensitivity) || sensitivity <= 0)
        return eng::Vec2(0, 0);
    const float k = dt * sensitivity * kGyroPointsPerRadian;
    // Yaw to the left is positive while x grows to the right, hence the minus sign.
    return eng::Vec2(-yawRate * k, pitchRate * k);
}

float stickSensitivity(int tenths) { return clampTo(tenths / 10.f, kMinSensitivity, kMaxSensitivity, 1.f); }
float deadZone(int percent) { return clampTo(percent / 100.f, 0, kMaxDeadZone, 0.15f); }
float curve(int tenths) { return clampTo(tenths / 10.f, kMinCurve, kMaxCurve, 2.f); }
float gyroSensitivity(int tenths) { return clampTo(tenths / 10.f, kMinSensitivity, kMaxSensitivity, 1.f); }

}  // namespace padaim
