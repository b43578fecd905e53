// The desktop host's stored leaderboard read back from whatever is on disk.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "BridgeFixture.h"

using namespace bridgetest;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so a copy that is not there shows up as a
// text mismatch.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names of the damaged boards moved aside so far.
std::set<std::string> damagedCopies() {
    std::set<std::string> out;
    const fs::path board = DesktopHost::leaderboardPath();
    const std::string prefix = board.filename().string() + ".damaged-";
    for (const fs::directory_entry& e : fs::directory_iterator(board.parent_path())) {
        const std::string name = e.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) out.insert(name);
    }
    return out;
}

TEST_F(BridgeTest, AnUnreadableLeaderboardFileIsKeptAsideUnderItsOwnNameAndANewOneStarted) {
    const std::string path = DesktopHost::leaderboardPath();
    auto writeText = [path](const std::string& text) {
        // Captures by value, since the closure runs in the loop below, after the argument text is
        // gone.
        return [path, text] { std::ofstream(path, std::ios::binary | std::ios::trunc) << text; };
    };
    struct Row {
        const char* name;
        std::function<void()> make;
        // Checks what was moved aside to `aside`.
        std::function<bool(const std::string& aside)> kept;
    };
    auto sameText = [](const std::string& text) {
        return [text](const std::string& aside) { return readFile(aside) == text; };
    };
    // Every brace is closed, so the text is well-formed JSON and only its depth, 1001 levels with
    // the array, can make it unreadable.
    std::string nestedObjects;
    for (int i = 0; i < 1000; ++i) nestedObjects += "{\"main\":";
    nestedObjects += "[1]";
    for (int i = 0; i < 1000; ++i) nestedObjects += "}";
    const Row rows[] = {
        {"2000 opening brackets", writeText(std::string(2000, '[')), sameText(std::string(2000, '['))},
        {"1000 nested objects", writeText(nestedObjects), sameText(nestedObjects)},
        {"two objects", writeText(R"({"main":[9]}{"main":[8]})"), sameText(R"({"main":[9]}{"main":[8]})")},
        {"an array", writeText("[9, 8]"), sameText("[9, 8]")},
        // A folder in the file's place used to throw out of the reader.
        {"a folder",
         [path] {
             fs::create_directory(path);
             std::ofstream(path + "/note.txt") << "mine";
         },
         [](const std::string& aside) { return readFile(aside + "/note.txt") == "mine"; }},
        {"cut short", writeText(R"({"main":[9, 8)"), sameText(R"({"main":[9, 8)")},
        {"a second cut short", writeText(R"({"main":[7)"), sameText(R"({"main":[7)")},
    };
    // There must be more rows than copies kept, or the oldest copy would never be dropped and the
    // bound would go untested.
    static_assert(std::size(rows) > DesktopHost::kDamagedBoardsKept);
    std::vector<std::string> order;  // oldest first
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.make();
        const std::set<std::string> before = damagedCopies();
        const int linesBefore = logLinesContaining("leaderboard file unreadable");
        EXPECT_TRUE(DesktopHost::readLeaderboard().empty());
        EXPECT_TRUE(PlatformUtil::getInstance()->reportScore(55LL));
        Json::Value board = DesktopHost::readLeaderboard();
        // A single entry means nothing was salvaged from the damaged text, such as the 9 and 8 of
        // the file cut short.
        ASSERT_EQ(board["main"].size(), 1u);
        EXPECT_EQ(board["main"][0].asInt(), 55);
        // The first read, the report and the second read together add two log lines, though only
        // one copy is moved aside.
        EXPECT_EQ(logLinesContaining("leaderboard file unreadable"), linesBefore + 2);

        // One new copy; earlier ones stay, but for the oldest beyond the bound.
        const std::set<std::string> after = damagedCopies();
        std::vector<std::string> added;
        for (const std::string& n : after)
            if (!before.count(n)) added.push_back(n);
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(r.kept(dir / added[0])) << added[0];
        order.push_back(added[0]);
        // Mirrors what should still be on disk. With a bound of N, row N+1 pushes out the first
        // row's copy; comparing whole sets also catches the wrong copy being dropped.
        if (order.size() > DesktopHost::kDamagedBoardsKept) order.erase(order.begin());
        EXPECT_EQ(after, std::set<std::string>(order.begin(), order.end()));

        // The good board must go, or the folder row could not create its directory. Steps of 0.4 s
        // put some neighbouring rows in the same second, where names built from whole seconds
        // alone would clash.
        fs::remove(path);
        advance(0.4);
    }
    // A good file keeps its scores.
    EXPECT_TRUE(PlatformUtil::getInstance()->reportScore(55LL));
    EXPECT_TRUE(PlatformUtil::getInstance()->reportScore(66LL));
    // The lower score was reported first, so 66 ahead of 55 comes from sorting.
    Json::Value board = DesktopHost::readLeaderboard();
    ASSERT_EQ(board["main"].size(), 2u);
    EXPECT_EQ(board["main"][0].asInt(), 66);
    EXPECT_EQ(board["main"][1].asInt(), 55);
    EXPECT_EQ(damagedCopies().size(), DesktopHost::kDamagedBoardsKept);
}

}  // namespace
