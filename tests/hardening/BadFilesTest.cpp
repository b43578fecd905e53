// Every kind of file the game reads, damaged one way at a time: the game
// still starts and walks every screen with its runs, names what it could not
// read, and destroys nothing it found (a damaged store is moved aside, the
// player's other files and settings stay).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "hardening/Processes.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

enum class Damage { Truncated, Empty, Garbage, Directory, Unreadable };

const char* nameOf(Damage d) {
    switch (d) {
        case Damage::Truncated: return "truncated";
        case Damage::Empty: return "zero-length";
        case Damage::Garbage: return "garbage";
        case Damage::Directory: return "a directory";
        case Damage::Unreadable: return "unreadable";
    }
    return "?";
}

struct Kind {
    const char* path;  // under the data folder, or under the resource root when resource
    bool resource;
    // What the log must say when the file is damaged (null: nothing need be
    // said; the store's own journal files are SQLite's to rebuild quietly,
    // and a log or call log that cannot be read is never read).
    const char* named;
};

const Kind kKinds[] = {
    {"UserDefault.sqlite", false, "UserDefault.sqlite"},
    {"UserDefault.sqlite-wal", false, nullptr},
    {"UserDefault.sqlite-shm", false, nullptr},
    {"leaderboard.json", false, "leaderboard file"},
    {"veyrant.log", false, nullptr},
    {"host_calls.jsonl", false, nullptr},
    {"res/style/style_night/enemy_1.png", true, "enemy_1.png"},
    {"res/language/en/title.png", true, "title.png"},
    {"res/music/sound_hit.mp3", true, "sound_hit.mp3"},
    {"res/music/sound_downtime.m4a", true, "sound_downtime.m4a"},
    {"fonts/en_content.ttf", true, "en_content.ttf"},
    {"res/language.xml", true, "language.xml"},
    {"res/plist/energy_drop.plist", true, "energy_drop.plist"},
};

const Damage kDamages[] = {Damage::Truncated, Damage::Empty, Damage::Garbage, Damage::Directory,
                           Damage::Unreadable};

// Every screen and board, with the auto-player's runs; debug lines too, where
// the game's own readers say what they could not use.
const std::vector<std::string> kTour = {"--no-render", "--tour", "--seed", "21", "--verbose"};

std::vector<std::string> game(const std::string& dataDir, const std::string& resRoot,
                              const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VEYRANT_BINARY, "--data-dir", dataDir};
    if (!resRoot.empty()) argv.insert(argv.end(), {"--res-dir", resRoot});
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The resource root as links to the built one, so one file can be replaced.
void linkResources(const std::string& dest) {
    const fs::path from = VEYRANT_RES_ROOT;
    for (const char* top : {"res", "fonts"}) {
        fs::create_directories(fs::path(dest) / top);
        for (auto it = fs::recursive_directory_iterator(from / top); it != fs::recursive_directory_iterator(); ++it) {
            const fs::path rel = fs::relative(it->path(), from);
            if (it->is_directory()) fs::create_directories(fs::path(dest) / rel);
            else fs::create_symlink(it->path(), fs::path(dest) / rel);
        }
    }
}

void damage(const fs::path& file, Damage d) {
    std::string bytes;
    if (fs::exists(file)) bytes = hardening::readFile(file.string());
    fs::remove_all(file);
    switch (d) {
        case Damage::Truncated: std::ofstream(file, std::ios::binary) << bytes.substr(0, bytes.size() / 2); break;
        case Damage::Empty: std::ofstream(file, std::ios::binary).flush(); break;
        case Damage::Garbage: {
            std::string junk;
            for (size_t i = 0; i < std::max<size_t>(bytes.size(), 512); ++i)
                junk.push_back(static_cast<char>((i * 131 + 17) % 251));
            std::ofstream(file, std::ios::binary) << junk;
            break;
        }
        case Damage::Directory: fs::create_directories(file / "inside"); break;
        case Damage::Unreadable:
            std::ofstream(file, std::ios::binary) << bytes;
            ::chmod(file.c_str(), 0);
            break;
    }
}

// Runs as nobody when we are root (root reads any file whatever its mode).
std::vector<std::string> asNobody(std::vector<std::string> argv) {
    if (::geteuid() != 0) return argv;
    argv.insert(argv.begin(), {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    return argv;
}

void chownTree(const fs::path& root) {
    if (::geteuid() != 0) return;
    ::chown(root.c_str(), 65534, 65534);
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it)
        ::lchown(it->path().c_str(), 65534, 65534);
}

class BadFilesTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        lived = new TempDir("veyrant-bad");
        // A data folder a player has used: settings, a result, the boards and the logs.
        const std::string data = lived->path() + "/data";
        fs::create_directories(data);
        const hardening::Exit e =
            hardening::run(game(data, "", {"--no-render", "--tour", "--seed", "20"}), lived->path());
        ASSERT_EQ(e.code, 0) << e.err;
        ASSERT_TRUE(fs::exists(data + "/leaderboard.json"));
        before = new hardening::StoreState(hardening::readState(data, lived->path()));
        ASSERT_EQ(before->integrity, "ok");
    }
    static void TearDownTestSuite() {
        delete before;
        delete lived;
    }

    struct Outcome {
        std::string damaged;  // the damaged file's bytes as left for the game
        hardening::Exit exit;
        std::string log;  // stderr: every log line goes there too
        hardening::StoreState after;
    };

    // The lived-in folder with one file damaged, then the tour on it.
    Outcome play(const Kind& k, Damage d, const std::string& caseDir) {
        const std::string data = caseDir + "/data", res = k.resource ? caseDir + "/resroot" : "";
        hardening::copyFolder(lived->path() + "/data", data);
        if (k.resource) linkResources(res);
        const fs::path file = fs::path(k.resource ? res : data) / k.path;
        damage(file, d);
        Outcome o;
        if (fs::is_regular_file(file)) o.damaged = hardening::readFile(file.string());
        std::vector<std::string> argv = game(data, res, kTour);
        if (d == Damage::Unreadable) {
            fs::permissions(caseDir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
            chownTree(data);
            argv = asNobody(argv);
        }
        o.exit = hardening::run(argv, caseDir);
        o.log = o.exit.err;
        o.after = hardening::readState(data, caseDir);
        return o;
    }

    static TempDir* lived;
    static hardening::StoreState* before;
};
TempDir* BadFilesTest::lived = nullptr;
hardening::StoreState* BadFilesTest::before = nullptr;

void checkOutcome(const Kind& k, Damage d, const BadFilesTest::Outcome& o, const hardening::StoreState& before,
                  const std::string& data) {
    EXPECT_FALSE(o.exit.signaled) << "killed by signal " << o.exit.signal << "\n" << o.log;
    EXPECT_EQ(o.exit.code, 0) << o.log;
    EXPECT_GE(testsupport::figureLines(o.exit.out).size(), 1u) << "no run reached its result\n" << o.log;
    EXPECT_EQ(o.log.find("Assert failed"), std::string::npos) << o.log;
    const std::string base = fs::path(k.path).filename().string();
    const bool storeDamaged = std::string(k.path).rfind("UserDefault.sqlite", 0) == 0;
    bool lost = false;
    for (const auto& kv : before.values) lost |= !o.after.values.count(kv.first);
    // A picture, sound, font or text table the game cannot use matters at
    // once; a data file matters when what it held is gone.
    // Half a sound still plays (the decoder keeps what it could read).
    const bool sound = base.find(".mp3") != std::string::npos || base.find(".m4a") != std::string::npos;
    if (k.named && (k.resource || !storeDamaged || lost) && !(sound && d == Damage::Truncated)) {
        EXPECT_NE(o.log.find(k.named), std::string::npos) << "nothing says " << base << " was unusable\n" << o.log;
    }
    EXPECT_EQ(o.after.integrity, "ok");
    if (!storeDamaged) {
        // Every setting the player had is still there.
        for (const auto& kv : before.values) EXPECT_TRUE(o.after.values.count(kv.first)) << kv.first << " lost";
    } else if (lost && std::string(k.path) == "UserDefault.sqlite" && !o.damaged.empty()) {
        // A store that could not be used is kept: moved aside, or left as it was.
        bool kept = hardening::readFile(data + "/UserDefault.sqlite") == o.damaged;
        for (const auto& e : fs::directory_iterator(data)) {
            const std::string n = e.path().filename().string();
            kept |= n.rfind("UserDefault.sqlite.corrupt-", 0) == 0 && n.find("-wal") == std::string::npos &&
                    n.find("-shm") == std::string::npos && hardening::readFile(e.path().string()) == o.damaged;
        }
        EXPECT_TRUE(kept) << "the damaged store is gone";
    }
    if (std::string(k.path) != "leaderboard.json") {
        EXPECT_TRUE(o.after.leaderboard.has_value()) << "leaderboard lost";
    }
}

TEST_F(BadFilesTest, EveryFileKindDamagedEveryWayLeavesAPlayableGameThatSaysSoAndKeepsTheRest) {
    int cases = 0;
    for (const Kind& k : kKinds)
        for (Damage d : kDamages) {
            SCOPED_TRACE(std::string(k.path) + " " + nameOf(d));
            const TempDir dir("veyrant-bad-case");
            const Outcome o = play(k, d, dir.path());
            checkOutcome(k, d, o, *before, dir.path() + "/data");
            ++cases;
        }
    std::printf("bad files: %d cases\n", cases);
}

// The data folder itself: a file in its place, a folder the game may not
// enter, a disk with no room left. The game still plays, says so, and keeps
// what was there.
TEST_F(BadFilesTest, AnUnusableDataFolderStillPlaysSaysSoAndKeepsWhatWasThere) {
    struct Case {
        const char* what;
        bool asNobody;
    };
    for (const Case c : {Case{"a file in its place", false}, Case{"a folder it may not enter", true}}) {
        SCOPED_TRACE(c.what);
        const TempDir dir("veyrant-bad-case");
        fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        const std::string data = dir.path() + "/data";
        std::string kept;
        if (c.asNobody) {
            hardening::copyFolder(lived->path() + "/data", data);
            fs::permissions(data, fs::perms::none);
            kept = hardening::readFile(data + "/UserDefault.sqlite");
        } else {
            kept = "the player's own file";
            std::ofstream(data) << kept;
        }
        std::vector<std::string> argv = game(data, "", kTour);
        if (c.asNobody) argv = asNobody(argv);
        const hardening::Exit e = hardening::run(argv, dir.path());
        EXPECT_EQ(e.code, 0) << e.err;
        EXPECT_GE(testsupport::figureLines(e.out).size(), 1u) << e.err;
        EXPECT_NE(e.err.find(data), std::string::npos) << "nothing names the folder\n" << e.err;
        fs::permissions(data, fs::perms::owner_all);
        EXPECT_EQ(hardening::readFile(c.asNobody ? data + "/UserDefault.sqlite" : data), kept);
    }
}

TEST_F(BadFilesTest, AFullDiskLosesNoSettingAndStopsNoRun) {
    const TempDir dir("veyrant-bad-case");
    const std::string data = dir.path() + "/data";
    fs::create_directories(data);
    if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "no small disk to fill here (mount needs root): " << std::strerror(errno);
    struct Unmount {
        std::string at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{data};
    for (const auto& entry : fs::directory_iterator(lived->path() + "/data"))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), fs::path(data) / entry.path().filename());
    {
        // Fill every byte that is left.
        std::ofstream fill(data + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), block.size())) {
        }
    }
    const hardening::Exit e = hardening::run(game(data, "", kTour), dir.path());
    EXPECT_FALSE(e.signaled) << e.err;
    EXPECT_EQ(e.code, 0) << e.err;
    EXPECT_GE(testsupport::figureLines(e.out).size(), 1u) << e.err;
    const hardening::StoreState after = hardening::readState(data, dir.path());
    EXPECT_EQ(after.integrity, "ok");
    for (const auto& kv : before->values) EXPECT_TRUE(after.values.count(kv.first)) << kv.first << " lost";
    EXPECT_TRUE(after.leaderboard && !after.leaderboard->empty()) << "leaderboard lost";
}


}  // namespace
