// Recording a session and playing it back: the replay prints the figures line
// the recorded run printed, headless or without drawing, and a file that is
// not a whole replay of this build is refused.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "run/Replay.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The binary's version as its files carry it (second line: "version X").
std::string versionOf(const std::string& text) {
    std::istringstream in(text);
    std::string line, word, version;
    std::getline(in, line);
    std::getline(in, line);
    std::istringstream(line) >> word >> version;
    return version;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The binary with these arguments; killed if it has not ended in five minutes.
Outcome run(const std::string& args) {
    const TempDir io("veyrant-replay-io");
    const std::string cmd = "timeout 300 " + quoted(VEYRANT_BINARY) + " " + args + " >" + quoted(io / "out") + " 2>" +
                            quoted(io / "err");
    const int rc = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    o.out = slurp(io / "out");
    o.err = slurp(io / "err");
    return o;
}

std::string onlyLine(const Outcome& o) {
    const std::vector<std::string> lines = testsupport::figureLines(o.out);
    return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " figures lines)";
}

struct Seeded {
    std::string mode, rank, seed, figures;
};

// One case of each of the thirteen modes from the seeded table, at ranks and seeds that vary.
std::vector<Seeded> oneCasePerMode() {
    std::vector<Seeded> all;
    std::ifstream in(std::string(VEYRANT_SOURCE_DIR) + "/tests/app/seeded_figures.txt");
    for (std::string line; std::getline(in, line);) {
        const size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        std::istringstream head(line.substr(0, bar));
        Seeded c;
        head >> c.mode >> c.rank >> c.seed;
        c.figures = line.substr(bar + 1);
        all.push_back(c);
    }
    std::vector<Seeded> picked;
    for (size_t m = 0; m * 9 < all.size(); ++m) picked.push_back(all[m * 9 + m % 9]);
    return picked;
}

// Records the seeded run, then plays the file back without drawing and
// headless; the three figures lines.
struct Played {
    std::string recorded, noRender, headless, recordErr;
};

Played recordAndReplay(const Seeded& c, const std::string& drawing) {
    const TempDir dir("veyrant-replay");
    const std::string file = dir / "run.vreplay";
    Played p;
    const Outcome rec = run(drawing + " --autoplay --mode " + c.mode + " --rank " + c.rank + " --seed " + c.seed +
                            " --seconds 200 --data-dir " + quoted(dir / "data") + " --record " + quoted(file));
    p.recorded = onlyLine(rec);
    p.recordErr = rec.status == 0 ? "" : rec.err;
    p.noRender = onlyLine(run("--no-render --replay " + quoted(file)));
    p.headless = onlyLine(run("--headless --replay " + quoted(file) + " --screenshot-dir " + quoted(dir / "shots")));
    return p;
}

TEST(Replay, SeededRunsOfEveryModePlayBackToTheirFiguresLine) {
    const std::vector<Seeded> cases = oneCasePerMode();
    ASSERT_EQ(cases.size(), 13u);
    // Every other mode is recorded with drawing: the file must not depend on it.
    std::vector<Played> played;
    constexpr size_t kAtOnce = 6;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::future<Played>> runs;
        for (size_t i = first; i < cases.size() && i < first + kAtOnce; ++i)
            runs.push_back(std::async(std::launch::async, recordAndReplay, cases[i], i % 2 ? "--headless" : "--no-render"));
        for (auto& r : runs) played.push_back(r.get());
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Played& p = played[i];
        SCOPED_TRACE(cases[i].mode + " rank " + cases[i].rank + " seed " + cases[i].seed);
        EXPECT_EQ(p.recordErr, "");
        EXPECT_EQ(p.recorded, cases[i].figures);
        EXPECT_EQ(p.noRender, cases[i].figures);
        EXPECT_EQ(p.headless, cases[i].figures);
    }
}

// A session cut short by a frame limit: the replay stops at the same frame
// and prints the same figures so far.
TEST(Replay, TheReplayEndsWhereTheRecordedSessionEnded) {
    const TempDir dir("veyrant-replay");
    const std::string file = dir / "run.vreplay";
    const Outcome rec = run("--no-render --autoplay --mode Yali --rank 2 --seed 11 --frames 100 --data-dir " +
                            quoted(dir / "data") + " --record " + quoted(file));
    ASSERT_EQ(rec.status, 0) << rec.err;
    const std::vector<std::string> recorded = testsupport::figureLines(rec.out);
    ASSERT_EQ(recorded.size(), 1u) << "the run is cut short: its figures so far";
    const Outcome again = run("--no-render --replay " + quoted(file));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(testsupport::figureLines(again.out), recorded);
    replay::Recording r;
    std::string text, error;
    ASSERT_TRUE(replay::readFile(file, &text, &error)) << error;
    ASSERT_TRUE(replay::read(text, versionOf(text), &r, &error)) << error;
    EXPECT_EQ(r.frames, 100);
    EXPECT_EQ(r.mode, "Yali");
    EXPECT_EQ(r.rank, 2);
    EXPECT_EQ(r.seed, 11);
}

}  // namespace
