/*
 * Delivers events to listeners: negative priorities first, then listeners tied to nodes from the
 * front of the scene to the back, then positive priorities. dispatchEvent raises _inDispatch,
 * takes a sorted list from orderedListeners and calls those still eligible. Touches go through
 * dispatchTouch, where a listener that accepts the begin claims the touch and so receives its
 * moves and end. While a dispatch runs, new listeners wait in _toAdd and removal only sets
 * _removed; cleanRemoved settles both once the outermost dispatch is over.
 */
#include "engine/core/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace eng {

// --- listeners -----------------------------------------------------------------

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() {
    return createAutoreleased<EventListenerKeyboard>();
}

void EventListenerKeyboard::invoke(Event* event) {
    // The cast relies on dispatchEvent, which pairs each event type with the listener type of the
    // same kind.
    auto* ke = static_cast<EventKeyboard*>(event);
    if (ke->isPressed()) {
        if (onKeyPressed) onKeyPressed(ke->getKeyCode(), event);
    } else if (onKeyReleased) {
        onKeyReleased(ke->getKeyCode(), event);
    }
}

EventListenerMouse* EventListenerMouse::create() { return createAutoreleased<EventListenerMouse>(); }

void EventListenerMouse::invoke(Event* event) {
    auto* me = static_cast<EventMouse*>(event);
    switch (me->getMouseEventType()) {
        case EventMouse::MouseEventType::MOVE:
            if (onMouseMove) onMouseMove(me);
            break;
        case EventMouse::MouseEventType::SCROLL:
            if (onMouseScroll) onMouseScroll(me);
            break;
        case EventMouse::MouseEventType::LEAVE:
            if (onMouseLeave) onMouseLeave(me);
            break;
        case EventMouse::MouseEventType::RELATIVE:
            if (onMouseRelative) onMouseRelative(me);
            break;
        case EventMouse::MouseEventType::DOWN:
            if (onMouseDown) onMouseDown(me);
            break;
    }
}

EventListenerAcceleration* EventListenerAcceleration::create(
    const std::function<void(Acceleration*, Event*)>& cb) {
    return createAutoreleased<EventListenerAcceleration>([&](EventListenerAcceleration* l) {
        l->onAccelerationEvent = cb;
        return true;
    });
}

void EventListenerAcceleration::invoke(Event* event) {
    auto* ae = static_cast<EventAcceleration*>(event);
    // A copy, because the callback gets a pointer it may write through; the next listener still
    // sees the event's own reading. The pointer is good only during the call.
    Acceleration a = ae->getAcceleration();
    if (onAccelerationEvent) onAccelerationEvent(&a, event);
}

EventListenerCustom* EventListenerCustom::create(const std::string& name,
                                                 const std::function<void(EventCustom*)>& cb) {
    return createAutoreleased<EventListenerCustom>([&](EventListenerCustom* l) {
        // The name is the filter: orderedListeners picks a custom listener only when this equals
        // the event's name exactly.
        l->_listenerID = name;
        l->onEvent = cb;
        return true;
    });
}

void EventListenerCustom::invoke(Event* event) {
    if (onEvent) onEvent(static_cast<EventCustom*>(event));
}

// --- dispatcher ------------------------------------------------------------------

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() {
    // Each slot, active or waiting, holds the one retain taken in addListener.
    for (auto& s : _listeners) s.listener->release();
    for (auto& s : _toAdd) s.listener->release();
}

void EventDispatcher::addListener(EventListener* l) {
    // This retain belongs to the slot and is given back by cleanRemoved. Clearing _removed lets a
    // listener that was taken out earlier be registered again.
    l->retain();
    l->_registered = true;
    l->_removed = false;
    Slot s{l, _seq++};
    // A listener added from a callback hears neither the current event nor any sent from inside
    // it; it joins when the outermost dispatch ends.
    if (_inDispatch > 0) _toAdd.push_back(s);
    else _listeners.push_back(s);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener removed during a dispatch counts as registered until cleanRemoved has run, so
    // adding it again before then does nothing.
    if (!listener || !node || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = 0;
    addListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority) {
    // Priority 0 is refused because it is the value stored for listeners tied to a node.
    if (!listener || listener->_registered || fixedPriority == 0) return;
    listener->_node = nullptr;
    listener->_fixedPriority = fixedPriority;
    addListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             const std::function<void(EventCustom*)>& cb) {
    auto* l = EventListenerCustom::create(name, cb);
    // Priority 1 puts these after any listeners with a negative priority.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || listener->_removed) return;
    // The mark is set only if the listener is found in one of the lists, so one that was never
    // added stays unmarked.
    for (auto* vec : {&_listeners, &_toAdd}) {
        for (auto& s : *vec)
            if (s.listener == listener) listener->_removed = true;
    }
    cleanRemoved();
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    // Listeners with a fixed priority have a null _node and so never match a target here.
    for (auto* vec : {&_listeners, &_toAdd})
        for (auto& s : *vec)
            if (s.listener->_node == target) s.listener->_removed = true;
    if (recursive)
        for (Node* c : target->getChildren()) removeEventListenersForTarget(c, true);
    cleanRemoved();
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    for (auto* vec : {&_listeners, &_toAdd})
        for (auto& s : *vec)
            if (s.listener->getType() == type) s.listener->_removed = true;
    cleanRemoved();
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    for (auto* vec : {&_listeners, &_toAdd})
        for (auto& s : *vec)
            if (s.listener->getType() == EventListener::Type::CUSTOM && s.listener->_listenerID == name)
                s.listener->_removed = true;
    cleanRemoved();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto* vec : {&_listeners, &_toAdd})
        for (auto& s : *vec) s.listener->_removed = true;
    cleanRemoved();
}

bool EventDispatcher::hasEventListener(EventListener::Type type) const {
    // Looks only at listeners that can already receive events; those waiting in _toAdd are left
    // out, while getListenerCount includes them.
    for (auto& s : _listeners)
        if (!s.listener->_removed && s.listener->getType() == type) return true;
    return false;
}

size_t EventDispatcher::getListenerCount() const {
    size_t n = 0;
    for (auto* vec : {&_listeners, &_toAdd})
        for (auto& s : *vec)
            if (!s.listener->_removed) ++n;
    return n;
}

void EventDispatcher::cleanRemoved() {
    // Callers may be inside a callback, with a dispatch loop still using these listeners, so the
    // marks wait until the count is back to 0.
    if (_inDispatch > 0) return;
    for (auto* vec : {&_listeners, &_toAdd}) {
        // The predicate also does the clean-up, which works because std::remove_if calls it
        // exactly once per slot.
        auto it = std::remove_if(vec->begin(), vec->end(), [](const Slot& s) {
            if (!s.listener->_removed) return false;
            if (s.listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
                auto* tl = static_cast<EventListenerTouchOneByOne*>(s.listener);
                // A listener removed in mid-touch gets no end or cancel call, so the retains on
                // its claimed touches are given back here.
                for (Touch* t : tl->_claimed) t->release();
                tl->_claimed.clear();
            }
            s.listener->_registered = false;
            s.listener->_node = nullptr;
            // Comes last because it may destroy the listener that the lines above still write to.
            s.listener->release();
            return true;
        });
        vec->erase(it, vec->end());
    }
    // Waiting listeners go in behind the existing ones, which keeps registration order, the last
    // sort key. Those removed while waiting were dropped above.
    if (!_toAdd.empty()) {
        _listeners.insert(_listeners.end(), _toAdd.begin(), _toAdd.end());
        _toAdd.clear();
    }
}

bool EventDispatcher::nodeRunning(EventListener* l) const {
    return l->_node == nullptr || l->_node->isRunning();
}

namespace {
// Visit order of the scene: later means drawn on top.
void collectVisitOrder(Node* n, std::vector<std::pair<const Node*, size_t>>& out, size_t& counter) {
    // The first loop below stops at the first child whose z is not negative, so the children must
    // be in z order before it starts.
    n->sortAllChildren();
    const auto& kids = n->getChildren();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectVisitOrder(kids[i], out, counter);
    // The node is drawn between its negative children and the rest. With leaf children at z -1, 0
    // and 2 and the counter at 0, the child at -1 gets 0, the node 1, and the other two 2 and 3.
    out.emplace_back(n, counter++);
    for (; i < kids.size(); ++i) collectVisitOrder(kids[i], out, counter);
}
}  // namespace

const std::vector<EventListener*>& EventDispatcher::orderedListeners(EventListener::Type type,
                                                                    const std::string& id) {
    // One work area per nesting level: the outermost dispatch has _inDispatch 1 and uses area 0,
    // an event sent from a callback has 2 and uses area 1. The inner call therefore cannot
    // overwrite the list the outer loop is walking. The returned list holds until the next call at
    // the same level.
    const size_t depth = _inDispatch > 0 ? static_cast<size_t>(_inDispatch - 1) : 0;
    while (_scratch.size() <= depth) _scratch.push_back(std::make_unique<Scratch>());
    Scratch& w = *_scratch[depth];
    w.before.clear();
    w.graph.clear();
    w.after.clear();
    w.ordered.clear();
    for (size_t i = 0; i < _listeners.size(); ++i) {
        EventListener* l = _listeners[i].listener;
        if (l->_removed || l->getType() != type) continue;
        if (type == EventListener::Type::CUSTOM && l->_listenerID != id) continue;
        const Ranked r{l, 0.f, 0, i};
        if (l->_node) w.graph.push_back(r);
        else if (l->_fixedPriority < 0) w.before.push_back(r);
        else w.after.push_back(r);
    }
    // Sorts with the registration place as the last key, so they are stable
    // without std::stable_sort's heap buffer.
    auto byPriority = [](const Ranked& a, const Ranked& b) {
        if (a.listener->_fixedPriority != b.listener->_fixedPriority)
            return a.listener->_fixedPriority < b.listener->_fixedPriority;
        return a.pos < b.pos;
    };
    std::sort(w.before.begin(), w.before.end(), byPriority);
    std::sort(w.after.begin(), w.after.end(), byPriority);
    // A single node listener needs no ranking, which saves walking the whole scene.
    if (w.graph.size() > 1) {
        w.visitOrder.clear();
        size_t counter = 0;
        Node* root = _root ? _root : Director::getInstance()->getRunningScene();
        if (root) collectVisitOrder(root, w.visitOrder, counter);
        // By address, to look the listeners' nodes up.
        auto byNode = [](const std::pair<const Node*, size_t>& a, const std::pair<const Node*, size_t>& b) {
            // std::less gives a total order over unrelated pointers, which a plain < does not
            // promise.
            return std::less<const Node*>()(a.first, b.first);
        };
        std::sort(w.visitOrder.begin(), w.visitOrder.end(), byNode);
        for (Ranked& r : w.graph) {
            const Node* n = r.listener->_node;
            auto it = std::lower_bound(w.visitOrder.begin(), w.visitOrder.end(), std::make_pair(n, size_t(0)), byNode);
            r.visit = it != w.visitOrder.end() && it->first == n ? it->second : 0;  // off stage: last
            r.globalZ = n->getGlobalZOrder();
        }
        // Front-most first: higher global z, then later in visit order.
        std::sort(w.graph.begin(), w.graph.end(), [](const Ranked& a, const Ranked& b) {
            // Global z outranks the drawing order: a node with global z 1 comes before one with 0
            // wherever they stand in the tree. At equal global z, visit 7 comes before visit 3.
            if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
            if (a.visit != b.visit) return a.visit > b.visit;
            return a.pos < b.pos;
        });
    }
    for (const auto* part : {&w.before, &w.graph, &w.after})
        for (const Ranked& r : *part) w.ordered.push_back(r.listener);
    return w.ordered;
}

void EventDispatcher::dispatchEvent(Event* event) {
    // While the dispatcher is disabled an event is dropped, not kept for later.
    if (!isEnabled() || !event) return;
    // Must be raised before orderedListeners, which picks its work area by this count.
    ++_inDispatch;
    if (event->getType() == Event::Type::TOUCH) {
        dispatchTouch(static_cast<EventTouch*>(event));
    } else {
        EventListener::Type lt = EventListener::Type::CUSTOM;
        static const std::string kNoName;
        const std::string* id = &kNoName;
        switch (event->getType()) {
            case Event::Type::KEYBOARD: lt = EventListener::Type::KEYBOARD; break;
            case Event::Type::ACCELERATION: lt = EventListener::Type::ACCELERATION; break;
            case Event::Type::PHYSICS_CONTACT: lt = EventListener::Type::PHYSICS_CONTACT; break;
            case Event::Type::MOUSE: lt = EventListener::Type::MOUSE; break;
            case Event::Type::CUSTOM:
                // Points at the name inside the event, so nothing is copied. Controller events are
                // custom events too and are matched by name here.
                id = &static_cast<EventCustom*>(event)->getEventName();
                break;
            default: break;
        }
        const auto& ls = orderedListeners(lt, *id);
        // Holds the whole list first, so its pointers stay valid whatever the callbacks let go of.
        for (EventListener* l : ls) l->retain();
        for (EventListener* l : ls) {
            // Asked again for each listener, since an earlier callback may have stopped the event,
            // removed or disabled this listener, or taken its node off the stage.
            if (!event->isStopped() && !l->_removed && l->isEnabled() && nodeRunning(l)) {
                event->setCurrentTarget(l->_node);
                l->invoke(event);
            }
        }
        for (EventListener* l : ls) l->release();
    }
    // Lowered before cleanRemoved, which does nothing while the count is above 0; a nested
    // dispatch thus leaves the tidying to the outermost one.
    --_inDispatch;
    cleanRemoved();
}

void EventDispatcher::dispatchTouch(EventTouch* ev) {
    static const std::string kNoName;
    const auto& ls = orderedListeners(EventListener::Type::TOUCH_ONE_BY_ONE, kNoName);
    for (EventListener* l : ls) l->retain();
    const auto code = ev->getEventCode();
    for (Touch* touch : ev->getTouches()) {
        for (EventListener* base : ls) {
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            // This leaves only the inner loop, but the remaining touches stop here as well, so a
            // stopped event reaches nobody else.
            if (ev->isStopped()) break;
            if (l->_removed) continue;
            // Claims are matched by Touch pointer, so a finger must keep the same Touch object
            // from its begin to its end.
            auto claimed = std::find(l->_claimed.begin(), l->_claimed.end(), touch);
            if (code == EventTouch::EventCode::BEGAN) {
                // Without onTouchBegan a listener can claim nothing, so its other touch handlers
                // are not called either.
                if (!l->isEnabled() || !nodeRunning(l) || !l->onTouchBegan) continue;
                ev->setCurrentTarget(l->_node);
                if (l->onTouchBegan(touch, ev)) {
                    // The callback may have removed its own listener, which then takes no claim; a
                    // touch already claimed is not retained twice.
                    if (!l->_removed && claimed == l->_claimed.end()) {
                        touch->retain();
                        l->_claimed.push_back(touch);
                    }
                    // Suppose A, B and C stand front to back: A returns false, B accepts and
                    // swallows, and C is never asked. Having no claim, C is passed over for the
                    // later moves and the end too.
                    if (l->_swallow) break;
                }
            } else if (claimed != l->_claimed.end()) {
                // Moves and ends go to the claimant only, even if it was disabled meanwhile.
                ev->setCurrentTarget(l->_node);
                if (code == EventTouch::EventCode::MOVED) {
                    // A disabled claimant misses the move but keeps its claim and still swallows,
                    // so listeners behind it do not get the move instead.
                    if (l->onTouchMoved && l->isEnabled()) l->onTouchMoved(touch, ev);
                    if (l->_swallow) break;
                } else {
                    // The claim goes before the callback, so an event sent from inside it no
                    // longer finds this touch claimed. The touch itself is released only after the
                    // callback has used it.
                    l->_claimed.erase(std::find(l->_claimed.begin(), l->_claimed.end(), touch));
                    auto& fn = code == EventTouch::EventCode::ENDED ? l->onTouchEnded : l->onTouchCancelled;
                    // Unlike a move, an end or cancel reaches a disabled listener too, so it can
                    // finish what its begin started.
                    if (fn) fn(touch, ev);
                    touch->release();
                    if (l->_swallow) break;
                }
            }
        }
    }
    for (EventListener* l : ls) l->release();
}

}  // namespace eng

namespace eng {

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    // The event lives on the stack and is delivered before this returns: userData need only last
    // for the call, and listeners must not keep the event pointer.
    EventCustom ev(name);
    ev.setUserData(userData);
    dispatchEvent(&ev);
}

}  // namespace eng
