/*
 * Checks path lookup, existence tests, reading and writing, and the choice of writable and
 * resource folders against a small file tree built for each test in a temporary folder. The object
 * under test is one shared instance, so the fixture points its root and search paths at that tree
 * before a test and resets them to empty afterwards. The last table covers the static path
 * normaliser, which needs neither the tree nor the instance.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "support/TempDir.h"
#include "engine/platform/FileUtils.h"

using eng::FileUtils;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        // The two a.png files differ in folder and content, so a lookup shows which search path
        // won.
        dir.write("res/a.png", "res-a");
        dir.write("res/day/a.png", "day-a");
        dir.write("res/sub/b.txt", "sub-b");
        dir.write("fonts/f.ttf", "font");
        dir.write("secret.txt", "secret");
        // The folder root-is-res is not created here, so ".." has to be resolved as text and not
        // by the file system.
        fu->setResourceRoot(dir / "root-is-res/..");  // normalized to the temp folder
        fu->setSearchPaths({"res/day", "res"});
    }
    void TearDown() override {
        fu->setSearchPaths({});
        fu->setResourceRoot("");
        fu->setWritablePath("");
    }
    FileUtils* fu = nullptr;
    TempDir dir;
};

TEST_F(FileUtilsTest, LooksUpNamesThroughTheSearchPathsInOrder) {
    struct Case {
        const char* name;
        std::string expected;
    } cases[] = {
        {"a.png", dir / "res/day/a.png"},
        {"sub/b.txt", dir / "res/sub/b.txt"},
        {"./sub//b.txt", dir / "res/sub/b.txt"},
        {"sub/../a.png", dir / "res/day/a.png"},
        {"fonts/f.ttf", dir / "fonts/f.ttf"},  // the root itself comes last
        {"missing.png", ""},
        {"", ""},
        {"../secret.txt", ""},
        {"sub/../../secret.txt", ""},
        {"..", ""},
    };
    // secret.txt does lie one level above res, so an empty result for "../secret.txt" means the
    // climb was refused, not that the file was missing.
    for (const auto& c : cases) EXPECT_EQ(fu->fullPathForFilename(c.name), c.expected) << c.name;
}

TEST_F(FileUtilsTest, ChangingTheListClearsTheCache) {
    EXPECT_EQ(fu->fullPathForFilename("a.png"), dir / "res/day/a.png");
    // The same name is asked for after each change, so an answer kept from the previous list would
    // fail the next check.
    fu->setSearchPaths({"res", "res/day"});
    EXPECT_EQ(fu->fullPathForFilename("a.png"), dir / "res/a.png");
    fu->addSearchPath("res/day", true);
    EXPECT_EQ(fu->fullPathForFilename("a.png"), dir / "res/day/a.png");
    fu->setSearchPaths({dir / "res"});  // absolute search path
    EXPECT_EQ(fu->fullPathForFilename("a.png"), dir / "res/a.png");
}

TEST_F(FileUtilsTest, AbsoluteNamesAreReturnedWhenTheyExist) {
    EXPECT_EQ(fu->fullPathForFilename(dir / "secret.txt"), dir / "secret.txt");
    EXPECT_EQ(fu->fullPathForFilename(dir / "nope.txt"), "");
    EXPECT_TRUE(fu->isFileExist(dir / "secret.txt"));
}

TEST_F(FileUtilsTest, ExistenceChecks) {
    EXPECT_TRUE(fu->isFileExist("a.png"));
    EXPECT_TRUE(fu->isFileExist("sub/b.txt"));
    EXPECT_FALSE(fu->isFileExist("sub"));
    EXPECT_FALSE(fu->isFileExist("nothing.png"));
    EXPECT_TRUE(fu->isDirectoryExist("sub"));
    EXPECT_TRUE(fu->isDirectoryExist(dir / "res"));
    EXPECT_FALSE(fu->isDirectoryExist("a.png"));
}

TEST_F(FileUtilsTest, ReadsTextAndBytes) {
    EXPECT_EQ(fu->getStringFromFile("sub/b.txt"), "sub-b");
    EXPECT_EQ(fu->getStringFromFile("missing.txt"), "");
    EXPECT_TRUE(fu->getDataFromFile("missing.bin").empty());
    // The zero bytes would cut the data short if it were handled as a C string anywhere on the
    // way.
    std::vector<unsigned char> bytes = {0, 1, 2, 255, 0, 10};
    ASSERT_TRUE(fu->writeDataToFile(bytes, dir / "res/blob.bin"));
    EXPECT_EQ(fu->getDataFromFile("blob.bin"), bytes);
    ASSERT_TRUE(fu->writeStringToFile("hello", dir / "res/t.txt"));
    EXPECT_EQ(fu->getStringFromFile("t.txt"), "hello");
    EXPECT_TRUE(fu->removeFile(dir / "res/t.txt"));
    EXPECT_FALSE(fu->isFileExist(dir / "res/t.txt"));
}

TEST_F(FileUtilsTest, WritableFolderFromOverrideXdgOrHome) {
    fu->setWritablePath(dir / "data/nested");
    EXPECT_EQ(fu->getWritablePath(), dir / "data/nested/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "data/nested"));

    // Dropping the override has to discard the folder chosen before, or the variable set next
    // would have no effect.
    fu->setWritablePath("");
    setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), dir / "xdg/veyrant/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "xdg/veyrant"));

    fu->setWritablePath("");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", (dir / "home").c_str(), 1);
    EXPECT_EQ(fu->getWritablePath(), dir / "home/.local/share/veyrant/");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "home/.local/share/veyrant"));
}

TEST_F(FileUtilsTest, ResourceRootDefaultsToEnvironmentThenExecutableFolder) {
    setenv("VEYRANT_RES_ROOT", (dir / "res").c_str(), 1);
    fu->setResourceRoot("");
    EXPECT_EQ(fu->getResourceRoot(), dir / "res/");
    unsetenv("VEYRANT_RES_ROOT");
    fu->setResourceRoot("");
    std::string exe = std::filesystem::read_symlink("/proc/self/exe").string();
    // Taking one character past the last slash keeps the slash, so "/a/b/test" gives "/a/b/".
    EXPECT_EQ(fu->getResourceRoot(), exe.substr(0, exe.rfind('/') + 1));
}

TEST(FileUtilsNormalizeTest, Table) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"a/b/../c", "a/c"}, {"./a//b/", "a/b"}, {"../a", "../a"}, {"a/../../b", "../b"},
        {"/x/../../y", "/y"}, {"/", "/"},      {"", "."},         {"a/..", "."},
    };
    // In "a/../../b" the first ".." cancels "a" and the second has nothing left to cancel, so it
    // stays; after a leading slash it is dropped instead.
    for (const auto& c : cases) EXPECT_EQ(FileUtils::normalizePath(c.in), c.out) << c.in;
}

}  // namespace
