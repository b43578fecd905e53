#pragma once
// Aiming with a game controller: the right stick sets the field's speed
// (velocity aiming), a gyroscope moves it by how far the pad turned. Plain
// maths, in design points; the run applies the result against the aim, as a
// drag's motion is.
#include "engine/base/Types.h"

namespace padaim {

// Settings as stored (whole numbers): tenths for the sensitivities and the
// curve, hundredths of the stick's travel for the dead zone.
constexpr int kDefaultStickSensitivityTenths = 10;
constexpr int kDefaultDeadZonePercent = 15;
constexpr int kDefaultCurveTenths = 20;
constexpr int kDefaultGyroSensitivityTenths = 10;
constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 10.f;
constexpr float kMaxDeadZone = 0.9f;
constexpr float kMinCurve = 0.5f, kMaxCurve = 4.f;

// A stick pushed all the way at sensitivity 1 moves the aim this fast (design points a second).
constexpr float kMaxStickSpeed = 900.f;
// A gyroscope turned by one radian at sensitivity 1 moves the aim this far (design points).
constexpr float kGyroPointsPerRadian = 800.f;

// The stick's push past the dead zone, rescaled so the edge of the zone is 0
// and the rim is 1 (radial, so diagonals are not favoured).
float afterDeadZone(float magnitude, float deadZone);
// The response curve: amount^exponent (1: linear; above 1: finer near the middle).
float response(float amount, float exponent);
// The aim's velocity (design points a second, y up) for a stick at (x, y) in
// -1..1, y up. Zero inside the dead zone or for input that is not a number.
eng::Vec2 stickVelocity(const eng::Vec2& stick, float deadZone, float exponent, float sensitivity);
// How far the aim moves (design points, y up) while a gyroscope turns at
// (pitch, yaw) rad/s for dt seconds: pitch up (about x) moves it up, yaw left
// (about y) moves it left.
eng::Vec2 gyroMotion(float pitchRate, float yawRate, float dt, float sensitivity);

// The stored whole numbers to the values above, clamped to their ranges.
float stickSensitivity(int tenths);
float deadZone(int percent);
float curve(int tenths);
float gyroSensitivity(int tenths);

}  // namespace padaim
