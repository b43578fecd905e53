#pragma once
// A sprite the player can drag. A release within 10 points of where the
// touch began is a tap (touchFunc), anything further a drag (moveEndFunc).
// Only one such sprite is dragged at a time.
#include <functional>
#include <string>

#include "view/GLSprite.h"

namespace eng {
class Touch;
class Event;
}

class GLMoveSprite : public GLSPrite {
public:
    static GLMoveSprite* create(const std::string& fileName);

    virtual eng::Vec2 getLastPoint() const { return lastPoint; }
    virtual std::function<void()> getMoveEndfunc() const { return moveEndFunc; }
    virtual void setMoveEndfunc(const std::function<void()>& f) { moveEndFunc = f; }
    virtual std::function<void()> getTouchFunc() const { return touchFunc; }
    virtual void setTouchFunc(const std::function<void()>& f) { touchFunc = f; }

    void onEnter() override;
    void onExit() override;

    // Some GLMoveSprite is being dragged.
    static bool s_currentTouch;

    // Farthest release from the touch start that still counts as a tap.
    static constexpr float kTapDistance = 10.f;

protected:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    void onTouchMoved(eng::Touch* touch, eng::Event* event);
    void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event);

    eng::Vec2 touchStart;
    eng::Vec2 touchLast;
    eng::Vec2 lastPoint;
    std::function<void()> moveEndFunc;
    std::function<void()> touchFunc;
    // This sprite owns s_currentTouch.
    bool dragging = false;
};
