// Recording a session and playing it back: the replay prints the figures line
// the recorded run printed, headless or without drawing, and a file that is
// not a whole replay of this build is refused.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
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

// The status stays -1 unless the command exited normally, so a run ended by a signal can't pass
// for exit 0.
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
    // The first line is read just to step over it; the second is then split at white space into
    // the word and the version after it.
    std::istringstream in(text);
    std::string line, word, version;
    std::getline(in, line);
    std::getline(in, line);
    std::istringstream(line) >> word >> version;
    return version;
}

// Keeps a path with spaces as one shell word. The text itself must hold no single quote, which
// would end the quoting early.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The binary with these arguments; killed if it has not ended in five minutes.
Outcome run(const std::string& args) {
    // Each call has its own folder for the two streams, because the thirteen-mode test calls this
    // from several threads at once.
    const TempDir io("veyrant-replay-io");
    const std::string cmd = "timeout 300 " + quoted(VEYRANT_BINARY) + " " + args + " >" + quoted(io / "out") + " 2>" +
                            quoted(io / "err");
    // The result is a wait status, not an exit code, so it is unpacked below. When the time limit
    // strikes, timeout itself exits with 124, and that is the status a hung game shows.
    const int rc = std::system(cmd.c_str());
    Outcome o;
    o.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    o.out = slurp(io / "out");
    o.err = slurp(io / "err");
    return o;
}

// Any count other than one gives a text such as "(0 figures lines)", so a comparison with real
// figures fails and its message says why.
std::string onlyLine(const Outcome& o) {
    const std::vector<std::string> lines = testsupport::figureLines(o.out);
    return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " figures lines)";
}

// The rank and seed stay text because they are pasted into a command line and never used as
// numbers.
struct Seeded {
    std::string mode, rank, seed, figures;
};

// One case of each of the thirteen modes from the seeded table, at ranks and seeds that vary.
std::vector<Seeded> oneCasePerMode() {
    std::vector<Seeded> all;
    std::ifstream in(std::string(VEYRANT_SOURCE_DIR) + "/tests/app/seeded_figures.txt");
    for (std::string line; std::getline(in, line);) {
        const size_t bar = line.find('|');
        // Lines with no bar hold no case and are passed over.
        if (bar == std::string::npos) continue;
        std::istringstream head(line.substr(0, bar));
        Seeded c;
        // For a row starting "JiChu 1 1|", the three words before the bar become mode, rank and
        // seed; all that follows the bar is the figures line.
        head >> c.mode >> c.rank >> c.seed;
        c.figures = line.substr(bar + 1);
        all.push_back(c);
    }
    std::vector<Seeded> picked;
    // Takes the table as blocks of nine rows, one block a mode, and moves one row further in each
    // block: rows 0, 10, 20 and so on to 80, then 81 as the offset wraps. The loop checks just the
    // start of a block, so the last block must be long enough for its offset; the thirteenth uses
    // row 111.
    for (size_t m = 0; m * 9 < all.size(); ++m) picked.push_back(all[m * 9 + m % 9]);
    return picked;
}

// Records the seeded run, then plays the file back without drawing and
// headless; the three figures lines.
struct Played {
    // The first three hold a figures line or onlyLine's count text. recordErr is filled from
    // stderr when the recording exits non-zero and is empty otherwise.
    std::string recorded, noRender, headless, recordErr;
    // What a replay that printed no single figures line said on the way out.
    std::string replayTrail;
};

// The exit status and the last lines of stderr, for a failure message.
std::string trail(const char* what, const Outcome& o) {
    // The comparison comes first because the sizes are unsigned: 5000 bytes start at 3000, while
    // 100 bytes start at 0 instead of wrapping round.
    const size_t from = o.err.size() > 2000 ? o.err.size() - 2000 : 0;
    return std::string(what) + " exit " + std::to_string(o.status) + ":\n" + o.err.substr(from) + "\n";
}

// Makes no assertions itself, since it runs on worker threads; it gathers texts for the test to
// compare afterwards.
Played recordAndReplay(const Seeded& c, const std::string& drawing) {
    const TempDir dir("veyrant-replay");
    const std::string file = dir / "run.vreplay";
    Played p;
    // The drawing option applies to the recording alone. Both replays below are made from the same
    // file, whichever way it was recorded.
    const Outcome rec = run(drawing + " --autoplay --mode " + c.mode + " --rank " + c.rank + " --seed " + c.seed +
                            " --seconds 200 --data-dir " + quoted(dir / "data") + " --record " + quoted(file));
    p.recorded = onlyLine(rec);
    p.recordErr = rec.status == 0 ? "" : rec.err;
    // No mode, rank, seed or length is given here: the replay has to take them from the file.
    const Outcome noRender = run("--no-render --replay " + quoted(file));
    const Outcome headless = run("--headless --replay " + quoted(file) + " --screenshot-dir " + quoted(dir / "shots"));
    p.noRender = onlyLine(noRender);
    p.headless = onlyLine(headless);
    // The trail is added on a mismatch only, so a passing case carries no stderr into the failure
    // messages.
    if (p.noRender != p.recorded) p.replayTrail += trail("no-render replay", noRender);
    if (p.headless != p.recorded) p.replayTrail += trail("headless replay", headless);
    return p;
}

TEST(ReplayTest, SeededRunsOfEveryModePlayBackToTheirFiguresLine) {
    const std::vector<Seeded> cases = oneCasePerMode();
    // Ties the nine-row stepping to the table: a table that grows or shrinks by a block changes
    // this count and stops the test here.
    ASSERT_EQ(cases.size(), 13u);
    // Every other mode is recorded with drawing: the file must not depend on it.
    std::vector<Played> played;
    // Thirteen cases run as batches of six, six and one, which limits how many games run at the
    // same time.
    constexpr size_t kAtOnce = 6;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::future<Played>> runs;
        // Even cases record without drawing and odd ones headless. The async policy makes each
        // start on its own thread; the default could put the work off until get().
        for (size_t i = first; i < cases.size() && i < first + kAtOnce; ++i)
            runs.push_back(std::async(std::launch::async, recordAndReplay, cases[i], i % 2 ? "--headless" : "--no-render"));
        // Waits for the whole batch before the next one starts. Results are collected in starting
        // order, not finishing order, so played[i] belongs to cases[i].
        for (auto& r : runs) played.push_back(r.get());
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        const Played& p = played[i];
        // Names the case in each failure below, as all thirteen share these expectations.
        SCOPED_TRACE(cases[i].mode + " rank " + cases[i].rank + " seed " + cases[i].seed);
        SCOPED_TRACE(p.replayTrail);
        EXPECT_EQ(p.recordErr, "");
        EXPECT_EQ(p.recorded, cases[i].figures);
        EXPECT_EQ(p.noRender, cases[i].figures);
        EXPECT_EQ(p.headless, cases[i].figures);
    }
}

// A session cut short by a frame limit: the replay stops at the same frame
// and prints the same figures so far.
TEST(ReplayTest, TheReplayEndsWhereTheRecordedSessionEnded) {
    const TempDir dir("veyrant-replay");
    const std::string file = dir / "run.vreplay";
    // The limit is in frames rather than seconds, so the exact count can be checked in the file
    // below.
    const Outcome rec = run("--no-render --autoplay --mode Yali --rank 2 --seed 11 --frames 100 --data-dir " +
                            quoted(dir / "data") + " --record " + quoted(file));
    ASSERT_EQ(rec.status, 0) << rec.err;
    const std::vector<std::string> recorded = testsupport::figureLines(rec.out);
    ASSERT_EQ(recorded.size(), 1u) << "the run is cut short: its figures so far";
    // The frame limit is not repeated, so the replay can learn where to stop from the recording
    // alone.
    const Outcome again = run("--no-render --replay " + quoted(file));
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(testsupport::figureLines(again.out), recorded);
    replay::Recording r;
    std::string text, error;
    ASSERT_TRUE(replay::readFile(file, &text, &error)) << error;
    // The version comes from the file's own text, so the reader's version check is met and the
    // fields can be looked at.
    ASSERT_TRUE(replay::read(text, versionOf(text), &r, &error)) << error;
    EXPECT_EQ(r.frames, 100);
    EXPECT_EQ(r.mode, "Yali");
    EXPECT_EQ(r.rank, 2);
    EXPECT_EQ(r.seed, 11);
}

}  // namespace

namespace {

// Replaces the first line starting with `head` (the whole line) by `with`.
std::string replaceLine(const std::string& text, const std::string& head, const std::string& with) {
    std::istringstream in(text);
    std::string out;
    bool done = false;
    for (std::string line; std::getline(in, line);) {
        // Matches a prefix at the very start of a line. The replacement may hold line breaks, so
        // one "events " line can become a count followed by event lines. With no match the text
        // comes back as it was, which the refusal test catches.
        if (!done && line.rfind(head, 0) == 0) {
            out += with + "\n";
            done = true;
        } else {
            out += line + "\n";
        }
    }
    return out;
}

// Stops early when the text has fewer than n lines; each line kept ends with a line break.
std::string firstLines(const std::string& text, int n) {
    std::istringstream in(text);
    std::string out;
    std::string line;
    for (int i = 0; i < n && std::getline(in, line); ++i) out += line + "\n";
    return out;
}

// A case is an edit of a good recording and a part of the message it must bring. make is a plain
// function pointer, so the lambdas can't capture anything.
struct BadFile {
    const char* what;
    std::string (*make)(const std::string& good);
    const char* message;
};

const BadFile kBadFiles[] = {
    {"another version", [](const std::string& g) { return replaceLine(g, "version ", "version 0.0.0-other"); },
     "the replay was recorded by veyrant 0.0.0-other; this is veyrant "},
    {"an empty file", [](const std::string&) { return std::string(); }, "the file is empty"},
    {"another kind of file", [](const std::string&) { return std::string("PNG\nnot a replay\n"); },
     "not a veyrant replay file"},
    {"another format", [](const std::string& g) { return replaceLine(g, "veyrant-replay", "veyrant-replay 7"); },
     "replay format 7 is not the one this build reads"},
    {"cut before its end line", [](const std::string& g) { return g.substr(0, g.rfind("end\n")); },
     "the file is truncated: the end line is missing"},
    {"cut after its mode", [](const std::string& g) { return firstLines(g, 4); },
     "the file is truncated: the look is missing"},
    {"events promised, none there", [](const std::string& g) { return replaceLine(g.substr(0, g.rfind("end\n")), "events ", "events 3"); },
     "the file is truncated: an event is missing"},
    {"a seed that is not a number", [](const std::string& g) { return replaceLine(g, "seed ", "seed abc 00000000330e"); },
     "line 3: the seed is not a whole number: 'abc'"},
    {"a rank beyond six", [](const std::string& g) { return replaceLine(g, "mode ", "mode JiChu 9 1"); },
     "line 4: the rank 9 is outside 0..6"},
    {"a frame time that is not a number",
     [](const std::string& g) { return replaceLine(g, "times ", "times 1\nt 0 nan"); },
     "the frame time is not a number: 'nan'"},
    {"an unknown event", [](const std::string& g) { return replaceLine(g, "events ", "events 1\ne 1 0 jump 3"); },
     "unknown event kind 'jump'"},
    {"an event past the last frame",
     [](const std::string& g) { return replaceLine(g, "events ", "events 1\ne 999999 0 key 6 1"); },
     "the frame 999999 is outside 0..59"},
    {"a touch with no fingers",
     [](const std::string& g) { return replaceLine(g, "events ", "events 1\ne 3 0 touch 0 0"); },
     "the number of touches 0 is outside 1..10"},
    {"events out of order",
     [](const std::string& g) { return replaceLine(g, "events ", "events 2\ne 9 0 key 6 1\ne 4 0 key 6 0"); },
     "events out of order"},
    {"an absurd number of events", [](const std::string& g) { return replaceLine(g, "events ", "events 99999999999"); },
     "the number of events 99999999999 is outside 0..20000000"},
    {"an absurd number of frames", [](const std::string& g) { return replaceLine(g, "frames ", "frames 999999999999"); },
     "the number of frames 999999999999 is outside"},
    {"an absurd number of settings",
     [](const std::string& g) { return replaceLine(g, "settings ", "settings 4000000000"); },
     "the number of settings 4000000000 is outside"},
    {"an unknown mode", [](const std::string& g) { return replaceLine(g, "mode ", "mode Tetris 1 1"); },
     "unknown mode 'Tetris' (JiChu, "},
    {"an unknown language", [](const std::string& g) { return replaceLine(g, "look ", "look klingon -"); },
     "unknown language 'klingon'"},
    {"an absurd window", [](const std::string& g) { return replaceLine(g, "window ", "window 1920 99999999"); },
     "the height 99999999 is outside 0..16384"},
    {"text after the end", [](const std::string& g) { return g + "e 1 0 key 6 1\n"; }, "text after the end line"},
    {"a pad event of no known kind",
     [](const std::string& g) { return replaceLine(g, "events ", "events 1\ne 1 0 pad 8 0 2 0.5"); },
     "the pad event 8 is outside 0..5"},
    {"a gyro reading that is not a number",
     [](const std::string& g) { return replaceLine(g, "events ", "events 1\ne 1 1 gyro 0 nan 0 0 1"); },
     "x is not a number: 'nan'"},
};

}  // namespace

TEST(ReplayTest, FilesThatAreNotAWholeReplayOfThisBuildAreRefused) {
    const TempDir dir("veyrant-replay");
    const std::string good = dir / "good.vreplay";
    const Outcome rec = run("--no-render --mode JiChu --seed 2 --frames 60 --data-dir " + quoted(dir / "data") +
                            " --record " + quoted(good));
    ASSERT_EQ(rec.status, 0) << rec.err;
    const std::string text = slurp(good);
    // The edits and the 0..59 message rely on this frame count, so it is checked before any case
    // runs.
    ASSERT_NE(text.find("\nframes 60\n"), std::string::npos) << text;
    // The good file itself plays.
    const Outcome ok = run("--no-render --replay " + quoted(good));
    // Shows that the untouched recording is accepted, so each refusal below comes from the edit
    // made to it.
    ASSERT_EQ(ok.status, 0) << ok.err;
    for (const BadFile& b : kBadFiles) {
        SCOPED_TRACE(b.what);
        const std::string made = b.make(text);
        // Fails if an edit found no line to change; otherwise a renamed field would leave the case
        // testing the good file.
        ASSERT_NE(made, text);
        const std::string path = dir.write("bad.vreplay", made);
        const Outcome o = run("--no-render --replay " + quoted(path));
        EXPECT_EQ(o.status, 2);
        // The message must name the option and the path as well as the reason.
        EXPECT_NE(o.err.find("veyrant: --replay: " + path + ": "), std::string::npos) << o.err;
        EXPECT_NE(o.err.find(b.message), std::string::npos) << o.err;
        // A refused file must not print figures, not even for the part before the fault.
        EXPECT_TRUE(testsupport::figureLines(o.out).empty()) << o.out;
    }
    // A file that doesn't exist ends with the same status 2 as a malformed one.
    const Outcome missing = run("--no-render --replay " + quoted(dir / "none.vreplay"));
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("cannot open " + (dir / "none.vreplay")), std::string::npos) << missing.err;
}

// The last run of each mode is kept in the data folder, one file a mode,
// each playing back to its own run's line; the replay carries the stored
// settings the session started from.
TEST(ReplayTest, TheLastRunOfEachModeIsKeptAndPlaysBack) {
    const TempDir dir("veyrant-replay");
    const std::string data = dir / "data";
    // All the sessions share one data folder, so each finds what the earlier ones left there.
    auto play = [&](const std::string& mode, const std::string& seed) {
        const Outcome o = run("--no-render --autoplay --mode " + mode + " --rank 2 --seed " + seed +
                              " --seconds 200 --data-dir " + quoted(data));
        EXPECT_EQ(o.status, 0) << o.err;
        return onlyLine(o);
    };
    // This run's line is dropped on purpose: the later JiChu run with seed 4 must take its place.
    play("JiChu", "3");
    const std::string yali = play("Yali", "5");
    const std::string jichu = play("JiChu", "4");
    std::vector<std::string> kept;
    for (const auto& e : std::filesystem::directory_iterator(data + "/replays")) kept.push_back(e.path().filename());
    // Directory iteration has no set order, so the names are sorted before they are compared.
    // Three runs leave two files.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"JiChu.vreplay", "Yali.vreplay"}));
    EXPECT_EQ(onlyLine(run("--no-render --replay " + quoted(data + "/replays/Yali.vreplay"))), yali);
    EXPECT_EQ(onlyLine(run("--headless --replay " + quoted(data + "/replays/JiChu.vreplay") + " --screenshot-dir " +
                           quoted(dir / "shots"))),
              jichu);
    // The third session started from what the first two stored.
    const std::string text = slurp(data + "/replays/JiChu.vreplay");
    replay::Recording r;
    std::string error;
    ASSERT_TRUE(replay::read(text, versionOf(text), &r, &error)) << error;
    // Checks that some stored settings were carried along, without fixing which ones.
    EXPECT_FALSE(r.settings.empty());
    // Seed 4, not 3, shows that the kept file is from the second JiChu run.
    EXPECT_EQ(r.seed, 4);
}

// A replay that cannot be kept is a log line; the run and its figures go on.
TEST(ReplayTest, AReplayThatCannotBeKeptIsALogLine) {
    const TempDir dir("veyrant-replay");
    const std::string data = dir / "data";
    // A plain file under the name of the replays folder keeps that folder from being made, which
    // forces the failure.
    dir.write("data/replays", "a file where the folder would go");
    const Outcome o = run("--no-render --autoplay --mode SpeedBall --rank 1 --seed 8 --seconds 200 --data-dir " +
                          quoted(data));
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(testsupport::figureLines(o.out).size(), 1u);
    EXPECT_NE(slurp(data + "/veyrant.log").find("replay: the run of SpeedBall could not be kept: cannot write"),
              std::string::npos);
    // A file asked for on the command line that cannot be written: the run
    // still ends with its figures, the exit status and stderr say so.
    const Outcome rec = run("--no-render --autoplay --mode SpeedBall --rank 1 --seed 8 --seconds 200 --data-dir " +
                            quoted(data) + " --record " + quoted(dir / "no/such/folder/run.vreplay"));
    EXPECT_EQ(rec.status, 1);
    // Mode, rank and seed match the run above, so its figures line is the expected one here too.
    EXPECT_EQ(testsupport::figureLines(rec.out), testsupport::figureLines(o.out));
    EXPECT_NE(rec.err.find("veyrant: --record: cannot write " + (dir / "no/such/folder/run.vreplay")), std::string::npos)
        << rec.err;
}

// --replay takes the session's options from its file: the run's own options
// beside it are refused, as --record is for what it cannot record.
TEST(ReplayTest, TheCommandLineRefusesRunOptionsBesideAReplay) {
    struct Case {
        const char* args;
        const char* message;
    };
    // The x.vreplay named here is not created by the test, so the clash of options has to be
    // reported ahead of any trouble opening the file.
    const Case cases[] = {
        {"--replay x.vreplay --mode JiChu", "--replay takes the session's options from its file"},
        {"--replay x.vreplay --seed 3", "--replay takes the session's options from its file"},
        {"--replay x.vreplay --autoplay", "--replay takes the session's options from its file"},
        {"--replay x.vreplay --seconds 5", "--replay takes the session's options from its file"},
        {"--replay x.vreplay --record y.vreplay", "--replay takes the session's options from its file"},
        {"--record y.vreplay --tour", "--record records the game, not the tour"},
        {"--record", "--record needs a file"},
        {"--replay", "--replay needs a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome o = run(std::string("--no-render ") + c.args);
        // Status 2 is also what a refused replay file gives, while a recording that can't be
        // written ends with 1.
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}
