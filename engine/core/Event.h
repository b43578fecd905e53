#pragma once
// Events delivered by the EventDispatcher.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Node;

class Event : public Ref {
public:
    enum class Type { TOUCH, KEYBOARD, ACCELERATION, CUSTOM, PHYSICS_CONTACT, MOUSE };
    explicit Event(Type t) : _type(t) {}
    Type getType() const { return _type; }
    // Nothing here lowers the flag again, so an event object sent a second time is still stopped.
    void stopPropagation() { _stopped = true; }
    bool isStopped() const { return _stopped; }
    // The node of the listener being called (scene-graph listeners).
    Node* getCurrentTarget() const { return _currentTarget; }
    void setCurrentTarget(Node* n) { _currentTarget = n; }

private:
    Type _type;
    bool _stopped = false;
    Node* _currentTarget = nullptr;
};

// One finger (or the mouse as touch 0). Locations are in design points, y up.
class Touch : public Ref {
public:
    int getID() const { return _id; }
    Vec2 getLocation() const { return _point; }
    Vec2 getPreviousLocation() const { return _prevPoint; }
    Vec2 getStartLocation() const { return _startPoint; }
    Vec2 getDelta() const { return _point - _prevPoint; }
    // On the first call previous and start both become p, so getDelta() is zero. After (10, 10)
    // then (13, 14), the delta is (3, 4) and the start stays (10, 10) for the life of the object;
    // a new press needs a new Touch to get a new start.
    void setTouchInfo(int id, const Vec2& p) {
        _id = id;
        _prevPoint = _startPointCaptured ? _point : p;
        _point = p;
        if (!_startPointCaptured) { _startPoint = p; _startPointCaptured = true; }
    }

private:
    int _id = 0;
    Vec2 _point, _prevPoint, _startPoint;
    bool _startPointCaptured = false;
};

// The touches of one event. A drag sends an event every frame, so a few
// touches are held inline rather than on the heap.
class TouchList {
public:
    TouchList() = default;
    TouchList(std::initializer_list<Touch*> touches) { assign(touches.begin(), touches.size()); }
    TouchList(const std::vector<Touch*>& touches) { assign(touches.data(), touches.size()); }
    // The count alone picks the storage: 10 touches are read from _inline, 11 from _more. No
    // pointer into _inline is stored, so the default copy of a list stays correct.
    Touch* const* begin() const { return _count <= kInline ? _inline : _more.data(); }
    Touch* const* end() const { return begin() + _count; }
    size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    Touch* operator[](size_t i) const { return begin()[i]; }

private:
    static constexpr size_t kInline = 10;
    void assign(Touch* const* touches, size_t count) {
        _count = count;
        if (count <= kInline) std::copy(touches, touches + count, _inline);
        else _more.assign(touches, touches + count);
    }
    Touch* _inline[kInline] = {};
    std::vector<Touch*> _more;
    size_t _count = 0;
};

class EventTouch : public Event {
public:
    enum class EventCode { BEGAN, MOVED, ENDED, CANCELLED };
    EventTouch() : Event(Type::TOUCH) {}
    EventCode getEventCode() const { return _code; }
    void setEventCode(EventCode c) { _code = c; }
    const TouchList& getTouches() const { return _touches; }
    // Copies the pointers, not the Touch objects, so listeners see later setTouchInfo() changes.
    void setTouches(const TouchList& t) { _touches = t; }

private:
    EventCode _code = EventCode::BEGAN;
    TouchList _touches;
};

// Key codes the game uses. Escape and the Android back key share code 6.
enum class KeyCode : int {
    KEY_NONE = 0,
    KEY_PAUSE = 1,
    KEY_SCROLL_LOCK = 2,
    KEY_PRINT = 3,
    KEY_SYSREQ = 4,
    KEY_BREAK = 5,
    KEY_ESCAPE = 6,
    KEY_BACK = 6,
    KEY_BACKSPACE = 7,
    KEY_TAB = 8,
    KEY_RETURN = 35,
    KEY_MENU = 15,
    KEY_PG_UP = 22,
    KEY_PG_DOWN = 25,
    KEY_SPACE = 59,
    KEY_LEFT_ARROW = 26,
    KEY_RIGHT_ARROW = 27,
    KEY_UP_ARROW = 28,
    KEY_DOWN_ARROW = 29,
    KEY_ENTER = 164,
    KEY_R = 141,
    KEY_OTHER = 1000,
    // Keyboard focus: Tab with Shift held goes back round the buttons.
    KEY_BACK_TAB = 1100,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode code, bool pressed) : Event(Type::KEYBOARD), _code(code), _pressed(pressed) {}
    KeyCode getKeyCode() const { return _code; }
    bool isPressed() const { return _pressed; }

private:
    KeyCode _code;
    bool _pressed;
};

// What a mouse does besides touch 0 (its left button held): the pointer
// moving with no button down, the wheel, and the pointer leaving the window.
// Finger input never sends these, so they mean a real pointer. While the
// view holds the pointer captured, motion is RELATIVE and the left button is
// DOWN instead of touch 0.
class EventMouse : public Event {
public:
    enum class MouseEventType { MOVE, SCROLL, LEAVE, RELATIVE, DOWN };
    explicit EventMouse(MouseEventType t) : Event(Type::MOUSE), _mouseType(t) {}
    MouseEventType getMouseEventType() const { return _mouseType; }
    // Design points, y up (MOVE and SCROLL).
    Vec2 getLocation() const { return _location; }
    void setLocation(const Vec2& p) { _location = p; }
    // Wheel steps; y > 0 is the wheel turned away from the player (up), x > 0 to the right.
    float getScrollX() const { return _scrollX; }
    float getScrollY() const { return _scrollY; }
    void setScrollData(float x, float y) {
        _scrollX = x;
        _scrollY = y;
    }
    // RELATIVE: the motion in design points, y up.
    Vec2 getDelta() const { return _delta; }
    void setDelta(const Vec2& d) { _delta = d; }

private:
    MouseEventType _mouseType;
    Vec2 _location;
    Vec2 _delta;
    float _scrollX = 0, _scrollY = 0;
};

// Acceleration in g; timestamp in seconds.
struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& a) : Event(Type::ACCELERATION), _acc(a) {}
    const Acceleration& getAcceleration() const { return _acc; }

private:
    Acceleration _acc;
};

// The custom event an input backend sends for the second trigger of a
// device with one pointer (a mouse's right button); no touch is made.
constexpr const char* kSecondaryFireEvent = "input_secondary_fire";
// What the input tap's watcher sees when the application goes to the
// background or comes back (a window losing and gaining focus): not
// dispatched, but part of a session's input all the same.
constexpr const char* kEnterBackgroundEvent = "app_enter_background";
constexpr const char* kEnterForegroundEvent = "app_enter_foreground";

class EventCustom : public Event {
public:
    explicit EventCustom(const std::string& name) : Event(Type::CUSTOM), _name(name) {}
    const std::string& getEventName() const { return _name; }
    // The pointee is neither copied nor freed by the event. Sender and listener must agree on its
    // real type, as void* carries none.
    void setUserData(void* d) { _userData = d; }
    void* getUserData() const { return _userData; }

private:
    std::string _name;
    void* _userData = nullptr;
};

// --- game controllers and gyroscopes -------------------------------------------------
// A game controller's stick, trigger or button, or an angular-rate reading
// (a controller's gyroscope or the device's own), sent as a custom event
// named kControllerEvent: listen with an EventListenerCustom of that name and
// cast to EventController. The pad's D-pad, A, B and Start also arrive as the
// arrow keys, KEY_ENTER, KEY_ESCAPE and KEY_PAUSE, for menus.
constexpr const char* kControllerEvent = "input_controller";

class EventController : public EventCustom {
public:
    enum class ControllerEventType { AXIS, BUTTON_DOWN, BUTTON_UP, GYRO, CONNECTED, DISCONNECTED };
    // The numbers SDL gives its standard controller's axes and buttons.
    enum Axis { AXIS_LEFT_X = 0, AXIS_LEFT_Y, AXIS_RIGHT_X, AXIS_RIGHT_Y, AXIS_TRIGGER_LEFT, AXIS_TRIGGER_RIGHT, AXIS_COUNT };
    enum Button {
        BUTTON_A = 0, BUTTON_B, BUTTON_X, BUTTON_Y, BUTTON_BACK, BUTTON_GUIDE, BUTTON_START, BUTTON_LEFT_STICK,
        BUTTON_RIGHT_STICK, BUTTON_LEFT_SHOULDER, BUTTON_RIGHT_SHOULDER, BUTTON_DPAD_UP, BUTTON_DPAD_DOWN,
        BUTTON_DPAD_LEFT, BUTTON_DPAD_RIGHT, BUTTON_COUNT
    };
    explicit EventController(ControllerEventType t) : EventCustom(kControllerEvent), _controllerType(t) {}
    ControllerEventType getControllerEventType() const { return _controllerType; }
    // The controller's id while it is connected; -1 for the device's own gyroscope.
    int getControllerId() const { return _id; }
    void setControllerId(int id) { _id = id; }
    // AXIS: which axis; BUTTON_*: which button.
    int getCode() const { return _code; }
    void setCode(int c) { _code = c; }
    // AXIS: sticks -1..1 with x to the right and y up, triggers 0..1.
    float getValue() const { return _value; }
    void setValue(float v) { _value = v; }
    // GYRO: rad/s about the device's x (right), y (up) and z (toward the
    // player) axes, counter-clockwise positive; timestamp in seconds.
    float getRateX() const { return _rate[0]; }
    float getRateY() const { return _rate[1]; }
    float getRateZ() const { return _rate[2]; }
    double getTimestamp() const { return _timestamp; }
    void setRate(float x, float y, float z, double timestamp) {
        _rate[0] = x;
        _rate[1] = y;
        _rate[2] = z;
        _timestamp = timestamp;
    }

private:
    ControllerEventType _controllerType;
    int _id = 0;
    int _code = 0;
    float _value = 0;
    float _rate[3] = {0, 0, 0};
    double _timestamp = 0;
};

}  // namespace eng
