/*
 * Counts log lines containing a text by rereading the file; several matches in one line count
 * once.
 */
#include "support/GameTest.h"

#include <fstream>

namespace gametest {

int GameTest::logLinesContaining(const std::string& text) const {
    std::ifstream in(logPath);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace gametest
