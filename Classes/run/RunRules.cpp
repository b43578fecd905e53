/*
 * Applies shots, misses, clock ticks and attacks to a RunState and announces the outcomes through
 * RunEvents. The rules object holds only its config; a run's progress lives in the state the
 * caller passes in. A shot flows from shot to hit or missed, and from there to the fever bar, the
 * streak and the score. The countdown and the attacks meet in underAttack and timeOverPending:
 * time that runs out while a landed attack plays waits for attackOver to end the run.
 */
#include "run/RunRules.h"

#include <algorithm>
#include <utility>

namespace {

// Rates are ring diameters as a share of the target's width. They grow outwards, which ringSlot
// needs to find the tightest ring first, and both arrays share the slot index.
struct RingRow {
    float rates[5];
    int scores[5];
};

// Innermost slot first; a rate of 0 is an empty slot.
const RingRow kRings[6] = {
    {{0, 0, 0, 0, 1.0f}, {0, 0, 0, 0, 1}},
    {{0, 0, 0, 0.42f, 1.0f}, {0, 0, 0, 3, 2}},
    {{0, 0, 0.35f, 0.7f, 1.0f}, {0, 0, 6, 4, 2}},
    {{0, 0.25f, 0.5f, 0.75f, 1.0f}, {0, 12, 8, 5, 2}},
    {{0.25f, 0.5f, 0.75f, 1.0f, 0}, {20, 15, 10, 5, 0}},
    {{0.25f, 0.6f, 1.0f, 0, 0}, {30, 20, 10, 0, 0}},
};

const RingRow* ringRow(int kind) { return kind >= 1 && kind <= 6 ? &kRings[kind - 1] : nullptr; }

// The bar's own range: energy never leaves 0..100.
float clampEnergy(float e) { return std::min(std::max(e, 0.f), 100.f); }

RunEvent event(RunEventType type) {
    RunEvent e;
    e.type = type;
    return e;
}

}  // namespace

RunRules::RunRules(RunConfig c) : config(std::move(c)) {}

RunState RunRules::start() const {
    RunState s;
    s.lives = config.hasLives ? config.lives : 0;
    // timeLeft starts equal to timeLimit because playTime later takes their difference; a negative
    // limit counts as 0.
    s.timeLimit = std::max(0, config.timeLimit);
    s.timeLeft = s.timeLimit;
    s.level = config.level;
    return s;
}

float RunRules::ringRate(int kind, int slot) {
    const RingRow* row = ringRow(kind);
    return row && slot >= 0 && slot < 5 ? row->rates[slot] : 0.f;
}

int RunRules::ringPoints(int kind, int slot) {
    const RingRow* row = ringRow(kind);
    return row && slot >= 0 && slot < 5 ? row->scores[slot] : 0;
}

int RunRules::innermostSlot(int kind) {
    for (int n = 0; n < 5; ++n)
        if (ringRate(kind, n) > 0) return n;
    return -1;
}

// Compares the distance from the centre with each ring's radius, going outwards. For kind 4 and
// width 100 the last two radii are 37.5 and 50, so once the inner rings are passed over, a
// distance of 40 gives slot 4. Returns -1 outside the target or for an unknown kind.
int RunRules::ringSlot(int kind, float distance, float width) {
    const int innermost = innermostSlot(kind);
    if (innermost < 0) return -1;
    for (int n = innermost; n < 5; ++n) {
        const float rate = ringRate(kind, n);
        if (rate <= 0) continue;
        const float tolerance = n == innermost ? kInnerTolerance : 0.f;
        if (rate * width * 0.5f + tolerance > distance) return n;
    }
    return -1;
}

// A hit counts as quick within 1.2 times the level's spawn interval, so an interval of 1 s allows
// 1.2 s. Levels count from 1, and one outside the list gives 0.
float RunRules::lightningWindow(int level) const {
    const std::vector<float>& intervals = config.spawnIntervals;
    if (level < 1 || static_cast<size_t>(level) > intervals.size()) return 0.f;
    return static_cast<float>(static_cast<double>(intervals[static_cast<size_t>(level - 1)]) * 1.2);
}

// The fallback keeps drainFever from dividing by zero when the level has no interval.
float RunRules::drainWindow(int level) const {
    const float l = lightningWindow(level);
    return l > 0 ? l : 1.2f;
}

// For a quick killing bullseye worth more than one point in the main mode, the events come as
// Shot, Kill, Hit, Lightning, Remark, Score, Combo, Score, with FeverOn just before Lightning if
// fever starts.
void RunRules::shot(RunState& s, const ShotOutcome& outcome, int now, RunEvents& events) const {
    if (outcome.hit && outcome.killed) {
        s.kills += 1;
        s.levelKills += 1;
    }
    s.shots += 1;
    events.push(event(RunEventType::Shot));
    if (!outcome.hit) {
        missed(s, events);
        return;
    }
    if (outcome.killed) {
        RunEvent k = event(RunEventType::Kill);
        k.ring = remarkOf(outcome.slot);
        k.bullseye = outcome.bullseye;
        events.push(k);
    }
    // The sensitivity test books nothing beyond the shot.
    if (config.sensitivityTest) return;
    hit(s, outcome, now, events);
    if (!config.mainMode) return;
    if (outcome.bullseye) {
        s.streak += 1;
        // The first bullseye only opens a streak: three in a row leave streak at 3 and add 2 to
        // combos. They bring 1 + 2 + 3 = 6 extra points, which fever does not double.
        if (s.streak > 1) s.combos += 1;
        RunEvent c = event(RunEventType::Combo);
        c.value = s.streak;
        c.points = s.streak;
        events.push(c);
        addScore(s, s.streak, events);
    } else {
        s.streak = 0;
    }
}

void RunRules::hit(RunState& s, const ShotOutcome& outcome, int now, RunEvents& events) const {
    s.hits += 1;
    // A drill's hit is worth one point, whatever ring it took.
    const int points = !config.mainMode ? 1 : (outcome.killed ? ringPoints(outcome.kind, outcome.slot) : 0);
    RunEvent h = event(RunEventType::Hit);
    h.ring = remarkOf(outcome.slot);
    h.points = points;
    h.bullseye = outcome.bullseye;
    events.push(h);

    bool lit = false;
    if (config.mainMode) {
        // No earlier hit in this run: nothing to be quick after.
        if (s.lastHitTime != 0) {
            const float gap = static_cast<float>(now - s.lastHitTime) / 1000.f;
            if (gap <= lightningWindow(s.level)) {
                lit = true;
                // Has to come before the total is worked out, so that a hit that starts fever is
                // itself doubled.
                lightning(s, events);
            }
        }
        // A clock reading of exactly 0 would look like "no hit yet".
        s.lastHitTime = now != 0 ? now : 1;
    }
    // A main mode hit that did not kill stops here, after it has moved lastHitTime and perhaps
    // charged the fever bar.
    if (points <= 0) return;
    if (!config.mainMode) {
        addScore(s, points, events);
        return;
    }
    // The level bonus goes in before the doubling: 8 points at level 3, lit and in fever, make (8
    // + 3) * 2 = 22.
    int total = points;
    if (lit) total += s.level;
    if (s.fever) total *= 2;
    // Tests the ring's own points, so a one-point kill gets no remark even when bonuses raise its
    // total.
    if (points != 1) {
        RunEvent r = event(RunEventType::Remark);
        r.ring = remarkOf(outcome.slot);
        r.points = total;
        events.push(r);
    }
    addScore(s, total, events);
}

void RunRules::lightning(RunState& s, RunEvents& events, float k) const {
    s.lighting = true;
    float e = s.feverEnergy + k * (s.fever ? kFeverLightingGain : kLightingGain);
    // A full bar switches fever on once; during fever, further gains only refill it. While
    // feverHold is set, drainFever leaves the bar alone.
    if (e >= 100) {
        if (!s.fever) {
            s.fever = true;
            s.feverHold = true;
            events.push(event(RunEventType::FeverOn));
        }
        e = 100;
    }
    s.feverEnergy = clampEnergy(e);
    events.push(event(RunEventType::Lightning));
}

void RunRules::missed(RunState& s, RunEvents& events) const {
    s.streak = 0;
    if (config.mainMode) loseEnergy(s);
    s.misses += 1;
    events.push(event(RunEventType::Miss));
    // Ends only after Miss is pushed, so listeners hear the cause before Ended.
    if (config.zenDrill && !s.ended) end(s, RunEndReason::Miss, events);
}

// Clearing lighting also lets drainFever work again outside fever.
void RunRules::loseEnergy(RunState& s) const {
    s.lighting = false;
    s.feverEnergy = clampEnergy(std::max(0.f, s.feverEnergy - kMissLoss));
}

void RunRules::addScore(RunState& s, int points, RunEvents& events) const {
    s.score += points;
    RunEvent e = event(RunEventType::Score);
    e.points = points;
    e.value = s.score;
    events.push(e);
}

// averageTime divides this total by the kills when the config asks for the reaction average.
void RunRules::targetBlasted(RunState& s, int elapsedMs) const {
    const float seconds = static_cast<float>(elapsedMs) / 1000.f;
    s.reactionTimeTotal += seconds;
    s.reactionTimes.push_back(seconds);
}

bool RunRules::drainFever(RunState& s, float dt, RunEvents& events) const {
    if ((s.lighting && !s.fever) || s.feverHold) return false;
    // Outside fever a window of 1.2 s drains 10 / 1.2 * 0.5, about 4.2 energy a second; in fever
    // the rate is fixed.
    float e = s.feverEnergy - dt * (s.fever ? kFeverDrainPerSecond : (10.f / drainWindow(s.level)) * 0.5f);
    if (e < 0) {
        if (s.fever) {
            s.fever = false;
            events.push(event(RunEventType::FeverOff));
        }
        e = 0;
    }
    s.feverEnergy = clampEnergy(e);
    return true;
}

void RunRules::clearFever(RunState& s, RunEvents& events) const {
    if (s.fever) {
        s.fever = false;
        events.push(event(RunEventType::FeverOff));
    }
    s.feverEnergy = 0;
}

void RunRules::checkLevelUp(RunState& s, RunEvents& events) const {
    const std::vector<int>& goals = config.levelGoals;
    // The last level keeps counting kills but has nowhere to rise to.
    if (s.level < 1 || static_cast<size_t>(s.level) >= goals.size()) return;
    // Kills beyond the goal are not carried over: with a goal of 5 and 7 kills counted, the next
    // level still starts from 0.
    if (s.levelKills < goals[static_cast<size_t>(s.level - 1)]) return;
    s.levelKills = 0;
    s.level += 1;
    RunEvent e = event(RunEventType::LevelUp);
    e.value = s.level;
    events.push(e);
}

// True only reports that the clock is empty; ending the run is left to timeOver.
bool RunRules::tickClock(RunState& s, RunEvents& events) const {
    if (s.timeLeft > 0) s.timeLeft -= 1;
    RunEvent t = event(RunEventType::Tick);
    t.value = s.timeLeft;
    events.push(t);
    if (s.timeLeft == kWarningSeconds) events.push(event(RunEventType::TimeWarning));
    return s.timeLeft <= 0;
}

bool RunRules::timeOver(RunState& s, RunEvents& events) const {
    // Set before the check, so that a time-out refused during an attack is remembered for
    // attackOver.
    s.timeOverPending = true;
    if (s.ended || s.underAttack) return false;
    end(s, RunEndReason::TimeOver, events);
    return true;
}

void RunRules::attackStarted(RunState&, RunEvents& events) const { events.push(event(RunEventType::AttackStarted)); }

bool RunRules::attackLanded(RunState& s, RunEvents& events) const {
    if (s.ended) return false;
    s.underAttack = true;
    RunEvent a = event(RunEventType::AttackLanded);
    // The life is taken only after this event, so the value is worked out ahead: with 3 lives both
    // AttackLanded and LifeLost carry 2.
    a.value = s.lives - (config.hasLives && s.lives > 0 ? 1 : 0);
    events.push(a);
    loseLife(s, events);
    s.streak = 0;
    return true;
}

// Taking the last life does not end the run here; attackOver does that once the attack has played
// out.
bool RunRules::loseLife(RunState& s, RunEvents& events) const {
    if (!config.hasLives || s.lives <= 0 || s.ended) return false;
    s.lives -= 1;
    RunEvent l = event(RunEventType::LifeLost);
    l.value = s.lives;
    events.push(l);
    return true;
}

void RunRules::attackOver(RunState& s, RunEvents& events) const {
    // Has to be cleared first, because timeOver refuses to end the run while it is set. Lives are
    // checked before the pending time-out, so LivesOut wins when both apply.
    s.underAttack = false;
    if (config.hasLives && s.lives == 0) {
        end(s, RunEndReason::LivesOut, events);
    } else if (s.timeOverPending) {
        timeOver(s, events);
    } else {
        events.push(event(RunEventType::AttackOver));
    }
}

void RunRules::end(RunState& s, RunEndReason reason, RunEvents& events) const {
    // The first reason stands, and later calls push no second Ended.
    if (s.ended) return;
    s.ended = true;
    s.endReason = reason;
    RunEvent e = event(RunEventType::Ended);
    e.reason = reason;
    events.push(e);
}

int RunRules::playTime(const RunState& s, float secondsWithoutClock) const {
    // Without a countdown (the sensitivity test, the finder) the layer's own clock tells.
    if (config.sensitivityTest || config.timeLimit <= 0) return static_cast<int>(secondsWithoutClock);
    return s.timeLimit - s.timeLeft;
}

float RunRules::averageTime(const RunState& s, int played) const {
    // Without kills there is nothing to divide by, and 0 stands for no average.
    if (s.kills <= 0) return 0;
    if (config.reactionAverage) return s.reactionTimeTotal / static_cast<float>(s.kills);
    return static_cast<float>(played) / static_cast<float>(s.kills);
}
