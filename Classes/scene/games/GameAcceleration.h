#pragma once
// Tilt aiming: the first reading after start is the rest pose; any tilt away
// from it moves the map on every reading, in proportion (speed, not position).
// Readings come from a phone's accelerometer or a gamepad's sensor, or from
// the arrow keys where there is neither.
#include <functional>

#include "engine/base/Types.h"
#include "engine/core/Node.h"

namespace eng {
struct Acceleration;
class Event;
}

class GameMap;

class GameAcceleration : public eng::Node {
public:
    // Where the tilt goes: the run's play map, asked on every reading (null: nowhere).
    using MapSource = std::function<GameMap*()>;
    static GameAcceleration* create(MapSource playMap = nullptr);
    bool init() override;
    void onExit() override;

    virtual void onAcceleration(eng::Acceleration* acc, eng::Event* event);
    virtual float getSensitivity() { return sensitivity; }

    // Starts when the stored tilt switch is on (or in the sensitivity test),
    // with the stored tilt sensitivity; stops otherwise.
    void checkAcceleration();
    void start();
    void stop();

    bool isStarted() const { return started; }

    static constexpr float kTiltFactor = 20.f;

private:
    MapSource playMap;
    eng::Vec2 restReading;
    bool started = false;
    float sensitivity = 1.f;
};
