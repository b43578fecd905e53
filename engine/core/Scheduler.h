#pragma once
// Keyed timers per target and per-frame updates with priority. Unscheduling
// from inside a callback (its own or another's) is safe.
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffe;

    Scheduler();
    ~Scheduler();

    // interval 0 runs every frame. The callback runs repeat + 1 times (forever
    // with REPEAT_FOREVER), the first time `delay` seconds after scheduling
    // (or one interval after, when delay is 0 and interval > 0).
    // Scheduling an existing key of the target replaces the earlier timer.
    void schedule(const Callback& cb, void* target, float interval, unsigned int repeat, float delay,
                  bool paused, const std::string& key);
    void schedule(const Callback& cb, void* target, float interval, bool paused, const std::string& key) {
        schedule(cb, target, interval, REPEAT_FOREVER, 0.f, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;
    void unscheduleAllForTarget(void* target);

    // Per-frame update; lower priority runs first.
    void scheduleUpdate(void* target, int priority, bool paused, const Callback& cb);
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Scales every dt passed to callbacks.
    void setTimeScale(float s) { _timeScale = s; }
    float getTimeScale() const { return _timeScale; }

    void update(float dt);

    // Functions run once at the start of the next update (main thread only).
    void performFunctionInNextFrame(std::function<void()> fn);

private:
    struct Timer;
    struct TargetEntry;
    struct UpdateEntry {
        void* target;
        int priority;
        bool paused;
        bool markedForDeletion;
        Callback cb;
        uint64_t order;
    };
    std::unordered_map<void*, std::unique_ptr<TargetEntry>> _targets;
    std::vector<void*> _targetOrder;  // stable iteration order
    std::vector<std::unique_ptr<UpdateEntry>> _updates;
    bool _updatesDirty = false;
    uint64_t _updateSeq = 0;
    float _timeScale = 1.f;
    bool _updating = false;
    std::vector<std::function<void()>> _nextFrame;

    TargetEntry* entryFor(void* target, bool create);
    void purgeDeadTargets();
    void purgeTarget(void* target);
};

}  // namespace eng
