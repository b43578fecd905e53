/*
 * Turns the run log into one chart point a day. readRunLog converts each record's timestamp to a
 * UTC day number through utcDayOf and drops those that do not parse; perDay then picks one mode,
 * groups its values by day and takes the best and the median. Because days are plain integers,
 * grouping and ordering need no calendar, and dayText turns a number back into a date.
 */
#include "scene/ChartHistory.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/base/Log.h"
#include "data/RunLog.h"

namespace chart {

namespace {

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 makes the division round down for
    // negative years: year -1 lands in era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 is day 306 of the March year 1969: era 4 gives 584388 and doe is 135080, together
    // 719468, so the result is 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. The last term matters on the final day of an
    // era: doe 146096 gives 399, where it would otherwise give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    // mp 0 to 9 are March to December; 10 and 11 are January and February, which the next line
    // moves into the following year.
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

// `n` digits at `at`, moved past them.
bool digits(const std::string& s, size_t& at, int n, int& out) {
    // On failure `at` stays where it was, though `out` may already have changed.
    if (at + n > s.size()) return false;
    out = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[at + i];
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        out = out * 10 + (c - '0');
    }
    at += n;
    return true;
}

bool expect(const std::string& s, size_t& at, char c) {
    if (at >= s.size() || s[at] != c) return false;
    ++at;
    return true;
}

bool daysInMonthOk(int y, int m, int d) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12 || d < 1) return false;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

float median(std::vector<float> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    // An even count gives the mean of the middle two: 3, 5, 8, 9 gives 6.5. The list must not be
    // empty; perDay only makes a day when it has a value for it.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

bool utcDayOf(const std::string& s, long long& day) {
    size_t at = 0;
    int y, mo, d, h, mi, sec;
    if (!digits(s, at, 4, y) || !expect(s, at, '-') || !digits(s, at, 2, mo) || !expect(s, at, '-') ||
        !digits(s, at, 2, d) || !expect(s, at, 'T') || !digits(s, at, 2, h) || !expect(s, at, ':') ||
        !digits(s, at, 2, mi) || !expect(s, at, ':') || !digits(s, at, 2, sec))
        return false;
    // Second 60 is let through for leap seconds; seconds do not affect the day.
    if (!daysInMonthOk(y, mo, d) || h > 23 || mi > 59 || sec > 60) return false;
    if (at < s.size() && s[at] == '.') {
        ++at;
        const size_t start = at;
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
        if (at == start) return false;
    }
    int offsetMinutes = 0;
    if (at < s.size() && s[at] == 'Z') {
        ++at;
    } else if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        const int sign = s[at] == '-' ? -1 : 1;
        ++at;
        int oh, om;
        if (!digits(s, at, 2, oh) || !expect(s, at, ':') || !digits(s, at, 2, om) || oh > 23 || om > 59)
            return false;
        // 02:00 at +08:00 is 120 - 480 = -360 minutes, which is 18:00 UTC on the day before.
        offsetMinutes = sign * (oh * 60 + om);
    } else {
        return false;  // a time without its zone could be any day
    }
    if (at != s.size()) return false;
    // Local time minus the offset is UTC.
    const long long minutes = daysFromCivil(y, mo, d) * 1440 + h * 60 + mi - offsetMinutes;
    // Rounds down for times before 1970 as well: minute -1 belongs to day -1, where plain division
    // would give 0.
    day = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    return true;
}

std::string dayText(long long day) {
    long long y;
    unsigned m, d;
    civilFromDays(day, y, m, d);
    char text[32];
    std::snprintf(text, sizeof text, "%04lld-%02u-%02u", y, m, d);
    return text;
}

std::vector<LoggedRun> readRunLog(const std::string& path) {
    std::vector<LoggedRun> runs;
    int undated = 0;
    RunLog::read(path, [&](const RunRecord& record) {
        LoggedRun run;
        if (!utcDayOf(record.date, run.day)) {
            // Only the first five are logged, so a log full of bad dates does not flood the
            // output.
            if (++undated <= 5) eng::log("run log: a run without a UTC date (%s) is left off the chart", record.date.c_str());
            return;
        }
        run.mode = record.mode;
        run.score = static_cast<float>(record.score);
        run.accuracy = record.accuracy;
        run.averageTime = record.averageTime;
        runs.push_back(run);
    });
    return runs;
}

bool plotsReactionTime(const std::string& mode) { return mode == "ZenMode"; }

std::vector<DayPoint> perDay(const std::vector<LoggedRun>& runs, const std::string& mode) {
    // The map is ordered by day number, which gives the oldest-first result without a sort.
    std::map<long long, std::vector<float>> days;
    const bool times = plotsReactionTime(mode);
    for (const LoggedRun& r : runs) {
        if (r.mode != mode) continue;
        // For times, the test below also drops a NaN, since no comparison with it is true; sorting
        // for the median could not cope with one.
        const float v = times ? r.averageTime : r.score;
        // A Zen run without a single hit has no time to draw.
        if (times && !(v > 0)) continue;
        days[r.day].push_back(v);
    }
    std::vector<DayPoint> points;
    for (const auto& [day, values] : days) {
        DayPoint p;
        p.day = day;
        p.runs = static_cast<int>(values.size());
        p.best = times ? *std::min_element(values.begin(), values.end())
                               : *std::max_element(values.begin(), values.end());
        p.median = median(values);
        points.push_back(p);
    }
    return points;
}

}  // namespace chart
