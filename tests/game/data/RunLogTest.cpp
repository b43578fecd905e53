// The run log on disk: whole lines appended and read back; a torn or
// malformed line costs that line alone, logged, never the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "data/RunLog.h"
#include "engine/json/JsonText.h"

namespace {

using datatest::DataTest;
using testsupport::countLogLines;

RunRecord sampleRun(int score) {
    RunRecord r;
    r.date = "2027-01-02T14:40:00Z";
    r.version = "0.1.0";
    r.mode = "JiChu";
    r.rank = 3;
    r.input = "split";
    r.sensitivity = 3.2f;
    r.seed = 4;
    r.score = score;
    r.kills = 12;
    r.shots = 15;
    r.hits = 13;
    r.misses = 2;
    r.accuracy = RunLog::accuracy(13, 15);
    r.combos = 2;
    r.playTime = 20;
    r.averageTime = 0.4567f;
    r.reactionTimes = {0.5f, 0.25f, 0.3333f};
    return r;
}

// Floats come back as written: to the millisecond.
float kept(float v) { return static_cast<float>(std::round(static_cast<double>(v) * 1000) / 1000); }

void expectSame(const RunRecord& back, const RunRecord& r) {
    EXPECT_EQ(back.date, r.date);
    EXPECT_EQ(back.version, r.version);
    EXPECT_EQ(back.mode, r.mode);
    EXPECT_EQ(back.rank, r.rank);
    EXPECT_EQ(back.input, r.input);
    EXPECT_FLOAT_EQ(back.sensitivity, kept(r.sensitivity));
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.score, r.score);
    EXPECT_EQ(back.kills, r.kills);
    EXPECT_EQ(back.shots, r.shots);
    EXPECT_EQ(back.hits, r.hits);
    EXPECT_EQ(back.misses, r.misses);
    EXPECT_FLOAT_EQ(back.accuracy, kept(r.accuracy));
    EXPECT_EQ(back.combos, r.combos);
    EXPECT_EQ(back.playTime, r.playTime);
    EXPECT_FLOAT_EQ(back.averageTime, kept(r.averageTime));
    ASSERT_EQ(back.reactionTimes.size(), r.reactionTimes.size());
    for (size_t i = 0; i < r.reactionTimes.size(); ++i) EXPECT_FLOAT_EQ(back.reactionTimes[i], kept(r.reactionTimes[i]));
}

std::vector<RunRecord> readAll(const std::string& path, RunLog::ReadSummary* summary = nullptr) {
    std::vector<RunRecord> runs;
    const RunLog::ReadSummary s = RunLog::read(path, [&](const RunRecord& r) { runs.push_back(r); });
    if (summary) *summary = s;
    return runs;
}

// A whole line of the log with one field taken out or replaced.
std::string lineWith(const char* field, std::optional<Json::Value> value) {
    Json::Value v = RunLog::toJson(sampleRun(500));
    if (value)
        v[field] = *value;
    else
        v.removeMember(field);
    return eng::json::writeCompact(v);
}

class RunLogTest : public DataTest {
protected:
    std::string logFile() const { return store / "runs.jsonl"; }
};

TEST_F(RunLogTest, AppendedRunsReadBackWithEveryField) {
    RunRecord first = sampleRun(410);
    RunRecord second = sampleRun(-20);  // a score can go below zero
    second.seed.reset();
    second.mode = "Main";
    second.input = "tilt";
    second.reactionTimes.clear();
    ASSERT_TRUE(RunLog::append(logFile(), first));
    ASSERT_TRUE(RunLog::append(logFile(), second));
    EXPECT_EQ(RunLog::defaultPath(), logFile());

    // One line per run, each ending in its line break.
    std::ifstream in(logFile(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), RunLog::toLine(first) + "\n" + RunLog::toLine(second) + "\n");
    EXPECT_NE(RunLog::toLine(first).find("\"average_time\":0.457"), std::string::npos) << RunLog::toLine(first);

    RunLog::ReadSummary summary;
    const std::vector<RunRecord> runs = readAll(logFile(), &summary);
    EXPECT_FALSE(summary.missing);
    EXPECT_EQ(summary.records, 2);
    EXPECT_EQ(summary.dropped, 0);
    ASSERT_EQ(runs.size(), 2u);
    expectSame(runs[0], first);
    expectSame(runs[1], second);
    EXPECT_EQ(countLogLines(logPath, "run log"), 0);
}

// Whatever is in the file, the whole records are kept and each line that is
// none costs that line alone, with a log line naming it.
TEST_F(RunLogTest, TornAndMalformedLinesAreDroppedAlone) {
    const std::string good = RunLog::toLine(sampleRun(500));
    struct Case {
        const char* what;
        std::optional<std::string> content;  // none: no file at all
        long records, dropped;
        const char* logged;  // the reason logged for the first drop
    };
    const Case cases[] = {
        {"missing file", std::nullopt, 0, 0, nullptr},
        {"empty file", "", 0, 0, nullptr},
        {"blank lines", "\n\n" + good + "\n  \n", 1, 0, nullptr},
        {"half a last line", good + "\n" + good.substr(0, good.size() / 2), 1, 1, "line 2 of"},
        {"half a line, then whole ones", good.substr(0, 40) + "\n" + good + "\n" + good + "\n", 2, 1, "line 1 of"},
        {"garbage line", good + "\n\x01\xff garbage {\n" + good + "\n", 2, 1, "line 2 of"},
        {"not an object", "[1,2]\n" + good + "\n", 1, 1, "not a JSON object"},
        {"a missing field", good + "\n" + lineWith("kills", std::nullopt) + "\n", 1, 1, "no kills"},
        {"no reaction times", lineWith("reaction_times", std::nullopt) + "\n", 0, 1, "no reaction_times"},
        {"a field of the wrong kind", lineWith("rank", Json::Value("3")) + "\n" + good + "\n", 1, 1,
         "no whole number in rank"},
        {"a seed that is no whole number", lineWith("seed", Json::Value(2.5)) + "\n", 0, 1, "seed"},
        {"a reaction time that is no number", lineWith("reaction_times", Json::Value("0.5")) + "\n", 0, 1,
         "reaction_times"},
        {"a whole last line without its break", good + "\n" + good, 2, 0, nullptr},
        {"a line longer than any run", good + "\n" + std::string(3 << 20, 'x') + "\n" + good + "\n", 2, 1,
         "longer than any run"},
        {"many bad lines", std::string(40, '\n') + std::string("x\n") + "y\n" + "z\n" + "u\n" + "v\n" + "w\n" + good,
         1, 6, "1 more lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(logFile().c_str());
        if (c.content) std::ofstream(logFile(), std::ios::binary) << *c.content;
        const int before = countLogLines(logPath, "run log: ");
        RunLog::ReadSummary summary;
        const std::vector<RunRecord> runs = readAll(logFile(), &summary);
        EXPECT_EQ(summary.missing, !c.content);
        EXPECT_EQ(summary.records, c.records);
        EXPECT_EQ(summary.dropped, c.dropped);
        ASSERT_EQ(runs.size(), static_cast<size_t>(c.records));
        for (const RunRecord& r : runs) expectSame(r, sampleRun(500));
        if (c.logged) {
            EXPECT_GT(countLogLines(logPath, "run log: "), before);
            EXPECT_EQ(countLogLines(logPath, c.logged) > 0, true) << c.logged;
        } else {
            EXPECT_EQ(countLogLines(logPath, "run log: "), before);
        }
        // The file itself is left as it was.
        if (c.content) {
            struct stat st {};
            ASSERT_EQ(::stat(logFile().c_str(), &st), 0);
            EXPECT_EQ(static_cast<size_t>(st.st_size), c.content->size());
        }
    }
}

// A crash mid-append left half a line: the next run still gets a line of its
// own, so only the torn one is lost.
TEST_F(RunLogTest, ARunAppendedAfterATornLineIsKept) {
    const std::string good = RunLog::toLine(sampleRun(500));
    std::ofstream(logFile(), std::ios::binary) << good << "\n" << good.substr(0, good.size() - 30);
    ASSERT_TRUE(RunLog::append(logFile(), sampleRun(777)));
    RunLog::ReadSummary summary;
    const std::vector<RunRecord> runs = readAll(logFile(), &summary);
    EXPECT_EQ(summary.dropped, 1);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].score, 500);
    EXPECT_EQ(runs[1].score, 777);
    // And the runs after it follow as usual.
    ASSERT_TRUE(RunLog::append(logFile(), sampleRun(778)));
    EXPECT_EQ(readAll(logFile()).size(), 3u);
}

TEST_F(RunLogTest, AnUnwritableLogIsLoggedAndTheRunLost) {
    const std::string folder = store / "taken";
    ASSERT_TRUE(std::filesystem::create_directories(folder));
    // A folder where the file should be: no line can go there.
    EXPECT_FALSE(RunLog::append(folder, sampleRun(1)));
    EXPECT_FALSE(RunLog::append(store / "no/such/folder/runs.jsonl", sampleRun(1)));
    EXPECT_EQ(countLogLines(logPath, "this run is not kept"), 2);
    // Reading what is no file is no crash either.
    RunLog::ReadSummary summary;
    EXPECT_TRUE(readAll(folder, &summary).empty());
    EXPECT_FALSE(summary.missing);
}

// A long history is read line by line, every run of it.
TEST_F(RunLogTest, ALargeLogIsReadWhole) {
    {
        std::ofstream out(logFile(), std::ios::binary);
        for (int i = 0; i < 20000; ++i) out << RunLog::toLine(sampleRun(i)) << "\n";
    }
    long count = 0, sum = 0;
    const RunLog::ReadSummary summary = RunLog::read(logFile(), [&](const RunRecord& r) {
        EXPECT_EQ(r.score, count);
        ++count;
        sum += r.score;
    });
    EXPECT_EQ(summary.records, 20000);
    EXPECT_EQ(count, 20000);
    EXPECT_EQ(sum, 20000L * 19999 / 2);
}

TEST_F(RunLogTest, DatesAreUtcAndAccuracyIsPerCent) {
    EXPECT_EQ(RunLog::utcDate(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(RunLog::utcDate(1798814400), "2027-01-01T14:40:00Z");
    EXPECT_FLOAT_EQ(RunLog::accuracy(3, 4), 75.f);
    EXPECT_FLOAT_EQ(RunLog::accuracy(0, 0), 0.f);
    EXPECT_FLOAT_EQ(RunLog::accuracy(5, 5), 100.f);
}

}  // namespace
