/*
 * Turns the run log into text for the command line, either a table of scores by mode or a CSV or
 * JSON file. The table groups records as they are read and keeps a bounded window of scores per
 * mode, from which the medians and the trend are worked out. The export writes records to a
 * temporary file that takes the target's name once it has closed without error. The command line
 * entry points supply the default log path and turn the outcome into an exit status.
 */
#include "devtools/RunHistory.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "data/RunLog.h"
#include "data/RunModes.h"
#include "engine/json/JsonText.h"

namespace {

// kRecent bounds the scores held per mode and is the span of the long median. It must stay at
// least twice kShort, or trend() could never fill its two windows.
constexpr size_t kRecent = 100, kShort = 10;

struct ModeRuns {
    std::string mode;
    long runs = 0;
    int best = 0;
    int last = 0;
    // The last kRecent scores, oldest first.
    std::deque<int> recent;
};

// Medians of whole scores are whole or halves.
std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, v == std::floor(v) ? "%.0f" : "%.1f", v);
    return text;
}

// Sorts a copy, because the deque has to keep its order of arrival. An even count gives the mean
// of the middle pair, so 3, 4, 8, 9 yields 6, and an empty range gives 0. The cast makes the sum a
// double, so two large scores can't overflow an int.
double median(std::deque<int>::const_iterator from, std::deque<int>::const_iterator to) {
    std::vector<int> v(from, to);
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t mid = v.size() / 2;
    return v.size() % 2 ? v[mid] : (static_cast<double>(v[mid - 1]) + v[mid]) / 2;
}

// Compares two windows that don't overlap: a median of 40 before and 50 now gives +25%. Dividing
// by the absolute value keeps the sign right for negative scores, so -40 falling to -50 gives
// -25%. A base of zero has no percentage and gives a dash.
std::string trend(const std::deque<int>& recent) {
    if (recent.size() < 2 * kShort) return "-";
    const auto end = recent.end();
    const double now = median(end - kShort, end);
    const double before = median(end - 2 * kShort, end - kShort);
    if (before == 0) return "-";
    const long percent = std::lround((now - before) / std::fabs(before) * 100);
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld%%", percent < 0 ? "-" : "+", std::labs(percent));
    return text;
}

// The modes in the game's order; names of other versions after them, as they came.
int modeOrder(const std::string& name) {
    EnemyModeType type = Main;
    return RunSetup::modeFromName(name, type) ? static_cast<int>(type) : 1 << 20;
}

std::string decimal(float v) { return eng::json::writeCompact(Json::Value(static_cast<double>(v)), RunLog::kDecimals); }

// Quotes a field that holds a comma, a quote or a line break, or that starts or ends with a space.
// Inner quotes are doubled, so a"b becomes "a""b".
std::string csvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos && (s.empty() || (s.front() != ' ' && s.back() != ' ')))
        return s;
    std::string q = "\"";
    for (char c : s) {
        if (c == '"') q += '"';
        q += c;
    }
    return q + "\"";
}

// The order here has to match csvHeader() column for column, 19 in both. An unset seed, cmPerWidth
// or dpi leaves its field empty, so the later columns keep their place.
std::string csvRow(const RunRecord& r) {
    std::string times;
    // Spaces join the times, so the list stays one field without needing quotes.
    for (float t : r.reactionTimes) times += (times.empty() ? "" : " ") + decimal(t);
    const std::string fields[] = {r.date,
                                  r.version,
                                  r.mode,
                                  std::to_string(r.rank),
                                  r.input,
                                  decimal(r.sensitivity),
                                  r.seed ? std::to_string(*r.seed) : "",
                                  std::to_string(r.score),
                                  std::to_string(r.kills),
                                  std::to_string(r.shots),
                                  std::to_string(r.hits),
                                  std::to_string(r.misses),
                                  decimal(r.accuracy),
                                  std::to_string(r.combos),
                                  std::to_string(r.playTime),
                                  decimal(r.averageTime),
                                  times,
                                  r.cmPerWidth ? decimal(*r.cmPerWidth) : "",
                                  r.dpi ? std::to_string(*r.dpi) : ""};
    std::string row;
    for (const std::string& f : fields) row += (row.empty() ? "" : ",") + csvField(f);
    return row + "\n";
}

// Only `s` is lowered, so the suffix must be passed in lower case.
bool endsWith(const std::string& s, const char* suffix) {
    const size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    return true;
}

}  // namespace

namespace RunHistory {

std::string table(const std::string& logPath) {
    std::vector<ModeRuns> modes;
    RunLog::read(logPath, [&](const RunRecord& r) {
        auto it = std::find_if(modes.begin(), modes.end(), [&](const ModeRuns& m) { return m.mode == r.mode; });
        if (it == modes.end()) {
            // The best starts from the first score rather than 0, so a mode with only negative
            // scores still shows its true best. The count starts at 0 because the shared lines
            // below add this run.
            modes.push_back(ModeRuns{r.mode, 0, r.score, r.score, {}});
            it = modes.end() - 1;
        }
        ++it->runs;
        it->best = std::max(it->best, r.score);
        it->last = r.score;
        it->recent.push_back(r.score);
        if (it->recent.size() > kRecent) it->recent.pop_front();
    });
    if (modes.empty()) return "no runs yet\n";
    std::stable_sort(modes.begin(), modes.end(),
                     [](const ModeRuns& a, const ModeRuns& b) { return modeOrder(a.mode) < modeOrder(b.mode); });
    std::string out;
    char line[256];
    const char* const format = "%-14s %6s %8s %8s %10s %11s %7s\n";
    std::snprintf(line, sizeof line, format, "mode", "runs", "best", "last", "median 10", "median 100", "trend");
    out += line;
    for (const ModeRuns& m : modes) {
        const auto end = m.recent.end();
        const size_t shortCount = std::min(kShort, m.recent.size());
        std::snprintf(line, sizeof line, format, m.mode.c_str(), std::to_string(m.runs).c_str(),
                      std::to_string(m.best).c_str(), std::to_string(m.last).c_str(),
                      number(median(end - static_cast<long>(shortCount), end)).c_str(),
                      number(median(m.recent.begin(), end)).c_str(), trend(m.recent).c_str());
        out += line;
    }
    return out;
}

std::string csvHeader() {
    return "date,version,mode,rank,input,sensitivity,seed,score,kills,shots,hits,misses,accuracy,combos,play_time,"
           "average_time,reaction_times,cm_per_width,dpi\n";
}

bool exportRuns(const std::string& logPath, const std::string& file, std::string* problem, long* written) {
    const bool csv = endsWith(file, ".csv");
    if (!csv && !endsWith(file, ".json")) {
        if (problem) *problem = "--export writes a .csv or a .json file, not '" + file + "'";
        return false;
    }
    // Beside the target, then renamed: a failed export leaves no half file behind.
    const std::string part = file + ".part-" + std::to_string(::getpid());
    // The process id keeps two exports running at once from sharing a temporary file.
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) {
        if (problem) *problem = "cannot write " + file + ": " + std::strerror(errno);
        return false;
    }
    bool ok = true;
    auto put = [&](const std::string& text) { ok = ok && std::fwrite(text.data(), 1, text.size(), out) == text.size(); };
    long count = 0;
    put(csv ? csvHeader() : "[");
    RunLog::read(logPath, [&](const RunRecord& r) {
        if (csv)
            put(csvRow(r));
        else
            put((count ? ",\n" : "\n") + RunLog::toLine(r));
        ++count;
    });
    // Each record brought its own leading separator, so this only has to close the array. A log
    // without runs comes out as [] on one line.
    if (!csv) put(count ? "\n]\n" : "]\n");
    // errno is taken before fclose() can change it. fclose() also flushes what is still buffered,
    // so a full disk may first show there.
    int error = ok ? 0 : errno;
    if (std::fclose(out) != 0 && !error) error = errno;
    if (!error && std::rename(part.c_str(), file.c_str()) != 0) error = errno;
    if (error) {
        std::remove(part.c_str());
        if (problem) *problem = "cannot write " + file + ": " + std::strerror(error);
        return false;
    }
    if (written) *written = count;
    return true;
}

int printHistory() {
    std::fputs(table(RunLog::defaultPath()).c_str(), stdout);
    std::fflush(stdout);
    return 0;
}

int exportTo(const std::string& file) {
    std::string problem;
    long count = 0;
    if (!exportRuns(RunLog::defaultPath(), file, &problem, &count)) {
        std::fprintf(stderr, "veyrant: %s\n", problem.c_str());
        return 2;
    }
    std::printf("%ld run%s written to %s\n", count, count == 1 ? "" : "s", file.c_str());
    return 0;
}

}  // namespace RunHistory
