// Seeded auto-played runs of every mode print the figures they printed when
// this table was taken: a change under the run that moves a single shot shows here.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

struct Case {
    std::string mode, rank, seed, figures;
};

std::vector<Case> loadTable() {
    std::vector<Case> cases;
    std::ifstream in(std::string(VEYRANT_SOURCE_DIR) + "/tests/app/seeded_figures.txt");
    for (std::string line; std::getline(in, line);) {
        const size_t bar = line.find('|');
        if (bar == std::string::npos) continue;
        std::istringstream head(line.substr(0, bar));
        Case c;
        head >> c.mode >> c.rank >> c.seed;
        c.figures = line.substr(bar + 1);
        cases.push_back(c);
    }
    return cases;
}

std::string play(const Case& c) {
    const TempDir data("veyrant-seeded");
    const std::string cmd = std::string("'") + VEYRANT_BINARY + "' --no-render --autoplay --mode " + c.mode +
                            " --rank " + c.rank + " --seed " + c.seed + " --seconds 200 --data-dir '" +
                            data.path() + "' 2>/dev/null";
    const std::vector<std::string> lines = testsupport::figureLines(testsupport::runCommand(cmd).out);
    return lines.size() == 1 ? lines[0] : "(" + std::to_string(lines.size()) + " figures lines)";
}

TEST(SeededFiguresTest, EveryModeRepeatsItsTable) {
    const std::vector<Case> cases = loadTable();
    ASSERT_EQ(cases.size(), 117u) << "13 modes x 3 ranks x 3 seeds";
    // A few runs at once: each is a process of its own.
    constexpr size_t kAtOnce = 6;
    for (size_t first = 0; first < cases.size(); first += kAtOnce) {
        std::vector<std::future<std::string>> runs;
        for (size_t i = first; i < std::min(cases.size(), first + kAtOnce); ++i)
            runs.push_back(std::async(std::launch::async, play, cases[i]));
        for (size_t k = 0; k < runs.size(); ++k) {
            const Case& c = cases[first + k];
            EXPECT_EQ(runs[k].get(), c.figures) << c.mode << " rank " << c.rank << " seed " << c.seed;
        }
    }
}

}  // namespace
