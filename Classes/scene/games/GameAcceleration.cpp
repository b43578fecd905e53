/*
 * Turns tilt readings into map movement. checkAcceleration takes the stored switch and sensitivity
 * and then starts or stops a listener tied to this node; the listener hands its readings to
 * onAcceleration, which shifts the map against the tilt.
 */
#include "scene/games/GameAcceleration.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/GLView.h"
#include "data/UserData.h"
#include "scene/games/GameMap.h"

using namespace eng;

GameAcceleration* GameAcceleration::create(MapSource playMap) {
    return createAutoreleased<GameAcceleration>([&](GameAcceleration* a) {
        a->playMap = playMap;
        return a->init();
    });
}

bool GameAcceleration::init() {
    if (!Node::init()) return false;
    // The phone's or gamepad's sensor, else the arrow keys, start feeding
    // readings: the view's switch starts the input layer behind it.
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setAccelerometerEnabled(true);
    return true;
}

void GameAcceleration::onExit() {
    stop();
    if (GLView* view = Director::getInstance()->getOpenGLView()) view->setAccelerometerEnabled(false);
    Node::onExit();
}

void GameAcceleration::checkAcceleration() {
    UserData* store = UserData::getInstance();
    if (store->getValue(TiltOn) == 0) {
        stop();
        return;
    }
    sensitivity = store->getFloatValue(TiltSensitivity);
    start();
}

void GameAcceleration::start() {
    // Dropping the earlier listener first means a second start does not move the map twice per
    // reading. Clearing started makes the next reading the new rest pose.
    stop();
    started = false;
    auto* listener =
        EventListenerAcceleration::create([this](Acceleration* a, Event* e) { onAcceleration(a, e); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

void GameAcceleration::stop() { getEventDispatcher()->removeEventListenersForTarget(this); }

void GameAcceleration::onAcceleration(Acceleration* acc, Event*) {
    if (!acc) return;
    const Vec2 reading(static_cast<float>(acc->x), static_cast<float>(acc->y));
    if (!started) {
        started = true;
        log("*onAccStart:%.2f,%.2f  length:%.2f", static_cast<double>(reading.x), static_cast<double>(reading.y),
            static_cast<double>(reading.length()));
        restReading = reading;
        return;
    }
    GameMap* map = playMap ? playMap() : nullptr;
    if (!map) return;
    // With sensitivity 1, k is 20, so a reading 0.1 above the rest pose on x moves the map by -2
    // on x. The step is per reading and is not scaled by elapsed time.
    const float k = kTiltFactor * sensitivity;
    map->moveBy(Vec2(-(reading.x - restReading.x) * k, -(reading.y - restReading.y) * k));
}
