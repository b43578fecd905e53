/*
 * Formats a message once, stamps it with local time and sends it to stderr and, when one is open,
 * to a mirror file. log() and logDebug() meet in emit(), which drops unwanted levels before taking
 * g_logMutex, so threads wait for each other only while writing. From there the text goes through
 * writeLine() to writeFileLine(), which rotates a full file first. The write helpers expect the
 * mutex to be held already; it is not recursive, so they must not call log() themselves.
 */
#include "engine/base/Log.h"

#include <sys/stat.h>
#include <sys/utsname.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <thread>

namespace eng {

namespace {
// Guards the file, path, header and quiet flag below. The level is atomic instead, so a filtered
// line costs no lock.
std::mutex g_logMutex;
FILE* g_logFile = nullptr;
std::string g_logPath;
std::string g_header;
bool g_quiet = false;
std::atomic<int> g_level{static_cast<int>(LogLevel::Debug)};

// "2026-12-24 02:33:09.123 ": local time, so the lines match the player's clock.
void formatStamp(char* out, size_t size) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t secs = std::chrono::system_clock::to_time_t(now);
    // Milliseconds since the epoch modulo 1000: a count ending in 5007 gives 7, printed as "007".
    const long ms = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
    localtime_r(&secs, &tm);
    char date[32];
    std::strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", &tm);
    std::snprintf(out, size, "%s.%03ld ", date, ms);
}

// Callers hold g_logMutex.
void putFileLine(const char* stamp, const char* text) {
    fputs(stamp, g_logFile);
    fputs(text, g_logFile);
    fputc('\n', g_logFile);
    // Flushed line by line, so a crash does not take buffered lines with it.
    fflush(g_logFile);
}

// Callers hold g_logMutex. Opens the file, first moving a full one aside,
// and starts it with the run header.
void openLogFile(const std::string& path, const char* stamp) {
    // Has to come before fopen: a handle opened earlier would follow the renamed file and keep
    // writing to the old log.
    rotateLogFile(path);
    g_logFile = fopen(path.c_str(), "a");
    if (g_logFile && !g_header.empty()) putFileLine(stamp, g_header.c_str());
}

// Callers hold g_logMutex. The size is asked of the file itself, so lines
// another writer appended count too.
void writeFileLine(const char* stamp, const char* text) {
    if (!g_logFile) return;
    struct stat st;
    // Checked before the write, so the line that crosses the cap still goes into the old file: at
    // 1048570 bytes a 50-byte line is appended, and the next one rotates.
    if (fstat(fileno(g_logFile), &st) == 0 && st.st_size >= kLogFileCap) {
        fclose(g_logFile);
        openLogFile(g_logPath, stamp);
        if (!g_logFile) {
            if (!g_quiet) fprintf(stderr, "%slog: cannot reopen %s: %s\n", stamp, g_logPath.c_str(), std::strerror(errno));
            // With the file gone the path goes too, so getLogFile() reports no mirror; mirroring
            // stays off until setLogFile() is called again.
            g_logPath.clear();
            return;
        }
    }
    putFileLine(stamp, text);
}

void writeLine(const char* stamp, const char* text) {
    if (!g_quiet) {
        fputs(stamp, stderr);
        fputs(text, stderr);
        fputc('\n', stderr);
    }
    writeFileLine(stamp, text);
}

void emit(LogLevel level, const char* fmt, va_list ap) {
    // A higher number means more chatter: at Info (0) a Debug (1) message returns here, before any
    // formatting.
    if (static_cast<int>(level) > g_level.load(std::memory_order_relaxed)) return;
    // Longer messages are cut to 4095 characters by vsnprintf.
    char buf[4096];
    vsnprintf(buf, sizeof buf, fmt, ap);
    // The game's debug lines can arrive through log() as Info. The test needs the finished text,
    // since the first character may come from an argument.
    if (level == LogLevel::Info && isDebugLine(buf) &&
        g_level.load(std::memory_order_relaxed) < static_cast<int>(LogLevel::Debug))
        return;
    char stamp[48];
    formatStamp(stamp, sizeof stamp);
    std::lock_guard<std::mutex> lock(g_logMutex);
    writeLine(stamp, buf);
}
}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(LogLevel::Info, fmt, ap);
    va_end(ap);
}

void logDebug(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    emit(LogLevel::Debug, fmt, ap);
    va_end(ap);
}

void setLogLevel(LogLevel level) { g_level.store(static_cast<int>(level)); }

LogLevel getLogLevel() { return static_cast<LogLevel>(g_level.load()); }

LogLevel logLevelFromEnvironment(LogLevel fallback) {
    const char* v = std::getenv("VEYRANT_LOG");
    if (!v) return fallback;
    // An exact, case-sensitive match: "DEBUG" gives the fallback.
    if (std::strcmp(v, "debug") == 0) return LogLevel::Debug;
    if (std::strcmp(v, "info") == 0) return LogLevel::Info;
    return fallback;
}

bool isDebugLine(const char* text) { return text && (text[0] == '@' || text[0] == '*'); }

void setLogFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_logFile) fclose(g_logFile);
    g_logFile = nullptr;
    char stamp[48];
    formatStamp(stamp, sizeof stamp);
    if (!path.empty()) openLogFile(path, stamp);
    // Set only once the open has succeeded, so a non-empty path means a file is open.
    g_logPath = g_logFile ? path : std::string();
    if (!path.empty() && !g_logFile) {
        const std::string msg = "log: cannot write " + path + ": " + std::strerror(errno);
        // Goes through writeLine() because log() would lock the mutex a second time. With no file
        // open, this reaches stderr alone.
        writeLine(stamp, msg.c_str());
    }
}

bool rotateLogFile(const std::string& path) {
    struct stat st;
    // A missing file, a directory or a device is left alone; st is read only after stat has filled
    // it.
    if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < kLogFileCap)
        return false;
    // On POSIX, rename replaces an existing ".1" in one step, so it need not be deleted first.
    return std::rename(path.c_str(), (path + ".1").c_str()) == 0;
}

std::string getLogFile() {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_logPath;
}

void setLogHeader(const std::string& header) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    // Only stored here; a file that is already open gets it at its next rotation.
    g_header = header;
}

std::string describeMachine() {
    std::string out;
    struct utsname u {};
    if (uname(&u) == 0) out = std::string(u.sysname) + " " + u.release + " " + u.machine;
    else out = "unknown system";
    // The library may return 0 when it cannot tell; the core count is then left out.
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores > 0) out += ", " + std::to_string(cores) + (cores == 1 ? " core" : " cores");
    return out;
}

void setLogQuiet(bool quiet) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_quiet = quiet;
}

}  // namespace eng
