#pragma once
// Turns SDL events into engine events: the left mouse button is touch 0,
// fingers are touches with their own ids, Escape/AC_Back are key code 6,
// accelerometer (phone or controller sensor) arrives in g, arrow keys tilt
// when there is no sensor. Window hidden/minimised/focus lost sends the
// application to the background; restored brings it back.
union SDL_Event;

namespace eng {

class GLView;

class SdlInput {
public:
    static SdlInput* getInstance();
    // Returns true when the event was consumed.
    bool handleEvent(const SDL_Event& event, GLView* view);
    // Per frame: arrow-key tilt and sensor polling.
    void update(float dt);
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return _accelerometerEnabled; }

private:
    SdlInput() = default;
    bool _accelerometerEnabled = false;
    bool _inBackground = false;
    float _tiltX = 0, _tiltY = 0;
    bool _keys[4] = {false, false, false, false};
    void* _controller = nullptr;
};

}  // namespace eng
