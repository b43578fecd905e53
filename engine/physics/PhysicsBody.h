#pragma once
// A rigid body attached to a node. While the node is in a scene with a
// physics world the body lives in that world: the node follows the body
// after every step, and moving, turning or scaling the node by code moves
// the body. Removing the node from the scene removes the body from the world.
// Positions and velocities are in design points; rotation is in degrees,
// clockwise-positive like Node's.
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsShape.h"

class b2Body;

namespace eng {

class Node;
class PhysicsWorld;

class PhysicsBody : public NodeBody {
public:
    // An empty dynamic body; add shapes with addShape.
    static PhysicsBody* create();
    static PhysicsBody* createCircle(float radius, const PhysicsMaterial& m = PHYSICSBODY_MATERIAL_DEFAULT,
                                     const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createBox(const Size& size, const PhysicsMaterial& m = PHYSICSBODY_MATERIAL_DEFAULT,
                                  const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createPolygon(const Vec2* points, int count,
                                      const PhysicsMaterial& m = PHYSICSBODY_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2::ZERO);
    // Edge bodies start static.
    static PhysicsBody* createEdgeSegment(const Vec2& a, const Vec2& b,
                                          const PhysicsMaterial& m = PHYSICSBODY_MATERIAL_DEFAULT,
                                          float border = 1.f);
    static PhysicsBody* createEdgeBox(const Size& size, const PhysicsMaterial& m = PHYSICSBODY_MATERIAL_DEFAULT,
                                      float border = 1.f, const Vec2& offset = Vec2::ZERO);
    static PhysicsBody* createEdgePolygon(const Vec2* points, int count,
                                          const PhysicsMaterial& m = PHYSICSBODY_MATERIAL_DEFAULT,
                                          float border = 1.f);
    static PhysicsBody* createEdgeChain(const Vec2* points, int count,
                                        const PhysicsMaterial& m = PHYSICSBODY_MATERIAL_DEFAULT,
                                        float border = 1.f);
    ~PhysicsBody() override;

    // Shapes. A shape belongs to one body at a time. addShape returns the
    // shape (nullptr when refused).
    PhysicsShape* addShape(PhysicsShape* shape);
    void removeShape(PhysicsShape* shape);
    void removeAllShapes();
    const std::vector<PhysicsShape*>& getShapes() const { return _shapes; }
    PhysicsShape* getFirstShape() const { return _shapes.empty() ? nullptr : _shapes.front(); }
    PhysicsShape* getShape(int tag) const;

    Node* getNode() const { return _node; }
    // The world the body is simulated in, or nullptr while off stage.
    PhysicsWorld* getWorld() const { return _world; }
    bool isInWorld() const { return _b2 != nullptr; }
    // Detaches the body from its node (which releases it).
    void removeFromWorld();

    void setDynamic(bool dynamic);
    bool isDynamic() const { return _dynamic; }
    void setGravityEnable(bool enable);
    bool isGravityEnabled() const { return _gravityEnabled; }
    void setRotationEnable(bool enable);
    bool isRotationEnabled() const { return _rotationEnabled; }
    // A disabled body stays in the world but takes no part in it.
    void setEnabled(bool enable);
    bool isEnabled() const { return _enabled; }

    void setVelocity(const Vec2& v);
    Vec2 getVelocity() const;
    // Degrees per second, clockwise-positive.
    void setAngularVelocity(float degreesPerSecond);
    float getAngularVelocity() const;
    void setLinearDamping(float d);
    float getLinearDamping() const { return _linearDamping; }
    void setAngularDamping(float d);
    float getAngularDamping() const { return _angularDamping; }
    // Impulse in mass units times points per second, at the body's centre.
    void applyImpulse(const Vec2& impulse);
    // Mass from the shapes' densities (0 while off stage or static).
    float getMass() const;
    // Scene-space position of the body's origin and its rotation.
    Vec2 getPosition() const;
    float getRotation() const;

    // The masks apply to every shape the body has now.
    void setCategoryBitmask(int m);
    int getCategoryBitmask() const { return _category; }
    void setContactTestBitmask(int m);
    int getContactTestBitmask() const { return _contactTest; }
    void setCollisionBitmask(int m);
    int getCollisionBitmask() const { return _collision; }

    void setTag(int t) { _tag = t; }
    int getTag() const { return _tag; }

    // Hooks the node calls.
    void onAttach(Node* node) override;
    void onDetach() override;
    void onNodeEnter() override;
    void onNodeExit() override;
    // The node was moved, turned or scaled by code.
    void syncFromNode() override;

protected:
    PhysicsBody() = default;
    ENG_CREATE_FRIEND;

private:
    friend class PhysicsWorld;
    friend class PhysicsShape;
    static PhysicsBody* withShape(PhysicsShape* shape, bool dynamic);
    void enterWorld(PhysicsWorld* world);
    void leaveWorld();
    // World drops its Box2D state without destroying bodies one by one.
    void forgetWorld();
    void pushNodeTransform(bool force);
    void pullToNode();
    void rebuildFixtures();
    void computeNodeTransform(Vec2& pos, float& rotation) const;
    b2Body* b2() const { return _b2; }

    Node* _node = nullptr;
    PhysicsWorld* _world = nullptr;
    b2Body* _b2 = nullptr;
    std::vector<PhysicsShape*> _shapes;

    bool _dynamic = true;
    bool _gravityEnabled = true;
    bool _rotationEnabled = true;
    bool _enabled = true;
    Vec2 _velocity;
    float _angularVelocity = 0.f;
    float _linearDamping = 0.f;
    float _angularDamping = 0.f;
    int _category = -1;
    int _contactTest = 0;
    int _collision = -1;
    int _tag = 0;

    // Node scale when attached: shapes scale by the node's scale relative to it.
    float _scaleStartX = 1.f, _scaleStartY = 1.f;
    float _appliedScaleX = 1.f, _appliedScaleY = 1.f;
    // Last transform exchanged with the node, to spot moves of the node or its parents.
    Vec2 _lastPos;
    float _lastRotation = 0.f;
    bool _writingNode = false;
    bool _warnedNoWorld = false;
};

}  // namespace eng
