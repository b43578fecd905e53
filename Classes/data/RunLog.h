#pragma once
// The run log: every finished run, one JSON object a line, in "runs.jsonl"
// of the data folder. An append is one write of a whole line, then synced, so
// a crash can leave no more than a torn last line; reading drops such a line
// (and any other that is not a whole record) with a log line and keeps the
// rest. The file is read as a stream: it only grows.
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

// One finished run. Times are in seconds.
struct RunRecord {
    // ISO 8601, UTC: "2027-01-02T14:40:00Z".
    std::string date;
    std::string version;
    // The mode's command-line name ("Main", "JiChu", ...).
    std::string mode;
    int rank = 1;
    // "buttons" (shoot buttons, drag anywhere), "split" (aim on one half,
    // shoot on the other), "tilt" (aiming by tilt), "mouse-look" (the
    // captured pointer), "pad" (a controller's stick) or "gyro" (a
    // controller's or the phone's gyroscope).
    std::string input;
    // The aiming sensitivity in use: the tilt's, the stick's or the gyro's for those.
    float sensitivity = 0;
    // With mouse-look: the mouse's cm of travel per field width and its DPI.
    std::optional<float> cmPerWidth;
    std::optional<int> dpi;
    // Only where the seed replays the run.
    std::optional<long long> seed;
    int score = 0;
    int kills = 0;
    int shots = 0;
    int hits = 0;
    int misses = 0;
    // Per cent of the shots that hit; 0 without shots.
    float accuracy = 0;
    int combos = 0;
    int playTime = 0;
    float averageTime = 0;
    // Each kill's time from the target's birth to its blast, in kill order.
    std::vector<float> reactionTimes;
};

namespace RunLog {

// Floats are kept to the millisecond (and accuracy to a thousandth of a per cent).
constexpr int kDecimals = 3;

// "runs.jsonl" in the writable folder.
std::string defaultPath();
// "2027-01-02T14:40:00Z" for that moment.
std::string utcDate(std::time_t when);
// Per cent of `shots` that are `hits`.
float accuracy(int hits, int shots);

Json::Value toJson(const RunRecord& run);
// The record a JSON value holds; nothing (and why in `why`) when it is no
// object or lacks a field or has one of the wrong kind. Unknown fields are ignored.
std::optional<RunRecord> fromJson(const Json::Value& value, std::string* why = nullptr);
// One line of the log, without its line break.
std::string toLine(const RunRecord& run);

// Appends one line to the log at `path` (made when missing) and syncs it;
// false, logged, when it could not be written whole.
bool append(const std::string& path, const RunRecord& run);

struct ReadSummary {
    bool missing = false;  // no file there (an empty log)
    long records = 0;
    long dropped = 0;      // lines that were not whole records
};
// Calls `each` with every whole record of the log at `path`, in file order.
// Blank lines are skipped; a line that is no record is dropped and logged.
ReadSummary read(const std::string& path, const std::function<void(const RunRecord&)>& each);

}  // namespace RunLog
