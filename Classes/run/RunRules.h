#pragma once
// The rules of a run on a RunState: what a shot is worth, lightning and
// fever, combo streaks, level-ups, attacks and the ways a run ends. Every
// change is pushed to RunEvents as it happens.
#include <vector>

#include "run/RunEvents.h"
#include "run/RunState.h"

// What the rules need to know of the mode being played.
struct RunConfig {
    // The main mode: lightning, fever, remarks, combos and level-ups.
    bool mainMode = false;
    // The Zen drill ends at the first miss.
    bool zenDrill = false;
    // The sensitivity test counts shots (and kills) and nothing else.
    bool sensitivityTest = false;
    bool hasLives = false;
    int lives = 1;
    // Countdown seconds (0 for a run without one).
    int timeLimit = 60;
    int level = 1;
    // Spawn interval of each level (seconds), for the lightning window.
    std::vector<float> spawnIntervals;
    // Kills that raise level n to n+1 (index n-1); the last level has nowhere to go.
    std::vector<int> levelGoals;
    // The average time is the reaction time per kill (else play time per kill).
    bool reactionAverage = false;
};

// A shot as the targets answered it.
struct ShotOutcome {
    bool hit = false;
    // The hit took the last hit point.
    bool killed = false;
    // Target kind 1..6 and the ring slot hit (0 innermost .. 4).
    int kind = 1;
    int slot = -1;
    bool bullseye = false;
};

class RunRules {
public:
    explicit RunRules(RunConfig config);

    const RunConfig& getConfig() const { return config; }

    // A fresh state for this mode.
    RunState start() const;

    // Ring rate (fraction of the radius, 0 for an empty slot) and points of
    // slot 0..4 of a target kind 1..6; 0 outside.
    static float ringRate(int kind, int slot);
    static int ringPoints(int kind, int slot);
    // The innermost filled slot of a kind, -1 for a kind outside 1..6.
    static int innermostSlot(int kind);
    // The slot a shot `distance` points from the centre of a target `width`
    // points wide hits, -1 for none. The innermost ring gets kInnerTolerance.
    static int ringSlot(int kind, float distance, float width);
    // Remark level of a slot: 5 for slot 0 .. 1 for slot 4.
    static int remarkOf(int slot) { return 5 - slot; }
    static constexpr float kInnerTolerance = 3.f;

    // Lightning window of a level in seconds; 0 when the level has no spawn interval.
    float lightningWindow(int level) const;
    // The window the idle drain runs on: level 1's when the level has none.
    float drainWindow(int level) const;

    // A shot fired at clock reading `now` (ms).
    void shot(RunState& s, const ShotOutcome& outcome, int now, RunEvents& events) const;
    // A target exploded `elapsedMs` after it was born (shot, or blasted at the end).
    void targetBlasted(RunState& s, int elapsedMs) const;

    // Fever energy: a lightning adds kLightingGain (kFeverLightingGain in a
    // fever); a full bar starts a fever; a miss costs kMissLoss; while no
    // lightning is lit (or in a fever) the bar drains, a fever at
    // kFeverDrainPerSecond, else five points per drain window.
    // Returns whether the bar drained this frame.
    bool drainFever(RunState& s, float dt, RunEvents& events) const;
    // A lightning of weight k (a hit within the window gives 1).
    void lightning(RunState& s, RunEvents& events, float k = 1.0f) const;
    // What a miss costs the bar (the lightning goes out too).
    void loseEnergy(RunState& s) const;
    void lightningOver(RunState& s) const { s.lighting = false; }
    void feverHoldOver(RunState& s) const { s.feverHold = false; }
    // Ends a fever and empties the bar.
    void clearFever(RunState& s, RunEvents& events) const;
    static constexpr float kLightingGain = 10.f;
    static constexpr float kFeverLightingGain = 2.5f;
    static constexpr float kMissLoss = 5.f;
    static constexpr float kFeverDrainPerSecond = 10.f;
    static constexpr float kFeverStartHold = 1.2f;

    // Main mode: the kills since the last level-up reached the level's goal.
    void checkLevelUp(RunState& s, RunEvents& events) const;

    // The countdown lost a second; true when it has run out (see timeOver).
    bool tickClock(RunState& s, RunEvents& events) const;
    static constexpr int kWarningSeconds = 6;
    // The countdown ran out: the run ends unless an attack is playing, in
    // which case it ends when the attack is over. True when it ended now.
    bool timeOver(RunState& s, RunEvents& events) const;

    // A target begins its attack.
    void attackStarted(RunState& s, RunEvents& events) const;
    // The attack landed: the streak ends and a life goes. False when the run had already stopped.
    bool attackLanded(RunState& s, RunEvents& events) const;
    // One life goes, if the mode has lives and one is left.
    bool loseLife(RunState& s, RunEvents& events) const;
    // Every life back.
    void restoreLives(RunState& s) const { s.lives = config.hasLives ? config.lives : 0; }
    // The attack has played out: the run ends when the lives are out or the
    // time ran out meanwhile, else goes on.
    void attackOver(RunState& s, RunEvents& events) const;

    // The run stops (no more shots count towards an end); with a reason it ended.
    void stop(RunState& s) const { s.ended = true; }
    void end(RunState& s, RunEndReason reason, RunEvents& events) const;

    // Seconds played: the countdown's, or `secondsWithoutClock` for a run without one.
    int playTime(const RunState& s, float secondsWithoutClock) const;
    // The run's average time for its figures.
    float averageTime(const RunState& s, int playTime) const;

private:
    void hit(RunState& s, const ShotOutcome& outcome, int now, RunEvents& events) const;
    void missed(RunState& s, RunEvents& events) const;
    void addScore(RunState& s, int points, RunEvents& events) const;

    RunConfig config;
};
