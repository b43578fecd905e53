#pragma once
#include "engine/core/Node.h"

namespace eng {

class PhysicsWorld;

// What the director steps every frame in a scene with a world; the physics
// module implements it (PhysicsWorld), so the scene does not depend on physics.
class SceneWorld : public Ref {
public:
    virtual void step(float dt) = 0;
};

// Root of a screen; the window's size, origin at the bottom left.
class Scene : public Node {
public:
    static Scene* create();
    // A scene with a physics world stepped every frame. Templates so that
    // only the code asking for physics needs (and links) the physics module.
    template <class World = PhysicsWorld>
    static Scene* createWithPhysics() {
        return createAutoreleased<Scene>([](Scene* s) { return s->initWithPhysics<World>(); });
    }
    ~Scene() override;
    bool init() override;
    template <class World = PhysicsWorld>
    bool initWithPhysics() {
        if (!init()) return false;
        _world = RefPtr<SceneWorld>::adopt(World::construct(this));
        return static_cast<bool>(_world);
    }
    template <class World = PhysicsWorld>
    World* getPhysicsWorld() const { return static_cast<World*>(_world.get()); }
    // Called by the director each frame.
    void stepPhysics(float dt);

protected:
    // Its first reference, from construct, adopted.
    RefPtr<SceneWorld> _world;
};

}  // namespace eng
