/*
 * Turns run records into JSON lines, appends them to a file and reads them back. append builds the
 * line through toLine and toJson, writes it and syncs it before it reports success. read cuts the
 * file into lines block by block, parses each and passes it through fromJson, so a bad line costs
 * only itself. toJson and fromJson must agree on field names and kinds, or new lines would be
 * dropped on reading.
 */
#include "data/RunLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/json/JsonText.h"
#include "engine/platform/FileUtils.h"

namespace {

// A line longer than this is no record of ours; it is skipped without being held whole.
constexpr size_t kMaxLine = 1 << 20;
// Dropped lines logged one by one; past that, only their count.
constexpr long kLoggedDrops = 5;

// The three readers share one contract: on failure out is left alone and why tells a missing field
// from one of the wrong kind.
bool readInt(const Json::Value& v, const char* key, int& out, std::string& why) {
    const std::optional<int> n = v.isMember(key) ? eng::json::asInt(v[key]) : std::nullopt;
    if (!n) {
        why = std::string(v.isMember(key) ? "no whole number in " : "no ") + key;
        return false;
    }
    out = *n;
    return true;
}

bool readFloat(const Json::Value& v, const char* key, float& out, std::string& why) {
    // A bool is refused by name, so true can never be read as 1.
    if (!v.isMember(key) || !v[key].isNumeric() || v[key].isBool()) {
        why = std::string(v.isMember(key) ? "no number in " : "no ") + key;
        return false;
    }
    out = static_cast<float>(v[key].asDouble());
    return true;
}

bool readText(const Json::Value& v, const char* key, std::string& out, std::string& why) {
    if (!v.isMember(key) || !v[key].isString()) {
        why = std::string(v.isMember(key) ? "no text in " : "no ") + key;
        return false;
    }
    out = v[key].asString();
    return true;
}

// Writes all of `data` at the end of `fd`, however the kernel splits it.
bool writeAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // A signal that arrives before anything is written is no failure; the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        // A short write is allowed, so the next turn goes on from the first unwritten byte.
        done += static_cast<size_t>(n);
    }
    return true;
}

// A new file's name lives in its folder: synced too, or a crash may lose the file.
void syncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // "runs.jsonl" gives ".", "/runs.jsonl" gives "/" and "/a/runs.jsonl" gives "/a".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

namespace RunLog {

std::string defaultPath() { return eng::FileUtils::getInstance()->getWritablePath() + "runs.jsonl"; }

std::string utcDate(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

float accuracy(int hits, int shots) {
    // 3 hits in 4 shots give 75; the test keeps a run without shots from dividing by zero.
    return shots > 0 ? 100.f * static_cast<float>(hits) / static_cast<float>(shots) : 0.f;
}

Json::Value toJson(const RunRecord& run) {
    Json::Value v(Json::objectValue);
    v["date"] = run.date;
    v["version"] = run.version;
    v["mode"] = run.mode;
    v["rank"] = run.rank;
    v["input"] = run.input;
    v["sensitivity"] = run.sensitivity;
    // The optional fields are left out when unset rather than written as null, which fromJson
    // would refuse.
    if (run.seed) v["seed"] = static_cast<Json::Int64>(*run.seed);
    if (run.cmPerWidth) v["cm_per_width"] = *run.cmPerWidth;
    if (run.dpi) v["dpi"] = *run.dpi;
    v["score"] = run.score;
    v["kills"] = run.kills;
    v["shots"] = run.shots;
    v["hits"] = run.hits;
    v["misses"] = run.misses;
    v["accuracy"] = run.accuracy;
    v["combos"] = run.combos;
    v["play_time"] = run.playTime;
    v["average_time"] = run.averageTime;
    // The list is written even when empty, because fromJson requires it.
    Json::Value& times = v["reaction_times"] = Json::Value(Json::arrayValue);
    for (float t : run.reactionTimes) times.append(t);
    return v;
}

std::optional<RunRecord> fromJson(const Json::Value& v, std::string* whyOut) {
    std::string why;
    RunRecord r;
    bool ok = v.isObject();
    if (!ok) why = "not a JSON object";
    // The chain stops at the first bad field, so why names that one. Starting with ok also keeps
    // the member lookups away from a value that is not an object.
    ok = ok && readText(v, "date", r.date, why) && readText(v, "version", r.version, why) &&
         readText(v, "mode", r.mode, why) && readInt(v, "rank", r.rank, why) && readText(v, "input", r.input, why) &&
         readFloat(v, "sensitivity", r.sensitivity, why) && readInt(v, "score", r.score, why) &&
         readInt(v, "kills", r.kills, why) && readInt(v, "shots", r.shots, why) && readInt(v, "hits", r.hits, why) &&
         readInt(v, "misses", r.misses, why) && readFloat(v, "accuracy", r.accuracy, why) &&
         readInt(v, "combos", r.combos, why) && readInt(v, "play_time", r.playTime, why) &&
         readFloat(v, "average_time", r.averageTime, why);
    if (ok && v.isMember("seed")) {
        const Json::ValueType kind = v["seed"].type();
        // The kind is checked as well because isInt64 also accepts a real such as 5.0; isInt64 in
        // turn refuses an unsigned value too large for the signed type.
        if ((kind == Json::intValue || kind == Json::uintValue) && v["seed"].isInt64()) {
            r.seed = v["seed"].asInt64();
        } else {
            why = "no whole number in seed";
            ok = false;
        }
    }
    if (ok && v.isMember("cm_per_width")) {
        float cm = 0;
        ok = readFloat(v, "cm_per_width", cm, why);
        if (ok) r.cmPerWidth = cm;
    }
    if (ok && v.isMember("dpi")) {
        int dpi = 0;
        ok = readInt(v, "dpi", dpi, why);
        if (ok) r.dpi = dpi;
    }
    if (ok) {
        // On a const object a missing member reads as null, so the one isArray test covers both a
        // missing list and a wrong kind.
        const Json::Value& times = v["reaction_times"];
        if (!times.isArray()) {
            why = v.isMember("reaction_times") ? "no list in reaction_times" : "no reaction_times";
            ok = false;
        }
        for (Json::ArrayIndex i = 0; ok && i < times.size(); ++i) {
            if (!times[i].isNumeric() || times[i].isBool()) {
                why = "a reaction time that is no number";
                ok = false;
            } else {
                r.reactionTimes.push_back(static_cast<float>(times[i].asDouble()));
            }
        }
    }
    // A half-filled record never gets out: the caller receives either all the fields or nothing,
    // and whyOut is written only on failure.
    if (!ok) {
        if (whyOut) *whyOut = why;
        return std::nullopt;
    }
    return r;
}

// Rounding happens here and not in toJson: 0.41237 is logged as 0.412.
std::string toLine(const RunRecord& run) { return eng::json::writeCompact(toJson(run), kDecimals); }

bool append(const std::string& path, const RunRecord& run) {
    std::string line = toLine(run) + '\n';
    // O_APPEND puts each write at the current end of the file; read access is needed as well, for
    // the look at the last byte below.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        eng::log("run log: cannot open %s: %s; this run is not kept", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat st {};
    // The size is taken before writing, since it later tells whether the file was new or empty.
    const bool known = ::fstat(fd, &st) == 0;
    // A crash mid-append left a torn line: this one starts on a line of its own.
    char last = '\n';
    // If the file ends in half a record, the line becomes "\n{...}\n", so only the torn part is
    // lost on reading. When the last byte cannot be read, last stays a line break and nothing is
    // inserted.
    if (known && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') line.insert(0, "\n");
    int error = 0;
    // Cleared so that a write that stops without setting errno is reported as EIO and not with a
    // stale code.
    errno = 0;
    if (!writeAll(fd, line) || ::fsync(fd) != 0) error = errno ? errno : EIO;
    // The file is closed even after a failed write, and the first error is the one kept.
    if (::close(fd) != 0 && !error) error = errno;
    if (error) {
        eng::log("run log: cannot append to %s: %s; this run is not kept", path.c_str(), std::strerror(error));
        return false;
    }
    // Needed only when the file held nothing before, as it may just have been created. The result
    // is still true if the folder cannot be synced.
    if (known && st.st_size == 0) syncFolderOf(path);
    return true;
}

ReadSummary read(const std::string& path, const std::function<void(const RunRecord&)>& each) {
    ReadSummary summary;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        struct stat st {};
        // Only a file that does not exist counts as an empty log; one that is there but cannot be
        // opened is logged and leaves missing false.
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
            summary.missing = true;
        } else {
            eng::log("run log: cannot read %s: %s", path.c_str(), std::strerror(errno));
        }
        return summary;
    }
    long lineNumber = 0;
    // Each drop is counted, but only the first kLoggedDrops are logged singly: with 8 bad lines,
    // five get their own message and the closing one reports 3 more.
    auto drop = [&](const std::string& why) {
        ++summary.dropped;
        if (summary.dropped <= kLoggedDrops)
            eng::log("run log: line %ld of %s dropped: %s", lineNumber, path.c_str(), why.c_str());
    };
    auto take = [&](const std::string& line, bool overlong) {
        // Counted before any early return, so blank and overlong lines keep the logged numbers in
        // step with the file.
        ++lineNumber;
        if (overlong) {
            drop("longer than any run");
            return;
        }
        if (line.find_first_not_of(" \t\r") == std::string::npos) return;
        eng::json::ReadResult parsed = eng::json::parse(line);
        if (!parsed) {
            drop(parsed.error);
            return;
        }
        std::string why;
        std::optional<RunRecord> run = fromJson(*parsed.value, &why);
        if (!run) {
            drop(why);
            return;
        }
        ++summary.records;
        // Runs while the file is still being read, so records reach the caller one at a time and
        // none are gathered here.
        each(*run);
    };
    // By blocks, so a huge file (or a huge line without a break) never sits in memory whole.
    std::string line;
    bool overlong = false;
    std::vector<char> block(1 << 16);
    // The last read usually comes up short and ends the stream, yet its bytes are still handled,
    // since the state is tested only at the top of the next turn.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const size_t got = static_cast<size_t>(in.gcount());
        size_t start = 0;
        for (size_t i = 0; i < got; ++i) {
            if (block[i] != '\n') continue;
            // line may already hold the start of this record from earlier blocks; the piece up to
            // the break completes it.
            if (!overlong) line.append(block.data() + start, i - start);
            take(line, overlong);
            line.clear();
            overlong = false;
            start = i + 1;
        }
        // What follows the last break waits for the next block. As the limit is checked here, line
        // never holds more than kMaxLine plus one block.
        if (!overlong) {
            line.append(block.data() + start, got - start);
            if (line.size() > kMaxLine) {
                // From here the bytes up to the next break are passed over, and take then drops
                // the whole line once.
                overlong = true;
                line.clear();
            }
        }
    }
    // Reaching the end sets other flags, so bad means a real read error; the records delivered
    // before it still count.
    if (in.bad()) eng::log("run log: reading %s stopped: %s", path.c_str(), std::strerror(errno));
    // The last line without its break: torn by a crash, unless it is whole.
    if (overlong || !line.empty()) take(line, overlong);
    if (summary.dropped > kLoggedDrops)
        eng::log("run log: %ld more lines of %s dropped", summary.dropped - kLoggedDrops, path.c_str());
    return summary;
}

}  // namespace RunLog
