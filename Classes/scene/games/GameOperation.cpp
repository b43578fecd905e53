/*
 * Turns touch, mouse, keyboard and controller input into map motion and shots. The settings read
 * in init choose between two layouts: a split screen with a drag half and a shoot half, or a
 * full-screen drag area with shoot buttons. Drags and captured mouse motion go straight to the
 * map, whereas controller readings are stored and turned into motion once per frame by update.
 * Shots from the various triggers end in shootWithAim. The flags autoPlay, enableTouch and ready
 * decide whether an input has an effect, and the listeners live from onEnter to onExit.
 */
#include "scene/games/GameOperation.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/GLView.h"
#include "data/NewShootPointData.h"
#include "data/PadAim.h"
#include "data/UserData.h"
#include "scene/games/AimNode.h"
#include "scene/games/GameData.h"
#include "scene/games/GameMap.h"
#include "util/ActionPlayerNode.h"
#include "view/RvScaleButton.h"

using namespace eng;

namespace {
constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 10.f;
// The right trigger fires when pressed past half way and again only after it
// came back below a quarter.
constexpr float kTriggerPress = 0.5f, kTriggerRelease = 0.25f;
// A gyroscope that stopped reporting (pulled, switched off) stops moving the aim.
constexpr float kGyroStale = 0.1f;
}  // namespace

// The context is set before init runs, because init may create shoot buttons and these look up the
// context's action player.
GameOperation* GameOperation::create(Context* context) {
    return createAutoreleased<GameOperation>([context](GameOperation* o) {
        o->context = context;
        return o->init();
    });
}

void GameOperation::shootWithAim() {
    if (!context) return;
    if (AimNode* aim = context->getAimNode()) aim->shoot();
}

bool GameOperation::init() {
    if (!Node::init()) return false;
    UserData* store = UserData::getInstance();
    // An empty shoot area marks the button layout; fireSecondTrigger tells the two layouts apart
    // by its width.
    shootArea = Rect::ZERO;
    trackedTouch = nullptr;
    enableTouch = true;
    ready = false;
    mouseLook = store->getValue(MouseLook) != 0;
    // Goes through the setter so that a stored value outside the range is corrected before the
    // first drag.
    setSensivityValue(store->getFloatValue(Sensitivity));
    padSensitivity = padaim::stickSensitivity(store->getValue(PadStickSensitivity));
    padDeadZone = padaim::deadZone(store->getValue(PadDeadZone));
    padCurve = padaim::curve(store->getValue(PadCurve));
    gyroOn = store->getValue(GyroOn) != 0;
    gyroSensitivity = padaim::gyroSensitivity(store->getValue(GyroSensitivity));

    const Size win = Director::getInstance()->getWinSize();
    if (store->getValue(OperationType) != 0) {
        dragArea = Rect(0, 0, win.width / 2, win.height);
        shootArea = Rect(win.width / 2, 0, win.width / 2, win.height);
        // Both halves have the same size, so swapping sides only exchanges their origins: on a
        // screen 1920 wide the drag half then starts at 960 and the shoot half at 0.
        if (store->getValue(ShootOnLeft) != 0) {
            dragArea.origin.x = win.width / 2;
            shootArea.origin.x = 0;
        }
        return true;
    }
    dragArea = Rect(0, 0, win.width, win.height);
    NewShootPointData* points = NewShootPointData::getInstance();
    for (int side = 0; side < 2; ++side) {
        float sizeRate = 1.f, opacity = 0.f;
        points->getShootButtonSizeRate(side, sizeRate, opacity);
        // Only an opacity of exactly 255 counts as switched on. The starting 0 means that a side
        // is skipped if the call leaves the value alone.
        if (opacity != 255.f) continue;
        createShootButton(points->getShootPoint(side), sizeRate);
    }
    // Buttons come left then right: the last one made is the right one when it is on.
    rightShootButton = lastShootButton;
    return true;
}

void GameOperation::createShootButton(const Vec2& p, float sizeRate) {
    // Below this node in touch order, so a finger on a button still reaches
    // the drag handler first (the menu swallows what it claims).
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, -1);
    RvScaleButton* button = RvScaleButton::create("btn_shoot.png", [this](Ref*) { shootFromButton(); });
    // Without a button, the count and lastShootButton stay as they were, so a failed right button
    // leaves the left one as the target of the second trigger.
    if (!button) return;
    button->setPosition(p);
    button->setInitScale(sizeRate);
    button->setSoundType(0);
    menu->addChild(button);
    ++shootButtonCount;
    lastShootButton = button;
    if (ActionPlayerNode* appear = context ? context->getActionPlayer() : nullptr)
        appear->fadeNodes.push_back(ActionNodeInfo{button, 0, false});
}

// Checks autoPlay alone; enableTouch and ready are not consulted on this path, unlike a tap in the
// shoot area.
void GameOperation::shootFromButton() {
    if (GameData::getInstance()->autoPlay) return;
    shootWithAim();
}

void GameOperation::fireSecondTrigger() {
    if (GameData::getInstance()->autoPlay) return;
    // A width above zero means the split layout, where the trigger stands for a tap and so needs
    // enableTouch and ready as the tap does.
    if (shootArea.size.width > 0) {
        if (enableTouch && ready) shootWithAim();
        return;
    }
    // The button style: the trigger presses the right button (the left one
    // when only it is on); with both off there is nothing to press.
    if (rightShootButton) shootFromButton();
}

void GameOperation::setEnableTouch(bool e) { enableTouch = e; }

void GameOperation::setSensivityValue(float v) {
    // NaN passes both range comparisons as false, hence the separate finite test. A value of 25
    // becomes 10, 0 becomes 0.1, and NaN or infinity becomes 1.
    if (!std::isfinite(v) || v < kMinSensitivity || v > kMaxSensitivity) {
        const float fixed = std::isfinite(v) ? std::fmin(std::fmax(v, kMinSensitivity), kMaxSensitivity) : 1.f;
        log("GameOperation: sensitivity %.2f is outside 0.1..10; using %.2f", static_cast<double>(v),
            static_cast<double>(fixed));
        v = fixed;
    }
    sensivityValue = v;
}

void GameOperation::onEnter() {
    Node::onEnter();
    EventDispatcher* ed = getEventDispatcher();
    auto* touch = EventListenerTouchOneByOne::create();
    // Touches are not swallowed, so one claimed here for dragging can still reach the menus of the
    // shoot buttons.
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touch->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touch->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touch->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    ed->addEventListenerWithSceneGraphPriority(touch, this);

    // The desktop's second trigger: space bar and right mouse button.
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, Event*) {
        if (code == KeyCode::KEY_SPACE) fireSecondTrigger();
    };
    ed->addEventListenerWithSceneGraphPriority(keys, this);
    auto* right = EventListenerCustom::create(kSecondaryFireEvent, [this](EventCustom*) { fireSecondTrigger(); });
    ed->addEventListenerWithSceneGraphPriority(right, this);

    auto* pad = EventListenerCustom::create(kControllerEvent, [this](EventCustom* e) {
        if (auto* c = dynamic_cast<EventController*>(e)) onController(*c);
    });
    ed->addEventListenerWithSceneGraphPriority(pad, this);

    // mouseLook is fixed in init, so the listener is either there for the whole stay in the scene
    // or not at all.
    if (mouseLook) {
        auto* mouse = EventListenerMouse::create();
        mouse->onMouseRelative = [this](EventMouse* e) { lookBy(e->getDelta()); };
        mouse->onMouseDown = [this](EventMouse*) {
            if (captured && !GameData::getInstance()->autoPlay && enableTouch && ready) shootWithAim();
        };
        ed->addEventListenerWithSceneGraphPriority(mouse, this);
    }
}

void GameOperation::setPointerCaptured(bool on) {
    // Only capturing is refused here. Releasing must go through in every mode, since onExit relies
    // on it.
    if (on && (!mouseLook || GameData::getInstance()->autoPlay)) return;
    if (captured == on) return;
    captured = on;
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setPointerCaptured(on);
}

void GameOperation::lookBy(const Vec2& d) {
    // A free pointer (paused, ended) does not aim.
    if (!captured || GameData::getInstance()->autoPlay || !enableTouch || !ready) return;
    GameMap* map = context ? context->getGameMap() : nullptr;
    // The same sum as a drag's; the map's float position keeps the fractions.
    if (!map || d.length() <= 0) return;
    // With sensitivity 2 and the drag factor 1.2, k is 2.4, so a motion of 10 points to the right
    // moves the map 24 points to the left.
    const float k = sensivityValue * kDragFactor;
    map->moveBy(Vec2(-d.x * k, -d.y * k));
}

void GameOperation::padFire() {
    if (GameData::getInstance()->autoPlay || !enableTouch || !ready) return;
    shootWithAim();
}

void GameOperation::onController(const EventController& e) {
    using T = EventController::ControllerEventType;
    switch (e.getControllerEventType()) {
        case T::AXIS:
            // Stick axes are only remembered here. A held stick may send no new events, so update
            // keeps applying the last reading.
            if (e.getCode() == EventController::AXIS_RIGHT_X) stick.x = e.getValue();
            else if (e.getCode() == EventController::AXIS_RIGHT_Y) stick.y = e.getValue();
            else if (e.getCode() == EventController::AXIS_TRIGGER_RIGHT) {
                if (!triggerHeld && e.getValue() >= kTriggerPress) {
                    // The held state changes even when padFire refuses the shot. A trigger pulled
                    // while input is blocked therefore does not fire when the block ends; it has
                    // to be released and pulled again.
                    triggerHeld = true;
                    padFire();
                } else if (triggerHeld && e.getValue() <= kTriggerRelease) {
                    triggerHeld = false;
                }
            }
            break;
        case T::BUTTON_DOWN:
            if (e.getCode() == EventController::BUTTON_A) padFire();
            break;
        case T::GYRO:
            // Returns before the scheduling below, so gyroscope readings with the setting off do
            // not start the per-frame work.
            if (!gyroOn) return;
            gyroPitch = e.getRateX();
            gyroYaw = e.getRateY();
            // Age zero marks the rates as fresh; update counts it up until they expire.
            gyroAge = 0;
            break;
        case T::DISCONNECTED:
            // Its last reading must not carry on; a gyroscope still there sends the next.
            gyroAge = kGyroStale;
            return;
        default: return;
    }
    // Only a run a controller speaks to does this work each frame.
    if (!updating) {
        updating = true;
        scheduleUpdate();
    }
}

void GameOperation::update(float dt) {
    if (!std::isfinite(dt) || dt <= 0) return;
    // The stick gives a speed, so it is multiplied by the frame time; gyroMotion takes the frame
    // time as an argument instead.
    Vec2 d = padaim::stickVelocity(stick, padDeadZone, padCurve, padSensitivity) * dt;
    if (gyroOn && gyroAge < kGyroStale) d += padaim::gyroMotion(gyroPitch, gyroYaw, dt, gyroSensitivity);
    // Aged after use, so a new reading counts in full for its first frame. With frames of 0.04 s
    // it is applied at ages 0, 0.04 and 0.08 and dropped at 0.12. Ageing comes before the check
    // below so that a reading also expires while input is blocked.
    gyroAge += dt;
    if (GameData::getInstance()->autoPlay || !enableTouch || !ready) return;
    aimBy(d);
}

// sensivityValue is not applied here: the motion already carries the controller's own
// sensitivities.
void GameOperation::aimBy(const Vec2& d) {
    GameMap* map = context ? context->getGameMap() : nullptr;
    if (!map || d.length() <= 0) return;
    map->moveBy(Vec2(-d.x, -d.y));
}

void GameOperation::onExit() {
    // Frees the pointer while the node is still in place; otherwise it would stay captured with
    // nothing left to use its motion.
    setPointerCaptured(false);
    getEventDispatcher()->removeEventListenersForTarget(this);
    // With the listeners gone, no end event will clear this pointer, and a stale one would make
    // onTouchBegan refuse every later drag.
    trackedTouch = nullptr;
    Node::onExit();
}

bool GameOperation::onTouchBegan(Touch* touch, Event*) {
    if (GameData::getInstance()->autoPlay) return false;
    const Vec2 p = touch->getLocation();
    if (dragArea.containsPoint(p)) {
        if (trackedTouch) return false;  // one finger aims
        // The finger is claimed even while enableTouch or ready is off, so a drag begun early
        // starts to aim as soon as both are on, without lifting the finger.
        trackedTouch = touch;
        lastTouchPoint = p;
        return true;
    }
    // A tap fires on touch-down and is not claimed, so it leaves trackedTouch alone and another
    // finger can go on aiming.
    if (shootArea.containsPoint(p) && enableTouch && ready) shootWithAim();
    return false;
}

void GameOperation::onTouchMoved(Touch* touch, Event*) {
    if (touch != trackedTouch) return;
    const Vec2 p = touch->getLocation();
    if (enableTouch && ready) {
        const Vec2 d = p - lastTouchPoint;
        GameMap* map = context ? context->getGameMap() : nullptr;
        if (map && d.length() > 0) {
            const float k = sensivityValue * kDragFactor;
            map->moveBy(Vec2(-d.x * k, -d.y * k));
        }
    }
    // Followed while touch is off too, so the first move after an attack
    // does not jump by everything the finger did meanwhile.
    lastTouchPoint = p;
}

void GameOperation::onTouchEnded(Touch* touch, Event*) {
    // The comparison keeps the end of some other touch from stopping the current drag.
    if (touch == trackedTouch) trackedTouch = nullptr;
}

void GameOperation::onTouchCancelled(Touch* touch, Event*) {
    if (touch == trackedTouch) trackedTouch = nullptr;
}
