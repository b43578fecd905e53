#pragma once
// Physics world of a scene, over Box2D. Units outside are design points;
// the conversion to metres stays inside this layer. Contacts found during a
// step are delivered through the event dispatcher after the step, so the
// handlers may remove nodes.
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Scene.h"

class b2World;

namespace eng {

class Scene;
class PhysicsBody;

class PhysicsWorld : public SceneWorld {
public:
    // Design points per Box2D metre.
    static constexpr float PTM_RATIO = 32.f;

    // Comes with one reference, which the scene takes over.
    static PhysicsWorld* construct(Scene* scene);
    ~PhysicsWorld() override;

    // Advances the simulation by dt seconds (split into steps of at most
    // 1/60 s), moves the nodes and delivers the contact events.
    void step(float dt) override;
    // Points per second squared.
    void setGravity(const Vec2& g);
    Vec2 getGravity() const { return _gravity; }
    // Scales the time handed to step (0 freezes the simulation).
    void setSpeed(float s);
    float getSpeed() const { return _speed; }

    Scene* getScene() const { return _scene; }
    // Bodies simulated now (their nodes are on stage).
    const std::vector<PhysicsBody*>& getAllBodies() const { return _bodies; }
    // Box2D bodies alive in the world.
    int getSimulatedBodyCount() const;
    // Contacts touching now that report events.
    int getReportedContactCount() const;

private:
    explicit PhysicsWorld(Scene* scene);
    friend class PhysicsBody;
    struct Impl;
    void addBody(PhysicsBody* body);
    void removeBody(PhysicsBody* body);
    void dispatchPendingContacts();
    b2World* b2() const { return _b2.get(); }

    Scene* _scene;
    Vec2 _gravity{0, -98.f};
    float _speed = 1.f;
    std::unique_ptr<b2World> _b2;
    std::unique_ptr<Impl> _impl;
    std::vector<PhysicsBody*> _bodies;
    std::vector<RefPtr<PhysicsBody>> _stepBodies;  // step()'s working list
};

}  // namespace eng
