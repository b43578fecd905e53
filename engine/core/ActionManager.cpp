/*
 * Steps the actions attached to nodes, one entry per node, in the order the entries were made. An
 * entry holds one reference to its node, and each filled slot one to its action. Outside update()
 * a removal takes effect at once; during it slots are only emptied and their entry queued, and
 * purge() tidies up afterwards, so the running loops keep valid indices. Stopping or releasing may
 * call back into the manager, so its lists are put in order before such calls. Emptied entries and
 * map nodes are kept for reuse.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>

#include "engine/core/Node.h"

namespace eng {

namespace {
struct Slot {
    Action* action;  // retained; null once removed during update()
    bool fresh;      // added during the current update(): not stepped yet
};
}  // namespace

struct ActionManager::Entry {
    Node* target = nullptr;  // retained
    std::vector<Slot> slots;
    // Lower than slots.size() while an update has left emptied slots behind.
    size_t live = 0;  // non-null slots
    bool paused = false;
    bool dirty = false;
    size_t orderIndex = 0;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
    // removeAllActions() has moved the entries onto the spare list, so this frees them.
    for (Entry* e : _spareEntries) delete e;
}

ActionManager::Entry* ActionManager::newEntry(Node* target, bool paused) {
    Entry* e;
    if (_spareEntries.empty()) {
        e = new Entry();
    } else {
        e = _spareEntries.back();
        _spareEntries.pop_back();
    }
    e->target = target;
    e->paused = paused;
    e->orderIndex = _order.size();
    if (_spareNodes.empty()) {
        _targets.emplace(target, e);
    } else {
        // A spare map node is given the new key and put back, which saves allocating one per
        // target.
        auto node = std::move(_spareNodes.back());
        _spareNodes.pop_back();
        node.key() = target;
        node.mapped() = e;
        _targets.insert(std::move(node));
    }
    _order.push_back(e);
    return e;
}

void ActionManager::recycle(Entry* e) {
    // clear() keeps the vector's capacity for the next target.
    e->slots.clear();
    e->live = 0;
    e->paused = e->dirty = false;
    e->target = nullptr;
    _spareEntries.push_back(e);
}

ActionManager::Entry* ActionManager::find(const Node* t) const {
    auto it = _targets.find(t);
    return it == _targets.end() ? nullptr : it->second;
}

void ActionManager::markDirty(Entry* e) {
    if (!e->dirty) {
        e->dirty = true;
        _dirty.push_back(e);
    }
}

// Must run before recycle(), which clears the target used as the key here. The place in _order
// becomes a hole rather than being erased, so the other entries' orderIndex stays right.
void ActionManager::unlink(Entry* e) {
    // The map's node is kept for the next target, as the entry is.
    if (auto node = _targets.extract(e->target)) _spareNodes.push_back(std::move(node));
    _order[e->orderIndex] = nullptr;
    ++_holes;
}

void ActionManager::compactOrder() {
    // Waits for at least 64 holes that make up half the list: 64 of 128 compacts, 64 of 200 does
    // not. During an update the list must not shift, since update() walks it by index.
    if (_updating || _holes < 64 || _holes * 2 < _order.size()) return;
    size_t w = 0;
    for (Entry* e : _order) {
        if (!e) continue;
        e->orderIndex = w;
        _order[w++] = e;
    }
    _order.resize(w);
    _holes = 0;
}

void ActionManager::finishRemoved(Action* a) {
    // Releasing it now could delete the object whose step() is running; update() stops and
    // releases it once the step returns.
    if (a == _current) {
        _currentRemoved = true;  // its step is still on the stack
        return;
    }
    a->stop();
    a->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    Entry* e = find(target);
    if (!e) {
        // `paused` counts only for a new entry; an action added to an existing one follows that
        // entry's state.
        e = newEntry(target, paused);
        target->retain();
    } else {
        for (const Slot& s : e->slots)
            if (s.action == action) return;  // already running here
    }
    action->retain();
    // An action added during an update is marked fresh and skipped until purge() clears the mark,
    // so it first steps in the next update.
    e->slots.push_back({action, _updating});
    ++e->live;
    // Queued even though nothing was removed: without this purge() would not clear the fresh mark
    // and the action would never step.
    if (_updating) markDirty(e);
    // The start hook may run game code that stops this very action.
    action->retain();
    // The entry must not be used after this call, as the hook may have removed it.
    action->startWithTarget(target);
    action->release();
}

void ActionManager::removeSlot(Entry* e, size_t index) {
    Action* a = e->slots[index].action;
    --e->live;
    if (_updating) {
        e->slots[index].action = nullptr;
        markDirty(e);
        finishRemoved(a);
        return;
    }
    e->slots.erase(e->slots.begin() + static_cast<std::ptrdiff_t>(index));
    Node* target = nullptr;
    if (e->live == 0) {
        // Unlink before calling out: releasing may re-enter the manager.
        target = e->target;
        unlink(e);
        recycle(e);
    }
    finishRemoved(a);
    if (target) {
        // Comes last, as it may destroy the node; the pointer was saved because recycle() clears
        // the entry's own.
        target->release();
        compactOrder();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // Looked up by the original target, which setTarget() leaves unchanged, so a redirected action
    // is still found under the node it was added to.
    Entry* e = find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action == action) {
            removeSlot(e, i);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* e = find(target);
    if (!e || tag == Action::INVALID_TAG) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        Action* a = e->slots[i].action;
        if (a && a->getTag() == tag) {
            removeSlot(e, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    // Look the entry up again each time: a removal may drop it.
    for (;;) {
        Entry* e = find(target);
        if (!e) return;
        size_t i = 0;
        while (i < e->slots.size() && !(e->slots[i].action && e->slots[i].action->getTag() == tag)) ++i;
        if (i == e->slots.size()) return;
        removeSlot(e, i);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = find(target);
    if (!e) return;
    // Stopping an action may come back here for another target: each depth
    // has a list of its own, kept for the next time.
    const size_t depth = _removingDepth++;
    if (_removing.size() <= depth) _removing.resize(depth + 1);
    _removing[depth].clear();
    for (Slot& s : e->slots)
        if (s.action) _removing[depth].push_back(s.action);
    if (_updating) {
        for (Slot& s : e->slots) s.action = nullptr;
        e->live = 0;
        markDirty(e);
    } else {
        unlink(e);
        recycle(e);
    }
    // The slots' references passed to this list and are given up here. It is indexed afresh on
    // each pass because a nested call may resize _removing and move the inner lists.
    for (size_t i = 0; i < _removing[depth].size(); ++i) finishRemoved(_removing[depth][i]);
    _removing[depth].clear();
    --_removingDepth;
    // During an update the entry still holds its node; purge() lets it go.
    if (_updating) return;
    target->release();
    compactOrder();
}

void ActionManager::removeAllActions() {
    // A copy that keeps the nodes alive, since each removal changes _order and may drop the last
    // other reference to a node.
    std::vector<RefPtr<Node>> targets;
    targets.reserve(_targets.size());
    for (Entry* e : _order)
        if (e) targets.emplace_back(e->target);
    for (Node* t : targets) removeAllActionsFromTarget(t);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Entry* e = find(target);
    if (!e || tag == Action::INVALID_TAG) return nullptr;
    for (const Slot& s : e->slots)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    return e ? e->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    // A node without actions has no entry, so pausing it is not remembered for actions added
    // later.
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(Node* target) const {
    Entry* e = find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    // A call made from within an action's step is ignored.
    if (_updating) return;
    _updating = true;
    // Entries are neither deleted nor moved while _updating, so indices hold.
    const size_t count = _order.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = _order[i];
        if (!e) continue;
        // The size and the pause flag are read again for each slot: a step may add actions, and
        // one that pauses its own node holds back the node's remaining actions in this same frame.
        for (size_t j = 0; j < e->slots.size() && !e->paused; ++j) {
            Action* a = e->slots[j].action;
            if (!a || e->slots[j].fresh) continue;
            _current = a;
            _currentRemoved = false;
            a->step(dt);
            _current = nullptr;
            // The slot is already empty and the live count lowered; only the stop and release put
            // off by finishRemoved() remain.
            if (_currentRemoved) {
                a->stop();
                a->release();
            } else if (a->isDone()) {
                // Emptied before stop(), so a removal made from there cannot find the action and
                // release it twice.
                e->slots[j].action = nullptr;
                --e->live;
                markDirty(e);
                a->stop();
                a->release();
            }
        }
    }
    // Cleared before purge(): compactOrder() does nothing while it is set, and removals made by
    // node destructors must take effect at once.
    _updating = false;
    purge();
}

void ActionManager::purge() {
    // Only update() purges, and not from within itself: the lists are the
    // manager's, so their room is kept from frame to frame.
    std::vector<Entry*>& dirty = _purging;
    dirty.clear();
    dirty.swap(_dirty);
    std::vector<Node*>& released = _released;
    released.clear();
    for (Entry* e : dirty) {
        e->dirty = false;
        auto& s = e->slots;
        s.erase(std::remove_if(s.begin(), s.end(), [](const Slot& x) { return x.action == nullptr; }), s.end());
        for (Slot& x : s) x.fresh = false;
        // Decided only now, so a node whose actions were all removed and then replaced during the
        // update keeps its entry and place in the order.
        if (s.empty()) {
            // Saved before recycle() clears it; the release waits until all queued entries are
            // tidied.
            released.push_back(e->target);
            unlink(e);
            recycle(e);
        }
    }
    dirty.clear();
    // Releasing a target may destroy it, and its destructor calls back in.
    for (Node* t : released) t->release();
    released.clear();
    compactOrder();
}

}  // namespace eng
