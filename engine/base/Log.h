#pragma once
// One log sink: stderr, plus an optional file (the window build opens one in
// the writable folder). The game's "@..." and "*..." lines pass through as written.
#include <string>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Mirror every line into this file as well (empty path: stop mirroring).
void setLogFile(const std::string& path);
// Silence stderr output (tests that provoke many lines); the file mirror stays.
void setLogQuiet(bool quiet);

}  // namespace eng

// Failed sanity check: log file, function and line, then carry on.
#define ENG_ASSERT_LOG(cond, msg)                                                            \
    do {                                                                                     \
        if (!(cond))                                                                         \
            ::eng::log("Assert failed: %s (%s) in %s, %s:%d", msg, #cond, __func__, __FILE__, \
                       __LINE__);                                                            \
    } while (0)
