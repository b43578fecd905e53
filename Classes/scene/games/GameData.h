#pragma once
// The figures of the current run: a filled copy of the run's state (the
// counters as they change, the rest at game over) for the result screens.
#include <memory>
#include <vector>
#include "util/Singleton.h"

#include "run/RunResult.h"

struct RunState;

// Outlives every run: the result screens read it after the run's layer is gone.
class GameData : public Singleton<GameData> {
public:
    // Zeroes the counters of a run; score, play time, lives, average time
    // and the auto-play flag stay (the first four are recomputed at game over).
    void clearData();
    // Copies the counters of a run as its rules have them so far.
    void fillCounters(const RunState& s);

    int killCount = 84;
    int levelKillCount = 0;
    int shotCount = 84;
    int hitCount = 0;
    int score = 1800;
    int playTime = 60;
    int lifeCount = 2;
    float averageTime = 0.71f;
    float reactionTimeTotal = 0;
    // Each blasted target's seconds from birth to blast, in blast order: the
    // kills, then the targets blown up when the run stops.
    std::vector<float> reactionTimes;
    bool autoPlay = false;
    int missCount = 0;
    bool goalReached = false;
    bool rankUp = false;
    int comboStreak = 0;
    int comboCount = 25;
    // Worked out and stored at game over; the result screen takes it.
    run::RunResult result;
    bool resultWaiting = false;

private:
    GameData() = default;
    friend class Singleton<GameData>;
};
