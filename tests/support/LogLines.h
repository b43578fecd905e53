#pragma once
// Counting lines of a log file written by the engine's logger.
#include <fstream>
#include <string>

namespace testsupport {

// Lines of the file at `path` that contain `text` (0 when it cannot be read).
inline int countLogLines(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace testsupport
