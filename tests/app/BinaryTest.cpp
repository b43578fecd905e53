#include <gtest/gtest.h>

#include <fcntl.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "support/TempDir.h"
#include "support/Xvfb.h"

namespace {

struct RunResult {
    int status = -1;  // exit status; -1 when killed or not run
    std::string out, err;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the game binary with arguments (plus --data-dir) and extra environment
// entries. A run that has not ended after `limitSeconds` is killed and counts
// as failed, so a binary that loops for ever fails the test instead of
// hanging it.
// `whileRunning`, when given, is called with the process id as the binary runs,
// until it returns true (say, once it has sent the process a signal).
RunResult runBinary(const std::vector<std::string>& args, const std::string& dataDir,
              const std::vector<std::string>& env = {}, int limitSeconds = 120,
              const std::function<bool(pid_t)>& whileRunning = {}) {
    RunResult r;
    if (dataDir.empty()) {
        ADD_FAILURE() << "no temporary data folder";
        return r;
    }
    const std::string outPath = dataDir + "/.stdout", errPath = dataDir + "/.stderr";
    pid_t pid = fork();
    if (pid == 0) {
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0) _exit(126);
        dup2(out, 1);
        dup2(err, 2);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv;
        std::string bin = VEYRANT_BINARY;
        argv.push_back(const_cast<char*>(bin.c_str()));
        std::vector<std::string> all(args);
        all.push_back("--data-dir");
        all.push_back(dataDir);
        for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0) return r;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limitSeconds);
    int status = 0;
    bool poked = !whileRunning;
    for (;;) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) break;
        if (done < 0) return r;
        if (!poked) poked = whileRunning(pid);
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            r.err = readFile(errPath);
            ADD_FAILURE() << "still running after " << limitSeconds << " s; killed";
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = readFile(outPath);
    r.err = readFile(errPath);
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return r;
}

int runStatus(const std::vector<std::string>& args, const std::string& dataDir) {
    return runBinary(args, dataDir).status;
}

std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (auto& a : args) s += a + " ";
    return s;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(BinaryTest, RunsFramesWithoutRenderingAndRejectsBadOptions) {
    const TempDir dir("veyrant-app");
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--no-render", "--frames", "120"}, 0},
        {{"--no-render", "--seconds", "0.5", "--seed", "7"}, 0},
        {{"--frames"}, 2},
        {{"--frames", "ten"}, 2},
        {{"--language", "xx"}, 2},
        {{"--bogus"}, 2},
        {{"--help"}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(runStatus(c.args, dir.path()), c.status) << joined(c.args);
}

// A limit of zero or less used to run for ever; a rank outside 1..6 names no
// rank; a window side of 2^30 crashed the GL driver, and huge numbers were
// cast to integers they do not fit.
TEST(BinaryTest, RefusesValuesOutsideTheirRange) {
    const TempDir dir("veyrant-app");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;  // on stderr; "" for nothing in particular
    };
    const char* kRanks = "1, 2, 3, 4, 5, 6";
    const Case cases[] = {
        {{"--frames", "0"}, 2, "--frames must be above 0"},
        {{"--frames", "-5"}, 2, "--frames must be above 0"},
        {{"--frames", "2.5"}, 2, "whole number"},
        {{"--seconds", "0"}, 2, "--seconds must be above 0"},
        {{"--seconds", "-0.5"}, 2, "--seconds must be above 0"},
        {{"--seconds", "inf"}, 2, "--seconds expects a number"},
        {{"--rank", "0"}, 2, kRanks},
        {{"--rank", "7"}, 2, kRanks},
        {{"--rank", "-1"}, 2, kRanks},
        {{"--rank", "2.5"}, 2, kRanks},
        {{"--screenshot-at", "-1"}, 2, "--screenshot-at"},
        {{"--window", "1073741824x720", "--frames", "1"}, 2, "--window sides must be 64 to 16384"},
        {{"--window", "720x99999999999999999999", "--frames", "1"}, 2, "--window sides must be 64 to 16384"},
        {{"--window", "16385x720", "--frames", "1"}, 2, "--window sides must be 64 to 16384"},
        {{"--window", "63x720", "--frames", "1"}, 2, "--window sides must be 64 to 16384"},
        {{"--window", "-720x720", "--frames", "1"}, 2, "--window expects WxH"},
        {{"--seed", "1e300", "--frames", "1"}, 2, "--seed expects a whole number"},
        {{"--seed", "-1e300", "--frames", "1"}, 2, "--seed expects a whole number"},
        {{"--frames", "1e300"}, 2, "--frames expects a whole number"},
        {{"--window", "16384x64", "--frames", "1"}, 0, ""},
        {{"--seed", "-12", "--frames", "1"}, 0, ""},
        {{"--rank", "1", "--frames", "3"}, 0, ""},
        {{"--rank", "6", "--seconds", "0.05"}, 0, ""},
        {{"--frames", "1"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), "--no-render");
        const RunResult r = runBinary(args, dir.path(), {}, 60);
        EXPECT_EQ(r.status, c.status) << joined(args) << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << joined(args) << "\n" << r.err;
    }
}

// Every option the README's command-line table documents is in --help.
TEST(BinaryTest, HelpListsEveryDocumentedOption) {
    const TempDir dir("veyrant-app");
    const RunResult r = runBinary({"--help"}, dir.path());
    ASSERT_EQ(r.status, 0);
    const std::string readme = readFile(std::string(VEYRANT_SOURCE_DIR) + "/README.md");
    const size_t table = readme.find("## Command line");
    ASSERT_NE(table, std::string::npos);
    std::set<std::string> documented;
    const std::regex option("`(--[a-z][a-z-]*)");
    for (const std::string& line : lines(readme.substr(table))) {
        if (line.rfind("## ", 0) == 0 && line != "## Command line") break;
        if (line.rfind("| `--", 0) != 0) continue;
        for (std::sregex_iterator it(line.begin(), line.end(), option), end; it != end; ++it)
            documented.insert((*it)[1]);
    }
    EXPECT_TRUE(documented.count("--res-dir"));
    EXPECT_TRUE(documented.count("--verbose"));
    EXPECT_GE(documented.size(), 15u);
    for (const std::string& o : documented) EXPECT_NE(r.out.find(o + " "), std::string::npos) << o;
}

TEST(BinaryTest, ScreenshotAfterTheEndOfTheRunSaysNoPictureWasTaken) {
    struct Case {
        std::vector<std::string> limit;
        const char* at;
        bool taken;
    };
    const Case cases[] = {
        {{"--frames", "30"}, "5", false},
        {{"--frames", "59"}, "1", false},
        {{"--frames", "60"}, "1", true},
        {{"--seconds", "2"}, "2.5", false},
        {{"--seconds", "2"}, "1.5", true},
    };
    for (const Case& c : cases) {
        const TempDir dir("veyrant-app");
        const std::string shots = dir / "shots";
        std::vector<std::string> args = {"--headless", "--window", "320x240", "--screenshot-dir", shots,
                                         "--screenshot-at", c.at};
        args.insert(args.end(), c.limit.begin(), c.limit.end());
        const RunResult r = runBinary(args, dir.path());
        EXPECT_EQ(r.status, 0) << joined(args) << r.err;
        const bool saysMissed = r.err.find("no picture was taken") != std::string::npos;
        EXPECT_EQ(saysMissed, !c.taken) << joined(args) << "\n" << r.err;
        size_t pictures = 0;
        std::error_code ec;
        // The folder also gets a picture of every settled screen ("screen_NNN...").
        for (auto& e : std::filesystem::directory_iterator(shots, ec))
            pictures += e.path().filename().string().rfind("at_", 0) == 0;
        EXPECT_EQ(pictures, c.taken ? 1u : 0u) << joined(args);
    }
}

using testsupport::Xvfb;

// Each run appends a header line (version, options, machine) and then
// time-stamped lines to veyrant.log, in every mode.
TEST(BinaryTest, EveryModeLogsAHeaderAndTimeStampedLines) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    struct utsname u {};
    ASSERT_EQ(uname(&u), 0);
    const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} .*)");
    const std::regex header(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} veyrant \S+ \| options: (.*) \| machine: (.*)$)");
    struct Mode {
        const char* name;
        std::vector<std::string> args;
        std::vector<std::string> env;
    };
    const Mode modes[] = {
        {"no-render", {"--no-render"}, {}},
        {"headless", {"--headless"}, {}},
        {"window", {"--window", "320x240"}, {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"}},
    };
    for (const Mode& m : modes) {
        const TempDir dir("veyrant-app");
        std::vector<std::string> args = m.args;
        args.insert(args.end(), {"--demo", "widgets", "--frames", "90"});
        for (int run = 0; run < 2; ++run) {
            const RunResult r = runBinary(args, dir.path(), m.env);
            ASSERT_EQ(r.status, 0) << m.name << "\n" << r.err;
        }
        const std::vector<std::string> log = lines(readFile(dir / "veyrant.log"));
        ASSERT_FALSE(log.empty()) << m.name;
        std::vector<size_t> headers;
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_TRUE(std::regex_match(log[i], stamp)) << m.name << ": " << log[i];
            std::smatch h;
            if (!std::regex_match(log[i], h, header)) continue;
            headers.push_back(i);
            EXPECT_EQ(h[1].str(), joined(args) + "--data-dir " + dir.path()) << m.name;
            EXPECT_NE(h[2].str().find(u.machine), std::string::npos) << h[2];
            EXPECT_NE(h[2].str().find(u.sysname), std::string::npos) << h[2];
        }
        // Two runs, each opening with its header.
        ASSERT_EQ(headers.size(), 2u) << m.name;
        EXPECT_EQ(headers[0], 0u) << m.name;
    }
}

// The game's "@..."/"*..." lines and per-reading chatter stay out of the
// default level; --verbose or VEYRANT_LOG=debug lets them through.
TEST(BinaryTest, DebugLinesOnlyAtTheDebugLevel) {
    struct Case {
        std::vector<std::string> extraArgs;
        std::vector<std::string> env;
        bool debug;
    };
    const Case cases[] = {
        {{}, {}, false},
        {{}, {"VEYRANT_LOG=info"}, false},
        {{"--verbose"}, {}, true},
        {{}, {"VEYRANT_LOG=debug"}, true},
    };
    // Past the stamp: a line whose text starts with '@' or '*'.
    const std::regex debugLine(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} [@*].*)");
    for (const Case& c : cases) {
        const TempDir dir("veyrant-app");
        // The widgets demo rolls number labels, which log their arithmetic.
        std::vector<std::string> args = {"--no-render", "--demo", "widgets", "--frames", "90"};
        args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
        const RunResult r = runBinary(args, dir.path(), c.env);
        ASSERT_EQ(r.status, 0) << r.err;
        int inFile = 0, onStderr = 0;
        for (const std::string& l : lines(readFile(dir / "veyrant.log"))) inFile += std::regex_match(l, debugLine);
        for (const std::string& l : lines(r.err)) onStderr += std::regex_match(l, debugLine);
        const std::string what = joined(c.extraArgs) + (c.env.empty() ? "" : c.env[0]);
        if (c.debug) {
            EXPECT_GT(inFile, 0) << what;
            EXPECT_EQ(inFile, onStderr) << what;
        } else {
            EXPECT_EQ(inFile, 0) << what;
            EXPECT_EQ(onStderr, 0) << what;
            // The header and the ordinary lines are still there.
            EXPECT_NE(readFile(dir / "veyrant.log").find("| options:"), std::string::npos) << what;
        }
    }
}

// The style from the environment is the stored setting's: the pictures of
// that style are found from the start (the target pictures were once
// measured before any folder was set, so every target got the fallback size).
TEST(BinaryTest, TheStyleFromTheEnvironmentFindsEveryPicture) {
    for (const char* style : {"", "VEYRANT_STYLE=day", "VEYRANT_STYLE=night"}) {
        const TempDir dir("veyrant-app");
        std::vector<std::string> env;
        if (*style) env.push_back(style);
        const RunResult r = runBinary({"--no-render", "--frames", "60", "--verbose"}, dir.path(), env);
        ASSERT_EQ(r.status, 0) << style << "\n" << r.err;
        EXPECT_EQ(r.err.find("not found"), std::string::npos) << style << "\n" << r.err;
        EXPECT_EQ(r.err.find("cannot read enemy_"), std::string::npos) << style << "\n" << r.err;
    }
}

// SIGTERM and SIGINT used to reach only a window's loop: a headless or
// no-render game ran on at full speed. Every mode now quits as a quit does:
// the figures of a run still going, a store that opens cleanly afterwards.
TEST(BinaryTest, SigtermAndSigintQuitEveryModeCleanly) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> env;
        const char* waitFor;  // in the log, before the signal goes
        bool inRun;           // a run is going when the signal comes
    };
    const std::vector<std::string> window = {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"};
    const Case cases[] = {
        {"no-render, home", {"--no-render"}, {}, "| options:", false},
        {"headless, a main run", {"--headless", "--window", "320x180", "--autoplay", "--mode", "Main"}, {},
         "run started: mode=Main", true},
        {"window, home", {"--window", "320x240"}, window, "| options:", false},
    };
    for (const Case& c : cases) {
        for (int sig : {SIGTERM, SIGINT}) {
            const std::string what = std::string(c.what) + (sig == SIGTERM ? ", SIGTERM" : ", SIGINT");
            SCOPED_TRACE(what);
            const TempDir dir("veyrant-app");
            const std::string logPath = dir / "veyrant.log";
            const RunResult r = runBinary(c.args, dir.path(), c.env, 60, [&](pid_t pid) {
                if (readFile(logPath).find(c.waitFor) == std::string::npos) return false;
                kill(pid, sig);
                return true;
            });
            EXPECT_EQ(r.status, 0) << r.err;
            const std::string log = readFile(logPath);
            EXPECT_NE(log.find(sig == SIGTERM ? "quitting on SIGTERM" : "quitting on SIGINT"), std::string::npos)
                << log;
            std::vector<std::string> figures;
            for (const std::string& l : lines(r.out))
                if (l.rfind("run: ", 0) == 0) figures.push_back(l);
            if (c.inRun) {
                ASSERT_EQ(figures.size(), 1u) << r.out;
                EXPECT_NE(figures[0].find("run: mode=Main "), std::string::npos) << figures[0];
            } else {
                EXPECT_TRUE(figures.empty()) << r.out;
            }
            // The store is whole: it passes SQLite's own check and nothing was moved aside.
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2((dir / "UserDefault.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                      SQLITE_OK);
            std::string check;
            sqlite3_exec(
                db, "PRAGMA integrity_check",
                [](void* out, int, char** cells, char**) {
                    *static_cast<std::string*>(out) += cells[0] ? cells[0] : "";
                    return 0;
                },
                &check, nullptr);
            sqlite3_close(db);
            EXPECT_EQ(check, "ok");
            for (const auto& e : std::filesystem::directory_iterator(dir.path()))
                EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
        }
    }
}

// Without its resource folder the game once drew a black window without a
// word, and the tour stopped half-way yet exited 0. Now the folder is named,
// with how to build it, on stderr and on screen; a tour or a run asked for exits non-zero.
TEST(BinaryTest, AMissingResourceFolderIsNamedAndAScriptedRunFails) {
    const TempDir dir("veyrant-app");
    const std::string empty = dir / "empty", noFonts = dir / "no-fonts";
    std::filesystem::create_directories(empty);
    std::filesystem::create_directories(noFonts + "/res");
    struct Case {
        const char* what;
        std::string root;
        std::vector<std::string> args;
        int status;
        std::string missing;
    };
    const std::string shots = dir / "shots";
    const Case cases[] = {
        {"the tour", empty, {"--no-render", "--tour"}, 1, empty + "/res"},
        {"a run", empty, {"--no-render", "--autoplay", "--mode", "Main"}, 1, empty + "/res"},
        {"the tour without fonts", noFonts, {"--headless", "--tour", "--screenshot-dir", shots}, 1, noFonts + "/fonts"},
        {"home", empty,
         {"--headless", "--window", "640x360", "--seconds", "1", "--screenshot-at", "0.5", "--screenshot-dir", shots},
         0, empty + "/res"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(shots);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--res-dir", c.root});
        const RunResult r = runBinary(args, dir.path(), {}, 60);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find("resource folder " + c.missing + " is missing"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("--target assets"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("run: "), std::string::npos) << r.out;
        if (c.status != 0) continue;
        // The same words on screen: light text in the middle of the dark picture.
        SDL_Surface* loaded = IMG_Load((shots + "/at_0.50s.png").c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        int light = 0, total = 0;
        const auto* px = static_cast<const Uint8*>(picture->pixels);
        for (int y = picture->h / 3; y < picture->h * 2 / 3; ++y)
            for (int x = 0; x < picture->w; ++x, ++total) {
                const Uint8* p = px + y * picture->pitch + x * 4;
                light += p[0] + p[1] + p[2] > 3 * 180;
            }
        SDL_FreeSurface(picture);
        EXPECT_GT(light, total / 100) << "no text on screen";
        EXPECT_LT(light, total / 2);
    }
}

}  // namespace

// --fixed-step puts a window run on game time (1/60 s per frame): the same
// seed plays the same run, however the machine keeps up.
TEST(BinaryTest, AWindowRunWithAFixedStepRepeats) {
    Xvfb x;
    ASSERT_FALSE(x.display().empty()) << "Xvfb did not start";
    const std::vector<std::string> args = {"--window", "480x270", "--mode", "Main", "--autoplay", "--seconds", "8",
                                           "--seed", "21", "--fixed-step"};
    const std::vector<std::string> env = {"DISPLAY=" + x.display(), "SDL_AUDIODRIVER=dummy"};
    std::string figures[2];
    for (std::string& f : figures) {
        const TempDir dir("veyrant-app");
        const RunResult r = runBinary(args, dir.path(), env);
        ASSERT_EQ(r.status, 0) << r.err;
        for (const std::string& l : lines(r.out))
            if (l.rfind("run: mode=Main ", 0) == 0) f = l;
        ASSERT_FALSE(f.empty()) << r.out;
    }
    EXPECT_EQ(figures[0], figures[1]);
    std::smatch kills;
    ASSERT_TRUE(std::regex_search(figures[0], kills, std::regex(R"( kills=(\d+) )")));
    EXPECT_GT(std::stoi(kills[1]), 0) << figures[0];
}
