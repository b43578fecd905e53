#pragma once
// The one door player input takes into the dispatcher. Input backends hand
// their events to deliver(); a watcher sees each one with its frame and the
// point of the frame it arrived at, and a feed can take the place of live
// input, putting its own events in at the same points. That is what makes a
// run a function of its seed and its input: record what came through, play it
// back through the same door.
#include <functional>

#include "engine/core/Event.h"

namespace eng {

class EventDispatcher;

class InputTap {
public:
    // Where in a frame an event came in. The frame loop reads the backend
    // before the director's frame, the backend's own update (tilt keys, paced
    // sensor readings) runs among the scheduler's first updates, and whoever
    // drives frames by hand (tests) may hand events over between frames.
    enum class Point { BeforeUpdates = 0, InUpdates = 1, BetweenFrames = 2 };
    static constexpr int kPointCount = 3;

    // The priority of the scheduler update that runs the InUpdates point;
    // the backend's own update comes right after it.
    static constexpr int kUpdatePriority = -1001;
    static constexpr int kBackendUpdatePriority = -1000;

    static InputTap* getInstance();

    using Watcher = std::function<void(const Event& event, long frame, Point point)>;
    // Called for every live event delivered (null: nobody watches).
    void setWatcher(Watcher w) { _watcher = std::move(w); }

    // While a feed is set, live events are dropped (they are not the run's)
    // and the feed is asked at every point of every frame to inject its own.
    using Feed = std::function<void(long frame, Point point)>;
    void setFeed(Feed f);
    bool isFed() const { return static_cast<bool>(_feed); }

    // A backend's event: watched and dispatched; dropped while a feed plays.
    // `inUpdate` says the backend sends it from its scheduled update.
    void deliver(Event* event, bool inUpdate = false);
    // The application going to the background (or back): `apply` does it.
    // Watched as a kEnterBackgroundEvent (kEnterForegroundEvent) custom
    // event and not dispatched; dropped while a feed plays, which then says
    // when the recorded session went and came back.
    void deliverLifecycle(bool toBackground, const std::function<void()>& apply);
    // The feed's events go straight to the dispatcher.
    void inject(Event* event);

    // The frame loop's side: a frame begins (frames count from 0), its
    // backend events have been read, and it is over.
    void frameBegins();
    void inputRead();
    void frameEnds();

    // The frame now going on, or the last one when between frames; -1
    // before the first.
    long getFrame() const { return _frame; }
    bool isInFrame() const { return _inFrame; }
    // What the input backend has attached: game controllers and whether any
    // gyroscope reads (settings show their options only then).
    void setDevices(int controllers, bool gyro) {
        _controllers = controllers;
        _gyro = gyro;
    }
    int getControllerCount() const { return _controllers; }
    bool hasGyro() const { return _gyro; }

    // Back to before the first frame, no watcher, no feed.
    void reset();

private:
    InputTap() = default;
    EventDispatcher* dispatcher() const;
    // The scheduler reached the first updates (the InUpdates point).
    void updatesBegin();
    Watcher _watcher;
    Feed _feed;
    long _frame = -1;
    bool _inFrame = false;
    int _controllers = 0;
    bool _gyro = false;
};

}  // namespace eng
