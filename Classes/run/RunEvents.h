#pragma once
// What happened in a run, in the order it happened. The rules push; the
// HUD, the effects and the sound subscribe. Listeners are called at once,
// so a sound or an effect comes exactly where the rule fired it; the events
// of the current frame are also kept until the frame is cleared.
#include <functional>
#include <vector>

#include "run/RunState.h"

enum class RunEventType {
    Shot,           // a shot was fired (hit or not)
    Hit,            // a ring was hit: ring = remark level 5 (bullseye) .. 1, points as awarded
    Miss,           // the shot hit nothing
    Kill,           // the hit took the target's last hit point
    Lightning,      // a hit came within the level's lightning window
    Remark,         // main mode: the remark for a kill, ring and points (with bonuses)
    Combo,          // main mode: a bullseye streak, value = its length (also the points)
    Score,          // points were added, value = the new score
    LevelUp,        // value = the new level
    FeverOn,
    FeverOff,
    TimeWarning,    // the countdown reached its warning second
    Tick,           // the countdown lost a second, value = seconds left
    AttackStarted,
    AttackLanded,   // value = lives left
    LifeLost,       // value = lives left
    AttackOver,     // the attack has played out and the run goes on
    Ended,          // reason says why
};

struct RunEvent {
    RunEventType type = RunEventType::Shot;
    int ring = 0;
    int points = 0;
    int value = 0;
    bool bullseye = false;
    RunEndReason reason = RunEndReason::None;
};

class RunEvents {
public:
    using Listener = std::function<void(const RunEvent&)>;

    // Returns an id for unsubscribe. A listener added while an event is
    // delivered first hears the next one.
    int subscribe(Listener listener);
    void unsubscribe(int id);

    void push(const RunEvent& event);
    const std::vector<RunEvent>& frame() const { return frameEvents; }
    void clearFrame() { frameEvents.clear(); }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    std::vector<Entry> listeners;
    std::vector<RunEvent> frameEvents;
    int nextId = 1;
};
