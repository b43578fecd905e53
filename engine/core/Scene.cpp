#include "engine/core/Scene.h"

#include "engine/core/Director.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

Scene* Scene::create() {
    auto* s = new Scene();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Scene* Scene::createWithPhysics() {
    auto* s = new Scene();
    if (s->initWithPhysics()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Scene::~Scene() {
    // Bodies of the children go before their world.
    removeAllChildrenWithCleanup(true);
    if (_physicsWorld) _physicsWorld->release();
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool Scene::initWithPhysics() {
    if (!init()) return false;
    _physicsWorld = PhysicsWorld::construct(this);
    return _physicsWorld != nullptr;
}

void Scene::stepPhysics(float dt) {
    if (_physicsWorld) _physicsWorld->step(dt);
}

}  // namespace eng
