/*
 * Every listener joins a Type tag to std::function callbacks: code makes one with a static
 * create(), fills in the callbacks and hands it to EventDispatcher. The dispatcher is a friend
 * because the node, priority, listener ID and registration flags have no public setters. Events
 * reach the callbacks through the virtual invoke(), except for touches: that listener does not
 * override it and keeps its claimed touches as state between events.
 */
#pragma once
// Listener kinds. A listener bound to a node (scene-graph priority) is called
// only while its node is running, front-most node first; fixed-priority
// listeners run before (priority < 0) or after (priority > 0) those.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace eng {

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD, ACCELERATION, CUSTOM, PHYSICS_CONTACT, MOUSE };
    Type getType() const { return _type; }
    void setEnabled(bool e) { _enabled = e; }
    bool isEnabled() const { return _enabled; }
    Node* getAssociatedNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }
    // Name used to match custom events; empty for the others.
    const std::string& getListenerID() const { return _listenerID; }
    // A subclass overrides this when it cannot work without a certain callback, as the touch
    // listener does.
    virtual bool checkAvailable() const { return true; }
    // Called for keyboard, acceleration, custom and physics-contact events.
    virtual void invoke(Event* event) { (void)event; }

protected:
    explicit EventListener(Type t) : _type(t) {}
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    bool _removed = false;
    // A plain pointer: holding it here does not by itself keep the node alive.
    Node* _node = nullptr;
    int _fixedPriority = 0;
    std::string _listenerID;
    friend class EventDispatcher;
};

class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // A claimed touch is not offered to listeners behind this one.
    void setSwallowTouches(bool s) { _swallow = s; }
    bool isSwallowTouches() const { return _swallow; }
    // Only onTouchBegan is tested: a listener with just onTouchMoved set reports false, while one
    // with onTouchBegan alone reports true.
    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE) {}
    ENG_CREATE_FRIEND;
    // Off by default, so a claimed touch still goes on to the listeners behind until
    // setSwallowTouches(true).
    bool _swallow = false;
    std::vector<Touch*> _claimed;
    friend class EventDispatcher;
};

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
    void invoke(Event* event) override;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD) {}
    ENG_CREATE_FRIEND;
};

class EventListenerMouse : public EventListener {
public:
    static EventListenerMouse* create();
    std::function<void(EventMouse*)> onMouseMove;
    std::function<void(EventMouse*)> onMouseScroll;
    std::function<void(EventMouse*)> onMouseLeave;
    // Goes with GLView's pointer capture, during which motion comes as RELATIVE events instead of
    // positions; code following the mouse in both modes needs this and onMouseMove.
    std::function<void(EventMouse*)> onMouseRelative;
    std::function<void(EventMouse*)> onMouseDown;
    void invoke(Event* event) override;

private:
    EventListenerMouse() : EventListener(Type::MOUSE) {}
    ENG_CREATE_FRIEND;
};

class EventListenerAcceleration : public EventListener {
public:
    static EventListenerAcceleration* create(const std::function<void(Acceleration*, Event*)>& cb);
    std::function<void(Acceleration*, Event*)> onAccelerationEvent;
    void invoke(Event* event) override;

private:
    EventListenerAcceleration() : EventListener(Type::ACCELERATION) {}
    ENG_CREATE_FRIEND;
};

class EventListenerCustom : public EventListener {
public:
    // The name has no public setter, so listening under another name takes a new listener.
    static EventListenerCustom* create(const std::string& name, const std::function<void(EventCustom*)>& cb);
    std::function<void(EventCustom*)> onEvent;
    void invoke(Event* event) override;

protected:
    EventListenerCustom() : EventListener(Type::CUSTOM) {}
    ENG_CREATE_FRIEND;
    // Lets a derived class reuse onEvent and invoke() under another Type; getType() then returns
    // that type, not CUSTOM.
    explicit EventListenerCustom(Type t) : EventListener(t) {}
};

}  // namespace eng
