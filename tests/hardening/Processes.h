#pragma once
// The game binary run as a separate process on a data folder, and what it
// leaves there read back without the game: the store (through SQLite
// itself, on a copy so the reading changes nothing) and the leaderboard.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hardening {

struct Exit {
    bool signaled = false;
    int code = -1;    // exit code when not signaled
    int signal = 0;   // the signal when signaled
    std::string out;  // stdout
    std::string err;  // stderr
};

// argv[0] is the program; stdout and stderr are captured through files in scratch.
Exit run(const std::vector<std::string>& argv, const std::string& scratch);

// Copies a folder's files (not sub-folders) into dest, which is made afresh.
void copyFolder(const std::string& from, const std::string& dest);

struct StoreState {
    std::string integrity;  // "ok", or what SQLite found (or why it could not open)
    std::map<std::string, std::string> values;
    std::optional<std::string> leaderboard;  // the file's bytes, if there is one
};

// Reads the store and the leaderboard of a data folder from a copy of it in scratch.
StoreState readState(const std::string& dataDir, const std::string& scratch);

std::string readFile(const std::string& path);

}  // namespace hardening
