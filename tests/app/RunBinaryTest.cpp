// The game binary started for one run from the command line.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "devtools/RunSetup.h"
#include "support/Command.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

using testsupport::figureLines;

struct Result {
    int status = -1;
    std::string out, err;
};

// Runs the binary with a fresh data folder (or `dataDir`, kept for the
// caller to look into); stdout and stderr kept apart.
Result runGame(const std::vector<std::string>& args, const std::string& dataDir = "") {
    Result r;
    const TempDir data("veyrant-bin");
    if (data.path().empty()) {
        ADD_FAILURE() << "no temporary data folder";
        return r;
    }
    const std::string dir = dataDir.empty() ? data.path() : dataDir;
    std::string cmd = std::string("'") + VEYRANT_BINARY + "' --data-dir '" + dir + "'";
    for (const std::string& a : args) cmd += " '" + a + "'";
    cmd += " 2>'" + dir + "/stderr.txt'";
    const testsupport::CommandResult run = testsupport::runCommand(cmd);
    r.status = run.status;
    r.out = run.out;
    char buf[4096];
    size_t n;
    if (FILE* e = fopen((dir + "/stderr.txt").c_str(), "r")) {
        while ((n = fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
        fclose(e);
    }
    return r;
}

const std::regex kFigures(
    "run: mode=(\\w+) rank=([1-6]) score=(-?\\d+) kills=(\\d+) shots=(\\d+) hits=(\\d+) misses=(\\d+) "
    "combos=(\\d+) play_time=(\\d+) average_time=(\\d+\\.\\d{3})");

TEST(RunBinaryTest, EveryModePlaysByItselfAndPrintsItsFigures) {
    for (int m = 0; m <= static_cast<int>(Main); ++m) {
        const std::string name = RunSetup::modeName(static_cast<EnemyModeType>(m));
        SCOPED_TRACE(name);
        const Result r = runGame({"--no-render", "--autoplay", "--mode", name, "--rank", "3", "--seconds", "40",
                                  "--seed", "4"});
        EXPECT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = figureLines(r.out);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        std::smatch f;
        ASSERT_TRUE(std::regex_match(lines[0], f, kFigures)) << lines[0];
        EXPECT_EQ(f[1].str(), name);
        const int shots = std::stoi(f[5].str()), hits = std::stoi(f[6].str()), misses = std::stoi(f[7].str());
        EXPECT_GT(shots, 0) << lines[0];
        // The sensitivity test books nothing but the shots.
        if (m != static_cast<int>(Sensivity)) {
            EXPECT_EQ(shots, hits + misses) << lines[0];
        }
        if (m != static_cast<int>(Main)) {
            EXPECT_EQ(f[2].str(), "3");
        }
    }
}

TEST(RunBinaryTest, MainRunEndsOnItsOwnWithKillsAndTheSameSeedGivesTheSameFigures) {
    const std::vector<std::string> args = {"--no-render", "--autoplay", "--mode", "Main", "--seconds", "75",
                                           "--seed", "21"};
    const Result a = runGame(args);
    const Result b = runGame(args);
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    const std::vector<std::string> la = figureLines(a.out), lb = figureLines(b.out);
    ASSERT_EQ(la.size(), 1u);
    ASSERT_EQ(lb.size(), 1u);
    EXPECT_EQ(la[0], lb[0]);
    std::smatch f;
    ASSERT_TRUE(std::regex_match(la[0], f, kFigures)) << la[0];
    EXPECT_GT(std::stoi(f[4].str()), 10);
    EXPECT_EQ(f[9].str(), "60");  // the whole minute: the run ended on its own, then the game quit
    // Drawn headless, the same seed plays the very same run.
    const TempDir shots("veyrant-seeded");
    const Result drawn = runGame({"--headless", "--window", "320x180", "--autoplay", "--mode", "Main", "--seconds",
                                  "75", "--seed", "21", "--screenshot-dir", shots.path()});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    ASSERT_EQ(figureLines(drawn.out).size(), 1u);
    EXPECT_EQ(figureLines(drawn.out)[0], la[0]);
    // Another seed plays another run.
    const Result c = runGame({"--no-render", "--autoplay", "--mode", "Main", "--seconds", "75", "--seed", "22"});
    ASSERT_EQ(figureLines(c.out).size(), 1u);
    EXPECT_NE(figureLines(c.out)[0], la[0]);
}

// The value stored under `key` in the settings store of a data folder ("" when none).
std::string storedValue(const std::string& dataDir, const char* key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open_v2((dataDir + "/UserDefault.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM data WHERE key=?1", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, key, -1, SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
        }
    }
    sqlite3_close(db);
    return value;
}

// The quit after the result screen used to come while the result was still
// counting, before the best, the histories and the leaderboard were written.
TEST(RunBinaryTest, AMainRunQuitsOnlyOnceItsResultIsStored) {
    const std::vector<std::string> ways[] = {{"--no-render"}, {"--headless", "--window", "320x180"}};
    for (const std::vector<std::string>& way : ways) {
        SCOPED_TRACE(way[0]);
        const TempDir data("veyrant-stored-run");
        std::vector<std::string> args = way;
        args.insert(args.end(), {"--autoplay", "--mode", "Main", "--seconds", "75", "--seed", "21"});
        const Result r = runGame(args, data.path());
        ASSERT_EQ(r.status, 0) << r.err;
        const std::vector<std::string> lines = figureLines(r.out);
        ASSERT_EQ(lines.size(), 1u) << r.out;
        std::smatch f;
        ASSERT_TRUE(std::regex_match(lines[0], f, kFigures)) << lines[0];
        const std::string best = storedValue(data.path(), "UserDataKey310");
        ASSERT_FALSE(best.empty());
        // The result's rewards only add to the run's score.
        EXPECT_GE(std::stoi(best), std::stoi(f[3].str()));
        EXPECT_EQ(storedValue(data.path(), "KEY_SCORES"), best + ".00");
        char time[32];
        std::snprintf(time, sizeof time, "%.2f", std::stod(f[10].str()));
        EXPECT_EQ(storedValue(data.path(), "KEY_REACTIONTIMES"), time);
        std::FILE* board = std::fopen((data / "leaderboard.json").c_str(), "r");
        ASSERT_NE(board, nullptr);
        char text[256] = {};
        std::fread(text, 1, sizeof text - 1, board);
        std::fclose(board);
        EXPECT_EQ(std::string(text), "{\"main\":[" + best + "]}");
    }
}

TEST(RunBinaryTest, HeadlessRunSavesItsScreenshots) {
    namespace fs = std::filesystem;
    const TempDir shots("veyrant-shots");
    const std::string& dir = shots.path();
    const Result r = runGame({"--headless", "--autoplay", "--mode", "JiChu", "--rank", "1", "--seconds", "40",
                              "--screenshot-dir", dir, "--seed", "3", "--window", "640x360"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(figureLines(r.out).size(), 1u);
    for (const char* f : {"screen_loading.png", "run_10s.png", "run_end.png"})
        EXPECT_TRUE(fs::exists(dir + "/" + f)) << f;
    // A 20 s drill has no 30 s picture; the screens (home is skipped, the run, the result) do.
    EXPECT_FALSE(fs::exists(dir + "/run_30s.png"));
    int screens = 0;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("screen_", 0) == 0) ++screens;
    EXPECT_GE(screens, 2);
}

// Pictures and sounds of the run gone from the resources: logged, drawn as
// nothing, and the run plays to its end.
TEST(RunBinaryTest, MissingPicturesAndSoundsDoNotStopARun) {
    namespace fs = std::filesystem;
    const TempDir copy("veyrant-res");
    const std::string& root = copy.path();
    ASSERT_FALSE(root.empty()) << "no temporary folder";
    const fs::path built = fs::path(VEYRANT_BINARY).parent_path();
    fs::copy(built / "res", fs::path(root) / "res", fs::copy_options::recursive);
    fs::copy(built / "fonts", fs::path(root) / "fonts", fs::copy_options::recursive);
    const std::vector<std::string> gone = {"btn_shoot.png",  "btn_back.png",     "loading.png",     "shoot_empty.png",
                                           "enemy_skull.png", "enemy_bullet.png", "timeover_text.png",
                                           "lifeover_logo.png", "miss_text.png",  "game_ready_go.png",
                                           "guide_slide.png", "set2_btn_empty.png"};
    int removed = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(root) / "res")) {
        const std::string name = e.path().filename().string();
        const bool sound = e.path().extension() == ".mp3" || e.path().extension() == ".ogg" ||
                           e.path().extension() == ".wav";
        if (e.is_regular_file() && (sound || std::find(gone.begin(), gone.end(), name) != gone.end())) {
            fs::remove(e.path());
            ++removed;
        }
    }
    EXPECT_GT(removed, static_cast<int>(gone.size()));
    for (const char* mode : {"Main", "ZenMode", "Ganrao"}) {
        SCOPED_TRACE(mode);
        const Result r = runGame({"--no-render", "--autoplay", "--mode", mode, "--seconds", "75", "--res-dir", root});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(figureLines(r.out).size(), 1u) << r.out;
    }
    const Result drawn = runGame({"--headless", "--window", "640x360", "--autoplay", "--mode", "JiChu", "--seconds",
                                  "40", "--res-dir", root, "--screenshot-dir", root + "/shots"});
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_EQ(figureLines(drawn.out).size(), 1u);
}

TEST(RunBinaryTest, RefusesAnUnknownModeWithTheListOfNames) {
    for (const char* bad : {"main", "Zen", "", "Mainx"}) {
        const Result r = runGame({"--no-render", "--mode", bad});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("JiChu, Fangshoufanji"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("SpeedBall, Main"), std::string::npos) << r.err;
        EXPECT_TRUE(figureLines(r.out).empty());
    }
}

TEST(RunBinaryTest, SensitivityTestRunsUntilTheTimeLimit) {
    const Result r = runGame({"--no-render", "--autoplay", "--mode", "Sensivity", "--seconds", "30", "--seed", "2"});
    EXPECT_EQ(r.status, 0);
    const std::vector<std::string> lines = figureLines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    std::smatch f;
    ASSERT_TRUE(std::regex_match(lines[0], f, kFigures)) << lines[0];
    EXPECT_EQ(f[2].str(), "3");
    EXPECT_EQ(f[3].str(), "0");  // no score in the sensitivity test
    EXPECT_GT(std::stoi(f[5].str()), 10);
}

// The sensitivity test has no timer, so a scripted run of it used to go on
// until its limit (or for ever): the auto-player now leaves it by its back
// button after 30 s, the figures are printed and the game quits.
TEST(RunBinaryTest, TheAutoPlayerLeavesTheSensitivityTestAfterThirtySeconds) {
    const Result r = runGame({"--no-render", "--autoplay", "--mode", "Sensivity", "--seconds", "600", "--seed", "2"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = figureLines(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.out;
    std::smatch f;
    ASSERT_TRUE(std::regex_match(lines[0], f, kFigures)) << lines[0];
    EXPECT_EQ(f[1].str(), "Sensivity");
    EXPECT_EQ(f[9].str(), "30");  // not the 600 s limit
    EXPECT_GT(std::stoi(f[5].str()), 10);
}

}  // namespace
