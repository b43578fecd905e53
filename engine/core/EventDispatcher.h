#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EventListener.h"

namespace eng {

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();

    // Listener ordered by its node's place in the scene (front-most first).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Listener with a fixed priority (not 0): negative before scene-graph ones.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListenerCustom* addCustomEventListener(const std::string& name,
                                                const std::function<void(EventCustom*)>& cb);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    bool hasEventListener(EventListener::Type type) const;
    size_t getListenerCount() const;

    // Everything off: events are dropped while disabled or while anyone
    // holds input. setEnabled(true) is a reset: it also drops every hold.
    void setEnabled(bool e) {
        _enabled = e;
        if (e) _holds = 0;
    }
    bool isEnabled() const { return _enabled && _holds == 0; }
    // Several owners (screen animations, dialogs) may hold input at once;
    // it comes back only when the last one lets go.
    void holdInput() { ++_holds; }
    void releaseInput() {
        if (_holds > 0) --_holds;
    }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // The scene whose nodes are ordered for scene-graph listeners.
    void setSceneRoot(Node* root) { _root = root; }

private:
    struct Slot {
        EventListener* listener;
        uint64_t seq;
    };
    std::vector<Slot> _listeners;
    std::vector<Slot> _toAdd;
    int _inDispatch = 0;
    bool _enabled = true;
    int _holds = 0;
    uint64_t _seq = 0;
    Node* _root = nullptr;

    // Working memory of one dispatch depth (listeners may dispatch events),
    // kept so that events sent every frame (drags, tilt) allocate nothing.
    struct Ranked {
        EventListener* listener;
        float globalZ;
        size_t visit;  // place in the scene's visit order
        size_t pos;    // place among the registered listeners
    };
    struct Scratch {
        std::vector<Ranked> before, graph, after;
        std::vector<std::pair<const Node*, size_t>> visitOrder;
        std::vector<EventListener*> ordered;
    };
    std::vector<std::unique_ptr<Scratch>> _scratch;

    void addListener(EventListener* l);
    // Valid until the dispatch of this depth ends.
    const std::vector<EventListener*>& orderedListeners(EventListener::Type type, const std::string& id);
    void dispatchTouch(EventTouch* ev);
    void cleanRemoved();
    bool nodeRunning(EventListener* l) const;
};

}  // namespace eng
