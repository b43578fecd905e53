#pragma once
// Turns SDL events into engine events: the left mouse button is touch 0,
// fingers are touches with their own ids, the right button sends the custom
// event kSecondaryFireEvent, the pointer moving with no button held, the
// wheel and the pointer leaving the window are EventMouse; while the view
// holds the pointer captured, motion is EventMouse RELATIVE (design points)
// and the left button EventMouse DOWN. Escape/AC_Back
// are key code 6, game controllers send EventController (sticks, triggers,
// buttons, gyroscope) and their D-pad/A/B/Start the arrow keys, Enter,
// Escape and Pause, a device gyroscope sends EventController GYRO,
// accelerometer (phone or controller sensor) arrives in g, arrow keys tilt
// when there is no sensor. Window hidden/minimised/focus lost sends the
// application to the background; restored brings it back.
//
// Acceleration follows the familiar engine convention: in g, a device lying
// flat face up reads (0, 0, -1); tilting its right side down gives positive x.
#include <cstdint>
#include <map>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Event.h"

union SDL_Event;

namespace eng {

class GLView;

class SdlInput {
public:
    // Created on first use; from then on the director's scheduler calls
    // update(dt) every frame.
    static SdlInput* getInstance();
    // Returns true when the event was consumed. `view` converts window
    // pixels to design points (the director's view when null).
    bool handleEvent(const SDL_Event& event, GLView* view);
    // Per frame: arrow-key tilt, paced sensor readings, and following the
    // view's accelerometer switch.
    void update(float dt);
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return _accelerometerEnabled; }

    enum class TiltSource { None, Sensor, Controller, Keys };
    // What feeds acceleration events now (None while switched off).
    TiltSource getTiltSource() const;
    float getKeyTiltX() const { return _tiltX; }
    float getKeyTiltY() const { return _tiltY; }
    size_t getActiveTouchCount() const { return _fingers.size() + (_mouseTouch ? 1 : 0); }
    bool isInBackground() const { return _inBackground; }
    // Cancels live touches, closes sensors and forgets all state.
    void reset();

    // Readings are delivered at most this often; faster sensors are paced.
    static constexpr double kAccelerationInterval = 1.0 / 60.0;
    // Arrow keys tilt up to this much, reaching it in kKeyTiltRampSeconds.
    static constexpr float kKeyTiltMax = 0.5f;
    static constexpr float kKeyTiltRampSeconds = 0.25f;
    static constexpr int kMaxFingers = 10;
    // The left stick pushed this far is an arrow key; back within the release it lets go.
    static constexpr float kFlickPress = 0.6f;
    static constexpr float kFlickRelease = 0.3f;
    size_t getPadCount() const { return _pads.size(); }
    // Custom event sent when the right mouse button goes down (no touch is made).
    static constexpr const char* kSecondaryFireEvent = eng::kSecondaryFireEvent;

private:
    SdlInput() = default;
    Vec2 toDesign(GLView* view, float px, float py) const;
    // Mouse coordinates of that window to design points.
    Vec2 windowToDesign(GLView* view, uint32_t windowId, float x, float y) const;
    void touchBegan(int id, const Vec2& p, RefPtr<Touch>& slot);
    void dispatchTouch(EventTouch::EventCode code, Touch* t);
    void cancelAllTouches();
    int freeFingerId() const;
    void handleKey(int sdlKey, bool pressed, bool repeat);
    void deviceReading(float x, float y, float z);
    void emitAcceleration(double x, double y, double z);
    void enterBackground();
    void enterForeground();
    void openSource();
    void closeSource();
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int32_t instanceId);

    // Game controllers as pads (any number, plugged and pulled at any time)
    // and gyroscopes (a controller's or the device's own).
    void openPads();
    void closePads();
    void publishDevices();
    void padAdded(int deviceIndex);
    void padRemoved(int32_t instanceId);
    void padAxis(int32_t instanceId, int axis, int raw);
    void padButton(int32_t instanceId, int button, bool pressed);
    void gyroReading(int32_t source, float x, float y, float z);
    void emitGyro();
    static constexpr int kPadAxes = EventController::AXIS_COUNT;
    static constexpr int kPadButtons = EventController::BUTTON_COUNT;
    struct Pad {
        void* controller = nullptr;  // SDL_GameController*
        bool gyro = false;
        float axes[kPadAxes] = {};
        bool buttons[kPadButtons] = {};
        int flick[2] = {0, 0};  // the left stick as arrows: -1, 0, 1 for x and y
    };
    std::map<int32_t, Pad> _pads;
    bool _padsOpened = false, _padSubsystem = false, _gyroSubsystem = false;
    void* _gyroSensor = nullptr;  // SDL_Sensor*
    int32_t _gyroSource = -1;
    float _gyroLatest[3] = {0, 0, 0};
    bool _gyroPending = false;
    double _lastGyroEmit = -1e9;

    // Hands an event to the input tap (from update() when _inUpdate).
    void deliver(Event* event);
    bool _inUpdate = false;
    bool _accelerometerEnabled = false;
    bool _inBackground = false;
    float _tiltX = 0, _tiltY = 0;
    bool _keys[4] = {false, false, false, false};  // left, right, up, down
    double _keyEmitWait = 0;

    void* _sensor = nullptr;      // SDL_Sensor*
    void* _controller = nullptr;  // SDL_GameController*
    int32_t _controllerId = -1;
    bool _sensorSubsystem = false, _controllerSubsystem = false;
    // A device sent readings: the keys stop tilting.
    bool _deviceReadings = false;
    bool _pendingReading = false;
    Acceleration _latest;
    double _lastEmit = -1e9;

    RefPtr<Touch> _mouseTouch;
    std::map<int64_t, RefPtr<Touch>> _fingers;  // SDL finger id -> touch
};

}  // namespace eng
