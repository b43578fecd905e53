/*
 * Starts the game binary as a child process with short option lists and checks nothing but its
 * exit status: 0 for runs that end normally and for the help, 2 for options it refuses. The cases
 * share one data folder.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs the game binary with arguments; returns its exit status (or -1).
int runBinary(const std::vector<std::string>& args, const std::string& dataDir) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        std::string bin = VEYRANT_BINARY;
        argv.push_back(const_cast<char*>(bin.c_str()));
        std::vector<std::string> all(args);
        // The list must be complete before the loop below takes pointers into its strings, as
        // growing it later could move them.
        all.push_back("--data-dir");
        all.push_back(dataDir);
        for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        // Reached only when execv fails. _exit ends the child without running the test program's
        // exit handlers, and 127 matches no expected status.
        _exit(127);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // A child ended by a signal has no exit status and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string tempDir() {
    char tmpl[] = "/tmp/veyrant-app-XXXXXX";
    const char* d = mkdtemp(tmpl);
    return d ? d : "/tmp";
}

TEST(Binary, RunsFramesWithoutRenderingAndRejectsBadOptions) {
    const std::string dir = tempDir();
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    const Case cases[] = {
        {{"--no-render", "--frames", "120"}, 0},
        {{"--no-render", "--seconds", "0.5", "--seed", "7"}, 0},
        {{"--frames"}, 2},
        {{"--frames", "ten"}, 2},
        {{"--language", "xx"}, 2},
        {{"--bogus"}, 2},
        {{"--help"}, 0},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (auto& a : c.args) joined += a + " ";
        EXPECT_EQ(runBinary(c.args, dir), c.status) << joined;
    }
}

}  // namespace
