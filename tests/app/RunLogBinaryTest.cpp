// The binary keeps every finished run in the data folder's run log, and shows
// it with --history and --export.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/Command.h"
#include "boot/Version.h"
#include "data/RunLog.h"
#include "devtools/RunHistory.h"
#include "engine/json/JsonText.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

// A status of -1 and empty texts stand until a run has filled them in.
struct Result {
    int status = -1;
    std::string out, err;
};

// Takes the caller's data folder, so that several runs can share one log. Standard error goes
// through a file in that folder, which keeps standard output free of messages for the exact
// comparisons below. Each argument is put in single quotes for the shell, so it must not hold a
// single quote itself. --data-dir comes first, which leaves the caller's last argument at the end
// of the command.
Result runGame(const std::string& dataDir, const std::vector<std::string>& args) {
    Result r;
    std::string cmd = std::string("'") + VEYRANT_BINARY + "' --data-dir '" + dataDir + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    const std::string errFile = dataDir + "/stderr.txt";
    cmd += " 2>'" + errFile + "'";
    const testsupport::CommandResult ran = testsupport::runCommand(cmd);
    r.status = ran.status;
    r.out = ran.out;
    std::ifstream e(errFile);
    r.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
    return r;
}

// A file that cannot be opened gives an empty list, so a missing log shows up as a wrong line
// count in the caller.
std::vector<std::string> logLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The tests read the groups by number, 1 for the mode up to 10 for the average time, so a group
// added in the middle shifts every index after it. regex_match wants the whole line to fit, with
// exactly three decimals in the average.
const std::regex kFigures(
    "run: mode=(\\w+) rank=([1-6]) score=(-?\\d+) kills=(\\d+) shots=(\\d+) hits=(\\d+) misses=(\\d+) "
    "combos=(\\d+) play_time=(\\d+) average_time=(\\d+\\.\\d{3})");

// A seeded run appends one line whose figures are the figures line's. The
// drill meets its goal: its rank rises, yet the line keeps the rank played.
TEST(RunLogBinaryTest, ASeededRunAppendsOneLineWithItsFigures) {
    struct Case {
        std::vector<std::string> args;
        long seed;
    };
    // The mode name has to stay second in the arguments, because the trace below prints args[1].
    // The seed stands twice, as text for the command line and as a number to compare with the
    // logged one, and the two must agree.
    const Case cases[] = {
        {{"--mode", "Main", "--seconds", "75", "--seed", "21"}, 21},
        {{"--mode", "JiChu", "--rank", "2", "--seconds", "75", "--seed", "3"}, 3},
        {{"--mode", "ZenMode", "--rank", "1", "--seconds", "75", "--seed", "5"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[1]);
        // A new folder for each case: the log is appended to, so a shared one would hold more than
        // the single line expected.
        const TempDir data("veyrant-runlog");
        std::vector<std::string> args = {"--no-render", "--autoplay"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = runGame(data.path(), args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> figures = testsupport::figureLines(r.out);
        ASSERT_EQ(figures.size(), 1u) << r.out;
        std::smatch f;
        ASSERT_TRUE(std::regex_match(figures[0], f, kFigures)) << figures[0];

        const std::vector<std::string> lines = logLines(data / "runs.jsonl");
        ASSERT_EQ(lines.size(), 1u);
        eng::json::ReadResult parsed = eng::json::parse(lines[0]);
        ASSERT_TRUE(parsed) << parsed.error;
        std::string why;
        const std::optional<RunRecord> run = RunLog::fromJson(*parsed.value, &why);
        ASSERT_TRUE(run) << why;
        EXPECT_EQ(run->mode, f[1].str());
        EXPECT_EQ(std::to_string(run->rank), f[2].str());
        EXPECT_EQ(std::to_string(run->score), f[3].str());
        EXPECT_EQ(std::to_string(run->kills), f[4].str());
        EXPECT_EQ(std::to_string(run->shots), f[5].str());
        EXPECT_EQ(std::to_string(run->hits), f[6].str());
        EXPECT_EQ(std::to_string(run->misses), f[7].str());
        EXPECT_EQ(std::to_string(run->combos), f[8].str());
        EXPECT_EQ(std::to_string(run->playTime), f[9].str());
        // The record holds a number and the figures line holds text, so the number is printed with
        // three decimals first: 0.5 becomes "0.500".
        char average[32];
        std::snprintf(average, sizeof average, "%.3f", static_cast<double>(run->averageTime));
        EXPECT_EQ(average, f[10].str());
        // The log keeps one reaction time for each kill.
        EXPECT_EQ(run->reactionTimes.size(), static_cast<size_t>(run->kills));
        // Rounding to three decimals moves a value by at most 0.0005, hence this tolerance against
        // the freshly computed ratio.
        EXPECT_NEAR(run->accuracy, RunLog::accuracy(run->hits, run->shots), 0.0005);
        EXPECT_EQ(run->seed, c.seed);
        EXPECT_EQ(run->version, VEYRANT_VERSION);
        EXPECT_EQ(run->input, "split");  // the stored scheme of a fresh install
        EXPECT_FLOAT_EQ(run->sensitivity, 3.f);
        // The date must be in the UTC form with a closing Z and whole seconds, in a year from 2000
        // to 2099.
        EXPECT_TRUE(std::regex_match(run->date, std::regex("20\\d\\d-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ")))
            << run->date;
        // --history and --export read that very log.
        const Result history = runGame(data.path(), {"--history"});
        EXPECT_EQ(history.status, 0) << history.err;
        // The expected table is built in the test's own process from the same file, so the binary
        // must print it unchanged and with nothing around it.
        EXPECT_EQ(history.out, RunHistory::table(data / "runs.jsonl"));
        EXPECT_NE(history.out.find(f[1].str() + " "), std::string::npos) << history.out;
    }
}

TEST(RunLogBinaryTest, HistoryAndExportExitWithoutPlaying) {
    const TempDir data("veyrant-runlog");
    // Nothing has been played in this folder yet: that is a normal answer with status 0, not an
    // error.
    const Result empty = runGame(data.path(), {"--history"});
    EXPECT_EQ(empty.status, 0) << empty.err;
    EXPECT_EQ(empty.out, "no runs yet\n");
    EXPECT_TRUE(testsupport::figureLines(empty.out).empty());

    RunRecord r;
    r.date = "2027-01-02T10:00:00Z";
    r.version = "0.1.0";
    r.mode = "Yali";
    r.input = "buttons";
    r.score = 320;
    // The order matters: 400 comes last, so it is both the best and the last score. Sorted, the
    // scores are 280, 320, 400, which makes the median 320. With only three runs, the medians over
    // 10 and over 100 cover the same scores and agree.
    for (int score : {320, 280, 400}) {
        r.score = score;
        ASSERT_TRUE(RunLog::append(data / "runs.jsonl", r));
    }
    const Result history = runGame(data.path(), {"--history"});
    EXPECT_EQ(history.status, 0) << history.err;
    EXPECT_EQ(history.out,
              "mode             runs     best     last  median 10  median 100   trend\n"
              "Yali                3      400      400        320         320       -\n");

    const Result exported = runGame(data.path(), {"--export", data / "all.json"});
    EXPECT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out, "3 runs written to " + (data / "all.json") + "\n");
    eng::json::ReadResult doc = eng::json::parseFile(data / "all.json");
    ASSERT_TRUE(doc) << doc.error;
    // One element in the exported document for each appended run.
    EXPECT_EQ(doc.value->size(), 3u);

    struct Bad {
        std::string file, says;
    };
    // The first name fails on its extension though its folder exists; the second has a good
    // extension but lies in a folder that was not created. Neither may leave a file behind.
    const Bad bad[] = {{data / "all.xlsx", "a .csv or a .json file"}, {data / "gone/all.csv", "cannot write"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.file);
        const Result e = runGame(data.path(), {"--export", b.file});
        EXPECT_EQ(e.status, 2);
        EXPECT_NE(e.err.find("veyrant: "), std::string::npos) << e.err;
        EXPECT_NE(e.err.find(b.says), std::string::npos) << e.err;
        EXPECT_FALSE(std::filesystem::exists(b.file));
    }
    // Here --export is the last word of the command, so no value follows it.
    const Result missing = runGame(data.path(), {"--export"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("--export needs a file name"), std::string::npos) << missing.err;
}

}  // namespace
