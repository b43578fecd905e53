// Peak memory of whole headless games, and how long a headless launch takes
// to its first frame and to a settled home screen.
//
// Memory: the game binary itself (build/veyrant, or --binary PATH to compare
// another build) runs a main run with its PNG screenshots, and the tour with
// its own, each in a child process of its own with a fresh data folder; the
// figure is the child's peak resident memory (ru_maxrss). These children may
// run on any cores (--memory-cores LIST, default 0-7): their time is not
// measured.
//
// Start-up: a child process (forked before anything of the game has run)
// boots the game as the binary does, offscreen at 1920x1080 on the manual
// clock, and notes the wall time from its start to the end of its first
// frame, and to the end of the frame the home screen has been shown in for
// the settling time of the screenshots (what a player sees as home done).
// Each time waits for the driver to finish drawing. Median, min and max over
// --launches N (default 15). The wall clock moves with whatever else runs on
// the machine: pin the benchmark (taskset) and read the spread.
//
// Its three "headline:" lines are the figures `make bench` collects.
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "boot/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/GL.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Frame.h"
#include "engine/runtime/ScreenshotHook.h"

namespace {

using wall = std::chrono::steady_clock;

std::string freshFolder() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "veyrant-memstart-XXXXXX").string();
    const char* dir = mkdtemp(tmpl.data());
    return dir ? dir : "";
}

// Cores from "0-7" or "0,2,4-6"; empty when the list does not parse.
bool parseCores(const std::string& list, cpu_set_t* set) {
    CPU_ZERO(set);
    size_t pos = 0;
    bool any = false;
    while (pos < list.size()) {
        char* end = nullptr;
        long lo = std::strtol(list.c_str() + pos, &end, 10);
        if (end == list.c_str() + pos || lo < 0) return false;
        long hi = lo;
        pos = end - list.c_str();
        if (pos < list.size() && list[pos] == '-') {
            hi = std::strtol(list.c_str() + pos + 1, &end, 10);
            if (hi < lo) return false;
            pos = end - list.c_str();
        }
        for (long c = lo; c <= hi && c < CPU_SETSIZE; ++c) CPU_SET(static_cast<int>(c), set);
        any = true;
        if (pos < list.size() && list[pos] != ',') return false;
        if (pos < list.size()) ++pos;
    }
    return any;
}

// Runs `binary args...` with its output thrown away; the child's peak
// resident memory in kB, or -1 when it failed.
long peakOfGame(const std::string& binary, const std::vector<std::string>& args, const cpu_set_t* cores) {
    const pid_t pid = fork();
    if (pid == 0) {
        if (cores) sched_setaffinity(0, sizeof *cores, cores);
        if (FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
        if (FILE* null = std::freopen("/dev/null", "w", stderr)) (void)null;
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(binary.c_str()));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        setenv("VEYRANT_RES_ROOT", VEYRANT_RES_ROOT, 0);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    struct rusage ru {};
    if (wait4(pid, &status, 0, &ru) != pid) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s ended with status %d\n", binary.c_str(), args.empty() ? "" : args[0].c_str(),
                     WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return -1;
    }
    return ru.ru_maxrss;
}

struct Launch {
    double firstFrame = -1, homeSettled = -1;
    double cpuSeconds = 0;  // the whole process's, to the settled home
    bool ok = false;
};

double seconds(wall::time_point from) { return std::chrono::duration<double>(wall::now() - from).count(); }

Launch launchOnce() {
    Launch out;
    const wall::time_point start = wall::now();
    eng::AppOptions o;
    o.headless = true;
    o.seed = 9;
    o.dataDir = freshFolder();
    o.resRoot = VEYRANT_RES_ROOT;
    AppDelegate app;
    if (!app.setUp(o) || !app.applicationDidFinishLaunching()) return out;
    eng::Director* d = eng::Director::getInstance();
    const float dt = 1.f / 60;
    double gameTime = 0, shownAt = 0;
    eng::Scene* seen = nullptr;
    for (int frame = 0; frame < 600 && out.homeSettled < 0; ++frame) {
        eng::runFrame(dt);
        gameTime += dt;
        if (frame == 0) {
            glFinish();
            out.firstFrame = seconds(start);
        }
        eng::Scene* running = d->getRunningScene();
        if (running != seen) {
            seen = running;
            shownAt = gameTime;
        }
        if (running && running->getName() == "home" &&
            gameTime - shownAt + 1e-6 >= eng::SCREENSHOT_SETTLE_SECONDS) {
            glFinish();
            out.homeSettled = seconds(start);
        }
    }
    struct rusage ru {};
    getrusage(RUSAGE_SELF, &ru);
    out.cpuSeconds = ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
    out.ok = out.homeSettled > 0;
    app.tearDown();
    std::error_code ec;
    std::filesystem::remove_all(o.dataDir, ec);
    return out;
}

Launch launchInChild() {
    int fds[2];
    Launch l;
    if (pipe(fds) != 0) return l;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (FILE* null = std::freopen("/dev/null", "w", stdout)) (void)null;
        Launch f = launchOnce();
        if (write(fds[1], &f, sizeof f) != static_cast<ssize_t>(sizeof f)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    if (read(fds[0], &l, sizeof l) != static_cast<ssize_t>(sizeof l)) l.ok = false;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return l;
}

struct Spread {
    double lo = 0, mid = 0, hi = 0;
};

Spread spreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    s.lo = v.front();
    s.hi = v.back();
    s.mid = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string binary = std::string(VEYRANT_RES_ROOT) + "/veyrant";
    std::string memoryCores = "0-7";
    int launches = 15;
    bool memory = true, startup = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--binary" && i + 1 < argc) binary = argv[++i];
        else if (a == "--memory-cores" && i + 1 < argc) memoryCores = argv[++i];
        else if (a == "--launches" && i + 1 < argc) launches = std::max(1, std::atoi(argv[++i]));
        else if (a == "--memory-only") startup = false;
        else if (a == "--startup-only") memory = false;
        else {
            std::fprintf(stderr,
                         "usage: %s [--binary PATH] [--memory-cores LIST] [--launches N] [--memory-only | "
                         "--startup-only]\n",
                         argv[0]);
            return 2;
        }
    }
    bool ok = true;
    long mainKb = -1, tourKb = -1;
    if (memory) {
        cpu_set_t cores;
        const bool pinned = parseCores(memoryCores, &cores);
        const std::string data = freshFolder();
        mainKb = peakOfGame(binary,
                            {"--headless", "--mode", "Main", "--autoplay", "--seed", "9", "--data-dir", data + "/main",
                             "--screenshot-dir", data + "/main-shots"},
                            pinned ? &cores : nullptr);
        tourKb = peakOfGame(binary,
                            {"--headless", "--tour", "--seed", "9", "--data-dir", data + "/tour", "--screenshot-dir",
                             data + "/tour-shots"},
                            pinned ? &cores : nullptr);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
        ok = ok && mainKb > 0 && tourKb > 0;
    }
    Spread first, home, cpu;
    size_t done = 0;
    if (startup) {
        std::vector<double> f, h, c;
        for (int i = 0; i < launches; ++i) {
            const Launch l = launchInChild();
            if (!l.ok) {
                std::printf("launch %d did not reach a settled home screen\n", i + 1);
                ok = false;
                break;
            }
            f.push_back(l.firstFrame);
            h.push_back(l.homeSettled);
            c.push_back(l.cpuSeconds);
            std::printf("launch %d: first frame %.3f s, home settled %.3f s, process CPU %.3f s\n", i + 1,
                        l.firstFrame, l.homeSettled, l.cpuSeconds);
        }
        done = f.size();
        first = spreadOf(f);
        home = spreadOf(h);
        cpu = spreadOf(c);
    }
    if (memory) {
        std::printf("headline: peak memory, headless main run with screenshots: %.1f MB\n", mainKb / 1024.0);
        std::printf("headline: peak memory, headless tour: %.1f MB\n", tourKb / 1024.0);
    }
    if (startup && done > 0) {
        std::printf("headline: start-up, headless 1920x1080 (%zu launches): first frame %.3f s (min %.3f, max %.3f), home "
                    "settled %.3f s (min %.3f, max %.3f), process CPU to home %.3f s\n",
                    done, first.mid, first.lo, first.hi, home.mid, home.lo, home.hi, cpu.mid);
    }
    return ok ? 0 : 1;
}
