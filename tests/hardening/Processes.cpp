/*
 * Runs a program to its end as a child process and reads back the data folder it left. run forks,
 * execs and waits, then collects the output through readFile; readState has copyFolder duplicate
 * the folder and queries the duplicate. The capture files and the duplicate have fixed names under
 * scratch, so calls sharing a scratch must not overlap.
 */
#include "hardening/Processes.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace hardening {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Exit run(const std::vector<std::string>& argv, const std::string& scratch) {
    Exit e;
    const std::string outPath = scratch + "/stdout.txt", errPath = scratch + "/stderr.txt";
    const pid_t pid = fork();
    if (pid < 0) return e;
    if (pid == 0) {
        const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int in = ::open("/dev/null", O_RDONLY);
        // _exit skips the exit handlers and stdio buffers inherited from the parent; the parent
        // sees an ordinary exit with code 127.
        if (out < 0 || err < 0 || in < 0) _exit(127);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    // An interrupted wait is repeated, since a status left at 0 would read as exit code 0.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    e.signaled = WIFSIGNALED(status);
    e.signal = e.signaled ? WTERMSIG(status) : 0;
    // A child killed by SIGKILL gives signaled true, signal 9 and code -1.
    e.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.out = readFile(outPath);
    e.err = readFile(errPath);
    return e;
}

void copyFolder(const std::string& from, const std::string& dest) {
    std::error_code ec;
    // Emptied first, so a journal left from an earlier copy cannot be paired with the new
    // database.
    fs::remove_all(dest, ec);
    fs::create_directories(dest);
    for (const auto& entry : fs::directory_iterator(from, ec))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), fs::path(dest) / entry.path().filename());
}

StoreState readState(const std::string& dataDir, const std::string& scratch) {
    StoreState s;
    const std::string copy = scratch + "/state-copy";
    copyFolder(dataDir, copy);
    if (fs::exists(copy + "/leaderboard.json")) s.leaderboard = readFile(copy + "/leaderboard.json");
    const std::string db = copy + "/UserDefault.sqlite";
    if (!fs::exists(db)) {
        s.integrity = "ok";  // no store yet is a clean store
        return s;
    }
    sqlite3* h = nullptr;
    // Write access lets SQLite recover from a journal left by a kill; without the create flag a
    // missing file is an error.
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        s.integrity = std::string("cannot open: ") + (h ? sqlite3_errmsg(h) : "no handle");
        sqlite3_close(h);
        return s;
    }
    sqlite3_stmt* st = nullptr;
    s.integrity.clear();
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
        // A sound database yields the single row "ok", a damaged one a row per problem.
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (!s.integrity.empty()) s.integrity += "; ";
            s.integrity += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        }
    } else {
        s.integrity = std::string("integrity_check failed: ") + sqlite3_errmsg(h);
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(h, "SELECT key, value FROM data", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            // An SQL NULL is stored as an empty string.
            const unsigned char* v = sqlite3_column_text(st, 1);
            s.values[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
                v ? reinterpret_cast<const char*>(v) : "";
        }
    } else if (s.integrity == "ok") {
        // Replaces only "ok", so an earlier integrity finding survives.
        s.integrity = std::string("no settings table: ") + sqlite3_errmsg(h);
    }
    // A failed prepare leaves st null, which finalize ignores.
    sqlite3_finalize(st);
    sqlite3_close(h);
    return s;
}

}  // namespace hardening
