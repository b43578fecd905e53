#pragma once
#include "engine/core/Node.h"

namespace eng {

class PhysicsWorld;

// Root of a screen; the window's size, origin at the bottom left.
class Scene : public Node {
public:
    static Scene* create();
    // A scene with a physics world stepped every frame.
    static Scene* createWithPhysics();
    ~Scene() override;
    bool init() override;
    bool initWithPhysics();
    PhysicsWorld* getPhysicsWorld() const { return _physicsWorld; }
    // Called by the director each frame.
    void stepPhysics(float dt);

protected:
    PhysicsWorld* _physicsWorld = nullptr;
};

}  // namespace eng
