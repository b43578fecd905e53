/*
 * Checks the arithmetic that turns a pad's stick and gyro readings into aim movement. A stick's
 * push first loses its dead zone, with the rest stretched back to 0 to 1, and is then bent by an
 * exponent. The velocity is that result times the sensitivity and a full speed, along the stick's
 * direction. Gyro rates skip those stages and are multiplied by the elapsed time. Settings are
 * stored as whole numbers and held to a range when read.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "data/PadAim.h"

using eng::Vec2;

namespace {

// With zone 0.15, a push of 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5, and exponent 2 makes that
// 0.25. The sign is dropped, since only the length counts. With the zone held at 0.9, 0.95 gives
// 0.05 / 0.1 = 0.5.
TEST(PadAimTest, DeadZoneAndCurve) {
    struct Case {
        float magnitude, zone, exponent, afterZone, out;
    };
    const Case cases[] = {
        {0.f, 0.15f, 2.f, 0.f, 0.f},
        {0.1f, 0.15f, 2.f, 0.f, 0.f},     // inside the zone
        {0.15f, 0.15f, 2.f, 0.f, 0.f},    // its edge
        {0.575f, 0.15f, 2.f, 0.5f, 0.25f},
        {1.f, 0.15f, 2.f, 1.f, 1.f},      // the rim is always all of it
        {1.4f, 0.15f, 2.f, 1.f, 1.f},     // a square pad's corner reads past the rim
        {-0.575f, 0.15f, 1.f, 0.5f, 0.5f},
        {0.5f, 0.f, 1.f, 0.5f, 0.5f},     // no zone, linear
        {0.5f, 0.f, 3.f, 0.5f, 0.125f},
        {0.5f, 0.f, 0.5f, 0.5f, std::sqrt(0.5f)},
        {0.5f, -1.f, 1.f, 0.5f, 0.5f},    // a negative zone is none
        {0.95f, 5.f, 1.f, 0.5f, 0.5f},    // a zone past its bound is held at 0.9
        {0.5f, 0.f, 100.f, 0.5f, 0.0625f},  // the curve is held at 4
        {NAN, 0.15f, 2.f, 0.f, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.magnitude << " zone " << c.zone << " curve " << c.exponent);
        const float a = padaim::afterDeadZone(c.magnitude, c.zone);
        EXPECT_NEAR(a, c.afterZone, 1e-5f);
        EXPECT_NEAR(padaim::response(a, c.exponent), c.out, 1e-5f);
    }
}

// The zone and the curve act on the stick's length, and the direction is kept. (0.6, 0.8) has
// length 1, so sensitivity 2.5 gives 1.5 and 2 times full: kMaxStickSpeed is the speed at
// sensitivity 1, not a cap.
TEST(PadAimTest, StickVelocityFollowsTheStick) {
    const float full = padaim::kMaxStickSpeed;
    struct Case {
        Vec2 stick;
        float zone, exponent, sensitivity;
        Vec2 velocity;
    };
    const Case cases[] = {
        {Vec2(1, 0), 0.15f, 2.f, 1.f, Vec2(full, 0)},
        {Vec2(0, -1), 0.15f, 2.f, 1.f, Vec2(0, -full)},
        {Vec2(0.1f, 0.1f), 0.15f, 2.f, 1.f, Vec2(0, 0)},  // radial zone: 0.14 from the middle
        {Vec2(0.6f, 0.8f), 0.f, 1.f, 1.f, Vec2(0.6f * full, 0.8f * full)},
        {Vec2(0.6f, 0.8f), 0.f, 1.f, 2.5f, Vec2(1.5f * full, 2.f * full)},
        {Vec2(-0.5f, 0), 0.f, 2.f, 1.f, Vec2(-0.25f * full, 0)},
        {Vec2(1, 0), 0.15f, 2.f, 0.f, Vec2(0, 0)},
        {Vec2(NAN, 0), 0.15f, 2.f, 1.f, Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stick.x << "," << c.stick.y << " x" << c.sensitivity);
        const Vec2 v = padaim::stickVelocity(c.stick, c.zone, c.exponent, c.sensitivity);
        EXPECT_NEAR(v.x, c.velocity.x, 1e-2f);
        EXPECT_NEAR(v.y, c.velocity.y, 1e-2f);
    }
}

// Pitch moves the aim along y, and yaw along x with its sign turned. In the third case x is 1 *
// 0.1 * 2 = 0.2 and y is -2 * 0.1 * 2 = -0.4. No time, negative time or an infinite rate gives no
// motion.
TEST(PadAimTest, GyroRateToMotion) {
    const float k = padaim::kGyroPointsPerRadian;
    struct Case {
        float pitch, yaw, dt, sensitivity;
        Vec2 motion;
    };
    const Case cases[] = {
        {1.f, 0.f, 0.5f, 1.f, Vec2(0, 0.5f * k)},    // pitch up: the aim goes up
        {0.f, 1.f, 0.5f, 1.f, Vec2(-0.5f * k, 0)},   // yaw left: the aim goes left
        {-2.f, -1.f, 0.1f, 2.f, Vec2(0.2f * k, -0.4f * k)},
        {1.f, 1.f, 0.f, 1.f, Vec2(0, 0)},
        {1.f, 1.f, -0.1f, 1.f, Vec2(0, 0)},
        {1.f, 1.f, 0.1f, 0.f, Vec2(0, 0)},
        {INFINITY, 0.f, 0.1f, 1.f, Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << "," << c.yaw << " for " << c.dt);
        const Vec2 m = padaim::gyroMotion(c.pitch, c.yaw, c.dt, c.sensitivity);
        EXPECT_NEAR(m.x, c.motion.x, 1e-3f);
        EXPECT_NEAR(m.y, c.motion.y, 1e-3f);
    }
}

TEST(PadAimTest, StoredNumbersAreClampedToTheirRanges) {
    struct Case {
        // A pointer to the conversion under test, so one table covers all four settings. Tenths
        // are divided by 10 and the dead zone by 100. A stored sensitivity of 0 reads as 0.1, so a
        // stored number cannot switch the stick off.
        float (*read)(int);
        int stored;
        float value;
    };
    const Case cases[] = {
        {padaim::stickSensitivity, padaim::kDefaultStickSensitivityTenths, 1.f},
        {padaim::stickSensitivity, 25, 2.5f},
        {padaim::stickSensitivity, 0, 0.1f},
        {padaim::stickSensitivity, 100000, 10.f},
        {padaim::deadZone, padaim::kDefaultDeadZonePercent, 0.15f},
        {padaim::deadZone, -5, 0.f},
        {padaim::deadZone, 300, 0.9f},
        {padaim::curve, padaim::kDefaultCurveTenths, 2.f},
        {padaim::curve, 1, 0.5f},
        {padaim::curve, 99, 4.f},
        {padaim::gyroSensitivity, padaim::kDefaultGyroSensitivityTenths, 1.f},
        {padaim::gyroSensitivity, -3, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_FLOAT_EQ(c.read(c.stored), c.value);
    }
}

}  // namespace
