/*
 * Turns a progress value t into node properties, and divides time among child actions.
 * startWithTarget records the target's state and update(t) interpolates from that record, so it
 * has to run before the first update. Compositions drive their children through the same cycle of
 * startWithTarget, update and stop; RepeatForever and Speed take raw frame time in step instead.
 * Under an overshooting easing t can leave 0..1, which several updates allow for. clone and
 * reverse build new actions from the configured values, and the compositions return null when a
 * child cannot supply its part.
 */
#include "engine/actions/IntervalActions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"

namespace eng {

namespace {

// Interpolates one channel and rounds to the nearest integer: 100 to 200 at t = 0.5 gives 150.
// From t = 1 on it returns the end value itself, so an overshoot above 1 has no effect. Below 0
// the clamp matters: 10 to 250 at t = -0.1 gives -14, which becomes 0 instead of wrapping in the
// byte.
uint8_t lerpByte(uint8_t from, uint8_t to, float t) {
    if (t >= 1.f) return to;
    float v = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<uint8_t>(std::lround(clampf(v, 0.f, 255.f)));
}

// Unlike lerpByte this has no stop at t = 1, so an overshoot shows until the clamp: 200 plus a
// delta of 100 gives 250 at t = 0.5 and 255 at t = 1.
uint8_t addByte(uint8_t from, int16_t delta, float t) {
    float v = static_cast<float>(from) + static_cast<float>(delta) * t;
    return static_cast<uint8_t>(std::lround(clampf(v, 0.f, 255.f)));
}

// Drops null entries and keeps the order. The compositions dereference each child without
// checking, so their init functions filter the list here first.
std::vector<FiniteTimeAction*> nonNull(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(in.size());
    for (FiniteTimeAction* a : in)
        if (a) out.push_back(a);
    return out;
}

// Summed frame times can end a hair short of the duration. A run this close to its end counts as
// complete, instead of leaving a tiny remainder for the next frame.
constexpr double kEndSlack = 1e-6;  // as in ActionInterval::step

}  // namespace

// --- MoveBy / MoveTo ---------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createAutoreleased<MoveBy>([&](MoveBy* a) { return a->initWithDuration(duration, delta); });
}

bool MoveBy::initWithDuration(float duration, const Vec2& delta) {
    ActionInterval::initWithDuration(duration);
    _delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const { return create(_duration, _delta); }
MoveBy* MoveBy::reverse() const { return create(_duration, -_delta); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // _previous is the position this action last saw. Starting it equal to _start makes the first
    // update find no outside movement.
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the target since the last update is added to the base. With start 10 and
    // delta 100, t = 0.5 sets 60; if other code then moves the node to 65, _start becomes 15 and
    // the move ends on 115.
    _start += _target->getPosition() - _previous;
    _target->setPosition(_start + _delta * t);
    // Read back: a node that clamps its position is not "moved by others".
    _previous = _target->getPosition();
}

MoveTo* MoveTo::create(float duration, const Vec2& end) {
    return createAutoreleased<MoveTo>([&](MoveTo* a) { return a->initWithDuration(duration, end); });
}

bool MoveTo::initWithDuration(float duration, const Vec2& end) {
    ActionInterval::initWithDuration(duration);
    _end = end;
    return true;
}

MoveTo* MoveTo::clone() const { return create(_duration, _end); }

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // _start shifts with outside movement during the run, so _origin keeps the untouched starting
    // point. Their difference at the end is the total outside movement: going from 10 to 100 while
    // other code adds 5 ends on 105.
    _origin = _start;
    _delta = _end - _start;
}

void MoveTo::update(float t) {
    if (!_target) return;
    _start += _target->getPosition() - _previous;
    // start + (end - start) need not round back to end; land on it exactly.
    Vec2 p = t == 1.f ? _end + (_start - _origin) : _start + _delta * t;
    _target->setPosition(p);
    _previous = _target->getPosition();
}

// --- ScaleTo / ScaleBy -------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    return createAutoreleased<ScaleTo>([&](ScaleTo* a) { return a->initWithDuration(duration, sx, sy); });
}

bool ScaleTo::initWithDuration(float duration, float sx, float sy) {
    ActionInterval::initWithDuration(duration);
    _endX = sx;
    _endY = sy;
    return true;
}

ScaleTo* ScaleTo::clone() const { return create(_duration, _endX, _endY); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _startX = target->getScaleX();
    _startY = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!_target) return;
    // Sets the stored end values directly, because start + (end - start) can round to a slightly
    // different float.
    if (t == 1.f) {
        _target->setScaleX(_endX);
        _target->setScaleY(_endY);
        return;
    }
    _target->setScaleX(_startX + (_endX - _startX) * t);
    _target->setScaleY(_startY + (_endY - _startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    // The factors need their own fields: initWithDuration also puts them in _endX and _endY, but
    // startWithTarget overwrites those with absolute scales, and clone and reverse still need the
    // factors afterwards.
    return createAutoreleased<ScaleBy>([&](ScaleBy* a) {
        a->_factorX = sx;
        a->_factorY = sy;
        return a->initWithDuration(duration, sx, sy);
    });
}

ScaleBy* ScaleBy::clone() const { return create(_duration, _factorX, _factorY); }

ScaleBy* ScaleBy::reverse() const {
    // A zero factor has no reciprocal, so there is no reverse. Otherwise a factor of 2 reverses to
    // 0.5.
    if (_factorX == 0 || _factorY == 0) return nullptr;
    return create(_duration, 1.f / _factorX, 1.f / _factorY);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Turns the factors into an end scale, after the base class has read the start scale: a node
    // at 2 with factor 1.5 heads for 3. ScaleTo::update then does the rest.
    _endX = _startX * _factorX;
    _endY = _startY * _factorY;
}

// --- RotateBy / RotateTo -----------------------------------------------------

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    return createAutoreleased<RotateBy>([&](RotateBy* a) { return a->initWithDuration(duration, deltaAngle); });
}

bool RotateBy::initWithDuration(float duration, float deltaAngle) {
    ActionInterval::initWithDuration(duration);
    _delta = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const { return create(_duration, _delta); }
RotateBy* RotateBy::reverse() const { return create(_duration, -_delta); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
}

void RotateBy::update(float t) {
    // Computed from the recorded start angle, so rotation set by other code during the run is
    // overwritten, unlike in MoveBy.
    if (_target) _target->setRotation(_start + _delta * t);
}

RotateTo* RotateTo::create(float duration, float angle) {
    return createAutoreleased<RotateTo>([&](RotateTo* a) { return a->initWithDuration(duration, angle); });
}

bool RotateTo::initWithDuration(float duration, float angle) {
    ActionInterval::initWithDuration(duration);
    _end = angle;
    return true;
}

RotateTo* RotateTo::clone() const { return create(_duration, _end); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = target->getRotation();
    // fmod keeps the sign of its first argument and leaves a value strictly between -360 and 360,
    // so one correction is enough to reach -180..180. From 350 to 10 the difference is -340, which
    // becomes +20; from 10 to 350 it is 340, which becomes -20. A difference of exactly 180 stays
    // as it is.
    float diff = std::fmod(_end - _start, 360.f);
    if (diff > 180.f) diff -= 360.f;
    if (diff < -180.f) diff += 360.f;
    _diff = diff;
}

void RotateTo::update(float t) {
    if (!_target) return;
    // The interpolation may head for an equivalent angle, such as 370 for an end of 10. The last
    // step sets the requested angle itself.
    _target->setRotation(t == 1.f ? _end : _start + _diff * t);
}

// --- FadeTo / FadeIn / FadeOut -------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createAutoreleased<FadeTo>([&](FadeTo* a) { return a->initWithDuration(duration, opacity); });
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    _to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const { return create(_duration, _to); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (_target) _target->setOpacity(lerpByte(_from, _to, t));
}

FadeIn* FadeIn::create(float duration) {
    return createAutoreleased<FadeIn>([&](FadeIn* a) { return a->initWithDuration(duration, 255); });
}
FadeIn* FadeIn::clone() const { return create(_duration); }
// A plain FadeTo cannot be reversed because its starting opacity is known only at run time. Here
// the opposite is a fade to 0, which starts from whatever opacity the target has by then.
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) {
    return createAutoreleased<FadeOut>([&](FadeOut* a) { return a->initWithDuration(duration, 0); });
}
FadeOut* FadeOut::clone() const { return create(_duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- TintTo / TintBy ---------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createAutoreleased<TintTo>([&](TintTo* a) { return a->initWithDuration(duration, color); });
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    ActionInterval::initWithDuration(duration);
    _to = color;
    return true;
}

TintTo* TintTo::clone() const { return create(_duration, _to); }

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B(lerpByte(_from.r, _to.r, t), lerpByte(_from.g, _to.g, t),
                              lerpByte(_from.b, _to.b, t)));
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return createAutoreleased<TintBy>([&](TintBy* a) { return a->initWithDuration(duration, dr, dg, db); });
}

bool TintBy::initWithDuration(float duration, int16_t dr, int16_t dg, int16_t db) {
    ActionInterval::initWithDuration(duration);
    _dr = dr;
    _dg = dg;
    _db = db;
    return true;
}

TintBy* TintBy::clone() const { return create(_duration, _dr, _dg, _db); }

TintBy* TintBy::reverse() const {
    // Negating an int16_t promotes it to int, hence the casts back.
    return create(_duration, static_cast<int16_t>(-_dr), static_cast<int16_t>(-_dg),
                  static_cast<int16_t>(-_db));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _from = target->getColor();
}

void TintBy::update(float t) {
    if (!_target) return;
    // Adds a share of the delta to the colour recorded at start, not to the current one, so
    // rounding does not build up over frames.
    _target->setColor(Color3B(addByte(_from.r, _dr, t), addByte(_from.g, _dg, t), addByte(_from.b, _db, t)));
}

// --- DelayTime -----------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createAutoreleased<DelayTime>([&](DelayTime* a) { return a->initWithDuration(duration); });
}
DelayTime* DelayTime::clone() const { return create(_duration); }
DelayTime* DelayTime::reverse() const { return create(_duration); }

// --- Sequence ------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Sequence>([&](Sequence* a) { return a->initWithActions(actions); });
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    const std::vector<FiniteTimeAction*> kept = nonNull(actions);
    _actions.assign(kept.begin(), kept.end());
    // Summed in double so that many short durations lose little precision before the total becomes
    // a float.
    double total = 0;
    for (FiniteTimeAction* a : _actions) total += a->getDuration();
    ActionInterval::initWithDuration(static_cast<float>(total));
    // Shares of 0..1 from running sums in double; the last one ends on 1.
    _begin.clear();
    _end.clear();
    double sum = 0;
    for (FiniteTimeAction* a : _actions) {
        // Durations 1 and 3 give the shares 0..0.25 and 0.25..1. Each begin is computed from the
        // same sum as the previous end, so neighbours meet without a gap. A zero-length action
        // gets begin equal to end, and when the total is zero all shares sit at 1, so those
        // actions run at update(1).
        _begin.push_back(total > 0 ? static_cast<float>(sum / total) : 1.f);
        sum += a->getDuration();
        _end.push_back(total > 0 ? static_cast<float>(sum / total) : 1.f);
    }
    if (!_end.empty()) _end.back() = 1.f;
    return true;
}

namespace {
// Copies of every action, or false when one of them has no copy.
bool cloneEach(const std::vector<RefPtr<FiniteTimeAction>>& actions, std::vector<FiniteTimeAction*>& copies) {
    for (FiniteTimeAction* a : actions) {
        // Children are copied rather than shared because an action keeps the state of its run,
        // such as its target and start values.
        FiniteTimeAction* c = a->clone();
        if (!c) return false;
        copies.push_back(c);
    }
    return true;
}
}  // namespace

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    return cloneEach(_actions, copies) ? create(copies) : nullptr;
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> rev;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        // One child without a reverse, such as a MoveTo, makes the whole sequence irreversible.
        if (!r) return nullptr;
        rev.push_back(r);
    }
    return create(rev);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started here. update starts each one when its turn comes, so that it records the
    // state its predecessors left behind, for example the position after an earlier move.
    _index = 0;
    _indexStarted = false;
}

void Sequence::stop() {
    // Finished children were already stopped in update, so at most the open one is left to stop.
    if (_index < _actions.size() && _indexStarted) _actions[_index]->stop();
    _indexStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    if (!_target) return;
    const size_t n = _actions.size();
    // Only an overshooting easing goes back in time: reopen finished actions.
    while (_index > 0 && t < _end[_index - 1]) {
        // Closes the open action before stepping back. With shares ending at 0.25 and 1, t falling
        // from 0.3 to 0.2 moves _index from 1 to 0, and the loop below starts that action again.
        // _index can equal n here when a zero-length last action has finished.
        if (_index < n && _indexStarted) _actions[_index]->stop();
        _indexStarted = false;
        --_index;
    }
    while (_index < n) {
        FiniteTimeAction* a = _actions[_index];
        const float b = _begin[_index], e = _end[_index];
        const bool last = _index + 1 == n;
        // An action with a real share gets partial progress while t is inside it. The last one
        // stays open even at t = 1 and beyond, so an overshoot reaches it as a value above 1;
        // stop() closes it later.
        if (e > b && (t < e || last)) {
            // Each begin equals the previous end, so only a t below 0 gets here, and the sequence
            // ignores it.
            if (t < b) return;
            if (!_indexStarted) {
                a->startWithTarget(_target);
                _indexStarted = true;
            }
            // (1 - b) / (1 - b) is exactly 1, so the last action ends on 1.
            a->update((t - b) / (e - b));
            return;
        }
        if (t < e) return;  // a zero-length action not reached yet
        // A large step can pass an action that was never started; it still gets its full cycle.
        // With ends at 0.25, 0.5 and 1, a jump from 0.1 to 0.8 finishes the first, starts and
        // finishes the second, and gives the third (0.8 - 0.5) / 0.5 = 0.6.
        if (!_indexStarted) a->startWithTarget(_target);
        a->update(1.f);
        a->stop();
        _indexStarted = false;
        ++_index;
    }
}

// --- Spawn ---------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return createAutoreleased<Spawn>([&](Spawn* a) { return a->initWithActions(actions); });
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    const std::vector<FiniteTimeAction*> kept = nonNull(actions);
    _actions.assign(kept.begin(), kept.end());
    float longest = 0;
    for (FiniteTimeAction* a : _actions) longest = std::max(longest, a->getDuration());
    _finished.assign(_actions.size(), false);
    return ActionInterval::initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    return cloneEach(_actions, copies) ? create(copies) : nullptr;
}

Spawn* Spawn::reverse() const {
    // A shorter action ran first and then held; backwards it waits first.
    std::vector<FiniteTimeAction*> rev;
    for (FiniteTimeAction* a : _actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r) return nullptr;
        // With a longest action of 4, a child lasting 1 gets a delay of 3 in front, so that its
        // reverse ends together with the others.
        float pad = _duration - a->getDuration();
        rev.push_back(pad > 0 ? Sequence::create(DelayTime::create(pad), r) : r);
    }
    return create(rev);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _finished.assign(_actions.size(), false);
    // All children start at once and so record the same initial state, unlike in a Sequence.
    for (FiniteTimeAction* a : _actions) a->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i)
        if (!_finished[i]) _actions[i]->stop();
    ActionInterval::stop();
}

void Spawn::update(float t) {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* a = _actions[i];
        const float d = a->getDuration();
        if (d > 0 && d >= _duration) {
            a->update(t);  // the longest passes straight through
            continue;
        }
        // Rescales progress to the child's own length: in a spawn of 4, a child lasting 1 is done
        // at t = 0.25. A zero-length child gets 1 and finishes on the first update.
        float local = d > 0 ? t * (_duration / d) : 1.f;
        if (local >= 1.f) {
            a->update(1.f);
            a->stop();
            // A finished child is skipped from now on, so it is neither updated nor stopped again,
            // even if an easing takes t back.
            _finished[i] = true;
        } else {
            // An easing may pass a negative t; shorter children hold at their start then, while
            // the longest receives it unchanged.
            a->update(std::max(local, 0.f));
        }
    }
}

// --- Repeat --------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    return createAutoreleased<Repeat>([&](Repeat* a) { return a->initWithAction(action, times); });
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times) {
    if (!action) return false;
    _inner = action;
    _times = times;
    return ActionInterval::initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const {
    FiniteTimeAction* c = _inner->clone();
    return c ? create(c, _times) : nullptr;
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = _inner->reverse();
    return r ? create(r, _times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

void Repeat::stop() {
    // The inner action is open only while runs remain. After the last run update has already
    // stopped it, and with zero times it was never started.
    if (_completed < _times) _inner->stop();
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!_target) return;
    // Progress counted in runs: t = 0.5 with 3 times gives 1.5, so one run is completed and the
    // second stands at 0.5. A large step closes several runs in the loop, each with its own
    // update(1), stop and restart.
    const double p = static_cast<double>(t) * _times;
    while (_completed < _times && p >= _completed + 1.0) {
        _inner->update(1.f);
        _inner->stop();
        ++_completed;
        if (_completed < _times) _inner->startWithTarget(_target);
    }
    // Completed runs are not reopened. If t goes back past the start of the current run, the inner
    // action is held at 0.
    if (_completed < _times) _inner->update(static_cast<float>(std::max(0.0, p - _completed)));
}

// --- RepeatForever ---------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return createAutoreleased<RepeatForever>([&](RepeatForever* a) { return a->initWithAction(action); });
}

bool RepeatForever::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    // The duration of 0 is only nominal: step overrides the normal timing and isDone is always
    // false.
    return ActionInterval::initWithDuration(0);
}

RepeatForever* RepeatForever::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? create(c) : nullptr;
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = _inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _time = 0;
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

void RepeatForever::step(float dt) {
    if (!_target) return;
    const double d = _inner->getDuration();
    _time += dt;
    if (d <= 0) {
        // Nothing to spread over time: one run per frame.
        _inner->update(1.f);
        _inner->stop();
        _inner->startWithTarget(_target);
        _time = 0;
        return;
    }
    // With a duration of 1 and 2.5 accumulated, this closes two runs and leaves 0.5 for the update
    // below. stop comes before startWithTarget so that the next run records its start state
    // afresh; an inner MoveBy therefore continues from where it ended.
    while (_time >= d - kEndSlack) {
        _inner->update(1.f);
        _inner->stop();
        // The slack can end a run slightly early, which would leave a negative remainder; it
        // becomes 0.
        _time = std::max(0.0, _time - d);
        _inner->startWithTarget(_target);
    }
    _inner->update(static_cast<float>(_time / d));
}

// --- Speed -----------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    return createAutoreleased<Speed>([&](Speed* a) { return a->initWithAction(action, speed); });
}

bool Speed::initWithAction(ActionInterval* action, float speed) {
    if (!action) return false;
    _inner = action;
    _speed = speed;
    return true;
}

Speed* Speed::clone() const {
    ActionInterval* c = _inner->clone();
    return c ? create(c, _speed) : nullptr;
}

Speed* Speed::reverse() const {
    ActionInterval* r = _inner->reverse();
    // Only the inner action is reversed; the speed factor carries over as it is.
    return r ? create(r, _speed) : nullptr;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

// The inner action keeps its own clock and merely receives scaled frame time. A speed of 2 turns a
// frame of 0.1 into 0.2, and a change through setSpeed applies from the next step without a jump.
void Speed::step(float dt) { _inner->step(dt * _speed); }

// Completion is the inner action's to decide, since the real running time depends on the speed.
bool Speed::isDone() const { return _inner->isDone(); }

}  // namespace eng
