/*
 * Builds a window-sized scene and forwards each frame's time step to its physics world, if it has
 * one.
 */
#include "engine/core/Scene.h"

#include "engine/core/Director.h"

namespace eng {

Scene* Scene::create() {
    return createAutoreleased<Scene>([&](Scene* s) { return s->init(); });
}

// _world, a member, is released only after this body has run.
Scene::~Scene() {
    // Bodies of the children go before their world.
    removeAllChildrenWithCleanup(true);
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Scene::stepPhysics(float dt) {
    if (_world) _world->step(dt);
}

}  // namespace eng
