#pragma once
// Waiting on another thread (a loopback server, an HTTP worker) with a
// deadline in wall time. Game time stays on the manual clock; this only
// bounds how long a test waits for real work to finish.
#include <chrono>
#include <functional>
#include <thread>

namespace testsupport {

// Polls `done` until it holds or `deadline` has passed, running `between`
// (say, a drain of the main-thread queue) before each poll. What `done`
// says at the end.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(10),
                      const std::function<void()>& between = {}) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (between) between();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
