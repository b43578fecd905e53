/*
 * Gives each fuzz input a game with an empty store, inside one temporary folder per process. The
 * first call of freshGame() creates that folder and points the file layer at it; each call then
 * resets the game state and empties the folder. A target therefore calls it before writing its
 * input there. The other two functions keep no state: one puts bytes on disk, the other cuts an
 * input into texts.
 */
#include "fuzz/FuzzGame.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "boot/GameState.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"

namespace fuzz {

namespace {

std::string makeFolder() {
    std::error_code ec;
    const char* env = std::getenv("TMPDIR");
    std::string base = std::filesystem::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                           ? "/dev/shm"
                           : (env && *env ? env : "/tmp");
    // mkdtemp overwrites the six X's in place, so it needs this writable string rather than a
    // literal.
    std::string tmpl = base + "/veyrant-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    return tmpl + "/";
}

struct Folder {
    std::string path = makeFolder();
    // At exit the game's statics may already be gone: only the files go.
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace

const std::string& freshGame() {
    static Folder folder;
    static bool ready = [] {
        // A reader's complaint per input is noise here; findings are crashes.
        eng::setLogLevel(eng::LogLevel::Info);
        eng::setLogQuiet(true);
        eng::Clock::getInstance()->setMode(eng::Clock::Mode::Manual);
        eng::Device::setLanguageOverride("en");
        eng::FileUtils::getInstance()->setWritablePath(folder.path);
        eng::FileUtils::getInstance()->setSearchPaths({folder.path});
        return true;
    }();
    (void)ready;
    // The reset comes before the wipe, so a file written during the reset is removed as well.
    resetGameState();
    // Nothing carries over from one input to the next: store, logs, boards.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path, ec))
        std::filesystem::remove_all(entry.path(), ec);
    eng::FileUtils::getInstance()->purgeCachedEntries();
    return folder.path;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        std::abort();
    }
    // An empty input still creates the file, with no bytes in it.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

std::vector<std::string> pieces(const uint8_t* data, size_t size, size_t maxPieces) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < size; ++i) {
        // With maxPieces 2, "a NUL b NUL c" becomes "a" and "b NUL c"; an empty input gives one
        // empty piece.
        if (data[i] == 0 && out.size() < maxPieces) out.emplace_back();
        else out.back().push_back(static_cast<char>(data[i]));
    }
    return out;
}

}  // namespace fuzz
