/*
 * Shows an integer between two optional strings and rolls it to a target with a repeating
 * scheduled tick. changeNumberWithDuration() turns the distance and time into a step and an
 * interval, tick() applies the step until the target is reached or passed, and redraw() rebuilds
 * the text. curNumber is what is shown, while targetNumber is where the latest roll was headed.
 */
#include "view/RvNumberLabel.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Director.h"

using namespace eng;

namespace {
const char* const kTickKey = "RvNumberLabelTick";

// Sums and differences are worked out in 64 bits and cut back here: going from -2000000000 to
// 2000000000 is a distance of 4000000000, which no int can hold.
int clampToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
}  // namespace

RvNumberLabel* RvNumberLabel::create(int number, int fontSize, float displayFactor) {
    return eng::createAutoreleased<RvNumberLabel>([&](RvNumberLabel* l) {
        if (!l->initWithFont("", static_cast<float>(fontSize), Size::ZERO, TextHAlignment::LEFT,
                             TextVAlignment::TOP, "")) {
            return false;
        }
        // The target stays where it is: only rolls move it.
        l->curNumber = number;
        l->appendString.clear();
        l->displayFactor = displayFactor;
        l->stopChangeFunc = nullptr;
        l->updateChangeFunc = nullptr;
        l->redraw();
        return true;
    });
}

void RvNumberLabel::setNumber(int number) {
    // Only rolls move the target, so a later add still counts from the last one.
    curNumber = number;
    redraw();
}

void RvNumberLabel::setAppendString(const std::string& s) {
    appendString = s;
    redraw();
}

void RvNumberLabel::setPrependString(const std::string& s) {
    prependString = s;
    redraw();
}

// With a factor of 0.01 the number 1234 is shown as 12.34; with a factor of 1 it stays 1234.
void RvNumberLabel::redraw() {
    char buf[64];
    if (displayFactor >= 1.f)
        std::snprintf(buf, sizeof buf, "%d", curNumber);
    else
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<float>(curNumber) * displayFactor);
    setString(prependString + buf + appendString);
}

float RvNumberLabel::changeNumberWithDuration(int target, float duration, float delay) {
    // The old roll has to end first, even when the new target equals the current number and
    // nothing is scheduled below.
    stopChangeNumber();
    targetNumber = target;
    const int64_t diff = static_cast<int64_t>(target) - curNumber;
    const float frame = static_cast<float>(Director::getInstance()->getAnimationInterval());
    // Already there: no tick is scheduled, so neither callback runs.
    if (diff == 0) return 0.f;

    int updateCount = 0;
    if (duration > 0 && frame > 0) {
        const float q = duration / frame;
        // The range is checked while q is still a float, since converting a float too large for
        // int is undefined.
        updateCount = q < static_cast<float>(std::numeric_limits<int>::max()) ? static_cast<int>(q)
                                                                              : std::numeric_limits<int>::max();
    }
    int64_t step;
    float interval;
    if (updateCount <= 0) {
        // Shorter than a frame (or no time at all): all of it on the first tick.
        step = diff;
        interval = frame > 0 ? frame : 1.f / 60;
    } else {
        // For 60 updates a distance of 100 gives 1.67, rounded up to a step of 2, and -100 gives
        // -1.67, rounded up to -1. The real time can therefore differ from the one asked for.
        const float per = static_cast<float>(diff) / static_cast<float>(updateCount);
        if (static_cast<int64_t>(per) != 0) {
            step = static_cast<int64_t>(std::ceil(per));
            interval = frame;
        } else {
            // Less than one unit per frame: the step stays at 1 and the ticks are spread out
            // instead. A distance of 10 over 1 second ticks every 0.1 second.
            step = per > 0 ? 1 : -1;
            interval = duration / static_cast<float>(std::llabs(diff));
        }
    }
    changeStep = clampToInt(step);
    // Number of ticks times the interval: a distance of 100 in steps of 2 takes 50 intervals. The
    // delay is not included.
    const float realDuration = std::ceil(static_cast<float>(diff) / static_cast<float>(changeStep)) * interval;
    log("@updateCount:%d duration:%.2f factDuration:%.2f, changeNumber:%d, _updateChangeNumber:%d", updateCount,
        duration, realDuration, clampToInt(diff), changeStep);

    changing = true;
    // The schedule has no end of its own; tick() removes it through stopChangeNumber() on arrival.
    schedule([this](float) { tick(); }, interval, Node::REPEAT_FOREVER, delay > 0 ? delay : 0.f, kTickKey);
    return realDuration;
}

float RvNumberLabel::addNumberWithDuration(int amount, float duration) {
    // If a roll to 100 has got as far as 40, adding 50 starts a new roll from 40 to 150.
    return changeNumberWithDuration(clampToInt(static_cast<int64_t>(targetNumber) + amount), duration, 0.f);
}

void RvNumberLabel::stopChangeNumber() {
    unschedule(kTickKey);
    changing = false;
}

void RvNumberLabel::tick() {
    const int64_t next = static_cast<int64_t>(curNumber) + changeStep;
    curNumber = clampToInt(next);
    // Keep the label alive through callbacks that might remove it.
    RefPtr<RvNumberLabel> self(this);
    if (updateChangeFunc) updateChangeFunc();
    const bool reached = changeStep > 0 ? next >= targetNumber : next <= targetNumber;
    // updateChangeFunc may have called stopChangeNumber(); changing is then false, and the number
    // is not moved on to the target.
    if (changing && reached) {
        curNumber = targetNumber;
        // Stopped before the callback runs, so that stopChangeFunc can start a new roll without
        // having it cancelled here.
        stopChangeNumber();
        if (stopChangeFunc) stopChangeFunc();
    }
    redraw();
}
