// The run log as the chart pages read it: dates to UTC days, malformed
// lines skipped, one point a day with its best, median and run count.
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "ChartFixture.h"
#include "data/RunLog.h"
#include "scene/ChartHistory.h"

namespace {

// Checks the chart's data path one stage at a time: a date string becomes a day number, a list of
// logged runs and a mode become day points, and a log file on disk becomes logged runs. The first
// two tests work through tables held in memory; the last writes a file under dataDir, partly with
// RunLog::append and partly as raw text, and reads it back. Days are compared through
// chart::dayText, so a failure shows a date and not a bare count.
class ChartHistoryTest : public charttest::ChartTest {};

struct DayCase {
    const char* text;
    bool valid;
    const char* day;  // the UTC day, when valid
};

// The offset is taken off to reach UTC: 07:30 at +08:00 on the 3rd is 23:30 UTC on the 2nd, and
// 20:00 at -05:00 on the 2nd is 01:00 UTC on the 3rd. The March rows step back into February,
// landing on the 29th in 2024, a leap year, and on the 28th in 2023.
TEST_F(ChartHistoryTest, DatesFallOnTheirUtcDay) {
    const std::vector<DayCase> cases = {
        {"2027-01-02T14:39:59Z", true, "2027-01-02"},
        {"2027-01-02T00:00:00Z", true, "2027-01-02"},
        {"2027-01-02T23:59:59.999Z", true, "2027-01-02"},
        // Local times with their offset: the UTC day may be the one before or after.
        {"2027-01-03T07:30:00+08:00", true, "2027-01-02"},
        {"2027-01-02T20:00:00-05:00", true, "2027-01-03"},
        {"2024-03-01T01:00:00+02:00", true, "2024-02-29"},
        {"2023-03-01T01:00:00+02:00", true, "2023-02-28"},
        {"2000-01-01T00:30:00+01:00", true, "1999-12-31"},
        {"1970-01-01T00:00:00Z", true, "1970-01-01"},
        {"2027-01-02", false, ""},
        {"2027-01-02T14:39:59", false, ""},  // no zone: any of two days
        {"2027-02-30T10:00:00Z", false, ""},
        {"2027-13-01T10:00:00Z", false, ""},
        {"2027-01-02T24:00:00Z", false, ""},
        {"2027-01-02T14:39:59Zjunk", false, ""},
        {"2027-01-02 14:39:59Z", false, ""},
        {"", false, ""},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.text);
        long long day = -1;
        // The verdict is settled first: a mismatch leaves the test here, so dayText never turns a
        // day into text that the parser did not accept.
        ASSERT_EQ(chart::utcDayOf(c.text, day), c.valid);
        if (c.valid) {
            EXPECT_EQ(chart::dayText(day), c.day);
        }
    }
}

// Only the Zen rows depend on averageTime; runs of the other modes count even with 0 there.
struct LogRun {
    const char* date;
    const char* mode;
    float score, averageTime;
};

// The mode is the one asked for, while each run names its own, so a row can hold runs that must be
// filtered out. Points are listed oldest day first because they are compared by index.
struct AggregationCase {
    const char* name;
    const char* mode;
    std::vector<LogRun> runs;
    // day, best, median, runs
    std::vector<std::tuple<const char*, float, float, int>> points;
};

// Worked medians: 50, 100, 200 and 400 give (100 + 200) / 2 = 150; the Zen times 0.30, 0.38 and
// 0.42 give 0.38, and the fourth run, with time 0, is missing from the count of 3 too.
TEST_F(ChartHistoryTest, OnePointADayWithItsBestMedianAndCount) {
    const std::vector<AggregationCase> cases = {
        {"no runs", "JiChu", {}, {}},
        {"another mode's runs only", "JiChu", {{"2027-01-02T10:00:00Z", "Yali", 30, 0.5f}}, {}},
        {"one run", "JiChu", {{"2027-01-02T10:00:00Z", "JiChu", 30, 0.5f}}, {{"2027-01-02", 30, 30, 1}}},
        {"odd count: the middle value",
         "JiChu",
         {{"2027-01-02T10:00:00Z", "JiChu", 30, 0},
          {"2027-01-02T11:00:00Z", "JiChu", 10, 0},
          {"2027-01-02T12:00:00Z", "JiChu", 25, 0}},
         {{"2027-01-02", 30, 25, 3}}},
        {"even count: between the two middle values",
         "Main",
         {{"2027-01-02T10:00:00Z", "Main", 100, 0},
          {"2027-01-02T11:00:00Z", "Main", 400, 0},
          {"2027-01-02T12:00:00Z", "Main", 200, 0},
          {"2027-01-02T13:00:00Z", "Main", 50, 0}},
         {{"2027-01-02", 400, 150, 4}}},
        {"days apart, oldest first whatever the order in the log",
         "JiChu",
         {{"2027-01-05T10:00:00Z", "JiChu", 40, 0},
          {"2027-01-02T10:00:00Z", "JiChu", 20, 0},
          {"2027-01-05T11:00:00Z", "JiChu", 30, 0}},
         {{"2027-01-02", 20, 20, 1}, {"2027-01-05", 40, 35, 2}}},
        {"a late evening west of Greenwich counts for the next UTC day",
         "JiChu",
         {{"2027-01-02T20:00:00-05:00", "JiChu", 10, 0}, {"2027-01-03T09:00:00Z", "JiChu", 20, 0}},
         {{"2027-01-03", 20, 15, 2}}},
        {"Zen: its reaction time, the quickest is best, runs without one left out",
         "ZenMode",
         {{"2027-01-02T10:00:00Z", "ZenMode", 5, 0.42f},
          {"2027-01-02T11:00:00Z", "ZenMode", 9, 0.30f},
          {"2027-01-02T12:00:00Z", "ZenMode", 0, 0.f},
          {"2027-01-02T13:00:00Z", "ZenMode", 7, 0.38f}},
         {{"2027-01-02", 0.30f, 0.38f, 3}}},
    };
    for (const AggregationCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<chart::LoggedRun> runs;
        for (const LogRun& r : c.runs) {
            chart::LoggedRun run;
            ASSERT_TRUE(chart::utcDayOf(r.date, run.day));
            run.mode = r.mode;
            run.score = r.score;
            run.averageTime = r.averageTime;
            runs.push_back(run);
        }
        const std::vector<chart::DayPoint> points = chart::perDay(runs, c.mode);
        // The loop below indexes both lists with one i, so their sizes must agree before it
        // starts.
        ASSERT_EQ(points.size(), c.points.size());
        for (size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(chart::dayText(points[i].day), std::get<0>(c.points[i]));
            EXPECT_FLOAT_EQ(points[i].best, std::get<1>(c.points[i]));
            EXPECT_FLOAT_EQ(points[i].median, std::get<2>(c.points[i]));
            EXPECT_EQ(points[i].runs, std::get<3>(c.points[i]));
        }
    }
}

// Six lines go into the log and two come out, in file order. The four left off are plain text, a
// JSON object with too few fields, a whole record with an unreadable date, and a line cut short.
TEST_F(ChartHistoryTest, TheLogsWholeRunsAreChartedAndTheRestLeftOff) {
    const std::string path = RunLog::defaultPath();
    // Stops the test before anything is written unless the default path lies in this test's own
    // data folder.
    ASSERT_EQ(path, dataDir + "/runs.jsonl");
    RunRecord jichu;
    jichu.date = "2027-01-02T10:00:00Z";
    jichu.mode = "JiChu";
    jichu.score = 30;
    jichu.accuracy = 93.75f;
    jichu.averageTime = 0.41f;
    ASSERT_TRUE(RunLog::append(path, jichu));
    {
        // Append mode keeps the record already written, and the block closes the stream, so these
        // lines are in the file before RunLog::append adds the next one.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << "not json at all\n" << R"({"date":"2027-01-02T11:00:00Z","mode":"JiChu"})" << "\n";
    }
    // A copy of a good record with only the date changed, so the date alone must be what drops it.
    RunRecord undated = jichu;
    undated.date = "yesterday";
    ASSERT_TRUE(RunLog::append(path, undated));
    RunRecord zen;
    zen.date = "2027-01-03T08:00:00+02:00";
    zen.mode = "ZenMode";
    zen.score = 6;
    zen.averageTime = 0.35f;
    ASSERT_TRUE(RunLog::append(path, zen));
    {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        // This has to be the last write: it ends without a newline, so anything appended after it
        // would join the broken line.
        out << R"({"date":"2027-01-03T09:00:00Z","mode":"Main","score":420,"accur)";  // cut off by a kill
    }

    const std::vector<chart::LoggedRun> runs = chart::readRunLog(path);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(chart::dayText(runs[0].day), "2027-01-02");
    EXPECT_EQ(runs[0].mode, "JiChu");
    EXPECT_FLOAT_EQ(runs[0].score, 30);
    EXPECT_FLOAT_EQ(runs[0].accuracy, 93.75f);
    EXPECT_FLOAT_EQ(runs[0].averageTime, 0.41f);
    EXPECT_EQ(chart::dayText(runs[1].day), "2027-01-03");  // 06:00 UTC
    EXPECT_EQ(runs[1].mode, "ZenMode");
    EXPECT_FLOAT_EQ(runs[1].averageTime, 0.35f);
    EXPECT_FLOAT_EQ(runs[1].accuracy, 0);
    // Only the undated record may cause this message; the other three bad lines must not add to
    // the count.
    EXPECT_EQ(logLinesContaining("without a UTC date (yesterday)"), 1);

    // No log yet, or a folder where the file should be: no runs, no crash.
    EXPECT_TRUE(chart::readRunLog(dataDir + "/none.jsonl").empty());
    EXPECT_TRUE(chart::readRunLog(dataDir).empty());
}

}  // namespace
