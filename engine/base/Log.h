#pragma once
// One log sink: stderr, plus an optional file (the game keeps "veyrant.log" in
// the writable folder). Every line starts with its local wall-clock time,
// "YYYY-MM-DD HH:MM:SS.mmm ". Two levels: Info, and Debug for the chatter a
// player never needs (per-frame, per-reading, per-step lines). The game's
// own "@..." and "*..." lines are debug lines, written as they stand when the
// level lets them through.
#include <string>

namespace eng {

enum class LogLevel { Info = 0, Debug = 1 };

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Written only at the Debug level.
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Until a program picks a level everything is written, so tests read the
// debug lines they provoke; the game binary starts at Info.
void setLogLevel(LogLevel level);
LogLevel getLogLevel();
// VEYRANT_LOG=debug or VEYRANT_LOG=info; unset or anything else: `fallback`.
LogLevel logLevelFromEnvironment(LogLevel fallback);
// A line that begins with '@' or '*' (the game's debug convention).
bool isDebugLine(const char* text);

// Mirror every line into this file as well, appending (empty path: stop
// mirroring). A newly opened file first gets the run header, if one is set;
// so does the fresh file after a rotation (below).
void setLogFile(const std::string& path);
// A log file that has reached this size is renamed to "<name>.1", replacing
// the one before, and started afresh: one old file is kept.
constexpr long kLogFileCap = 1024 * 1024;
// Does that to the file at path when it is that full; true when it did.
bool rotateLogFile(const std::string& path);
// The file lines are mirrored into ("" when none).
std::string getLogFile();
// The first line of each run's log file (version, options, machine); set it
// before the file is opened.
void setLogHeader(const std::string& header);
// "Linux 6.1.0 x86_64, 15 cores": what the run's header says about the machine.
std::string describeMachine();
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
