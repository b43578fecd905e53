#pragma once
// Keeps the run log of the data folder (data/RunLog.h): each run whose
// figures are complete (the RunEnded event) is appended as one line, with the
// mode, rank, input and sensitivity it was played with.
#include <optional>

struct GameEvent;

class RunLogKeeper {
public:
    RunLogKeeper() = default;
    ~RunLogKeeper();
    RunLogKeeper(const RunLogKeeper&) = delete;
    RunLogKeeper& operator=(const RunLogKeeper&) = delete;

    // Starts following the game's runs. `seed`: the process's random seed when
    // its first run starts straight from the command line, which the seed then replays.
    void start(std::optional<long> seed);

private:
    void follow(const GameEvent& e);
    int subscription = 0;
    // A drill's rank rises when its goal is met, before the figures are complete.
    int rankAtStart = 0;
    bool runsBefore = false;
    std::optional<long> firstRunSeed;
};
