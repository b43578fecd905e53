#pragma once
// The one source of time. Real in the window; manual in tests and headless
// runs, where it moves only when advanced. The game's wall-clock
// milliseconds are read from here too, so stepping 60 frames of 1/60 s
// advances "wall" time by one second.
#include <cstdint>

namespace eng {

class Clock {
public:
    enum class Mode { Real, Manual };
    static Clock* getInstance();

    void setMode(Mode m);
    Mode getMode() const { return _mode; }
    bool isManual() const { return _mode == Mode::Manual; }

    // Seconds since the clock was created (or last reset).
    double now() const;
    // Manual mode only: move time forward.
    void advance(double seconds);
    // Wall-clock milliseconds: epoch at start plus elapsed clock time.
    int64_t wallMillis() const;
    void reset();

private:
    Clock();
    Mode _mode = Mode::Real;
    double _manualNow = 0;
    double _realStart = 0;
    int64_t _epochMillisAtStart = 0;
};

}  // namespace eng
