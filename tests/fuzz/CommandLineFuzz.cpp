// The binary's command line parser itself: the input's NUL-separated pieces
// are the arguments after the program name.
#include <string>
#include <vector>

#include "fuzz/FuzzGame.h"
#include "fuzz/FuzzTarget.h"

// The parser lives in the binary's entry file, private to it; compiling the
// file here (its main renamed) calls the very code the game runs.
#define main veyrant_main
#include "../../app/main.cpp"
#undef main

VEYRANT_FUZZ_TARGET(command_line) {
    std::vector<std::string> args = fuzz::pieces(data, size, 64);
    args.insert(args.begin(), "veyrant");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    eng::AppOptions options;
    ReplayFiles files;
    const eng::LogLevel level = eng::getLogLevel();
    const int rc = parseArgs(static_cast<int>(args.size()), argv.data(), options, files);
    eng::setLogLevel(level);
    if (rc != 0 && rc != 1 && rc != 2) fuzz::fail("the parser returned a code main does not know");
    if (rc == 0) {
        if (options.headless && options.noRender) fuzz::fail("headless and no-render both set");
        if (options.rank != -1 && (options.rank < 1 || options.rank > 6)) fuzz::fail("a rank outside 1..6");
        if (options.windowWidth < 64 || options.windowHeight < 64) fuzz::fail("a window below 64 pixels");
        if (options.frames == 0 || options.frames < -1) fuzz::fail("a frame limit that never ends the run");
        if (options.seconds == 0 || options.seconds < -1) fuzz::fail("a time limit that never ends the run");
    }
}
