/*
 * Minimal world and body definitions: a step discards its time argument, gravity is merely stored,
 * and destructors are defaulted.
 */
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"

namespace eng {

PhysicsWorld* PhysicsWorld::construct(Scene* scene) { return new PhysicsWorld(scene); }
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::step(float dt) { (void)dt; }
void PhysicsWorld::setGravity(const Vec2& g) { _gravity = g; }
PhysicsBody::~PhysicsBody() = default;

}  // namespace eng
