// The rules of a run on plain state: ring points, lightning and fever,
// streaks, level-ups and the ways a run ends, with the game's numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/RunEvents.h"
#include "run/RunRules.h"
#include "run/RunState.h"

namespace {

// The main mode as the mode table has it.
RunConfig mainConfig() {
    RunConfig c;
    c.mainMode = true;
    c.hasLives = true;
    // A single life, so one landed attack brings the count to 0 and lets the end of that attack
    // end the run.
    c.lives = 1;
    c.timeLimit = 60;
    c.level = 1;
    // Level n reads entry n - 1. The lightning window is 1.2 times this, so 1.0 s at level 1 gives
    // 1200 ms and 0.7 s from level 4 on gives 840 ms. Changing an entry moves the expected windows
    // and idle drains in the tests below.
    c.spawnIntervals = {1.0f, 0.9f, 0.8f, 0.7f, 0.7f, 0.7f};
    // Kills needed to leave each level, again at index level - 1. The sixth entry raises nothing,
    // since level 6 is the last.
    c.levelGoals = {5, 10, 15, 20, 20, 20};
    return c;
}

// Zen swaps the lives for the rule that a miss ends the run, and its average comes from reaction
// times instead of play time per kill. The number of lives stays at the config's default, and the
// "lives out" case below needs one attack to use that up.
RunConfig drillConfig(bool zen) {
    RunConfig c;
    c.hasLives = !zen;
    c.zenDrill = zen;
    c.timeLimit = 15;
    c.level = 3;
    c.spawnIntervals = {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f};
    c.levelGoals = {1, 1, 2, 2, 3, 3};
    c.reactionAverage = zen;
    return c;
}

// The flags are set by hand and not derived from each other: nothing here checks that a bullseye's
// slot is the innermost one of its kind. For a wound, callers take this outcome and clear killed,
// which leaves hit set.
ShotOutcome kill(int kind, int slot, bool bullseye) {
    ShotOutcome o;
    o.hit = o.killed = true;
    o.kind = kind;
    o.slot = slot;
    o.bullseye = bullseye;
    return o;
}

// Relies on the default outcome having neither hit nor killed set.
ShotOutcome miss() { return ShotOutcome{}; }

// Gives the order of everything pushed since the last clearFrame(), not just the events of the
// latest call.
std::vector<RunEventType> types(const RunEvents& events) {
    std::vector<RunEventType> t;
    for (const RunEvent& e : events.frame()) t.push_back(e.type);
    return t;
}

// The comparison adds 0 or 1. Events of earlier calls count too until clearFrame(), so tests that
// look at one shot clear the frame before it.
int count(const RunEvents& events, RunEventType type) {
    int n = 0;
    for (const RunEvent& e : events.frame()) n += e.type == type;
    return n;
}

TEST(RunRulesTest, RingPointsAndRates) {
    struct Case {
        int kind;
        std::vector<int> points;
        std::vector<float> rates;
        int innermost;
    };
    // Five slots run from the centre (0) outwards (4). Kinds 1 to 4 fill them from the outside in,
    // so kind 3 has slots 2 to 4 and its innermost is 2. Kinds 5 and 6 start at slot 0 and leave
    // the outer slots empty. A rate is a ring's outer edge as a share of the radius. Kinds 0 and 7
    // lie outside the table and must give zeros and -1.
    const Case cases[] = {
        {1, {0, 0, 0, 0, 1}, {0, 0, 0, 0, 1.0f}, 4},
        {2, {0, 0, 0, 3, 2}, {0, 0, 0, 0.42f, 1.0f}, 3},
        {3, {0, 0, 6, 4, 2}, {0, 0, 0.35f, 0.7f, 1.0f}, 2},
        {4, {0, 12, 8, 5, 2}, {0, 0.25f, 0.5f, 0.75f, 1.0f}, 1},
        {5, {20, 15, 10, 5, 0}, {0.25f, 0.5f, 0.75f, 1.0f, 0}, 0},
        {6, {30, 20, 10, 0, 0}, {0.25f, 0.6f, 1.0f, 0, 0}, 0},
        {0, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, -1},
        {7, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        for (int slot = 0; slot < 5; ++slot) {
            EXPECT_EQ(RunRules::ringPoints(c.kind, slot), c.points[static_cast<size_t>(slot)]) << slot;
            EXPECT_FLOAT_EQ(RunRules::ringRate(c.kind, slot), c.rates[static_cast<size_t>(slot)]) << slot;
        }
        EXPECT_EQ(RunRules::innermostSlot(c.kind), c.innermost);
        // Slots just outside 0 to 4 score nothing; -1 is also what ringSlot() returns for a shot
        // outside the rings.
        EXPECT_EQ(RunRules::ringPoints(c.kind, -1), 0);
        EXPECT_EQ(RunRules::ringPoints(c.kind, 5), 0);
    }
}

TEST(RunRulesTest, RingHitByDistance) {
    // A target 200 points wide: radius 100.
    struct Case {
        int kind;
        float distance;
        int slot;
    };
    // An edge is the ring's rate times the radius, and a distance equal to it falls to the next
    // ring out. Only the innermost ring gets 3 units extra: for kind 4 it reaches 25 + 3 = 28,
    // while the next edge stays at 50. Kind 1 has a single ring, which is therefore also the
    // innermost, so it reaches 103 where the others stop at 100.
    const Case cases[] = {
        {1, 0.f, 4},     {1, 99.9f, 4},   {1, 102.9f, 4},  {1, 103.f, -1},  // one ring: all tolerance
        {2, 44.9f, 3},   {2, 45.f, 4},    {2, 100.f, -1},                   // 42 + 3
        {4, 27.9f, 1},   {4, 28.f, 2},    {4, 49.9f, 2},   {4, 50.f, 3},    {4, 74.9f, 3}, {4, 99.9f, 4},
        {5, 27.9f, 0},   {5, 28.f, 1},    {5, 99.9f, 3},   {5, 100.f, -1},
        {6, 27.9f, 0},   {6, 59.9f, 1},   {6, 60.5f, 2},    {6, 100.f, -1},
        {0, 0.f, -1},    {7, 0.f, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunRules::ringSlot(c.kind, c.distance, 200.f), c.slot) << "kind " << c.kind << " at " << c.distance;
    // The remark runs against the slot: 5 - 0 = 5 at the centre, 5 - 4 = 1 at the outermost.
    EXPECT_EQ(RunRules::remarkOf(0), 5);
    EXPECT_EQ(RunRules::remarkOf(4), 1);
}

TEST(RunRulesTest, LightningWindowPerLevel) {
    const RunRules rules(mainConfig());
    // The window is 1.2 spawn intervals: a hit that soon after the last one lights up.
    struct Case {
        int level;
        int windowMs;
    };
    // For level 2 the window is 1.2 x 0.9 s = 1080 ms. Levels 4 and 6 share the interval 0.7 s and
    // so the window 840 ms.
    const Case cases[] = {{1, 1200}, {2, 1080}, {3, 960}, {4, 840}, {6, 840}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        // One millisecond to each side brackets the edge without depending on how the float
        // product rounds at the edge itself.
        for (int gap : {c.windowMs - 1, c.windowMs + 1}) {
            RunState s = rules.start();
            // The window follows the level in the state, which moves during a run, and not the
            // level in the config.
            s.level = c.level;
            RunEvents events;
            // This hit has none before it, so it scores the plain 4 points of kind 3, slot 3, and
            // just sets the time that the next gap is measured from.
            rules.shot(s, kill(3, 3, false), 5000, events);
            EXPECT_EQ(s.score, 4);
            // Without this the count below would cover both shots.
            events.clearFrame();
            rules.shot(s, kill(3, 3, false), 5000 + gap, events);
            const bool lit = gap < c.windowMs;
            EXPECT_EQ(count(events, RunEventType::Lightning), lit ? 1 : 0) << gap;
            // A lightning adds the level to the ring's points.
            EXPECT_EQ(s.score, 4 + 4 + (lit ? c.level : 0)) << gap;
            EXPECT_FLOAT_EQ(s.feverEnergy, lit ? 10.f : 0.f);
        }
    }
    // Levels outside 1 to 6 have no spawn interval. A window of 0 means no gap is short enough to
    // light.
    EXPECT_FLOAT_EQ(rules.lightningWindow(0), 0.f);
    EXPECT_FLOAT_EQ(rules.lightningWindow(7), 0.f);
    // The drain falls back to 1.2 s instead of 0, because the idle drain is five points per window
    // and a window of no length would give no usable rate.
    EXPECT_FLOAT_EQ(rules.drainWindow(7), 1.2f);
}

TEST(RunRulesTest, FirstHitOfARunNeverLights) {
    const RunRules rules(mainConfig());
    RunState s = rules.start();
    RunEvents events;
    // At 1 ms, a plain subtraction from an unset time of 0 would look like a gap well inside the
    // 1200 ms window. The rules have to tell "no hit yet" from "hit at 0".
    rules.shot(s, kill(3, 2, true), 1, events);
    EXPECT_EQ(count(events, RunEventType::Lightning), 0);
    // A clock reading of 0 still counts as a hit made.
    s = rules.start();
    rules.shot(s, kill(3, 2, true), 0, events);
    // The time is stored as 1 because 0 stands for no hit yet; a stored 0 would make the next hit
    // look like the first.
    EXPECT_EQ(s.lastHitTime, 1);
}

TEST(RunRulesTest, MainModeScoring) {
    struct Case {
        const char* what;
        ShotOutcome outcome;
        bool lit;
        bool fever;
        int streakBefore;
        int points;       // added by the ring (with lightning and fever)
        int remarkPoints;  // -1: no remark
        int streakAfter;
        int combosAdded;
    };
    // A hit that leaves the target alive: it counts as a hit, but in the main mode it scores
    // nothing and still breaks the streak.
    ShotOutcome wound = kill(4, 2, false);
    wound.killed = false;
    // The order of the sums matters: ring points plus level, then doubled by fever, then the
    // streak's points on top, undoubled. For "lightning and fever" that is (30 + 2) x 2 = 64,
    // which the remark shows, and 64 + 1 = 65 in the score. A streak going from 2 to 3 adds 3.
    const Case cases[] = {
        {"outer ring", kill(4, 4, false), false, false, 2, 2, 2, 0, 0},
        {"bullseye starts a streak", kill(4, 1, true), false, false, 0, 12 + 1, 12, 1, 0},
        {"bullseye continues it", kill(4, 1, true), false, false, 2, 12 + 3, 12, 3, 1},
        {"lightning adds the level", kill(5, 1, false), true, false, 0, 15 + 2, 17, 0, 0},
        {"fever doubles", kill(5, 1, false), false, true, 0, 30, 30, 0, 0},
        {"lightning and fever", kill(6, 0, true), true, true, 0, (30 + 2) * 2 + 1, 64, 1, 0},
        {"one point has no remark", kill(1, 4, false), false, false, 0, 1, -1, 0, 0},
        {"a wound scores nothing", wound, false, false, 3, 0, -1, 0, 0},
    };
    const RunRules rules(mainConfig());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunState s = rules.start();
        // Level 2 makes the lightning bonus 2, so it cannot be mistaken for a fixed bonus of 1.
        s.level = 2;
        s.streak = c.streakBefore;
        s.fever = c.fever;
        // Half a bar keeps fever from starting or ending by itself: a lit hit adds at most 10.
        s.feverEnergy = c.fever ? 50.f : 0.f;
        s.lastHitTime = 10000;
        RunEvents events;
        // The level 2 window is 1080 ms: 10001 is 1 ms after the last hit and lights, 20000 is 10
        // s after it and does not.
        rules.shot(s, c.outcome, c.lit ? 10001 : 20000, events);
        EXPECT_EQ(s.score, c.points);
        EXPECT_EQ(s.streak, c.streakAfter);
        EXPECT_EQ(s.combos, c.combosAdded);
        EXPECT_EQ(s.hits, 1);
        EXPECT_EQ(s.shots, 1);
        EXPECT_EQ(s.kills, c.outcome.killed ? 1 : 0);
        // -1 means that no remark came, which a remark with 0 points could not be confused with.
        int remark = -1;
        for (const RunEvent& e : events.frame())
            if (e.type == RunEventType::Remark) {
                remark = e.points;
                EXPECT_EQ(e.ring, RunRules::remarkOf(c.outcome.slot));
            }
        EXPECT_EQ(remark, c.remarkPoints);
        // The event comes with every bullseye kill, also the one that starts a streak, while
        // s.combos counts from the second one on.
        EXPECT_EQ(count(events, RunEventType::Combo), c.outcome.bullseye ? 1 : 0);
    }
}

TEST(RunRulesTest, DrillsAndTheSensitivityTest) {
    struct Case {
        const char* what;
        RunConfig config;
        ShotOutcome outcome;
        int score, hits, kills;
    };
    // Neither the main mode nor a drill. Its shots and kills are counted, but hits and score stay
    // at 0.
    RunConfig test;
    test.sensitivityTest = true;
    ShotOutcome wound = kill(6, 0, true);
    wound.killed = false;
    const Case cases[] = {
        {"a drill's kill is one point", drillConfig(false), kill(6, 0, true), 1, 1, 1},
        {"so is a wound", drillConfig(false), wound, 1, 1, 0},
        {"the test counts the kill only", test, kill(6, 0, true), 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunRules rules(c.config);
        RunState s = rules.start();
        RunEvents events;
        rules.shot(s, c.outcome, 100, events);
        // In the drill, 100 ms is well inside 1.2 x 0.4 s = 480 ms, and the outcomes are
        // bullseyes. The zeros below therefore come from the mode and not from shots that would
        // not have qualified anyway.
        rules.shot(s, c.outcome, 200, events);
        EXPECT_EQ(s.score, 2 * c.score);
        EXPECT_EQ(s.hits, 2 * c.hits);
        EXPECT_EQ(s.kills, 2 * c.kills);
        EXPECT_EQ(s.shots, 2);
        // Drills know no lightning, streak or fever.
        EXPECT_EQ(s.streak, 0);
        EXPECT_FLOAT_EQ(s.feverEnergy, 0.f);
        EXPECT_EQ(count(events, RunEventType::Lightning), 0);
        EXPECT_EQ(count(events, RunEventType::Remark), 0);
    }
}

TEST(RunRulesTest, StreakAndCombosOverASequence) {
    // b = bullseye kill, p = plain kill, m = miss.
    struct Case {
        const char* shots;
        int streak, combos, comboPoints;
    };
    // In "bbpb" the streak goes 1, 2, 0, 1: the bullseyes add 1 + 2 + 1 points, and only the
    // second one continues a streak, so there is one combo. A plain kill and a miss both reset the
    // streak.
    const Case cases[] = {
        {"bbb", 3, 2, 1 + 2 + 3}, {"bbpb", 1, 1, 1 + 2 + 1}, {"bbmbb", 2, 2, 1 + 2 + 1 + 2},
        {"pmp", 0, 0, 0},          {"b", 1, 0, 1},
    };
    const RunRules rules(mainConfig());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shots);
        RunState s = rules.start();
        RunEvents events;
        int ringPoints = 0, now = 0;
        for (const char* p = c.shots; *p; ++p) {
            now += 5000;  // never within a lightning window
            if (*p == 'm') {
                rules.shot(s, miss(), now, events);
            } else {
                rules.shot(s, kill(4, *p == 'b' ? 1 : 3, *p == 'b'), now, events);
                // Repeats the points of kind 4 for slots 1 and 3, so that the check below
                // separates ring points from streak points.
                ringPoints += *p == 'b' ? 12 : 5;
            }
        }
        EXPECT_EQ(s.streak, c.streak);
        EXPECT_EQ(s.combos, c.combos);
        EXPECT_EQ(s.score, ringPoints + c.comboPoints);
    }
}

TEST(RunRulesTest, FeverEnergy) {
    const RunRules rules(mainConfig());
    struct Case {
        const char* what;
        float energy;
        bool fever;
        float energyAfter;
        bool feverOn;
    };
    // A lightning adds 10 outside a fever and 2.5 during one, and the sum is cut at 100: 95 + 10
    // and 99 + 2.5 both give 100. Fever starts when the bar gets full, and a bar filled while
    // fever is already on does not start it again.
    const Case cases[] = {
        {"a lightning adds ten", 40.f, false, 50.f, false},
        {"the tenth fills the bar", 90.f, false, 100.f, true},
        {"over the top stays at 100", 95.f, false, 100.f, true},
        {"in a fever it adds a quarter", 50.f, true, 52.5f, false},
        {"a full fever bar stays full", 99.f, true, 100.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunState s = rules.start();
        s.feverEnergy = c.energy;
        s.fever = c.fever;
        s.lastHitTime = 1000;
        RunEvents events;
        // 500 ms after the last hit, inside the level 1 window, so every case lights.
        rules.shot(s, kill(2, 4, false), 1500, events);
        EXPECT_FLOAT_EQ(s.feverEnergy, c.energyAfter);
        EXPECT_TRUE(s.lighting);
        EXPECT_EQ(count(events, RunEventType::FeverOn), c.feverOn ? 1 : 0);
        // The hold goes with the start of a fever; a fever that was already running does not get a
        // new one.
        EXPECT_EQ(s.feverHold, c.feverOn);
        // A fever that starts with this hit doubles its points.
        EXPECT_EQ(s.score, (2 + 1) * (c.fever || c.feverOn ? 2 : 1));
    }
    // A miss puts the lightning out and costs five, never below zero.
    for (float e : {30.f, 3.f}) {
        RunState s = rules.start();
        s.feverEnergy = e;
        s.lighting = true;
        RunEvents events;
        rules.shot(s, miss(), 1000, events);
        // 30 drops to 25, while 3 stops at 0 instead of going to -2.
        EXPECT_FLOAT_EQ(s.feverEnergy, e > 5 ? e - 5 : 0.f);
        EXPECT_FALSE(s.lighting);
        EXPECT_EQ(s.misses, 1);
    }
}

TEST(RunRulesTest, FeverDrain) {
    const RunRules rules(mainConfig());
    struct Case {
        const char* what;
        int level;
        float energy;
        bool fever, lighting, hold;
        float dt;
        bool drained;
        float energyAfter;
        bool feverOff;
    };
    // Idle loses 5 points per drain window, so 1.2 s at level 1 and 0.84 s at level 4 cost the
    // same. A fever loses 10 a second whatever the lightning says: 0.5 s takes 5. The hold stands
    // above both. Only a fever running empty pushes FeverOff; an idle bar reaching 0 pushes
    // nothing.
    const Case cases[] = {
        // Idle: five points per drain window.
        {"idle level 1", 1, 50.f, false, false, false, 1.2f, true, 45.f, false},
        {"idle level 4", 4, 50.f, false, false, false, 0.84f, true, 45.f, false},
        {"a lit lightning holds it", 1, 50.f, false, true, false, 1.f, false, 50.f, false},
        {"fever drains ten a second", 1, 50.f, true, true, false, 0.5f, true, 45.f, false},
        {"the start hold stops even a fever", 1, 50.f, true, false, true, 1.f, false, 50.f, false},
        {"an empty fever ends", 1, 4.f, true, false, false, 0.5f, true, 0.f, true},
        {"the idle bar stops at zero", 1, 1.f, false, false, false, 1.f, true, 0.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunState s = rules.start();
        s.level = c.level;
        s.feverEnergy = c.energy;
        s.fever = c.fever;
        s.lighting = c.lighting;
        s.feverHold = c.hold;
        RunEvents events;
        // The result tells whether this step drained the bar, so it is false while a lightning or
        // the hold keeps the energy.
        EXPECT_EQ(rules.drainFever(s, c.dt, events), c.drained);
        // The rates come from float products such as 1.2 x 0.7, so the energy is compared with a
        // tolerance.
        EXPECT_NEAR(s.feverEnergy, c.energyAfter, 1e-4);
        EXPECT_EQ(count(events, RunEventType::FeverOff), c.feverOff ? 1 : 0);
        EXPECT_EQ(s.fever, c.fever && !c.feverOff);
    }
    RunState s = rules.start();
    s.fever = s.feverHold = true;
    s.feverEnergy = 80.f;
    RunEvents events;
    rules.feverHoldOver(s);
    // Clearing drops the whole bar, 80 points here, and not just the flag. It pushes one FeverOff,
    // so listeners hear of this end as they do when the bar runs empty.
    rules.clearFever(s, events);
    EXPECT_FALSE(s.fever);
    EXPECT_FLOAT_EQ(s.feverEnergy, 0.f);
    EXPECT_EQ(types(events), std::vector<RunEventType>{RunEventType::FeverOff});
}

TEST(RunRulesTest, LevelUps) {
    const RunRules rules(mainConfig());
    struct Case {
        int level, levelKills;
        int levelAfter, levelKillsAfter;
    };
    // Reaching the goal is enough: at level 2 nine kills stay and the tenth gives level 3 with the
    // count back at 0. Level 6 is past its goal of 20 and must not rise to a level without table
    // entries. Level 0 has no goal either, so 99 kills leave it alone.
    const Case cases[] = {
        {1, 4, 1, 4}, {1, 5, 2, 0}, {2, 9, 2, 9}, {2, 10, 3, 0}, {3, 15, 4, 0},
        {5, 20, 6, 0}, {6, 40, 6, 40},  // the last level keeps counting
        {0, 99, 0, 99},
    };
    for (const Case& c : cases) {
        RunState s = rules.start();
        s.level = c.level;
        s.levelKills = c.levelKills;
        RunEvents events;
        rules.checkLevelUp(s, events);
        EXPECT_EQ(s.level, c.levelAfter) << c.level << "/" << c.levelKills;
        EXPECT_EQ(s.levelKills, c.levelKillsAfter) << c.level << "/" << c.levelKills;
        EXPECT_EQ(count(events, RunEventType::LevelUp), c.levelAfter != c.level ? 1 : 0);
    }
    // Five kills at level 1 raise it: the kills count whatever ring they took.
    RunState s = rules.start();
    RunEvents events;
    // Here the kills go through shot(), which has to feed levelKills itself: five of them meet the
    // goal of 5 by the time checkLevelUp() looks.
    for (int i = 0; i < 5; ++i) rules.shot(s, kill(1, 4, false), 5000 * (i + 1), events);
    rules.checkLevelUp(s, events);
    EXPECT_EQ(s.level, 2);
}

TEST(RunRulesTest, Countdown) {
    const RunRules rules(drillConfig(false));
    RunState s = rules.start();
    ASSERT_EQ(s.timeLeft, 15);
    RunEvents events;
    std::vector<int> warnings;
    // Fourteen ticks take the clock from 15 to 1, and none of them may report the end.
    for (int i = 0; i < 14; ++i) {
        EXPECT_FALSE(rules.tickClock(s, events));
        if (count(events, RunEventType::TimeWarning)) warnings.push_back(s.timeLeft);
        // Clearing after each tick ties a warning to its own second; otherwise one warning would
        // be seen again on every later tick.
        events.clearFrame();
        EXPECT_FALSE(s.ended);
    }
    EXPECT_EQ(warnings, std::vector<int>{RunRules::kWarningSeconds});
    // The fifteenth tick reports that the time is up, and the caller then ends the run with
    // timeOver(), which returns true for the call that ended it.
    ASSERT_TRUE(rules.tickClock(s, events));
    EXPECT_TRUE(rules.timeOver(s, events));
    EXPECT_TRUE(s.ended);
    EXPECT_EQ(s.endReason, RunEndReason::TimeOver);
    // The countdown gives the play time, 15 - 0 = 15; the seconds passed in are not used here.
    EXPECT_EQ(rules.playTime(s, 0.f), 15);
    // Ticks after the end change nothing.
    EXPECT_TRUE(rules.tickClock(s, events));
    EXPECT_FALSE(rules.timeOver(s, events));
    EXPECT_EQ(s.timeLeft, 0);
    // The frame has not been cleared since before the last second, so a second Ended from the
    // repeated calls would show up.
    EXPECT_EQ(count(events, RunEventType::Ended), 1);
}

TEST(RunRulesTest, EndConditions) {
    struct Case {
        const char* what;
        RunConfig config;
        std::string steps;  // t = time over, a = attack lands, o = attack over, m = miss, h = hit
        bool ended;
        RunEndReason reason;
    };
    // Lives off without the Zen rule, a mix drillConfig() does not offer: attacks land but cannot
    // end the run, which leaves the clock.
    RunConfig noLives = drillConfig(false);
    noLives.hasLives = false;
    // Landing an attack takes the life, but the end is decided when the attack is over. A time
    // over during the attack is kept until then, and the lives are looked at first: "ato" ends
    // with LivesOut where there are lives and with TimeOver where there are none.
    const Case cases[] = {
        {"time over", drillConfig(false), "t", true, RunEndReason::TimeOver},
        {"the last life goes when the attack is over", drillConfig(false), "a", false, RunEndReason::None},
        {"lives out", drillConfig(false), "ao", true, RunEndReason::LivesOut},
        {"time over waits for the attack", drillConfig(false), "at", false, RunEndReason::None},
        {"lives out before the waiting time", drillConfig(false), "ato", true, RunEndReason::LivesOut},
        {"no lives: the attack only pauses", noLives, "ao", false, RunEndReason::None},
        {"no lives: the waiting time ends it", noLives, "ato", true, RunEndReason::TimeOver},
        {"a miss ends the Zen drill", drillConfig(true), "hm", true, RunEndReason::Miss},
        {"a miss does not end another drill", drillConfig(false), "hm", false, RunEndReason::None},
        {"the first end stays", drillConfig(true), "mt", true, RunEndReason::Miss},
        {"a main-mode miss ends nothing", mainConfig(), "m", false, RunEndReason::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RunRules rules(c.config);
        RunState s = rules.start();
        RunEvents events;
        for (char step : c.steps) {
            switch (step) {
                case 't': rules.timeOver(s, events); break;
                case 'a': rules.attackLanded(s, events); break;
                case 'o': rules.attackOver(s, events); break;
                case 'm': rules.shot(s, miss(), 100, events); break;
                case 'h': rules.shot(s, kill(3, 3, false), 100, events); break;
            }
        }
        EXPECT_EQ(s.ended, c.ended);
        EXPECT_EQ(s.endReason, c.reason);
        // Even where two reasons meet, as in "ato" or "mt", the end may be announced just once.
        EXPECT_EQ(count(events, RunEventType::Ended), c.ended ? 1 : 0);
    }
}

TEST(RunRulesTest, AnAttackEndsTheStreakAndTakesALife) {
    const RunRules rules(mainConfig());
    RunState s = rules.start();
    s.streak = 4;
    RunEvents events;
    // True means that the attack was taken. The run then waits for attackOver(), even with no life
    // left.
    EXPECT_TRUE(rules.attackLanded(s, events));
    EXPECT_EQ(s.streak, 0);
    EXPECT_EQ(s.lives, 0);
    EXPECT_TRUE(s.underAttack);
    // The streak falls from 4 to 0 without an event of its own, so a listener has to take the lost
    // streak from AttackLanded.
    EXPECT_EQ(types(events), (std::vector<RunEventType>{RunEventType::AttackLanded, RunEventType::LifeLost}));
    // A stopped run takes no attack.
    RunState stopped = rules.start();
    rules.stop(stopped);
    // The refusal has to come before any change, so the life is still there afterwards.
    EXPECT_FALSE(rules.attackLanded(stopped, events));
    EXPECT_EQ(stopped.lives, 1);
}

TEST(RunRulesTest, AverageTime) {
    struct Case {
        bool reaction;
        int kills;
        float reactionTotal;
        int playTime;
        float average;
    };
    // Without the reaction average it is play time per kill, 60 / 30 = 2 s; with it, the reaction
    // total per kill, 3 / 4 = 0.75 s. No kills gives 0 either way instead of a division by zero.
    const Case cases[] = {
        {false, 0, 3.f, 60, 0.f}, {false, 30, 3.f, 60, 2.f}, {true, 4, 3.f, 60, 0.75f}, {true, 0, 3.f, 15, 0.f},
    };
    for (const Case& c : cases) {
        RunConfig config = drillConfig(c.reaction);
        const RunRules rules(config);
        RunState s = rules.start();
        s.kills = c.kills;
        s.reactionTimeTotal = c.reactionTotal;
        EXPECT_FLOAT_EQ(rules.averageTime(s, c.playTime), c.average);
    }
    // Blasts add their reaction time, each one listed.
    const RunRules rules(drillConfig(true));
    RunState s = rules.start();
    // Reactions come in as milliseconds and are kept as seconds: 250 and 500 become 0.25 and 0.5,
    // 0.75 in total.
    rules.targetBlasted(s, 250);
    rules.targetBlasted(s, 500);
    EXPECT_FLOAT_EQ(s.reactionTimeTotal, 0.75f);
    EXPECT_EQ(s.reactionTimes, (std::vector<float>{0.25f, 0.5f}));
    // A run without a countdown plays the seconds it was given.
    RunConfig test;
    test.sensitivityTest = true;
    // The fraction is cut off, not rounded: 12.7 s counts as 12.
    EXPECT_EQ(RunRules(test).playTime(RunRules(test).start(), 12.7f), 12);
    // Nor has a run whose countdown is 0 (the finder's blocks keep their own time).
    RunConfig noCountdown;
    noCountdown.timeLimit = 0;
    EXPECT_EQ(RunRules(noCountdown).playTime(RunRules(noCountdown).start(), 108.4f), 108);
}

TEST(RunRulesTest, EventsOfAShotInOrder) {
    const RunRules rules(mainConfig());
    RunState s = rules.start();
    // Ten points short of a full bar and 100 ms after the last hit: the shot lights, fills the bar
    // and is a bullseye, which brings out the whole chain of events at once.
    s.feverEnergy = 90.f;
    s.lastHitTime = 1000;
    RunEvents events;
    rules.shot(s, kill(4, 1, true), 1100, events);
    // Score comes twice, once for the ring's points and once for the streak's after Combo. FeverOn
    // stands before Lightning because the energy is settled before the points that fever doubles.
    const std::vector<RunEventType> expected = {
        RunEventType::Shot,   RunEventType::Kill,  RunEventType::Hit,   RunEventType::FeverOn,
        RunEventType::Lightning, RunEventType::Remark, RunEventType::Score, RunEventType::Combo,
        RunEventType::Score,
    };
    EXPECT_EQ(types(events), expected);
    events.clearFrame();
    rules.shot(s, miss(), 1200, events);
    // The miss also costs fever energy and the streak, but neither loss has an event here.
    EXPECT_EQ(types(events), (std::vector<RunEventType>{RunEventType::Shot, RunEventType::Miss}));
}

TEST(RunEventsTest, ListenersHearEveryEventInOrder) {
    RunEvents events;
    std::vector<std::string> heard;
    // Captured by reference because the first listener is made before the second one's id exists;
    // the id is filled in before the first push.
    int second = 0;
    events.subscribe([&](const RunEvent& e) {
        heard.push_back("a" + std::to_string(e.value));
        // Dropping a later listener mid-delivery keeps it from hearing this event.
        if (e.value == 2) events.unsubscribe(second);
    });
    second = events.subscribe([&](const RunEvent& e) { heard.push_back("b" + std::to_string(e.value)); });
    RunEvent e;
    e.value = 1;
    events.push(e);
    // The first listener removes the second while this event is being delivered, so "b2" must be
    // missing, and the delivery has to cope with its list changing under it.
    e.value = 2;
    events.push(e);
    e.value = 3;
    events.push(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2", "a3"}));
    // The frame keeps every pushed event, whoever was listening, until it is cleared.
    EXPECT_EQ(events.frame().size(), 3u);
    events.clearFrame();
    EXPECT_TRUE(events.frame().empty());
}

}  // namespace
