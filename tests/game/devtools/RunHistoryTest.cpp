// What the command line shows of the run log: the table by mode, and the
// runs exported as CSV and JSON, read back with the JSON reader and a CSV split.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/RunLog.h"
#include "devtools/RunHistory.h"
#include "engine/base/Log.h"
#include "engine/json/JsonText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A complete record in which only the mode and the score vary. The counts agree with each other,
// 11 hits and 1 miss making 12 shots, and the accuracy comes from RunLog's own helper. The seed,
// cmPerWidth and dpi are not set here, so a test that needs them adds them itself.
RunRecord runOf(const std::string& mode, int score) {
    RunRecord r;
    r.date = "2027-01-02T10:00:00Z";
    r.version = "0.1.0";
    r.mode = mode;
    r.rank = 2;
    r.input = "buttons";
    r.sensitivity = 3;
    r.score = score;
    r.kills = 10;
    r.shots = 12;
    r.hits = 11;
    r.misses = 1;
    r.accuracy = RunLog::accuracy(11, 12);
    r.combos = 1;
    r.playTime = 20;
    r.averageTime = 0.5f;
    r.reactionTimes = {0.5f};
    return r;
}

// A CSV split: fields by commas, quoted fields with doubled quotes and line breaks kept.
std::vector<std::vector<std::string>> splitCsv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    // `any` tells whether the current row has had a character yet. It decides after the loop
    // whether an unfinished row is left.
    bool quoted = false, any = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            // The doubled quote has to be tested before the closing one, or the first of the pair
            // would end the field. The extra step skips the second quote, so ""nightly"" inside a
            // quoted field comes out as "nightly".
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                // Within quotes a comma or a line break is ordinary text, so it ends neither the
                // field nor the row.
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n') {
            row.push_back(field);
            rows.push_back(row);
            row.clear();
            field.clear();
            any = false;
            // Skips the line that sets `any`, so text ending in a line break does not gain an
            // empty last row.
            continue;
        } else {
            field += c;
        }
        any = true;
    }
    // The last row may lack its line break: "a,b" and "a,b" followed by a break both give one row.
    if (any) {
        row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

// Opened as binary so that line ends arrive unchanged. A file that cannot be opened gives an empty
// string, not an error.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Fractions are written with three decimals, so expected values go through the same rounding:
// 0.3333 becomes 0.333 and 0.6944 becomes 0.694.
float kept(float v) { return static_cast<float>(std::round(static_cast<double>(v) * 1000) / 1000); }

class RunHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { eng::setLogFile(dir / "log.txt"); }
    // Runs before the fixture's members are destroyed, so the log is pointed away from log.txt
    // while the folder object still exists.
    void TearDown() override { eng::setLogFile(""); }
    std::string logFile() const { return dir / "runs.jsonl"; }
    // A failed ASSERT leaves only this helper. The calling test is marked as failed but carries
    // on.
    void add(const RunRecord& r) { ASSERT_TRUE(RunLog::append(logFile(), r)); }
    TempDir dir{"veyrant-history"};
};

TEST_F(RunHistoryTest, NoRunsYet) {
    EXPECT_EQ(RunHistory::table(logFile()), "no runs yet\n");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // table is read. The three steps cover a missing file, an empty one and one whose only line is
    // damaged.
    std::ofstream(logFile()) << "";
    EXPECT_EQ(RunHistory::table(logFile()), "no runs yet\n");
    std::ofstream(logFile()) << "{not a run\n";
    EXPECT_EQ(RunHistory::table(logFile()), "no runs yet\n");
}

// Modes in the game's order whatever the file's, a name of another version
// last; medians of the last 10 and 100 scores; the trend from 20 runs on.
TEST_F(RunHistoryTest, TheTableHasRunsBestLastMediansAndTrend) {
    // The modes are written interleaved, so neither the order nor the grouping of the rows can
    // come from the file.
    for (int i = 1; i <= 120; ++i) {
        // The last ten scores, 160 to 250, have the median 205 and the ten before, 60 to 150, have
        // 105. 205 / 105 is about 1.95, shown as +95%.
        if (i <= 25) add(runOf("Main", i * 10));      // 10 ... 250: the last 10 against the 10 before
        // The last 100 scores are 21 to 120, with the median 70.5; all 120 would give 60.5. The
        // trend sets 115.5 against 105.5, which is +9%.
        add(runOf("Yali", i));                         // 1 ... 120: only the last 100 count
        // Eleven runs of 100, then ten of 50. The last ten halve the median of the ten before,
        // hence -50%, while the middle one of all 21 is still 100.
        if (i <= 21) add(runOf("ZenMode", i <= 11 ? 100 : 50));
        // Twenty runs are enough for a trend, but the earlier median is 0 and no percentage can be
        // taken of it, so a dash is shown.
        if (i <= 20) add(runOf("Boss", 0));            // no trend against nothing
        // Together with the next two lines: best 40, last 25, and 25 as the median of 40, 10 and
        // 25. Best and last differ, so a mix-up would show.
        if (i == 3) add(runOf("JiChu", 40));
        if (i == 5) add(runOf("JiChu", 10));
        if (i == 7) add(runOf("JiChu", 25));
        // A damaged line in the middle changes nothing.
        if (i == 60) std::ofstream(logFile(), std::ios::app) << "{\"mode\":\"Main\",\"score\":99999\n";
    }
    add(runOf("Future", 7));
    EXPECT_EQ(RunHistory::table(logFile()),
              "mode             runs     best     last  median 10  median 100   trend\n"
              "JiChu               3       40       25         25          25       -\n"
              "Yali              120      120      120      115.5        70.5     +9%\n"
              "ZenMode            21      100       50         50         100    -50%\n"
              "Boss               20        0        0          0           0       -\n"
              "Main               25      250      250        205         130    +95%\n"
              "Future              1        7        7          7           7       -\n");
}

TEST_F(RunHistoryTest, ExportedRunsReadBackTheSame) {
    std::vector<RunRecord> runs;
    RunRecord a = runOf("Main", 2400);
    a.version = "0.1.0, \"nightly\"";  // a comma and quotes: the field is quoted
    a.input = "split";
    // Only this record has a seed, and only the third has cmPerWidth and dpi, so each optional
    // value is checked both set and unset.
    a.seed = 21;
    a.reactionTimes = {0.5f, 0.3333f, 1.25f};
    a.averageTime = 0.6944f;
    RunRecord b = runOf("ZenMode", -15);
    // The line break has to survive inside a quoted CSV field without starting a new row.
    b.input = "tilt\nsecond line";
    b.sensitivity = 5.5f;
    // A run without reaction times must come back with an empty list, not with one zero.
    b.reactionTimes.clear();
    RunRecord c = runOf("JiChu", 42);
    c.input = "mouse-look";
    c.cmPerWidth = 34.6f;
    c.dpi = 1600;
    for (const RunRecord& r : {a, b, c}) {
        add(r);
        runs.push_back(r);
    }

    const std::string json = dir / "runs.json", csv = dir / "runs.csv";
    std::string problem;
    long written = 0;
    ASSERT_TRUE(RunHistory::exportRuns(logFile(), json, &problem, &written)) << problem;
    // The count is of runs, so the CSV export below also reports 3 although its file has a header
    // row as well.
    EXPECT_EQ(written, 3);
    ASSERT_TRUE(RunHistory::exportRuns(logFile(), csv, &problem, &written)) << problem;
    EXPECT_EQ(written, 3);

    eng::json::ReadResult doc = eng::json::parseFile(json);
    ASSERT_TRUE(doc) << doc.error;
    ASSERT_TRUE(doc.value->isArray());
    ASSERT_EQ(doc.value->size(), runs.size());
    for (Json::ArrayIndex i = 0; i < doc.value->size(); ++i) {
        SCOPED_TRACE(i);
        std::string why;
        const std::optional<RunRecord> back = RunLog::fromJson((*doc.value)[i], &why);
        ASSERT_TRUE(back) << why;
        const RunRecord& r = runs[i];
        EXPECT_EQ(back->version, r.version);
        EXPECT_EQ(back->mode, r.mode);
        EXPECT_EQ(back->input, r.input);
        EXPECT_EQ(back->seed, r.seed);
        // Compared without kept(): 34.6 has a single decimal, which rounding to three leaves
        // alone.
        EXPECT_EQ(back->cmPerWidth, r.cmPerWidth);
        EXPECT_EQ(back->dpi, r.dpi);
        EXPECT_EQ(back->score, r.score);
        EXPECT_FLOAT_EQ(back->averageTime, kept(r.averageTime));
        EXPECT_FLOAT_EQ(back->sensitivity, kept(r.sensitivity));
        ASSERT_EQ(back->reactionTimes.size(), r.reactionTimes.size());
        for (size_t k = 0; k < r.reactionTimes.size(); ++k)
            EXPECT_FLOAT_EQ(back->reactionTimes[k], kept(r.reactionTimes[k]));
    }

    const std::vector<std::vector<std::string>> rows = splitCsv(readFile(csv));
    // One row for each run plus the header. A line break taken as the end of a row would make the
    // count too high.
    ASSERT_EQ(rows.size(), runs.size() + 1);
    // The checks below pick fields by position, so a new or moved column means changing the
    // indexes as well as this list.
    const std::vector<std::string> header = {"date",   "version", "mode",     "rank",      "input",
                                             "sensitivity", "seed", "score", "kills",     "shots",
                                             "hits",   "misses",  "accuracy", "combos",    "play_time",
                                             "average_time", "reaction_times", "cm_per_width", "dpi"};
    EXPECT_EQ(rows[0], header);
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<std::string>& f = rows[i + 1];
        ASSERT_EQ(f.size(), header.size());
        const RunRecord& r = runs[i];
        EXPECT_EQ(f[0], r.date);
        EXPECT_EQ(f[1], r.version);
        EXPECT_EQ(f[2], r.mode);
        EXPECT_EQ(std::stoi(f[3]), r.rank);
        EXPECT_EQ(f[4], r.input);
        EXPECT_FLOAT_EQ(std::stof(f[5]), kept(r.sensitivity));
        // An unset value is an empty field, not 0, so it can be told apart from a real seed of 0.
        EXPECT_EQ(f[6], r.seed ? std::to_string(*r.seed) : "");
        EXPECT_EQ(std::stoi(f[7]), r.score);
        EXPECT_EQ(std::stoi(f[8]), r.kills);
        EXPECT_EQ(std::stoi(f[9]), r.shots);
        EXPECT_EQ(std::stoi(f[10]), r.hits);
        EXPECT_EQ(std::stoi(f[11]), r.misses);
        EXPECT_FLOAT_EQ(std::stof(f[12]), kept(r.accuracy));
        EXPECT_EQ(std::stoi(f[13]), r.combos);
        EXPECT_EQ(std::stoi(f[14]), r.playTime);
        EXPECT_FLOAT_EQ(std::stof(f[15]), kept(r.averageTime));
        std::vector<float> times;
        // All reaction times share one field, separated by spaces. An empty field gives no times,
        // which matches the second record.
        std::istringstream in(f[16]);
        for (float t; in >> t;) times.push_back(t);
        ASSERT_EQ(times.size(), r.reactionTimes.size()) << f[16];
        for (size_t k = 0; k < times.size(); ++k) EXPECT_FLOAT_EQ(times[k], kept(r.reactionTimes[k]));
        EXPECT_EQ(f[17], r.cmPerWidth ? "34.6" : "");
        EXPECT_EQ(f[18], r.dpi ? std::to_string(*r.dpi) : "");
    }
}

TEST_F(RunHistoryTest, AnEmptyLogExportsAHeaderOrAnEmptyArray) {
    std::string problem;
    // No run was added, so the log file does not exist, and the export still succeeds. The capital
    // letters show that the extension is matched whatever its case.
    ASSERT_TRUE(RunHistory::exportRuns(logFile(), dir / "none.CSV", &problem)) << problem;
    EXPECT_EQ(readFile(dir / "none.CSV"), RunHistory::csvHeader());
    ASSERT_TRUE(RunHistory::exportRuns(logFile(), dir / "none.json", &problem)) << problem;
    eng::json::ReadResult doc = eng::json::parseFile(dir / "none.json");
    ASSERT_TRUE(doc) << doc.error;
    EXPECT_TRUE(doc.value->isArray());
    EXPECT_EQ(doc.value->size(), 0u);
}

// Another extension or a place no file can go: a reason, and nothing left behind.
TEST_F(RunHistoryTest, ABadExportNamesWhyAndLeavesNoFile) {
    add(runOf("Main", 100));
    // A folder already has the target's name, so no file can take its place. The export must fail
    // and leave the folder standing.
    ASSERT_TRUE(fs::create_directory(dir / "taken.json"));
    std::ofstream(dir / "kept.csv") << "what was there";
    struct Case {
        std::string file, says;
    };
    // Only the last extension counts, so runs.csv.bak is refused although .csv is in its name. The
    // last two paths have a good extension and fail at writing instead.
    const Case cases[] = {
        {dir / "runs.txt", "a .csv or a .json file"},
        {dir / "runs", "a .csv or a .json file"},
        {dir / "runs.csv.bak", "a .csv or a .json file"},
        {dir / "no/such/folder/runs.csv", "cannot write"},
        {dir / "taken.json", "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string problem;
        EXPECT_FALSE(RunHistory::exportRuns(logFile(), c.file, &problem));
        EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
        // The reason has to name the file as the caller gave it, not only say what went wrong.
        EXPECT_NE(problem.find(c.file), std::string::npos) << problem;
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.json"));
    // Looks for leftovers with .part in their name directly in the folder, without going into
    // subfolders.
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << e.path();
    // A good export replaces what was there.
    std::string problem;
    ASSERT_TRUE(RunHistory::exportRuns(logFile(), dir / "kept.csv", &problem)) << problem;
    // The header and the one run added at the start.
    EXPECT_EQ(splitCsv(readFile(dir / "kept.csv")).size(), 2u);
}

}  // namespace
