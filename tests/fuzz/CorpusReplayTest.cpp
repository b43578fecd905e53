// Every stored fuzz input, once, through the same target functions that
// `make fuzz` runs under libFuzzer: a finding fixed once stays fixed. A crash
// or a target's own check ends this binary, naming the file on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(VEYRANT_SOURCE_DIR) / "tests/fuzz/corpus";

std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Returns the number of inputs replayed.
size_t replay(const fs::path& root, const std::string& name, fuzz::TargetFn fn) {
    size_t count = 0;
    for (const fs::path& file : filesIn(root / name)) {
        const std::string bytes = bytesOf(file);
        std::fprintf(stderr, "replay %s %s\n", name.c_str(), file.filename().c_str());
        fuzz::runOne(fn, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    return count;
}

}  // namespace

TEST(CorpusReplayTest, EveryTargetHasSeedsAndEverySeedFolderATarget) {
    std::set<std::string> folders;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(kCorpus, ec))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    std::set<std::string> names;
    for (const auto& kv : fuzz::targets()) names.insert(kv.first);
    EXPECT_EQ(folders, names);
    for (const std::string& name : names) EXPECT_FALSE(filesIn(kCorpus / name).empty()) << name;
}

TEST(CorpusReplayTest, EveryStoredInputRunsCleanly) {
    size_t total = 0;
    for (const auto& [name, fn] : fuzz::targets()) total += replay(kCorpus, name, fn);
    EXPECT_GT(total, 0u);
}

