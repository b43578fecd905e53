/*
 * Checks the SQLite settings store: typed reads and writes, recovery from unusable files, the
 * fallback to memory, and what survives a killed process. The store is a single instance opened on
 * demand in the writable folder, so destroying it and asking for it again stands in for a restart
 * of the program. Tests that need a killed or restricted process fork a child, which opens the
 * store itself and reports through a pipe. The parent closes its own store before such a fork and
 * opens it again only after the child has been reaped.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>

#include "support/TempDir.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

using eng::FileUtils;
using eng::UserDefault;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    // An instance left open would keep its old file, so it goes before the folder changes; the
    // next getInstance then opens a store in this test's folder.
    void SetUp() override {
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath(dir.path());
    }
    // The store is closed while its folder still exists, because the member dir is destructed only
    // after TearDown.
    void TearDown() override {
        UserDefault::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
    }
    std::string storePath() const { return dir / "UserDefault.sqlite"; }
    // No store open and an empty folder: each case of a table starts here.
    void startAfresh() {
        UserDefault::destroyInstance();
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(e.path(), ec);
    }
    // The whole file name has to match, so the live store and SQLite's own side files, such as a
    // journal, are not counted.
    std::vector<std::string> asideFiles() const {
        std::vector<std::string> out;
        std::regex re(R"(UserDefault\.sqlite\.corrupt-\d{8}-\d{6})");
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            if (std::regex_match(e.path().filename().string(), re))
                out.push_back(e.path().string());
        return out;
    }
    TempDir dir;
};

TEST_F(UserDefaultTest, StoreLivesInTheWritableFolder) {
    EXPECT_EQ(UserDefault::getFilePath(), storePath());
    UserDefault::getInstance()->setIntegerForKey("x", 1);
    EXPECT_TRUE(std::filesystem::exists(storePath()));
}

TEST_F(UserDefaultTest, EveryTypeRoundTripsAndSurvivesReopen) {
    auto* ud = UserDefault::getInstance();
    ud->setIntegerForKey("int", -123456);
    ud->setFloatForKey("float", 0.1f);
    ud->setDoubleForKey("double", 1.0 / 3.0);
    // The quotes and the SQL in this value would break or alter a statement that pasted it in as
    // text.
    ud->setStringForKey("text", "héllo 'quoted'; DROP TABLE data;");
    ud->setBoolForKey("yes", true);
    ud->setBoolForKey("no", false);
    ud->setStringForKey("empty", "");
    // The first pass reads through the instance that wrote the values, the second through one that
    // had to load them from the file.
    for (int pass = 0; pass < 2; ++pass) {
        EXPECT_EQ(ud->getIntegerForKey("int"), -123456);
        // The comparison is exact, so the stored form must carry enough digits to give back the
        // same float, and likewise the same double below.
        EXPECT_EQ(ud->getFloatForKey("float"), 0.1f);
        EXPECT_EQ(ud->getDoubleForKey("double"), 1.0 / 3.0);
        EXPECT_EQ(ud->getStringForKey("text"), "héllo 'quoted'; DROP TABLE data;");
        // Each default is the opposite of the stored value, so a key that was not found cannot
        // pass by luck.
        EXPECT_TRUE(ud->getBoolForKey("yes", false));
        EXPECT_FALSE(ud->getBoolForKey("no", true));
        EXPECT_EQ(ud->getStringForKey("empty", "dflt"), "");
        EXPECT_TRUE(ud->hasKey("empty"));
        ud->flush();
        UserDefault::destroyInstance();
        // The old pointer is dead after destroyInstance and has to be fetched again.
        ud = UserDefault::getInstance();
    }
    ud->setIntegerForKey("int", 7);  // overwrite
    EXPECT_EQ(ud->getIntegerForKey("int"), 7);
    ud->deleteValueForKey("int");
    EXPECT_FALSE(ud->hasKey("int"));
    EXPECT_EQ(ud->getIntegerForKey("int", 99), 99);
}

TEST_F(UserDefaultTest, MissingKeysGiveTheReadersDefault) {
    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("none", 42), 42);
    EXPECT_EQ(ud->getIntegerForKey("none"), 0);
    EXPECT_EQ(ud->getFloatForKey("none", 2.5f), 2.5f);
    EXPECT_EQ(ud->getDoubleForKey("none", -1.25), -1.25);
    EXPECT_EQ(ud->getStringForKey("none", "dflt"), "dflt");
    EXPECT_TRUE(ud->getBoolForKey("none", true));
    EXPECT_FALSE(ud->getBoolForKey("none"));
    // None of the reads above may have stored the default it was given.
    EXPECT_FALSE(ud->hasKey("none"));
}

TEST_F(UserDefaultTest, StoredTextReadsAsTheCLibraryParsesIt) {
    auto* ud = UserDefault::getInstance();
    struct Case {
        const char* text;
        int asInt;
        double asDouble;
        bool asBool;
    } cases[] = {
        {"12abc", 12, 12.0, true},   {"abc", 0, 0.0, false},     {"  -7", -7, -7.0, true},
        {"3.75", 3, 3.75, true},     {"", 0, 0.0, false},        {"true", 0, 0.0, true},
        {"false", 0, 0.0, false},    {"0", 0, 0.0, false},       {"1e3", 1, 1000.0, true},
        {"0.5", 0, 0.5, false},
    };
    // Numbers are read from the front as far as they parse: "1e3" is 1 as an integer, which stops
    // at the "e", but 1000 as a double. A bool is true for the word "true" or a nonzero integer
    // part, so "0.5" is false. Text that does not parse gives 0 and not the default of 99, since
    // the key exists.
    for (const auto& c : cases) {
        ud->setStringForKey("k", c.text);
        EXPECT_EQ(ud->getIntegerForKey("k", 99), c.asInt) << c.text;
        EXPECT_EQ(ud->getDoubleForKey("k", 99), c.asDouble) << c.text;
        EXPECT_EQ(ud->getFloatForKey("k", 99), static_cast<float>(c.asDouble)) << c.text;
        EXPECT_EQ(ud->getBoolForKey("k", !c.asBool), c.asBool) << c.text;
    }
    ud->setIntegerForKey("n", 5);
    EXPECT_EQ(ud->getStringForKey("n"), "5");
    EXPECT_TRUE(ud->getBoolForKey("n"));
}

// Each case leaves something unusable where the store should be.
void writeGarbage(const std::string& path) {
    // The length of 27 takes in the 26 characters written and the closing zero byte, so the file
    // is 5027 bytes long.
    std::ofstream(path, std::ios::binary) << std::string("\x01\x02garbage, not a database\xff", 27)
                                          << std::string(5000, 'z');
}
// This is a sound SQLite file, so opening it succeeds and only its lack of the expected table
// gives it away.
void writeForeignDatabase(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE other(a); INSERT INTO other VALUES(1);", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}
void writeDamagedDatabase(const std::string& path) {
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // The page size has to be set before the first table is created, as it is fixed from then
        // on; the overwriting below counts on 1024.
        sqlite3_exec(db, "PRAGMA page_size=1024; CREATE TABLE data(key TEXT PRIMARY KEY, value TEXT);",
                     nullptr, nullptr, nullptr);
        // The values alone come to 300 * 50 = 15000 bytes, so the file reaches well beyond byte
        // 9216, where the overwriting ends.
        for (int i = 0; i < 300; ++i) {
            std::string sql = "INSERT INTO data VALUES('key" + std::to_string(i) + "','" +
                              std::string(50, 'v') + "')";
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        sqlite3_close(db);
    }
    // Scribble over the pages after the first one; the header stays valid.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // Page one is bytes 0 to 1023 and also holds the schema, so the table is still listed while
    // the eight pages after it (8192 / 1024) are ruined. Opening for both reading and writing
    // keeps the existing content, where writing alone would truncate it.
    f.seekp(1024);
    f << std::string(8192, '\x5a');
}
// The inner folder keeps the outer one from being empty, so a plain remove cannot clear it out of
// the way.
void makeDirectory(const std::string& path) { std::filesystem::create_directories(path + "/x"); }

TEST_F(UserDefaultTest, UnusableStoreIsMovedAsideAndAFreshOneUsed) {
    struct Case {
        const char* what;
        void (*make)(const std::string&);
    } cases[] = {
        {"garbage bytes", writeGarbage},
        {"a database without the settings table", writeForeignDatabase},
        {"damaged pages", writeDamagedDatabase},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        c.make(storePath());

        auto* ud = UserDefault::getInstance();
        // Counted before any read or write, so the move has to happen while the store is being
        // opened.
        auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ud->isPersistent());
        EXPECT_EQ(ud->getIntegerForKey("score", -1), -1);
        ud->setIntegerForKey("score", 321);
        EXPECT_EQ(ud->getIntegerForKey("score"), 321);
        UserDefault::destroyInstance();
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("score"), 321);
        EXPECT_EQ(asideFiles().size(), 1u);  // the fresh store is not moved again
    }
}

// The path is ignored because the store finds its own file; the parameter is there to fit
// Case::make. Destroying the instance closes the file, so no open SQLite connection is carried
// across the fork.
void writeStoreWithScore(const std::string&) {
    UserDefault::getInstance()->setIntegerForKey("score", 77);
    UserDefault::destroyInstance();
}

// Files of this process cannot grow from now on: what a full disk does to a write.
void noRoomToWrite() {
    // By default this signal ends the process; ignored, it lets the write fail with an error that
    // the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit none{};
    getrlimit(RLIMIT_FSIZE, &none);
    // Only the soft limit is lowered. It applies to regular files, so the child can still report
    // through its pipe.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
}

// This process may read the store and its folder but write neither: as
// another user when it is root (who may write anything), else through the modes.
void noPermissionToWrite(const std::string& folder, const std::string& store, bool setUp) {
    namespace fs = std::filesystem;
    // Mode bits do not stop root from writing, so as root the file and folder stay readable to
    // others and the child changes to another user; otherwise the write bits are removed for the
    // owner too.
    const bool root = geteuid() == 0;
    if (setUp) {
        fs::permissions(folder, root ? fs::perms(0755) : fs::perms(0555));
        fs::permissions(store, root ? fs::perms(0644) : fs::perms(0444));
    } else {
        fs::permissions(folder, fs::perms(0700));
        fs::permissions(store, fs::perms(0644));
    }
}

TEST_F(UserDefaultTest, StoreThatCannotBeUsedButIsNotDamagedStaysAndSettingsLiveInMemory) {
    enum class Limit { None, NoRoom, NoPermission };
    struct Case {
        const char* what;
        void (*make)(const std::string&);
        Limit limit;        // what holds while the store is opened
        int readableScore;  // what the file holds that the memory store starts from; -1: nothing
    } cases[] = {
        {"a folder in its place", makeDirectory, Limit::None, -1},
        {"no room to write", writeStoreWithScore, Limit::NoRoom, 77},
        {"no permission to write", writeStoreWithScore, Limit::NoPermission, 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        c.make(storePath());
        const auto typeBefore = std::filesystem::status(storePath()).type();
        // A folder has no file size to ask for, so only its type is compared later.
        const auto sizeBefore = std::filesystem::is_regular_file(storePath())
                                    ? std::filesystem::file_size(storePath())
                                    : 0;

        // Opened in a child process, which the limit can be put on for good.
        if (c.limit == Limit::NoPermission) noPermissionToWrite(dir.path(), storePath(), true);
        // Sent through the pipe as raw bytes, which works because both ends are the same program.
        // The parent's copy starts with persistent at 1, a value that fails the check if nothing
        // arrives.
        struct Seen {
            int persistent = 1, readScore = 0, writtenScore = 0;
        } seen;
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            // The limit belongs to the process that sets it, so it is set in the child and the
            // parent can go on writing.
            if (c.limit == Limit::NoRoom) noRoomToWrite();
            if (c.limit == Limit::NoPermission && geteuid() == 0 && setuid(65534) != 0) _exit(3);
            auto* ud = UserDefault::getInstance();
            Seen out;
            out.persistent = ud->isPersistent();
            out.readScore = ud->getIntegerForKey("score", -1);
            ud->setIntegerForKey("score", 321);
            out.writtenScore = ud->getIntegerForKey("score");
            UserDefault::destroyInstance();
            // _exit skips the exit handlers and static destructors inherited from the test
            // program, which belong to the parent.
            _exit(write(fds[1], &out, sizeof out) == sizeof out ? 0 : 1);
        }
        // With the parent's write end closed, a child that dies without reporting gives end of
        // file here instead of a read that waits forever.
        close(fds[1]);
        const bool got = read(fds[0], &seen, sizeof seen) == sizeof seen;
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        // Permissions come back before the first assertion that could leave the test early.
        if (c.limit == Limit::NoPermission) noPermissionToWrite(dir.path(), storePath(), false);
        ASSERT_TRUE(got && WIFEXITED(status) && WEXITSTATUS(status) == 0);

        EXPECT_FALSE(seen.persistent);
        EXPECT_EQ(seen.readScore, c.readableScore);
        EXPECT_EQ(seen.writtenScore, 321);
        EXPECT_TRUE(asideFiles().empty());
        EXPECT_EQ(std::filesystem::status(storePath()).type(), typeBefore);
        if (std::filesystem::is_regular_file(storePath())) {
            EXPECT_EQ(std::filesystem::file_size(storePath()), sizeBefore);
        }

        // Once the cause is gone, the next launch finds the file as it was.
        auto* ud = UserDefault::getInstance();
        // The child's 321 lived in memory only, so the file still gives 77. The folder case has no
        // cause that goes away, so there the store stays in memory.
        EXPECT_EQ(ud->getIntegerForKey("score", -1), c.readableScore);
        EXPECT_EQ(ud->isPersistent(), c.limit != Limit::None);
    }
}

// A batch is one transaction: killed before its commit it leaves nothing,
// committed it leaves everything, however deeply it was nested.
TEST_F(UserDefaultTest, ABatchIsStoredWholeOrNotAtAll) {
    UserDefault::getInstance()->setIntegerForKey("best", 10);
    UserDefault::destroyInstance();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto* ud = UserDefault::getInstance();
        ud->beginBatch();
        ud->setIntegerForKey("best", 20);
        // A flush inside an open batch must not commit it: the parent expects to find 10 after the
        // kill, not 20.
        ud->flush();
        ud->setStringForKey("scores", "20.00");
        char done = 1;
        if (write(fds[1], &done, 1) != 1) _exit(1);
        // The child waits here to be killed, so the batch is neither committed nor closed in an
        // orderly way.
        for (;;) pause();
    }
    close(fds[1]);
    char done = 0;
    ASSERT_EQ(read(fds[0], &done, 1), 1);
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    auto* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("best"), 10);
    EXPECT_FALSE(ud->hasKey("scores"));
    ud->beginBatch();
    ud->setIntegerForKey("best", 30);
    ud->beginBatch();
    ud->setStringForKey("scores", "30.00");
    EXPECT_TRUE(ud->commitBatch());  // the inner one: nothing written yet
    ud->setStringForKey("times", "0.50");
    EXPECT_TRUE(ud->commitBatch());
    // Reopening makes the checks below read what reached the file.
    UserDefault::destroyInstance();
    ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getIntegerForKey("best"), 30);
    EXPECT_EQ(ud->getStringForKey("scores"), "30.00");
    EXPECT_EQ(ud->getStringForKey("times"), "0.50");
    EXPECT_FALSE(ud->commitBatch());  // none open
}

// The child writes keys without end and reports each index once its setter has returned. The
// parent kills it at no particular point after 400 reports and then expects every reported key. A
// write cut off before its report may be there or not, and is not checked.
TEST_F(UserDefaultTest, WritesThatReturnedSurviveSigkill) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        auto* ud = UserDefault::getInstance();
        for (int i = 0;; ++i) {
            std::string key = "k" + std::to_string(i);
            if (i % 2) ud->setIntegerForKey(key.c_str(), i * 3);
            else ud->setStringForKey(key.c_str(), "v" + std::to_string(i));
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    // Without this, the loop that drains the pipe after the kill would never see end of file.
    close(fds[1]);
    std::set<int> reported;
    int i = 0;
    while (reported.size() < 400 && read(fds[0], &i, sizeof i) == sizeof i) reported.insert(i);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Confirms that the child was still running when it was killed and had not left early through
    // a failed report.
    EXPECT_TRUE(WIFSIGNALED(status));
    while (read(fds[0], &i, sizeof i) == sizeof i) reported.insert(i);  // reports still in the pipe
    close(fds[0]);
    ASSERT_GE(reported.size(), 400u);

    auto* ud = UserDefault::getInstance();
    // A store cut off in the middle of a write must not be taken for a damaged one.
    EXPECT_TRUE(asideFiles().empty());
    for (int k : reported) {
        std::string key = "k" + std::to_string(k);
        // Mirrors the child's rule: key k7 holds the integer 21 and k8 the text "v8".
        if (k % 2) EXPECT_EQ(ud->getIntegerForKey(key.c_str(), -1), k * 3) << key;
        else EXPECT_EQ(ud->getStringForKey(key.c_str()), "v" + std::to_string(k)) << key;
    }
}

}  // namespace
