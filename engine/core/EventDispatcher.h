#pragma once
#include <functional>
#include <unordered_map>
#include <string>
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

    // Everything off: events are dropped while disabled.
    void setEnabled(bool e) { _enabled = e; }
    bool isEnabled() const { return _enabled; }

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
    uint64_t _seq = 0;
    Node* _root = nullptr;

    void addListener(EventListener* l);
    std::vector<EventListener*> orderedListeners(EventListener::Type type, const std::string& id);
    void dispatchTouch(EventTouch* ev);
    void cleanRemoved();
    bool nodeRunning(EventListener* l) const;
};

}  // namespace eng
