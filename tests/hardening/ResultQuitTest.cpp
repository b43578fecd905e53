// Quitting the game binary while the main result still counts up (the
// scripted --seconds quit, SIGTERM) keeps the run's best, histories, guide
// flag, game count and leaderboard score: they are stored when the run ends,
// not when the count does.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "hardening/Processes.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> kRun = {"--no-render", "--autoplay", "--mode", "Main", "--seed", "13", "--verbose"};
// Logged by each row that grows the score as it starts counting.
const char* const kRowCounts = "@ action:1";
const char* const kResultKeys[] = {"UserDataKey310", "KEY_SCORES", "KEY_REACTIONTIMES", "UserDataKey316",
                                   "UserDataKey319"};

std::vector<std::string> gameArgs(const std::string& dataDir, std::vector<std::string> extra) {
    std::vector<std::string> argv = {VEYRANT_BINARY, "--data-dir", dataDir};
    argv.insert(argv.end(), kRun.begin(), kRun.end());
    argv.insert(argv.end(), extra.begin(), extra.end());
    return argv;
}

std::string valueOf(const hardening::StoreState& s, const std::string& key) {
    auto it = s.values.find(key);
    return it == s.values.end() ? "(absent)" : it->second;
}

// The 1-based count, over every thread, of the write that logs the first counting row.
size_t firstRowWrite(const std::string& traceFile) {
    std::istringstream in(hardening::readFile(traceFile));
    size_t writes = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.find(" write(") == std::string::npos && line.rfind("write(", 0) != 0) continue;
        ++writes;
        if (line.find(kRowCounts) != std::string::npos) return writes;
    }
    return 0;
}

TEST(ResultQuitTest, QuittingDuringTheMainCountKeepsTheRunsResult) {
    const TempDir root("veyrant-result-quit");
    const std::string scratch = root.path();

    // The run left to finish: what its result stores.
    const std::string whole = scratch + "/whole";
    const hardening::Exit reference = hardening::run(
        {"strace", "-f", "-qq", "-s", "256", "-e", "trace=write", "-o", scratch + "/trace.txt", "--",
         VEYRANT_BINARY, "--data-dir", whole, kRun[0], kRun[1], kRun[2], kRun[3], kRun[4], kRun[5], kRun[6]},
        scratch);
    ASSERT_EQ(reference.code, 0) << reference.err;
    const hardening::StoreState finished = hardening::readState(whole, scratch);
    ASSERT_NE(valueOf(finished, "UserDataKey310"), "(absent)");
    ASSERT_TRUE(finished.leaderboard.has_value());
    const size_t rowWrite = firstRowWrite(scratch + "/trace.txt");
    ASSERT_GT(rowWrite, 0u) << "no counting row in the traced run";

    struct Case {
        const char* what;
        std::vector<std::string> argv;  // with the data folder filled in below
        const char* quitLine;           // in the log
    };
    const std::string dir = scratch + "/quit";
    const Case cases[] = {
        // 68 s of game time: the run ended near 65.5 s, its result screen counts from about 67 s.
        {"--seconds", gameArgs(dir, {"--seconds", "68"}), nullptr},
        {"SIGTERM", {}, "quitting on SIGTERM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> argv = c.argv;
        if (argv.empty()) {
            // The signal comes as the first row starts counting up.
            argv = {"strace", "-f", "-qq", "-o", "/dev/null", "-e", "trace=write", "-e",
                    "inject=write:signal=SIGTERM:when=" + std::to_string(rowWrite), "--"};
            for (const std::string& a : gameArgs(dir, {})) argv.push_back(a);
        }
        fs::remove_all(dir);
        fs::create_directories(dir);
        const hardening::Exit e = hardening::run(argv, scratch);
        EXPECT_FALSE(e.signaled) << e.err;
        EXPECT_EQ(e.code, 0) << e.err;
        EXPECT_EQ(testsupport::figureLines(e.out), testsupport::figureLines(reference.out));
        const std::string log = dir + "/veyrant.log";
        // The quit came while the count was under way.
        EXPECT_GE(testsupport::countLogLines(log, kRowCounts), 1);
        if (c.quitLine) {
            EXPECT_EQ(testsupport::countLogLines(log, c.quitLine), 1);
        }

        const hardening::StoreState after = hardening::readState(dir, scratch);
        EXPECT_EQ(after.integrity, "ok");
        for (const char* key : kResultKeys) EXPECT_EQ(valueOf(after, key), valueOf(finished, key)) << key;
        EXPECT_EQ(after.leaderboard, finished.leaderboard);
    }
}

}  // namespace
