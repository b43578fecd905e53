// The run log and the host's call log stop growing at a size cap.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "BridgeFixture.h"

using namespace bridgetest;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST_F(BridgeTest, AFullLogFileIsRenamedAsideReplacingTheOlderOneAndStartedAfresh) {
    struct Row {
        const char* name;
        std::string path;
        std::function<void(const std::string& text)> write;
    };
    const Row rows[] = {
        {"run log", logPath, [](const std::string& text) { eng::log("%s", text.c_str()); }},
        {"host calls", DesktopHost::callLogPath(),
         [](const std::string& text) { PlatformUtil::getInstance()->eventNew(text); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        r.write("first line");
        { std::ofstream(r.path + ".1", std::ios::binary) << "the run before\n"; }
        // Appended from outside while the file is in use, up to the cap.
        std::string full = readFile(r.path);
        {
            std::ofstream out(r.path, std::ios::binary | std::ios::app);
            while (full.size() < static_cast<size_t>(eng::kLogFileCap)) {
                out << "old line\n";
                full += "old line\n";
            }
        }
        r.write("fresh line");
        EXPECT_EQ(readFile(r.path + ".1"), full);
        std::string now = readFile(r.path);
        EXPECT_EQ(now.find("old line"), std::string::npos);
        EXPECT_NE(now.find("fresh line"), std::string::npos);

        // Below the cap again: lines go on into the fresh file.
        r.write("later line");
        EXPECT_EQ(readFile(r.path + ".1"), full);
        now = readFile(r.path);
        EXPECT_NE(now.find("fresh line"), std::string::npos);
        EXPECT_NE(now.find("later line"), std::string::npos);
    }
}

}  // namespace
