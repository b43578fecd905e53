#pragma once
// Physics world of a scene, over Box2D. Units outside are design points.
#include "base/Ref.h"
#include "base/Types.h"

namespace eng {

class Scene;

class PhysicsWorld : public Ref {
public:
    static PhysicsWorld* construct(Scene* scene);
    ~PhysicsWorld() override;
    void step(float dt);
    void setGravity(const Vec2& g);
    Vec2 getGravity() const { return _gravity; }

protected:
    explicit PhysicsWorld(Scene* scene) : _scene(scene) {}
    Scene* _scene;
    Vec2 _gravity{0, -98.f};
};

}  // namespace eng
