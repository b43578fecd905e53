/*
 * Moves a sprite with the finger and reports the release as a tap or a drag. The listener added in
 * onEnter feeds the four touch handlers, and onExit removes it. The static s_currentTouch is a
 * lock shared by all these sprites, and dragging marks the one that holds it, so the two are set
 * and cleared together.
 */
#include "view/GLMoveSprite.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"

using namespace eng;

bool GLMoveSprite::s_currentTouch = false;

GLMoveSprite* GLMoveSprite::create(const std::string& fileName) {
    return eng::createAutoreleased<GLMoveSprite>([&](GLMoveSprite* s) { return s->initWithFile(fileName) || s->init(); });
}

void GLMoveSprite::onEnter() {
    GLSPrite::onEnter();
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GLMoveSprite::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    // A sprite taken away mid-drag must not lock out every other one.
    if (dragging) {
        dragging = false;
        s_currentTouch = false;
    }
    GLSPrite::onExit();
}

bool GLMoveSprite::onTouchBegan(Touch* touch, Event*) {
    // Returning false here also means that no move or end events for this touch reach the sprite.
    if (s_currentTouch) return false;
    touchStart = touch->getLocation();
    touchLast = touchStart;
    // The touch area is a circle around the sprite's position with the displayed width as radius;
    // the height plays no part. At width 80, a touch 80 points away is still taken.
    if (touchStart.distance(getWorldPosition()) > getFactSize().width) return false;
    // Kept in the parent's space, so a callback can pass getLastPoint to setPosition to undo the
    // drag.
    lastPoint = getPosition();
    s_currentTouch = true;
    dragging = true;
    return true;
}

void GLMoveSprite::onTouchMoved(Touch* touch, Event*) {
    const Vec2 p = touch->getLocation();
    setPosition(getPosition() + (p - touchLast));
    touchLast = p;
}

void GLMoveSprite::onTouchEnded(Touch* touch, Event*) {
    // Both flags are cleared before a callback runs, so a callback that removes the sprite finds
    // the lock already free.
    dragging = false;
    s_currentTouch = false;
    // Only the two end points count, not the path: from (100, 100) to (106, 108) is exactly 10
    // points and still a tap.
    const bool tap = touch->getLocation().distance(touchStart) <= kTapDistance;
    // The callback may remove this sprite; keep it alive until we return.
    retain();
    if (tap) {
        if (touchFunc) touchFunc();
    } else if (moveEndFunc) {
        moveEndFunc();
    }
    release();
}

// Neither callback runs, and the sprite stays where the last move left it.
void GLMoveSprite::onTouchCancelled(Touch*, Event*) {
    dragging = false;
    s_currentTouch = false;
}
