/*
 * Measures elapsed seconds from the steady clock or, in manual mode, from a counter that advance()
 * moves; wall time is the epoch captured at reset plus that elapsed time.
 */
#include "engine/base/Clock.h"

#include <chrono>

namespace eng {

static double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
static int64_t systemMillis() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Clock* Clock::getInstance() {
    static Clock clock;
    return &clock;
}

Clock::Clock() { reset(); }

// Restarts both time bases but leaves the mode as it is.
void Clock::reset() {
    _manualNow = 0;
    _realStart = steadySeconds();
    _epochMillisAtStart = systemMillis();
}

void Clock::setMode(Mode m) {
    if (m == _mode) return;
    // Must be read before _mode changes, since now() depends on it.
    double t = now();
    _mode = m;
    // Keep time continuous across the switch.
    if (m == Mode::Manual) _manualNow = t;
    else _realStart = steadySeconds() - t;
}

double Clock::now() const {
    return _mode == Mode::Manual ? _manualNow : steadySeconds() - _realStart;
}

void Clock::advance(double seconds) {
    if (_mode == Mode::Manual && seconds > 0) _manualNow += seconds;
}

int64_t Clock::wallMillis() const {
    // Later changes to the system clock do not show here, as it is read only in reset().
    return _epochMillisAtStart + static_cast<int64_t>(now() * 1000.0);
}

}  // namespace eng
