#pragma once
// A run's replay file: what a run is a function of (the version that played
// it, its options, the random generator's state, the stored settings it
// started from, every frame's length and every input event with its frame),
// written as text and read back with every field checked. Plain C++: the
// recorder and the player turn engine events into these records and back.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace replay {

// One finger or the mouse as a touch: its id and where it is (design points).
struct TouchPoint {
    int id = 0;
    float x = 0, y = 0;
};

struct InputRecord {
    enum class Kind { Touch, Key, Mouse, Tilt, Custom, Pad, Gyro };
    long frame = 0;
    // Where in the frame it came in (0: before the updates, 1: among the first
    // updates, 2: after the frame).
    int point = 0;
    Kind kind = Kind::Touch;
    // Touch: began/moved/ended/cancelled; key: the key code; mouse: move/scroll/leave.
    int code = 0;
    std::vector<TouchPoint> touches;
    bool pressed = false;                   // key
    float x = 0, y = 0, scrollX = 0, scrollY = 0;  // mouse
    double ax = 0, ay = 0, az = 0, timestamp = 0;  // tilt, in g
    std::string name;                       // custom event
    // Pad: code is what happened (axis, button down/up, connected,
    // disconnected), `control` the axis or button, x the axis value.
    // Gyro: ax, ay, az in rad/s with its time stamp. Both: the device id.
    int device = 0;
    int control = 0;
};

struct Recording {
    std::string version;
    long seed = 0;
    uint64_t randomState = 0;
    // The run's command-line choices; empty strings and 0: not given.
    std::string mode;
    int rank = 0;
    bool autoplay = false;
    std::string language;
    std::string style;
    int windowWidth = 0, windowHeight = 0;
    // The fixed step; frames whose length differs are listed in frameTimes.
    float step = 1.f / 60.f;
    std::vector<std::pair<std::string, std::string>> settings;
    long frames = 0;
    std::vector<std::pair<long, float>> frameTimes;
    std::vector<InputRecord> events;

    // The length of frame f (looks it up; frameTimes is in frame order).
    float frameTime(long f) const;
};

// Bounds a file from this game never reaches: a longer file is refused
// before anything is reserved for it.
constexpr long kMaxFrames = 60L * 60 * 60 * 24 * 7;  // a week at 60 frames a second
constexpr long kMaxEvents = 20000000;
constexpr long kMaxSettings = 100000;
constexpr int kMaxTouches = 10;
constexpr size_t kMaxText = 4096;
constexpr int kMaxWindowSide = 16384;
// A pad record's event kind (axis, button down, button up, gyro, connected,
// disconnected) and its axis or button number stay below these.
constexpr int kMaxPadEvent = 5;
constexpr int kMaxPadControl = 63;

std::string write(const Recording& r);
// False with a message naming the line when the text is not a whole replay
// of `version`: another version, a truncated file, a malformed or absurd field.
bool read(const std::string& text, const std::string& version, Recording* out, std::string* error);

// Reads a file whole (false with a message when it cannot).
bool readFile(const std::string& path, std::string* text, std::string* error);
// Writes through a temporary file renamed over `path`: a reader never sees half a file.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string* error);

}  // namespace replay
