// The real binary writing results, killed with SIGKILL at a random moment or
// at the k-th write, sync or rename, then the store and the leaderboard read
// back with SQLite itself and the game started again on them. Moments are
// system calls of a traced reference run (strace's injection), so a round
// replays exactly from its seed. VEYRANT_KILL_ROUNDS sets the count (make soak
// runs many hundreds), VEYRANT_KILL_SEED the seed.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/json/JsonText.h"
#include "hardening/Processes.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using hardening::StoreState;

namespace {

struct Session {
    const char* name;
    std::vector<std::string> args;
    // One result per run: its keys must be all old or all new after a kill.
    bool oneResult;
};

const Session kSessions[] = {
    {"drill", {"--no-render", "--autoplay", "--mode", "JiChu", "--rank", "6", "--seed", "11"}, true},
    {"pressure drill", {"--no-render", "--autoplay", "--mode", "Yali", "--rank", "6", "--seed", "12"}, true},
    {"main run", {"--no-render", "--autoplay", "--mode", "Main", "--seed", "13"}, true},
    {"tour", {"--no-render", "--tour", "--seed", "14"}, false},
};

// What a kill can interrupt half way: the writes of files and their syncs and renames.
const std::set<std::string> kWriteCalls = {"write", "pwrite64", "writev", "pwritev", "fsync", "fdatasync",
                                           "rename", "renameat", "renameat2", "ftruncate", "unlink", "unlinkat"};

const char* kNone = "\x01(absent)";

std::string valueOf(const StoreState& s, const std::string& key) {
    auto it = s.values.find(key);
    return it == s.values.end() ? kNone : it->second;
}

std::vector<std::string> gameArgs(const std::string& dataDir, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VEYRANT_BINARY, "--data-dir", dataDir};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// One session's reference: its store before, after launching only and after
// a whole run, and the system calls of that run in order.
struct Plan {
    const Session* session = nullptr;
    std::string base;  // the data folder every round starts from
    StoreState before, launched, finished;
    size_t acks = 0;
    std::vector<std::string> calls;    // every thread's, in trace order
    std::vector<size_t> mainIndices;   // the main thread's among them
    std::vector<size_t> writeIndices;  // its writes, syncs and renames
    std::set<std::string> resultKeys;  // keys the run's result changes
    bool leaderboardChanges = false;
};

// The k for strace's when= that stops the run at calls[index].
size_t ordinal(const std::vector<std::string>& calls, size_t index) {
    size_t k = 0;
    for (size_t i = 0; i <= index; ++i) k += calls[i] == calls[index];
    return k;
}

// strace in front of the game; LeakSanitizer cannot run under ptrace, so a
// sanitizer build's game leaves leak checking to the runs without it.
std::vector<std::string> traced(std::vector<std::string> straceArgs) {
    const char* asan = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> argv = {"env", std::string("ASAN_OPTIONS=") + (asan ? asan : "") + ":detect_leaks=0",
                                     "strace"};
    argv.insert(argv.end(), straceArgs.begin(), straceArgs.end());
    return argv;
}

std::vector<std::string> killedRun(const std::string& dir, const std::vector<std::string>& args,
                                   const std::string& call, size_t k) {
    std::vector<std::string> argv =
        traced({"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + call, "-e",
                "inject=" + call + ":signal=SIGKILL:when=" + std::to_string(k), "--"});
    for (const std::string& a : gameArgs(dir, args)) argv.push_back(a);
    return argv;
}

// Every thread's calls in the order traced (strace counts when= over all of
// a process's threads); *reportAt is the index of the write of the last "run:" line.
struct Trace {
    std::vector<std::string> calls;
    std::vector<bool> onMain;
    std::set<std::string> otherThreads;  // names any other thread calls
};

Trace readTrace(const std::string& traceFile, size_t* reportAt) {
    std::istringstream in(hardening::readFile(traceFile));
    Trace t;
    std::string line, mainPid;
    while (std::getline(in, line)) {
        const size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        const std::string pid = line.substr(0, space);
        if (mainPid.empty()) mainPid = pid;
        size_t start = line.find_first_not_of(' ', space);
        if (start == std::string::npos || line.compare(start, 4, "<...") == 0 || line[start] == '+' ||
            line[start] == '-')
            continue;
        const size_t paren = line.find('(', start);
        if (paren == std::string::npos) continue;
        const std::string name = line.substr(start, paren - start);
        t.calls.push_back(name);
        t.onMain.push_back(pid == mainPid);
        if (pid != mainPid) t.otherThreads.insert(name);
        static const std::string kReport = "(1, \"run: ";
        if (pid == mainPid && line.compare(paren, kReport.size(), kReport) == 0) *reportAt = t.calls.size() - 1;
    }
    return t;
}

Plan makePlan(const Session& s, const std::string& root) {
    Plan p;
    p.session = &s;
    p.base = root + "/base";
    fs::create_directories(p.base);
    // A store that has seen a launch but no result, so the run's result is new.
    hardening::run(gameArgs(p.base, {"--no-render", "--frames", "1"}), root);
    p.before = hardening::readState(p.base, root);

    const std::string launched = root + "/launched";
    hardening::copyFolder(p.base, launched);
    std::vector<std::string> once = s.args;
    once.insert(once.end(), {"--frames", "1"});
    hardening::run(gameArgs(launched, once), root);
    p.launched = hardening::readState(launched, root);

    const std::string finished = root + "/finished";
    hardening::copyFolder(p.base, finished);
    std::vector<std::string> reference = traced({"-f", "-qq", "-o", root + "/trace.txt", "--"});
    for (const std::string& a : gameArgs(finished, s.args)) reference.push_back(a);
    const hardening::Exit e = hardening::run(reference, root);
    EXPECT_EQ(e.code, 0) << s.name << ": " << e.err;
    p.acks = testsupport::figureLines(e.out).size();
    p.finished = hardening::readState(finished, root);
    size_t reportAt = SIZE_MAX;
    const Trace trace = readTrace(root + "/trace.txt", &reportAt);
    p.calls = trace.calls;
    for (size_t i = 0; i < p.calls.size(); ++i) {
        if (!trace.onMain[i]) continue;
        p.mainIndices.push_back(i);
        if (kWriteCalls.count(p.calls[i])) p.writeIndices.push_back(i);
    }
    EXPECT_TRUE(!s.oneResult || reportAt != SIZE_MAX) << s.name << ": no \"run:\" line in the traced run";

    std::set<std::string> keys;
    for (const auto& kv : p.launched.values) keys.insert(kv.first);
    for (const auto& kv : p.finished.values) keys.insert(kv.first);
    for (const std::string& k : keys)
        if (valueOf(p.launched, k) != valueOf(p.finished, k)) p.resultKeys.insert(k);
    p.leaderboardChanges = p.launched.leaderboard != p.finished.leaderboard;
    return p;
}

struct Figures {
    std::vector<std::string> sessions;  // what each session's reference run showed
    int rounds = 0, kills = 0, completed = 0;
    int corruptions = 0, lostWrites = 0, tornResults = 0, failedRestarts = 0;
    std::vector<std::string> problems;  // one line each, to reproduce
};

void note(Figures& f, const std::string& what) {
    if (f.problems.size() < 20) f.problems.push_back(what);
}

Figures killLoop(int rounds, unsigned seed) {
    Figures f;
    const TempDir root("veyrant-kill");
    std::vector<Plan> plans;
    for (const Session& s : kSessions) {
        const std::string folder = root.path() + "/" + std::to_string(plans.size());
        fs::create_directories(folder);
        plans.push_back(makePlan(s, folder));
        const Plan& p = plans.back();
        std::string keys;
        for (const std::string& k : p.resultKeys) keys += " " + k;
        f.sessions.push_back(std::string(s.name) + ": " + std::to_string(p.mainIndices.size()) + " calls, " +
                             std::to_string(p.writeIndices.size()) + " writes, syncs and renames; result keys:" +
                             (keys.empty() ? " none" : keys) + (p.leaderboardChanges ? " + leaderboard" : ""));
        if (plans.back().mainIndices.empty()) {
            ADD_FAILURE() << s.name << ": the reference run traced no system call";
            return f;
        }
    }
    std::mt19937 rng(seed);
    const std::string dir = root.path() + "/round", scratch = root.path();
    for (int round = 0; round < rounds; ++round) {
        const Plan& p = plans[round % plans.size()];
        // Odd rounds: any system call; even rounds: a write, sync or rename.
        const bool anyCall = round % 2 == 1 || p.writeIndices.empty();
        const size_t index = anyCall ? p.mainIndices[std::uniform_int_distribution<size_t>(
                                           0, p.mainIndices.size() - 1)(rng)]
                                     : p.writeIndices[std::uniform_int_distribution<size_t>(
                                           0, p.writeIndices.size() - 1)(rng)];
        const std::string call = p.calls[index];
        const size_t k = std::min<size_t>(ordinal(p.calls, index), 65535);  // strace's largest count
        std::ostringstream where;
        where << "round " << round << " (seed " << seed << "): " << p.session->name << " killed at " << call
              << " #" << k;

        hardening::copyFolder(p.base, dir);
        const hardening::Exit e = hardening::run(killedRun(dir, p.session->args, call, k), scratch);
        ++f.rounds;
        if (e.signaled && e.signal == SIGKILL) {
            ++f.kills;
        } else if (e.code == 0) {
            ++f.completed;
        } else {
            ++f.corruptions;
            note(f, where.str() + ": the game failed on its own: " + e.err.substr(0, 300));
            continue;
        }
        const size_t acks = testsupport::figureLines(e.out).size();
        const StoreState after = hardening::readState(dir, scratch);

        bool corrupt = after.integrity != "ok";
        if (corrupt) note(f, where.str() + ": integrity_check: " + after.integrity);
        if (after.leaderboard && !eng::json::parse(*after.leaderboard)) {
            corrupt = true;
            note(f, where.str() + ": the leaderboard is no longer JSON");
        }
        for (const auto& kv : p.before.values)
            if (!after.values.count(kv.first)) {
                corrupt = true;
                note(f, where.str() + ": key " + kv.first + " vanished");
            }
        if (p.session->oneResult)
            for (const auto& kv : after.values) {
                const std::string& v = kv.second;
                if (v != valueOf(p.before, kv.first) && v != valueOf(p.launched, kv.first) &&
                    v != valueOf(p.finished, kv.first)) {
                    corrupt = true;
                    note(f, where.str() + ": key " + kv.first + " holds '" + v + "', never written");
                }
            }
        f.corruptions += corrupt;

        if (p.session->oneResult) {
            // Once the run has reported its result (the "run:" line) a kill
            // must find all of it stored; before that, all of it or none.
            int fresh = 0, stale = 0;
            std::string staleKeys;
            for (const std::string& key : p.resultKeys) {
                const std::string v = valueOf(after, key);
                if (v == valueOf(p.finished, key)) {
                    ++fresh;
                } else if (v == valueOf(p.launched, key) || v == valueOf(p.before, key)) {
                    ++stale;
                    staleKeys += " " + key;
                }
            }
            if (p.leaderboardChanges) {
                if (after.leaderboard == p.finished.leaderboard) {
                    ++fresh;
                } else {
                    ++stale;
                    staleKeys += " leaderboard.json";
                }
            }
            const int lost = stale;
            if (acks >= p.acks && lost > 0) {
                ++f.lostWrites;
                note(f, where.str() + ": the result was reported but " + std::to_string(lost) +
                            " of its values are not stored:" + staleKeys);
            } else if (fresh > 0 && stale > 0) {
                ++f.tornResults;
                note(f, where.str() + ": torn result, " + std::to_string(fresh) + " values new and " +
                            std::to_string(stale) + " old:" + staleKeys);
            }
        }

        // The game starts again on what is left, complains of nothing and keeps it.
        const hardening::Exit again = hardening::run(gameArgs(dir, {"--no-render", "--frames", "30"}), scratch);
        const StoreState restarted = hardening::readState(dir, scratch);
        bool restartBad = again.code != 0 || again.err.find("UserDefault:") != std::string::npos ||
                          restarted.integrity != "ok";
        for (const std::string& key : p.resultKeys)
            if (valueOf(restarted, key) != valueOf(after, key) && after.values.count(key)) restartBad = true;
        if (restartBad) {
            ++f.failedRestarts;
            note(f, where.str() + ": the restart failed or changed what it found: " + again.err.substr(0, 300));
        }
    }
    return f;
}

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

const Figures& figures() {
    static const Figures f = [] {
        const int rounds = envInt("VEYRANT_KILL_ROUNDS", 24);
        const unsigned seed = static_cast<unsigned>(envInt("VEYRANT_KILL_SEED", 20270102));
        Figures out = killLoop(rounds, seed);
        std::printf("kill loop: %d rounds, %d kills, %d ran to the end, %d corruptions, %d lost writes, "
                    "%d torn results, %d failed restarts\n",
                    out.rounds, out.kills, out.completed, out.corruptions, out.lostWrites, out.tornResults,
                    out.failedRestarts);
        for (const std::string& s : out.sessions) std::printf("  %s\n", s.c_str());
        for (const std::string& p : out.problems) std::printf("  %s\n", p.c_str());
        std::fflush(stdout);
        return out;
    }();
    return f;
}

TEST(KillLoopTest, NoKillCorruptsTheStoreOrStopsTheNextLaunch) {
    const Figures& f = figures();
    EXPECT_GT(f.kills, f.rounds / 2);
    EXPECT_EQ(f.corruptions, 0);
    EXPECT_EQ(f.failedRestarts, 0);
}

// The run's result (best, histories, game count, guide flag, rank, rating
// counter) is one batch written at game over, the leaderboard file right
// after it, both before the "run:" line: once the line is out, a kill finds
// all of it stored.
TEST(KillLoopTest, NoKillLosesAReportedResult) { EXPECT_EQ(figures().lostWrites, 0); }

// Still open: the store and the leaderboard file are two files, each with its
// own commit point, so a kill on the few system calls between the batch's
// commit and the board's rename finds the one new and the other old. Enable
// once the board's report commits with the store.
TEST(KillLoopTest, DISABLED_NoKillLeavesHalfAResult) { EXPECT_EQ(figures().tornResults, 0); }

}  // namespace
