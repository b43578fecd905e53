/*
 * Turns SDL events and device readings into the engine's touch, mouse, keyboard, controller and
 * acceleration events and passes them on through deliver(). Control comes in two ways:
 * handleEvent() takes one SDL event at a time, and update(), run by the scheduler, sends readings
 * that pacing held back and makes tilt from the arrow keys when no device supplies it. Both share
 * the key states, the newest readings and the background flag. The tilt source and the pads with
 * the gyroscope hold separate SDL handles and subsystem counts: the first follows the
 * accelerometer switch, the second opens on first use and stays until reset().
 */
#include "engine/runtime/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/InputTap.h"
#include "engine/core/Scheduler.h"
#include "engine/runtime/Application.h"

namespace eng {

namespace {

// Escape and the Android back key both become KEY_BACK, so a handler for leaving a screen needs
// that one code from the keyboard; KEY_ESCAPE comes only from a pad's B button, through
// menuKeyFor(). A key not listed is still reported, as KEY_OTHER, so handlers learn that something
// was pressed but not what.
KeyCode keyCodeFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::KEY_BACK;
        case SDLK_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDLK_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDLK_UP: return KeyCode::KEY_UP_ARROW;
        case SDLK_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case SDLK_SPACE: return KeyCode::KEY_SPACE;
        case SDLK_RETURN:
        case SDLK_RETURN2: return KeyCode::KEY_RETURN;
        case SDLK_KP_ENTER: return KeyCode::KEY_ENTER;
        case SDLK_BACKSPACE: return KeyCode::KEY_BACKSPACE;
        case SDLK_TAB: return KeyCode::KEY_TAB;
        case SDLK_r: return KeyCode::KEY_R;
        case SDLK_PAGEUP: return KeyCode::KEY_PG_UP;
        case SDLK_PAGEDOWN: return KeyCode::KEY_PG_DOWN;
        case SDLK_PAUSE: return KeyCode::KEY_PAUSE;
        case SDLK_SCROLLLOCK: return KeyCode::KEY_SCROLL_LOCK;
        case SDLK_PRINTSCREEN: return KeyCode::KEY_PRINT;
        case SDLK_SYSREQ: return KeyCode::KEY_SYSREQ;
        case SDLK_MENU:
        case SDLK_APPLICATION: return KeyCode::KEY_MENU;
        default: return KeyCode::KEY_OTHER;
    }
}

// The result indexes _keys, and update() reads the same order when it works out the tilt: 0 and 1
// are left and right, 2 and 3 up and down. -1 means the key does not tilt. Change the order in
// both places or not at all.
int arrowIndex(SDL_Keycode k) {
    switch (k) {
        case SDLK_LEFT: return 0;
        case SDLK_RIGHT: return 1;
        case SDLK_UP: return 2;
        case SDLK_DOWN: return 3;
        default: return -1;
    }
}

// Phone sensors report in the portrait frame; the game runs in landscape.
void toLandscape(float* x, float* y) {
#ifdef __ANDROID__
    // Asked anew for each reading, because the player can turn the phone over during play. z needs
    // no change: the turn is about the axis that points out of the screen. In other orientations x
    // and y pass through as they are.
    const SDL_DisplayOrientation o = SDL_GetDisplayOrientation(0);
    if (o == SDL_ORIENTATION_LANDSCAPE) {
        // The old x is saved because it is overwritten before y is computed. A reading of (0, 9.8)
        // becomes (-9.8, 0) here.
        const float t = *x;
        *x = -*y;
        *y = t;
    } else if (o == SDL_ORIENTATION_LANDSCAPE_FLIPPED) {
        // The opposite quarter turn: (0, 9.8) becomes (9.8, 0).
        const float t = *x;
        *x = *y;
        *y = -t;
    }
#else
    (void)x;
    (void)y;
#endif
}

// The keys a pad's buttons stand for in menus (KEY_NONE: none).
KeyCode menuKeyFor(int button) {
    // padButton() sends the key in addition to the controller event, so menus written for a
    // keyboard work with a pad. A gives KEY_ENTER, the keypad's code, and not KEY_RETURN.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return KeyCode::KEY_UP_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return KeyCode::KEY_DOWN_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return KeyCode::KEY_LEFT_ARROW;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return KeyCode::KEY_RIGHT_ARROW;
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::KEY_ENTER;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::KEY_ESCAPE;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::KEY_PAUSE;
        default: return KeyCode::KEY_NONE;
    }
}

float approach(float v, float target, float step) {
    if (v < target) return std::min(v + step, target);
    return std::max(v - step, target);
}

}  // namespace

// The first call builds the object and registers its update, so the Director's scheduler must
// exist by then. The instance is not deleted here, which keeps the pointer captured by the
// scheduled lambda valid.
SdlInput* SdlInput::getInstance() {
    static SdlInput* s = [] {
        auto* in = new SdlInput();
        Scheduler* scheduler = Director::getInstance()->getScheduler();
        // _inUpdate is raised just for the length of update(), so deliver() can tell InputTap
        // whether an event arose in the frame update or came straight from an SDL event.
        scheduler->scheduleUpdate(in, InputTap::kBackendUpdatePriority, false, [in](float dt) {
            in->_inUpdate = true;
            in->update(dt);
            in->_inUpdate = false;
        });
        return in;
    }();
    return s;
}

// Callers pass events that live on their own stack, so the pointer is good only until this call
// returns.
void SdlInput::deliver(Event* event) { InputTap::getInstance()->deliver(event, _inUpdate); }

// --- coordinates and touches --------------------------------------------------------

Vec2 SdlInput::toDesign(GLView* view, float px, float py) const { return view->convertFromWindow(px, py); }

// In a window 800 units wide with a frame of 1600 pixels, x = 100 becomes 200 before the design
// conversion. If the window is gone or reports no size, the coordinates go on unscaled.
Vec2 SdlInput::windowToDesign(GLView* view, uint32_t windowId, float x, float y) const {
    // Window coordinates to drawable pixels (they differ on high-density screens).
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        // A zero size would divide by zero and send infinite or NaN positions into the game.
        if (ww > 0 && wh > 0) {
            x *= view->getFrameSize().width / static_cast<float>(ww);
            y *= view->getFrameSize().height / static_cast<float>(wh);
        }
    }
    return toDesign(view, x, y);
}

// Holds its own reference during delivery: a handler may end or cancel touches, which empties the
// slot the raw pointer came from, and the touch must outlive the event that names it.
void SdlInput::dispatchTouch(EventTouch::EventCode code, Touch* t) {
    RefPtr<Touch> keep(t);
    EventTouch ev;
    ev.setEventCode(code);
    ev.setTouches({t});
    deliver(&ev);
}

// The slot is filled before BEGAN goes out, so a handler that cancels all touches finds this one
// too. The slot may be an entry of _fingers that such a handler erases; that is why delivery uses
// the local reference and nothing touches the slot afterwards.
void SdlInput::touchBegan(int id, const Vec2& p, RefPtr<Touch>& slot) {
    RefPtr<Touch> t = makeRef<Touch>();
    t->setTouchInfo(id, p);
    slot = t;
    dispatchTouch(EventTouch::EventCode::BEGAN, t.get());
}

// Returns the lowest number not in use, so ids stay small and are used again: with 1 and 3 held,
// the next finger gets 2. Returns -1 when all kMaxFingers are taken. It reads the id through each
// stored reference, so _fingers must hold no empty entry when it runs.
int SdlInput::freeFingerId() const {
    // Fingers count from 1: touch 0 is the mouse.
    for (int id = 1; id <= kMaxFingers; ++id) {
        bool used = false;
        for (const auto& f : _fingers)
            if (f.second->getID() == id) used = true;
        if (!used) return id;
    }
    return -1;
}

// Works from a copy and empties the real state first. Handlers of CANCELLED then see no touch as
// held, and a handler that changes _fingers cannot upset the loop. The touches keep their last
// position.
void SdlInput::cancelAllTouches() {
    std::vector<RefPtr<Touch>> live;
    if (_mouseTouch) live.push_back(_mouseTouch);
    for (auto& f : _fingers) live.push_back(f.second);
    _mouseTouch.reset();
    _fingers.clear();
    for (auto& t : live) dispatchTouch(EventTouch::EventCode::CANCELLED, t.get());
}

// --- events ---------------------------------------------------------------------------

bool SdlInput::handleEvent(const SDL_Event& e, GLView* view) {
    // May still be null when the Director has no view either. Cases that need a position check for
    // it and drop the event; keys, pads, sensors and window changes work without one.
    GLView* v = view ? view : Director::getInstance()->getOpenGLView();
    // An app in the background takes no input (its frame loop is stopped; a
    // tap would act on a frozen screen).
    if (_inBackground && (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEWHEEL || e.type == SDL_FINGERDOWN ||
                          e.type == SDL_KEYDOWN || e.type == SDL_KEYUP))
        return false;
    // Mouse and finger releases still get here in the background. enterBackground() has already
    // cancelled their touches, so they find nothing to end. Pad presses are filtered in their own
    // case below.
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // Touch screens also send made-up mouse events; the fingers count.
            const Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
            if (which == SDL_TOUCH_MOUSEID) return false;
            // Stands before the view and capture checks: the event carries no position, so it also
            // works without a view and with the pointer captured. Only the press counts; the
            // release is turned away by the next check.
            if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_RIGHT) {
                // A mouse has one pointer: the right button is the desktop's second trigger.
                EventCustom ev(kSecondaryFireEvent);
                deliver(&ev);
                return true;
            }
            if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) return false;
            if (!v) {
                log("input: mouse event without a view; dropped");
                return false;
            }
            // Motion and button events keep their fields in different members of SDL's union, so
            // the type decides which one may be read, here and for the position below.
            const Uint32 windowId = e.type == SDL_MOUSEMOTION ? e.motion.windowID : e.button.windowID;
            if (v->isPointerCaptured()) {
                if (e.type == SDL_MOUSEMOTION) {
                    // Converted as positions are, so a motion is worth a drag of the same distance.
                    const float x = static_cast<float>(e.motion.x), y = static_cast<float>(e.motion.y);
                    EventMouse ev(EventMouse::MouseEventType::RELATIVE);
                    // Converting two points and subtracting cancels any fixed offset in the
                    // conversion and keeps its scale and direction. Converting xrel and yrel alone
                    // would add that offset to the motion.
                    ev.setDelta(windowToDesign(v, windowId, x + static_cast<float>(e.motion.xrel),
                                               y + static_cast<float>(e.motion.yrel)) -
                                windowToDesign(v, windowId, x, y));
                    deliver(&ev);
                    return true;
                }
                // A captured press is sent without a location and starts no touch, so _mouseTouch
                // stays as it was.
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    EventMouse ev(EventMouse::MouseEventType::DOWN);
                    deliver(&ev);
                    return true;
                }
                // A release ends a touch begun before the capture; otherwise it is nothing.
                if (!_mouseTouch) return true;
            }
            const Vec2 p = e.type == SDL_MOUSEMOTION ? windowToDesign(v, windowId, e.motion.x, e.motion.y)
                                                     : windowToDesign(v, windowId, e.button.x, e.button.y);
            // With a touch in progress the same motion becomes MOVED further down, so one motion
            // is never both a hover and a drag.
            if (e.type == SDL_MOUSEMOTION && !_mouseTouch) {
                // No button held: the pointer only hovers.
                EventMouse ev(EventMouse::MouseEventType::MOVE);
                ev.setLocation(p);
                deliver(&ev);
                return true;
            }
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (_mouseTouch) return true;  // already down (a missed release)
                touchBegan(0, p, _mouseTouch);
            } else if (e.type == SDL_MOUSEMOTION) {
                _mouseTouch->setTouchInfo(0, p);
                dispatchTouch(EventTouch::EventCode::MOVED, _mouseTouch.get());
            } else {
                // The touch may have been cancelled since the press, for instance by going to the
                // background. The release is then used up without an event.
                if (!_mouseTouch) return true;
                // The slot is emptied before ENDED goes out, so a handler already sees the mouse
                // as up; the local reference keeps the touch alive until delivery is done.
                RefPtr<Touch> t = _mouseTouch;
                _mouseTouch.reset();
                t->setTouchInfo(0, p);
                dispatchTouch(EventTouch::EventCode::ENDED, t.get());
            }
            return true;
        }

        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
            if (!v) {
                log("input: wheel event without a view; dropped");
                return false;
            }
            // "Natural" scrolling reports the other way round; the event always says where the wheel turned.
            const int sign = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            const float dx = static_cast<float>(sign * e.wheel.x), dy = static_cast<float>(sign * e.wheel.y);
            // The steps are whole numbers, so an event can hold none on either axis; sending it
            // would make handlers scroll by nothing.
            if (dx == 0 && dy == 0) return false;
            EventMouse ev(EventMouse::MouseEventType::SCROLL);
            ev.setLocation(windowToDesign(v, e.wheel.windowID, static_cast<float>(e.wheel.mouseX),
                                          static_cast<float>(e.wheel.mouseY)));
            ev.setScrollData(dx, dy);
            deliver(&ev);
            return true;
        }

        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The mouse sends made-up finger events when SDL is asked to; it is handled above.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            if (!v) {
                log("input: finger event without a view; dropped");
                return false;
            }
            if (!std::isfinite(e.tfinger.x) || !std::isfinite(e.tfinger.y)) {
                log("input: finger at a position that is not a number; dropped");
                return false;
            }
            const Size frame = v->getFrameSize();
            // SDL gives finger positions as a share of the window, so the frame size turns them
            // straight into drawable pixels: 0.5 across a 1920-pixel frame is 960. The window
            // scaling in windowToDesign() would be wrong here.
            const Vec2 p = toDesign(v, e.tfinger.x * frame.width, e.tfinger.y * frame.height);
            // SDL's finger id can be a large, arbitrary number, so it serves only as the map key.
            // The game sees the small id from freeFingerId(), which stays the same for the life of
            // the touch.
            const int64_t key = static_cast<int64_t>(e.tfinger.fingerId);
            auto it = _fingers.find(key);
            if (e.type == SDL_FINGERDOWN) {
                // A second BEGAN would replace the stored touch and leave the first without an
                // end, so the touch and its id are kept.
                if (it != _fingers.end()) {
                    log("input: finger %lld went down twice; treated as a move", static_cast<long long>(key));
                    it->second->setTouchInfo(it->second->getID(), p);
                    dispatchTouch(EventTouch::EventCode::MOVED, it->second.get());
                    return true;
                }
                // Must come before _fingers[key] below: that expression creates an empty entry,
                // which freeFingerId() would then try to read.
                const int id = freeFingerId();
                // The extra finger is not stored, so its later motion and release match no entry
                // and are dropped as well, even if another finger has been lifted by then.
                if (id < 0) {
                    log("input: more than %d fingers; this one is ignored", kMaxFingers);
                    return false;
                }
                touchBegan(id, p, _fingers[key]);
            } else if (it == _fingers.end()) {
                return false;  // began before we listened, or was dropped
            } else if (e.type == SDL_FINGERMOTION) {
                it->second->setTouchInfo(it->second->getID(), p);
                dispatchTouch(EventTouch::EventCode::MOVED, it->second.get());
            } else {
                // Copied and erased before delivery, because a handler may change _fingers and
                // leave the iterator invalid.
                RefPtr<Touch> t = it->second;
                _fingers.erase(it);
                t->setTouchInfo(t->getID(), p);
                dispatchTouch(EventTouch::EventCode::ENDED, t.get());
            }
            return true;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Keyboard focus: Shift+Tab is a key of its own, so a Tab handler never takes it for Tab.
            if (e.key.keysym.sym == SDLK_TAB && (e.key.keysym.mod & KMOD_SHIFT) != 0) {
                // Repeats are used up without an event, as in handleKey(), so holding the keys
                // gives one press.
                if (e.key.repeat == 0) {
                    EventKeyboard ev(KeyCode::KEY_BACK_TAB, e.type == SDL_KEYDOWN);
                    deliver(&ev);
                }
                return true;
            }
            handleKey(e.key.keysym.sym, e.type == SDL_KEYDOWN, e.key.repeat != 0);
            return true;

        case SDL_SENSORUPDATE: {
            SDL_Sensor* s = SDL_SensorFromInstanceID(e.sensor.which);
            // Looked at before the accelerometer switch, so the gyroscope works with tilt turned
            // off. The source -1 marks the device's own sensor, as opposed to a controller's
            // instance id.
            if (s && SDL_SensorGetType(s) == SDL_SENSOR_GYRO) {
                float x = e.sensor.data[0], y = e.sensor.data[1];
                toLandscape(&x, &y);
                gyroReading(-1, x, y, e.sensor.data[2]);
                return true;
            }
            if (!_accelerometerEnabled) return false;
            // Sensors we can look at must be accelerometers; others (made-up
            // readings) are taken as such.
            if (s && SDL_SensorGetType(s) != SDL_SENSOR_ACCEL) return false;
            float x = e.sensor.data[0], y = e.sensor.data[1];
            toLandscape(&x, &y);
            deviceReading(x, y, e.sensor.data[2]);
            return true;
        }

        case SDL_CONTROLLERSENSORUPDATE:
            // Pad readings are not turned by toLandscape(): a pad is held apart from the screen
            // and does not rotate with it.
            if (e.csensor.sensor == SDL_SENSOR_GYRO) {
                gyroReading(e.csensor.which, e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
                return true;
            }
            if (!_accelerometerEnabled || e.csensor.sensor != SDL_SENSOR_ACCEL) return false;
            deviceReading(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]);
            return true;

        case SDL_CONTROLLERDEVICEADDED:
            // In the added event "which" is a device index; in the removed event it is an instance
            // id. The two must not be mixed, and padAdded() and controllerAdded() take the first
            // kind, padRemoved() and controllerRemoved() the second. After openPads() has listed
            // the pad, padAdded() recognises its id and does nothing.
            if (!_padsOpened) openPads();  // lists this one too
            padAdded(e.cdevice.which);
            controllerAdded(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(e.cdevice.which);
            padRemoved(e.cdevice.which);
            return true;

        case SDL_CONTROLLERAXISMOTION:
            padAxis(e.caxis.which, e.caxis.axis, e.caxis.value);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Only the press is dropped. A release must pass, or a button held while leaving would
            // stay pressed in the pad's state; padButton() ignores releases of buttons it does not
            // hold as pressed.
            if (_inBackground && e.type == SDL_CONTROLLERBUTTONDOWN) return false;
            padButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;

        case SDL_WINDOWEVENT:
            // One switch can bring several of these, such as a lost focus and then a minimise.
            // enterBackground() and enterForeground() ignore repeats, so the app is told once.
            // Losing the focus counts as background even if the window stays visible.
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: enterBackground(); return true;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN: enterForeground(); return true;
                case SDL_WINDOWEVENT_LEAVE: {
                    EventMouse ev(EventMouse::MouseEventType::LEAVE);
                    deliver(&ev);
                    return true;
                }
                default: return false;
            }

        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: enterBackground(); return true;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND: enterForeground(); return true;

        case SDL_QUIT:
        case SDL_APP_TERMINATING: Director::getInstance()->end(); return true;

        default: return false;
    }
}

// An arrow key does two things: it is noted in _keys, from which update() may make tilt, and it is
// sent as a normal key event. Repeats are dropped, so a held key is one press and one release.
void SdlInput::handleKey(int sdlKey, bool pressed, bool repeat) {
    if (repeat) return;
    const int arrow = arrowIndex(sdlKey);
    if (arrow >= 0) _keys[arrow] = pressed;
    EventKeyboard ev(keyCodeFor(sdlKey), pressed);
    deliver(&ev);
}

// --- acceleration ------------------------------------------------------------------------

void SdlInput::deviceReading(float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        log("input: accelerometer reading that is not a number; dropped");
        return;
    }
    // Noted even in the background. From here on update() no longer makes tilt from the arrow
    // keys, so the two sources do not mix.
    _deviceReadings = true;
    if (_inBackground) return;
    // SDL gives m/s² with gravity pointing up out of a flat screen; the
    // engine's convention is the opposite sign, in g.
    _latest.x = -x / SDL_STANDARD_GRAVITY;
    _latest.y = -y / SDL_STANDARD_GRAVITY;
    // Lying flat and still, a device reports z = 9.80665, which becomes -1. The arrow-key tilt in
    // update() rests at the same value, so the game need not know the source.
    _latest.z = -z / SDL_STANDARD_GRAVITY;
    const double now = Clock::getInstance()->now();
    // The small margin lets through a reading that is early only by rounding. Readings that come
    // too soon are not queued: each overwrites _latest, so the one sent later is the newest.
    if (now - _lastEmit >= kAccelerationInterval - 1e-6) {
        _pendingReading = false;
        emitAcceleration(_latest.x, _latest.y, _latest.z);
    } else {
        _pendingReading = true;  // the next frame sends the newest one
    }
}

// The shared exit for device and arrow-key tilt. The timestamp is the engine clock's at sending,
// not the sensor's, and _lastEmit is set before delivery so that pacing counts from this event.
void SdlInput::emitAcceleration(double x, double y, double z) {
    Acceleration a;
    a.x = x;
    a.y = y;
    a.z = z;
    a.timestamp = Clock::getInstance()->now();
    _lastEmit = a.timestamp;
    EventAcceleration ev(a);
    deliver(&ev);
}

void SdlInput::update(float dt) {
    // Finds pads that were connected before the start. After reset() this opens them again on the
    // next frame.
    if (!_padsOpened) openPads();
    // Placed before the accelerometer checks, since a held-back gyroscope reading is due whether
    // or not tilt is on.
    if (_gyroPending && !_inBackground && Clock::getInstance()->now() - _lastGyroEmit >= kAccelerationInterval - 1e-6)
        emitGyro();
    GLView* view = Director::getInstance()->getOpenGLView();
    // The view's flag is the game's request; comparing it each frame opens or closes the tilt
    // source soon after the game changes it.
    if (view && view->isAccelerometerEnabled() != _accelerometerEnabled)
        setAccelerometerEnabled(view->isAccelerometerEnabled());
    if (!_accelerometerEnabled || _inBackground) return;
    // A NaN step would get into _tiltX through approach() and stay there, and a negative one would
    // push the tilt away from its target.
    if (!std::isfinite(dt) || dt < 0) dt = 0;

    if (_deviceReadings) {
        if (_pendingReading && Clock::getInstance()->now() - _lastEmit >= kAccelerationInterval - 1e-6) {
            _pendingReading = false;
            emitAcceleration(_latest.x, _latest.y, _latest.z);
        }
        return;
    }
    if (_sensor || _controller) return;  // a device is open but has said nothing yet

    // No sensor: the arrow keys tilt.
    const float tx = (_keys[1] ? kKeyTiltMax : 0.f) - (_keys[0] ? kKeyTiltMax : 0.f);
    // Opposite keys held together cancel out to 0.
    const float ty = (_keys[2] ? kKeyTiltMax : 0.f) - (_keys[3] ? kKeyTiltMax : 0.f);
    // Sized so that going from level to full tilt takes kKeyTiltRampSeconds; a swing from one side
    // to the other takes twice as long.
    const float step = kKeyTiltMax / kKeyTiltRampSeconds * dt;
    _tiltX = approach(_tiltX, tx, step);
    _tiltY = approach(_tiltY, ty, step);
    _keyEmitWait -= dt;
    if (_keyEmitWait > 1e-6) return;
    // Adding to the overshoot keeps the average rate steady. Were the interval 0.02 and the wait
    // at -0.005, the next wait would be 0.015. After a long frame the sum can be negative, and the
    // floor of 0 drops the missed events so that no backlog builds up.
    _keyEmitWait = std::max(0.0, _keyEmitWait + kAccelerationInterval);
    // Chosen so the vector has length 1, as gravity on a still device: a tilt of 0.6 on one axis
    // gives z = -0.8. With both axes tilted the squares may add up to more than 1; the floor of 0
    // then keeps the root from being NaN.
    const double z = -std::sqrt(std::max(0.0, 1.0 - double(_tiltX) * _tiltX - double(_tiltY) * _tiltY));
    emitAcceleration(_tiltX, _tiltY, z);
}

SdlInput::TiltSource SdlInput::getTiltSource() const {
    if (!_accelerometerEnabled) return TiltSource::None;
    if (_sensor) return TiltSource::Sensor;
    if (_controller) return TiltSource::Controller;
    // Readings can arrive as events without a sensor or controller opened here. They still silence
    // the arrow keys in update(), so they are reported as a sensor.
    if (_deviceReadings) return TiltSource::Sensor;
    return TiltSource::Keys;
}

void SdlInput::setAccelerometerEnabled(bool enabled) {
    if (enabled != _accelerometerEnabled) {
        // Must be set before openSource(), because controllerAdded() refuses to open anything
        // while the flag is off.
        _accelerometerEnabled = enabled;
        if (enabled) openSource();
        else closeSource();
    }
    GLView* view = Director::getInstance()->getOpenGLView();
    // Written back to the view because update() follows the view's flag; without this the next
    // frame would undo the call.
    if (view && view->isAccelerometerEnabled() != enabled) view->setAccelerometerEnabled(enabled);
}

// Tries the device's accelerometer first, then a controller that has one, and otherwise leaves
// tilt to the arrow keys. The old state is cleared first: a leftover _deviceReadings would keep
// the keys silent, and a wait of 0 lets their first event go out at once.
void SdlInput::openSource() {
    _deviceReadings = false;
    _pendingReading = false;
    _keyEmitWait = 0;
    _tiltX = _tiltY = 0;
    if (!SDL_WasInit(SDL_INIT_SENSOR)) {
        // Remembers that the subsystem was started here, so closeSource() gives back only what
        // this method took.
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) _sensorSubsystem = true;
        else log("input: no sensor support: %s", SDL_GetError());
    }
    if (SDL_WasInit(SDL_INIT_SENSOR)) {
        // A sensor that fails to open does not end the search; the next accelerometer is tried.
        for (int i = 0; i < SDL_NumSensors() && !_sensor; ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            _sensor = SDL_SensorOpen(i);
            if (_sensor) log("input: accelerometer \"%s\"", SDL_SensorGetDeviceName(i));
        }
    }
    if (!_sensor) {
        if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) _controllerSubsystem = true;
            else log("input: no game controller support: %s", SDL_GetError());
        }
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
            for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) controllerAdded(i);
        }
    }
    if (!_sensor && !_controller) log("input: no accelerometer; the arrow keys tilt");
}

// Does nothing once a tilt source is open, so the first suitable controller keeps the job. The
// controller has to be opened before it can be asked about its sensors, and is closed again if it
// has no accelerometer or cannot switch it on. SDL counts opens, so this handle is independent of
// the one padAdded() holds.
void SdlInput::controllerAdded(int deviceIndex) {
    if (!_accelerometerEnabled || _sensor || _controller) return;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) return;
    if (SDL_GameControllerHasSensor(gc, SDL_SENSOR_ACCEL) &&
        SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_TRUE) == 0) {
        _controller = gc;
        // Device indexes shift as controllers come and go; the instance id stays, and the removal
        // event carries it.
        _controllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
        log("input: accelerometer of controller \"%s\"", SDL_GameControllerName(gc));
    } else {
        SDL_GameControllerClose(gc);
    }
}

void SdlInput::controllerRemoved(int32_t instanceId) {
    if (!_controller || instanceId != _controllerId) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
    _controller = nullptr;
    _controllerId = -1;
    // Without this update() would go on waiting for device readings and the arrow keys would stay
    // dead.
    _deviceReadings = false;
    log("input: controller with the accelerometer went away; the arrow keys tilt");
}

void SdlInput::closeSource() {
    if (_sensor) SDL_SensorClose(static_cast<SDL_Sensor*>(_sensor));
    if (_controller) {
        auto* gc = static_cast<SDL_GameController*>(_controller);
        // Closing the handle may not be enough: padAdded() can hold the same controller open, and
        // its accelerometer would go on sending readings.
        SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_ACCEL, SDL_FALSE);
        SDL_GameControllerClose(gc);
    }
    _sensor = nullptr;
    _controller = nullptr;
    _controllerId = -1;
    // After the handles are closed. SDL counts the starts of a subsystem, so the pads' own use of
    // it goes on.
    if (_controllerSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_sensorSubsystem) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    _controllerSubsystem = _sensorSubsystem = false;
    _deviceReadings = false;
    _pendingReading = false;
    _tiltX = _tiltY = 0;
}

// --- background ------------------------------------------------------------------------------

void SdlInput::enterBackground() {
    if (_inBackground) return;
    _inBackground = true;
    cancelAllTouches();
    // Key releases are dropped in the background, so an arrow held while leaving would otherwise
    // go on tilting after the return.
    for (bool& k : _keys) k = false;
    _tiltX = _tiltY = 0;
    InputTap::getInstance()->deliverLifecycle(true, [] {
        if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
        else log("input: went to the background with no application to tell");
    });
}

void SdlInput::enterForeground() {
    if (!_inBackground) return;
    // The cancelled touches are not brought back; a finger still down needs a new press to count.
    _inBackground = false;
    InputTap::getInstance()->deliverLifecycle(false, [] {
        if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
        else log("input: came back to the foreground with no application to tell");
    });
}

// --- game controllers and gyroscopes ------------------------------------------------------

void SdlInput::openPads() {
    // Set before trying, so that a failure is logged once and not repeated by update() on each
    // frame.
    _padsOpened = true;
    // Started even if it is already running: the success is counted, and closePads() gives back
    // exactly this one.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        _padSubsystem = true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) padAdded(i);
    } else {
        log("input: no game controller support: %s", SDL_GetError());
    }
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        _gyroSubsystem = true;
        for (int i = 0; i < SDL_NumSensors() && !_gyroSensor; ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
            _gyroSensor = SDL_SensorOpen(i);
            if (_gyroSensor) log("input: gyroscope \"%s\"", SDL_SensorGetDeviceName(i));
        }
    }
    // Needed although padAdded() publishes too: there may be no pad at all, and the gyroscope is
    // opened after the pads are listed.
    publishDevices();
}

// Undoes openPads(), closing the handles before quitting their subsystems. Unlike padRemoved() it
// sends no releases and no DISCONNECTED events; only the published device state changes.
void SdlInput::closePads() {
    for (auto& p : _pads) SDL_GameControllerClose(static_cast<SDL_GameController*>(p.second.controller));
    _pads.clear();
    if (_gyroSensor) SDL_SensorClose(static_cast<SDL_Sensor*>(_gyroSensor));
    _gyroSensor = nullptr;
    if (_padSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (_gyroSubsystem) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    _padSubsystem = _gyroSubsystem = false;
    _padsOpened = false;
    _gyroPending = false;
    // Far in the past, so the next reading passes the interval test at once.
    _lastGyroEmit = -1e9;
    publishDevices();
}

// Reports the number of pads and whether there is a gyroscope anywhere, in the device or in a pad:
// two pads, one of them with a gyroscope, give 2 and true. Call it after any change to _pads or
// _gyroSensor.
void SdlInput::publishDevices() {
    bool gyro = _gyroSensor != nullptr;
    for (const auto& p : _pads) gyro = gyro || p.second.gyro;
    InputTap::getInstance()->setDevices(static_cast<int>(_pads.size()), gyro);
}

void SdlInput::padAdded(int deviceIndex) {
    if (!_padSubsystem || !SDL_IsGameController(deviceIndex)) return;
    const int32_t id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || _pads.count(id)) return;  // listed at start and announced again
    SDL_GameController* gc = SDL_GameControllerOpen(deviceIndex);
    if (!gc) {
        log("input: controller %d could not be opened: %s", deviceIndex, SDL_GetError());
        return;
    }
    Pad& pad = _pads[id];
    pad.controller = gc;
    // True only if the gyroscope is there and could be switched on, so a pad that refuses does not
    // count as having one.
    pad.gyro = SDL_GameControllerHasSensor(gc, SDL_SENSOR_GYRO) &&
               SDL_GameControllerSetSensorEnabled(gc, SDL_SENSOR_GYRO, SDL_TRUE) == 0;
    log("input: controller \"%s\" connected%s", SDL_GameControllerName(gc), pad.gyro ? " (with a gyroscope)" : "");
    // Before CONNECTED goes out, so the published count already includes this pad when a handler
    // runs.
    publishDevices();
    EventController ev(EventController::ControllerEventType::CONNECTED);
    ev.setControllerId(id);
    deliver(&ev);
}

void SdlInput::padRemoved(int32_t instanceId) {
    auto it = _pads.find(instanceId);
    if (it == _pads.end()) return;
    // What it held is let go, so nothing stays pressed or pushed; the run and
    // its touches carry on.
    Pad& pad = it->second;
    // Has to run while the pad is still in _pads, since padButton() and padAxis() look it up there
    // and do nothing for an unknown id.
    for (int b = 0; b < kPadButtons; ++b)
        if (pad.buttons[b]) padButton(instanceId, b, false);
    for (int a = 0; a < kPadAxes; ++a)
        if (pad.axes[a] != 0) padAxis(instanceId, a, 0);
    SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
    _pads.erase(it);
    log("input: controller %d went away", static_cast<int>(instanceId));
    publishDevices();
    EventController ev(EventController::ControllerEventType::DISCONNECTED);
    ev.setControllerId(instanceId);
    deliver(&ev);
}

void SdlInput::padAxis(int32_t instanceId, int axis, int raw) {
    auto it = _pads.find(instanceId);
    if (it == _pads.end() || axis < 0 || axis >= kPadAxes) return;
    Pad& pad = it->second;
    // The raw range is lopsided: -32768 / 32767 is just below -1, so the clamp brings it to
    // exactly -1.
    float v = std::max(-1.f, std::min(1.f, static_cast<float>(raw) / 32767.f));
    // SDL's sticks point y down; the game's y is up.
    if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) v = -v;
    if (v == pad.axes[axis]) return;
    pad.axes[axis] = v;
    EventController ev(EventController::ControllerEventType::AXIS);
    ev.setControllerId(instanceId);
    ev.setCode(axis);
    ev.setValue(v);
    deliver(&ev);

    // A flick of the left stick is an arrow key for menus; it lets go well
    // inside the press point so a stick resting near it does not chatter.
    if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
    int& flick = pad.flick[axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1];
    // Between the two thresholds the old state stands. Were they 0.6 and 0.3, a stick at 0.7 would
    // press, at 0.4 still hold, and at 0.2 let go.
    const int now = v >= kFlickPress ? 1 : v <= -kFlickPress ? -1 : std::fabs(v) <= kFlickRelease ? 0 : flick;
    if (now == flick) return;
    const bool horizontal = axis == SDL_CONTROLLER_AXIS_LEFTX;
    auto arrow = [horizontal](int dir) {
        if (horizontal) return dir > 0 ? KeyCode::KEY_RIGHT_ARROW : KeyCode::KEY_LEFT_ARROW;
        return dir > 0 ? KeyCode::KEY_UP_ARROW : KeyCode::KEY_DOWN_ARROW;
    };
    // The old direction is released first. A stick thrown from right to left in one step gives
    // right up and then left down, so two opposite arrows are never held by one axis.
    if (flick != 0) {
        EventKeyboard up(arrow(flick), false);
        deliver(&up);
    }
    flick = now;
    // In the background the press is not sent and the flick is put back to 0, so no release
    // follows for a key that was never pressed.
    if (flick != 0 && !_inBackground) {
        EventKeyboard down(arrow(flick), true);
        deliver(&down);
    } else if (flick != 0) {
        flick = 0;
    }
}

// Sends two events when the button has a menu key: pressing A gives BUTTON_DOWN and then KEY_ENTER
// pressed, and letting go gives the matching pair. A repeated state is ignored, so presses and
// releases alternate.
void SdlInput::padButton(int32_t instanceId, int button, bool pressed) {
    auto it = _pads.find(instanceId);
    if (it == _pads.end() || button < 0 || button >= kPadButtons) return;
    Pad& pad = it->second;
    if (pad.buttons[button] == pressed) return;
    pad.buttons[button] = pressed;
    EventController ev(pressed ? EventController::ControllerEventType::BUTTON_DOWN
                               : EventController::ControllerEventType::BUTTON_UP);
    ev.setControllerId(instanceId);
    ev.setCode(button);
    deliver(&ev);
    const KeyCode k = menuKeyFor(button);
    if (k == KeyCode::KEY_NONE) return;
    EventKeyboard key(k, pressed);
    deliver(&key);
}

void SdlInput::gyroReading(int32_t source, float x, float y, float z) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
        log("input: gyroscope reading that is not a number; dropped");
        return;
    }
    if (_inBackground) return;
    // Kept together with the rates, so a reading sent later still names the device it came from.
    // There is one slot for all gyroscopes, and the newest reading takes it.
    _gyroSource = source;
    _gyroLatest[0] = x;
    _gyroLatest[1] = y;
    _gyroLatest[2] = z;
    // Paced as the accelerometer is: a fast gyroscope would flood the input.
    if (Clock::getInstance()->now() - _lastGyroEmit >= kAccelerationInterval - 1e-6) emitGyro();
    else _gyroPending = true;
}

// Called at once from gyroReading() or later from update(). The pending mark is cleared first so
// the same reading is not sent twice, and the timestamp is the moment of sending.
void SdlInput::emitGyro() {
    _gyroPending = false;
    _lastGyroEmit = Clock::getInstance()->now();
    EventController ev(EventController::ControllerEventType::GYRO);
    ev.setControllerId(_gyroSource);
    ev.setRate(_gyroLatest[0], _gyroLatest[1], _gyroLatest[2], _lastGyroEmit);
    deliver(&ev);
}

void SdlInput::reset() {
    cancelAllTouches();
    // Also clears the view's flag, so the next update() does not open the tilt source again.
    setAccelerometerEnabled(false);
    // After the tilt source: the last quit of a subsystem frees what is still open in it.
    closePads();
    // Cleared directly, without enterForeground(), so the app gets no notice of a return.
    _inBackground = false;
    for (bool& k : _keys) k = false;
    _tiltX = _tiltY = 0;
    _keyEmitWait = 0;
    // Lets the first device reading after the reset go out without waiting for the interval.
    _lastEmit = -1e9;
}

}  // namespace eng
