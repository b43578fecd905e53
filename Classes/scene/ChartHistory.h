#pragma once
// The finished runs the chart pages draw, read from the run log
// (data/RunLog.h), and their grouping into one point a day.
#include <string>
#include <vector>

namespace chart {

struct LoggedRun {
    long long day = 0;  // days since 1970-01-01, in UTC
    std::string mode;   // the mode's enumerator name ("JiChu", "Main", ...)
    float score = 0;
    float accuracy = 0;
    float averageTime = 0;
};

// One day of one mode: the best and the median of the day's values.
struct DayPoint {
    long long day = 0;
    float best = 0;
    float median = 0;
    int runs = 0;
};

// "2027-01-02T14:39:59Z", "...T14:39:59.250+08:00", ...: the UTC day, or
// false when the text is no date and time of that form.
bool utcDayOf(const std::string& iso, long long& day);
// "2027-01-02" for a day number.
std::string dayText(long long day);

// The runs of the log at `path` (RunLog's reader: a line that is no whole
// run is dropped and logged); a missing file is no runs.
std::vector<LoggedRun> readRunLog(const std::string& path);

// The runs of `mode`, one point a day, oldest first. Scores are best at
// their highest, reaction times at their lowest.
std::vector<DayPoint> perDay(const std::vector<LoggedRun>& runs, const std::string& mode);
// What a mode's page plots: the average reaction time for Zen, whose result
// is that time (runs without one are left out), the score for every other mode.
bool plotsReactionTime(const std::string& mode);

}  // namespace chart
