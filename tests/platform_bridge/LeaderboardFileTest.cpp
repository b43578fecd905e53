// The desktop host's stored leaderboard read back from whatever is on disk.
#include <filesystem>
#include <fstream>
#include <iterator>

#include "BridgeFixture.h"

using namespace bridgetest;

namespace {

// Reads the whole file byte for byte, or gives "" when it cannot be opened. The extra parentheses
// keep the line from being parsed as a function declaration.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Some of these texts are well-formed JSON, such as the nested objects and the plain array, yet
// they must be treated as unreadable too.
TEST_F(BridgeTest, AnUnreadableLeaderboardFileIsKeptAsideAndANewOneStarted) {
    struct Row {
        const char* name;
        std::string text;
    } rows[] = {
        {"2000 opening brackets", std::string(2000, '[')},
        {"1000 nested objects", [] {
             std::string s;
             for (int i = 0; i < 1000; ++i) s += "{\"main\":";
             s += "[1]";
             for (int i = 0; i < 1000; ++i) s += "}";
             return s;
         }()},
        {"two objects", R"({"main":[9]}{"main":[8]})"},
        {"an array", "[9, 8]"},
        {"cut short", R"({"main":[9, 8)"},
    };
    const std::string path = DesktopHost::leaderboardPath();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Removes the previous row's copy, so the comparison below can only succeed with a file
        // made in this row.
        std::filesystem::remove(path + ".damaged");
        { std::ofstream(path, std::ios::binary | std::ios::trunc) << r.text; }
        const int linesBefore = logLinesContaining("leaderboard file unreadable");
        EXPECT_TRUE(DesktopHost::readLeaderboard().empty());
        EXPECT_TRUE(PlatformUtil::getInstance()->reportScore(55LL));
        Json::Value board = DesktopHost::readLeaderboard();
        ASSERT_EQ(board["main"].size(), 1u);
        EXPECT_EQ(board["main"][0].asInt(), 55);
        EXPECT_EQ(readFile(path + ".damaged"), r.text);
        // The bad file is met twice, by the first read and by reportScore, and each logs one line.
        // The read after that finds the new file and logs nothing.
        EXPECT_EQ(logLinesContaining("leaderboard file unreadable"), linesBefore + 2);
    }
    // A good file keeps its scores.
    EXPECT_TRUE(PlatformUtil::getInstance()->reportScore(66LL));
    Json::Value board = DesktopHost::readLeaderboard();
    ASSERT_EQ(board["main"].size(), 2u);
    EXPECT_EQ(board["main"][0].asInt(), 66);
    EXPECT_EQ(board["main"][1].asInt(), 55);
}

}  // namespace
