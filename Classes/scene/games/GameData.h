#pragma once
// The figures of the current run: a filled copy of the run's state (the
// counters as they change, the rest at game over) for the result screens.
#include <memory>

struct RunState;

class GameData {
public:
    static GameData* getInstance();
    // Drops the instance; the next getInstance() makes a new one (see resetGameState).
    static void destroyInstance();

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
    bool autoPlay = false;
    int missCount = 0;
    bool goalReached = false;
    bool rankUp = false;
    int comboStreak = 0;
    int comboCount = 25;

private:
    GameData() = default;
    static std::unique_ptr<GameData> instance;
};
