/*
 * Live events pass through deliver(), which shows them to the watcher and then dispatches them, or
 * drops them while a feed is set. The frame loop calls frameBegins(), inputRead() and frameEnds()
 * in that order, keeping the frame number and flag that label events; the last two also ask the
 * feed for input, and a scheduled update asks it in between.
 */
#include "engine/core/InputTap.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"

namespace eng {

InputTap* InputTap::getInstance() {
    static InputTap tap;
    return &tap;
}

EventDispatcher* InputTap::dispatcher() const { return Director::getInstance()->getEventDispatcher(); }

void InputTap::setFeed(Feed f) {
    Scheduler* s = Director::getInstance()->getScheduler();
    // Done for a null feed too, so clearing or replacing one leaves no earlier update scheduled.
    s->unscheduleUpdate(this);
    _feed = std::move(f);
    if (_feed) s->scheduleUpdate(this, kUpdatePriority, false, [this](float) { updatesBegin(); });
}

void InputTap::deliver(Event* event, bool inUpdate) {
    if (!event || _feed) return;
    if (_watcher) {
        // Outside a frame the event is read before the next one's updates.
        const Point p = inUpdate ? Point::InUpdates : _inFrame ? Point::BeforeUpdates : Point::BetweenFrames;
        _watcher(*event, _frame, p);
    }
    dispatcher()->dispatchEvent(event);
}

void InputTap::deliverLifecycle(bool toBackground, const std::function<void()>& apply) {
    if (_feed) return;
    if (_watcher) {
        EventCustom ev(toBackground ? kEnterBackgroundEvent : kEnterForegroundEvent);
        _watcher(ev, _frame, _inFrame ? Point::BeforeUpdates : Point::BetweenFrames);
    }
    if (apply) apply();
}

// Skips the _feed test in deliver(), which would drop the feed's own events.
void InputTap::inject(Event* event) {
    if (event) dispatcher()->dispatchEvent(event);
}

void InputTap::frameBegins() {
    ++_frame;
    _inFrame = true;
}

void InputTap::inputRead() {
    if (_feed) _feed(_frame, Point::BeforeUpdates);
}

void InputTap::updatesBegin() {
    if (_feed) _feed(_frame, Point::InUpdates);
}

void InputTap::frameEnds() {
    // Cleared before the feed runs, so isInFrame() is already false there while _frame still names
    // the finished frame.
    _inFrame = false;
    if (_feed) _feed(_frame, Point::BetweenFrames);
}

void InputTap::reset() {
    _watcher = nullptr;
    // Goes through setFeed() so the scheduled update is removed as well.
    setFeed(nullptr);
    _frame = -1;
    _inFrame = false;
}

}  // namespace eng
