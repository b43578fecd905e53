#pragma once
// Everything a run has counted so far, in plain values: the screens' figures
// are filled from it and the HUD draws it. RunRules changes it; the level
// follows the session rank, which the level controller keeps.
#include <vector>

// Why a run ended.
enum class RunEndReason { None, TimeOver, LivesOut, Miss };

struct RunState {
    int score = 0;
    int kills = 0;
    // Kills since the last level-up (main mode).
    int levelKills = 0;
    int shots = 0;
    int hits = 0;
    int misses = 0;
    // Bullseyes that continued a streak of two or more.
    int combos = 0;
    // Bullseyes in a row; a plain hit, a miss or a landed attack ends it.
    int streak = 0;
    int lives = 0;
    // The countdown's start and what is left of it, whole seconds.
    int timeLimit = 0;
    int timeLeft = 0;
    // Main-mode level (the session rank), 1..6.
    int level = 1;
    // Fever energy 0..100, the fever itself, a lightning still lit, and the
    // short hold after a fever starts during which nothing drains.
    float feverEnergy = 0;
    bool fever = false;
    bool lighting = false;
    bool feverHold = false;
    // Clock reading (ms) of the last main-mode hit; 0 before the first one.
    int lastHitTime = 0;
    // Seconds from each blasted target's birth to its blast, summed.
    float reactionTimeTotal = 0;
    // Each blasted target's seconds from birth to blast, in blast order.
    std::vector<float> reactionTimes;

    // An attack is playing out (shake, flash, pause); the end waits for it.
    bool underAttack = false;
    // The countdown ran out while an attack played.
    bool timeOverPending = false;
    bool ended = false;
    RunEndReason endReason = RunEndReason::None;
};
