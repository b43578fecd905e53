#pragma once
// Random input of every kind the game takes, fired through the app harness
// at whatever screen is up: taps, drags, two-finger touches, back keys,
// shoot-button taps, tilt readings (NaN and huge ones included), window
// resizes (1x1 and extreme shapes included), fullscreen toggles and trips
// to the background and back. Seeded, so a failure replays.
#include <cstdint>
#include <random>
#include <string>

class AppHarness;

namespace testsupport {

struct StormCounts {
    uint64_t events = 0, frames = 0;
    uint64_t taps = 0, drags = 0, multiTouches = 0, backKeys = 0, shootTaps = 0, tilts = 0, resizes = 0,
             fullscreens = 0, backgrounds = 0;
    std::string summary() const;
};

class Storm {
public:
    Storm(AppHarness& harness, unsigned seed) : h(harness), rng(seed) {}
    // One random event, then one frame. Returns false when the game is no
    // longer whole: not exactly one running scene.
    bool step();
    // Back in the foreground and at 1920 x 1080, however the last events left it.
    void settle();
    const StormCounts& counts() const { return n; }

private:
    AppHarness& h;
    std::mt19937 rng;
    StormCounts n;
    bool background = false;
};

}  // namespace testsupport
