// A run in a real window on a virtual X server, played with the mouse and the
// keyboard through xdotool on the real clock, recorded; the recording played
// back headless gives the figures lines the window printed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/LogLines.h"
#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace {

using Clock = std::chrono::steady_clock;

// Reads the whole file in binary, so bytes come back unchanged. A file that cannot be opened gives
// an empty string, which the callers' checks on the content then report.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A shell command's output and exit status.
std::string sh(const std::string& cmd, int* status = nullptr) {
    const testsupport::CommandResult r = testsupport::runCommand(cmd + " 2>&1");
    if (status) *status = r.status;
    return r.out;
}

// The shell's own lookup decides: "yes" is echoed only if command -v succeeds, so a missing tool
// leaves some other output and the comparison fails.
bool onPath(const std::string& tool) { return sh("command -v " + tool + " >/dev/null && echo yes") == "yes\n"; }

TEST(ReplayWindowTest, AWindowRunPlayedByMouseReplaysHeadlessToItsFigures) {
    for (const char* tool : {"Xvfb", "xdotool"}) ASSERT_TRUE(onPath(tool)) << tool << " is not installed";
    const TempDir dir("veyrant-replay-window");
    testsupport::Xvfb screen(1280, 720);
    ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
    const std::string display = "DISPLAY=" + screen.display();
    const std::string file = dir / "window.vreplay";

    // Forked rather than run through sh(), which returns only when its command has ended: here the
    // test has to drive the game while it runs.
    const pid_t game = fork();
    if (game == 0) {
        // Output and errors go to separate files, so the figures are later read from the output
        // alone and the errors can be shown if the run fails.
        const int out = open((dir / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((dir / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        // putenv keeps the pointer instead of copying the text; display stays alive in the child
        // until execl hands the environment on.
        putenv(const_cast<char*>(display.c_str()));
        const std::string data = dir / "data";
        execl(VEYRANT_BINARY, VEYRANT_BINARY, "--mode", "JiChu", "--rank", "1", "--seed", "21", "--window", "960x540",
              "--seconds", "45", "--data-dir", data.c_str(), "--record", file.c_str(), static_cast<char*>(nullptr));
        // Reached only if execl fails. _exit leaves without running the exit handlers and stream
        // flushes the child inherited from the test program.
        _exit(127);
    }
    ASSERT_GT(game, 0);
    const std::string x = "env " + display + " xdotool";
    std::string window;
    // Searches again until a window turns up or 60 s pass; the game needs time to open it.
    for (auto until = Clock::now() + std::chrono::seconds(60); window.empty() && Clock::now() < until;) {
        window = sh(x + " search --name '^Veyrant$'");
        window = window.substr(0, window.find('\n'));
        // sh() mixes error text into the output, so only a first line made purely of digits counts
        // as a window id; anything else is cleared and the search goes on.
        if (window.find_first_not_of("0123456789") != std::string::npos) window.clear();
    }
    ASSERT_FALSE(window.empty()) << "no window";
    // The player: clicks over the whole field, a drag, the second trigger on
    // the right button and the space bar, at a player's pace (xdotool waits).
    std::string moves = x + " mousemove --window " + window + " 480 270 sleep 4";
    for (int i = 0; i < 100; ++i) {
        // The steps wrap to keep each click inside the 960x540 window: x stays in 60..899 and y in
        // 60..479. For i = 9, x is 60 + 873 % 840 = 93 and y is 60 + 549 % 420 = 189.
        const int px = 60 + (i * 97) % 840, py = 60 + (i * 61) % 420;
        moves += " mousemove --window " + window + " " + std::to_string(px) + " " + std::to_string(py) + " click 1 sleep 0.12";
        // Five drags, at i = 5, 25, 45, 65 and 85.
        if (i % 20 == 5) moves += " mousedown 1 mousemove_relative 40 25 sleep 0.1 mousemove_relative 30 -10 mouseup 1";
        // Four times, at i = 7, 32, 57 and 82.
        if (i % 25 == 7) moves += " click 3 key space";
    }
    int status = 0;
    // One xdotool call plays the whole chain in order. Its sleeps add up to about 16.5 s, well
    // under the 45 passed to --seconds.
    const std::string said = sh(moves, &status);
    EXPECT_EQ(status, 0) << said;

    // Stays -1 unless the game exits normally, so both a passed deadline and death by a signal
    // fail the check for 0 below.
    int exit = -1;
    for (auto until = Clock::now() + std::chrono::seconds(120); Clock::now() < until;) {
        int st = 0;
        // WNOHANG makes waitpid return 0 at once while the game still runs, which lets the loop
        // watch its deadline.
        if (waitpid(game, &st, WNOHANG) == game) {
            exit = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
            break;
        }
    }
    if (exit == -1) {
        kill(game, SIGKILL);
        waitpid(game, nullptr, 0);
    }
    ASSERT_EQ(exit, 0) << slurp(dir / "err");
    const std::vector<std::string> recorded = testsupport::figureLines(slurp(dir / "out"));
    // Needed before recorded[0] is read, and because two empty lists would compare equal at the
    // end.
    ASSERT_FALSE(recorded.empty());
    const std::string text = slurp(file);
    EXPECT_NE(text.find(" touch 0 1 0 "), std::string::npos) << "mouse presses recorded as touch 0";
    EXPECT_NE(text.find(" custom input_secondary_fire"), std::string::npos) << "the right button recorded";
    EXPECT_NE(text.find("\nt 1 "), std::string::npos) << "wall-clock frame lengths recorded";
    // Passes when the text is absent: at least one shot must have been fired, or the comparison
    // would prove little.
    EXPECT_EQ(recorded[0].find("shots=0 "), std::string::npos) << recorded[0];

    // Mode, rank and seed are not given here; the replay gets just the recording and a screenshot
    // folder.
    const std::string replayed = sh("'" + std::string(VEYRANT_BINARY) + "' --headless --replay '" + file +
                                        "' --screenshot-dir '" + (dir / "shots") + "' 2>/dev/null",
                                    &status);
    EXPECT_EQ(status, 0);
    // Compares the number of lines, their order and their full text.
    EXPECT_EQ(testsupport::figureLines(replayed), recorded);
}

// The auto-player in a window: its shots land on the wall clock's frames,
// which the recording keeps; headless, the replay hits the same targets.
TEST(ReplayWindowTest, AnAutoPlayedWindowRunReplaysOnItsRecordedFrameLengths) {
    // xdotool is not needed, since the game plays itself.
    ASSERT_TRUE(onPath("Xvfb")) << "Xvfb is not installed";
    const TempDir dir("veyrant-replay-window");
    testsupport::Xvfb screen(1280, 720);
    ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
    const std::string file = dir / "window.vreplay";
    int status = 0;
    // Nothing has to act on the window from outside, so a blocking call will do. timeout ends a
    // hung game after 180 s with a nonzero status, which the next check catches.
    const std::string played = sh("env DISPLAY=" + screen.display() + " timeout 180 '" + VEYRANT_BINARY +
                                      "' --autoplay --mode SpeedBall --rank 3 --seed 4 --window 800x450 --seconds 30 "
                                      "--data-dir '" + (dir / "data") + "' --record '" + file + "' 2>/dev/null",
                                  &status);
    ASSERT_EQ(status, 0) << played;
    const std::vector<std::string> recorded = testsupport::figureLines(played);
    ASSERT_EQ(recorded.size(), 1u) << played;
    // A run without hits could not show that the replay hits the same targets.
    EXPECT_EQ(recorded[0].find(" hits=0 "), std::string::npos) << recorded[0];
    const std::string text = slurp(file);
    EXPECT_NE(text.find("\nt 1 "), std::string::npos) << "wall-clock frame lengths recorded";
    const std::string replayed = sh("'" + std::string(VEYRANT_BINARY) + "' --headless --replay '" + file +
                                        "' --screenshot-dir '" + (dir / "shots") + "' 2>/dev/null",
                                    &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(testsupport::figureLines(replayed), recorded);
}

}  // namespace
