/*
 * Runs callbacks over time: per-frame updates sorted by priority, then keyed timers grouped by
 * target, then functions queued for a single run. update() drives all three, passing the scaled
 * time step to the first two. Callbacks may schedule, unschedule or pause while it runs, because
 * as long as _updating is set removals only raise flags, and the flagged objects are erased near
 * the end of update(). _targets finds a target's entry and _targetOrder gives the visiting order,
 * so both must gain and lose a target together.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace eng {

// One keyed callback. With repeat = 2 it runs three times, as it ends when timesExecuted exceeds
// repeat. Without a delay the first run comes after one interval; with one, after the delay alone.
struct Scheduler::Timer {
    Callback cb;
    std::string key;
    float interval = 0;
    float delay = 0;
    float elapsed = 0;
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;
    bool runForever = false;
    bool useDelay = false;
    bool removed = false;
    bool fresh = false;  // made during this update: starts counting next frame

    // Returns false once the timer has run its course.
    bool tick(float dt) {
        elapsed += dt;
        if (useDelay) {
            if (elapsed < delay) return true;
            ++timesExecuted;
            // Time past the delay carries over: with delay 1, interval 0.5, repeats left and a
            // first dt of 1.6, cb(1) runs, then cb(0.5) in the same tick, leaving 0.1.
            elapsed -= delay;
            useDelay = false;
            cb(delay);
            if (removed) return false;
            if (!runForever && timesExecuted > repeat) return false;
        }
        // A zero interval takes all the elapsed time as one step. A positive one catches up after
        // a long frame: interval 0.5 and dt 1.2 give two calls of cb(0.5) and keep 0.2.
        const float step = interval > 0 ? interval : elapsed;
        while (elapsed >= step) {
            ++timesExecuted;
            elapsed -= step;
            cb(step);
            if (removed) return false;
            if (!runForever && timesExecuted > repeat) return false;
            if (elapsed <= 0.f) break;
            if (interval <= 0) break;  // every-frame timers run once per frame
        }
        return true;
    }
};

struct Scheduler::TargetEntry {
    std::vector<std::unique_ptr<Timer>> timers;
    bool paused = false;
    bool dead = false;  // forgotten entirely at the next purge (target gone)
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Entries are held by pointer, so the returned address stays valid when other targets are added.
// It lasts only until a purge drops the entry.
Scheduler::TargetEntry* Scheduler::entryFor(void* target, bool create) {
    auto it = _targets.find(target);
    if (it != _targets.end()) return it->second.get();
    if (!create) return nullptr;
    auto e = std::make_unique<TargetEntry>();
    TargetEntry* raw = e.get();
    _targets.emplace(target, std::move(e));
    _targetOrder.push_back(target);
    return raw;
}

void Scheduler::schedule(const Callback& cb, void* target, float interval, unsigned int repeat,
                         float delay, bool paused, const std::string& key) {
    if (!cb || !target) return;
    bool existed = _targets.count(target) != 0;
    TargetEntry* e = entryFor(target, true);
    // An entry already there keeps its own pause state and the argument is ignored, so a timer
    // added to a paused target waits with the others. A dead entry counts as new.
    if (!existed || e->dead) e->paused = paused;
    e->dead = false;
    for (auto& t : e->timers)
        if (!t->removed && t->key == key) t->removed = true;
    auto t = std::make_unique<Timer>();
    t->cb = cb;
    t->key = key;
    t->interval = interval < 0 ? 0 : interval;
    t->delay = delay;
    t->useDelay = delay > 0;
    t->repeat = repeat;
    t->runForever = repeat == REPEAT_FOREVER;
    // Without this, a timer made by a per-frame update could be ticked later in the same update(),
    // with a dt from before it existed.
    t->fresh = _updating;
    e->timers.push_back(std::move(t));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    TargetEntry* e = entryFor(target, false);
    if (!e) return;
    for (auto& t : e->timers)
        if (t->key == key) t->removed = true;
    if (!_updating) purgeTarget(target);
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    auto it = _targets.find(target);
    if (it == _targets.end()) return false;
    for (auto& t : it->second->timers)
        if (!t->removed && t->key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    // Also forgets the paused state: the address may be reused by a new object.
    if (TargetEntry* e = entryFor(target, false)) {
        for (auto& t : e->timers) t->removed = true;
        e->dead = true;
    }
    unscheduleUpdate(target);
    if (!_updating) purgeTarget(target);
}

// While a live registration of equal priority exists, the new cb and paused flag are ignored. A
// changed priority appends a new entry and leaves the old one flagged until update() erases it.
void Scheduler::scheduleUpdate(void* target, int priority, bool paused, const Callback& cb) {
    for (auto& u : _updates) {
        if (u->target == target && !u->markedForDeletion) {
            // Same priority: keep it; otherwise re-register.
            if (u->priority == priority) return;
            u->markedForDeletion = true;
        }
    }
    auto u = std::make_unique<UpdateEntry>();
    u->target = target;
    u->priority = priority;
    u->paused = paused;
    if (TargetEntry* e = entryFor(target, false)) u->paused = e->paused;
    u->markedForDeletion = false;
    u->cb = cb;
    u->order = _updateSeq++;
    _updates.push_back(std::move(u));
    _updatesDirty = true;
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& u : _updates)
        if (u->target == target) u->markedForDeletion = true;
}

void Scheduler::pauseTarget(void* target) {
    // Targets without timers need no entry: their later timers come with
    // their own paused flag.
    if (TargetEntry* e = entryFor(target, false)) {
        e->paused = true;
        e->dead = false;
    }
    for (auto& u : _updates)
        if (u->target == target) u->paused = true;
}

void Scheduler::resumeTarget(void* target) {
    if (TargetEntry* e = entryFor(target, false)) e->paused = false;
    for (auto& u : _updates)
        if (u->target == target) u->paused = false;
}

bool Scheduler::isTargetPaused(void* target) const {
    auto it = _targets.find(target);
    return it != _targets.end() && it->second->paused;
}

// Queued from a timer or per-frame callback, fn still runs at the end of the same update(); queued
// from another such function, it waits for the next.
void Scheduler::performFunctionInNextFrame(std::function<void()> fn) { _nextFrame.push_back(std::move(fn)); }

void Scheduler::update(float dt) {
    _updating = true;
    dt *= _timeScale;

    // Per-frame updates, by priority then registration order.
    if (_updatesDirty) {
        std::stable_sort(_updates.begin(), _updates.end(), [](const auto& a, const auto& b) {
            if (a->priority != b->priority) return a->priority < b->priority;
            return a->order < b->order;
        });
        _updatesDirty = false;
    }
    const size_t updateCount = _updates.size();
    for (size_t i = 0; i < updateCount && i < _updates.size(); ++i) {
        UpdateEntry* u = _updates[i].get();
        if (!u->paused && !u->markedForDeletion) u->cb(dt);
    }

    // Keyed timers. While _updating nothing leaves _targetOrder (purges wait
    // for the end of the update) and new targets go to its end, so indexing
    // up to the starting count visits exactly the targets present now.
    const size_t targetCount = _targetOrder.size();
    for (size_t ti = 0; ti < targetCount && ti < _targetOrder.size(); ++ti) {
        void* target = _targetOrder[ti];
        auto it = _targets.find(target);
        if (it == _targets.end()) continue;
        TargetEntry* e = it->second.get();
        // Paused timers are not ticked, so elapsed stands still and resuming continues from there.
        if (e->paused || e->dead) continue;
        const size_t n = e->timers.size();
        for (size_t i = 0; i < n; ++i) {
            // The vector may grow inside callbacks; index, don't hold pointers across calls.
            Timer* t = e->timers[i].get();
            if (t->removed || t->fresh) continue;
            if (!t->tick(dt)) t->removed = true;
            // The entry itself may have been paused by the callback.
            auto again = _targets.find(target);
            // Pausing or unscheduling the whole target inside a callback stops its remaining
            // timers in this same frame.
            if (again == _targets.end() || again->second.get() != e || e->paused || e->dead) break;
        }
    }
    for (auto& kv : _targets)
        for (auto& t : kv.second->timers) t->fresh = false;

    // Cleared before the queued functions run, so that their unschedule calls erase at once and
    // their new timers are not marked fresh, which would cost them the next frame.
    _updating = false;
    purgeDeadTargets();
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(),
                                  [](const auto& u) { return u->markedForDeletion; }),
                   _updates.end());

    if (!_nextFrame.empty()) {
        std::vector<std::function<void()>> fns;
        fns.swap(_nextFrame);
        for (auto& f : fns) f();
    }
}

// Must not run while _updating is set: it frees timers and may free the whole entry, which
// update() still points to.
void Scheduler::purgeTarget(void* target) {
    auto it = _targets.find(target);
    if (it == _targets.end()) return;
    auto& timers = it->second->timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                 timers.end());
    if (it->second->dead || (timers.empty() && !it->second->paused)) {
        _targetOrder.erase(std::remove(_targetOrder.begin(), _targetOrder.end(), target), _targetOrder.end());
        _targets.erase(it);
    }
}

void Scheduler::purgeDeadTargets() {
    for (auto it = _targets.begin(); it != _targets.end();) {
        auto& timers = it->second->timers;
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->removed; }),
                     timers.end());
        // Keep empty entries of paused targets: they remember the paused state.
        if (it->second->dead || (timers.empty() && !it->second->paused)) {
            void* target = it->first;
            _targetOrder.erase(std::remove(_targetOrder.begin(), _targetOrder.end(), target), _targetOrder.end());
            it = _targets.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
