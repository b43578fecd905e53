#pragma once
// Counting lines of a log file written by the engine's logger; the figures
// lines a run of the binary prints.
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

// Lines of the file at `path` that contain `text` (0 when it cannot be read).
inline int countLogLines(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(text) != std::string::npos) ++n;
    return n;
}

// The "run: ..." lines of a binary's standard output.
inline std::vector<std::string> figureLines(const std::string& out) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        const std::string line = out.substr(start, end - start);
        if (line.rfind("run: ", 0) == 0) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace testsupport
