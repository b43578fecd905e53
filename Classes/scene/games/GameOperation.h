#pragma once
// Aim input by touch: one finger in the drag area moves the map (movement x
// sensitivity x 1.2, against the finger), a tap in the shoot area or a shoot
// button fires. On the desktop the right mouse button and the space bar also
// fire while the left button drags. With mouse-look on (desktop) the pointer
// is captured while the run plays: its motion moves the map as a drag of the
// same distance would and the left button fires. A game controller's right
// stick moves the map at a speed (dead zone, curve and sensitivity from the
// settings), its right trigger or A fires; with the gyroscope on, turning
// the pad (or the phone) moves it by the angle turned. All of them add up.
#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "data/MouseSensitivity.h"

namespace eng {
class Touch;
class Event;
class EventController;
class Menu;
}

class AimNode;
class GameMap;
class ActionPlayerNode;

class GameOperation : public eng::Node {
public:
    // What the aim input needs of its run; any of them may be null.
    class Context {
    public:
        virtual ~Context() = default;
        virtual AimNode* getAimNode() = 0;
        virtual GameMap* getGameMap() = 0;
        // Takes the shoot buttons into the run's entry animation.
        virtual ActionPlayerNode* getActionPlayer() = 0;
    };

    // Without a context the input neither fires nor moves anything.
    static GameOperation* create(Context* context = nullptr);
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    virtual void onTouchCancelled(eng::Touch* touch, eng::Event* event);
    virtual bool getReady() { return ready; }
    virtual void setReady(bool r) { ready = r; }
    virtual bool getEnableTouch() { return enableTouch; }
    virtual void setEnableTouch(bool e);
    virtual float getSensivityValue() { return sensivityValue; }
    virtual void setSensivityValue(float v);

    // One "btn_shoot.png" at p (screen units) with initial scale `sizeRate`.
    void createShootButton(const eng::Vec2& p, float sizeRate);

    // The desktop's second trigger (right button, space bar): a tap in the
    // shoot area in the split style, the right shoot button in the button
    // style. Follows the same rules as the touch it stands for.
    void fireSecondTrigger();

    // Holds or frees the pointer; only with mouse-look on, never for the auto-player.
    void setPointerCaptured(bool on);
    bool isMouseLook() const { return mouseLook; }
    // One relative motion of the captured pointer, design points, y up.
    void lookBy(const eng::Vec2& d);

    // A controller's stick, trigger, button or gyroscope reading.
    void onController(const eng::EventController& e);
    // Stick speed and gyroscope motion for this frame.
    void update(float dt) override;
    eng::Vec2 getStick() const { return stick; }
    // The stick's and the gyroscope's sensitivity for this run (the finder tries others).
    float getStickSensitivity() const { return padSensitivity; }
    void setStickSensitivity(float v) { padSensitivity = v; }
    float getGyroSensitivity() const { return gyroSensitivity; }
    void setGyroSensitivity(float v) { gyroSensitivity = v; }
    bool isGyroOn() const { return gyroOn; }

    const eng::Rect& getDragArea() const { return dragArea; }
    const eng::Rect& getShootArea() const { return shootArea; }
    int getShootButtonCount() const { return shootButtonCount; }
    // The button that the second trigger presses, or nullptr.
    eng::Node* getRightShootButton() const { return rightShootButton; }

    static constexpr float kDragFactor = mousesens::kDragFactor;

private:
    void shootWithAim();
    // Moves the map against an aim motion (design points).
    void aimBy(const eng::Vec2& d);
    void padFire();

    Context* context = nullptr;
    void shootFromButton();

    eng::Vec2 lastTouchPoint;
    eng::Rect dragArea;
    eng::Rect shootArea;
    // Not retained: cleared when the touch ends or is cancelled.
    eng::Touch* trackedTouch = nullptr;
    bool ready = false;
    bool enableTouch = true;
    bool mouseLook = false;
    bool captured = false;
    float sensivityValue = 1.f;
    // Pad aiming, read from the settings when the run's input is made.
    float padSensitivity = 1.f, padDeadZone = 0.15f, padCurve = 2.f, gyroSensitivity = 1.f;
    bool gyroOn = false;
    bool updating = false;  // scheduled once a controller speaks
    eng::Vec2 stick;
    bool triggerHeld = false;
    // The newest gyroscope rate (pitch, yaw) and how long ago it came.
    float gyroPitch = 0, gyroYaw = 0, gyroAge = 1e9f;
    int shootButtonCount = 0;
    eng::Node* rightShootButton = nullptr;  // child of a menu child
    eng::Node* lastShootButton = nullptr;   // child of a menu child
};
