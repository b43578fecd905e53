#pragma once
// Collision shapes of a physics body. Geometry is in design points, relative
// to the body's origin (the node's position). Box2D stays behind this header.
#include <cstdint>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

class b2Body;
class b2Fixture;

namespace eng {

class PhysicsBody;

struct PhysicsMaterial {
    float density = 0.f;
    float restitution = 0.f;
    float friction = 0.f;
    constexpr PhysicsMaterial() = default;
    constexpr PhysicsMaterial(float d, float r, float f) : density(d), restitution(r), friction(f) {}
};

// Shapes added on their own: massless unless a density is given.
constexpr PhysicsMaterial PHYSICSSHAPE_MATERIAL_DEFAULT(0.f, 0.5f, 0.5f);
// Shapes made through the PhysicsBody factories.
constexpr PhysicsMaterial PHYSICSBODY_MATERIAL_DEFAULT(0.1f, 0.5f, 0.5f);

class PhysicsShape : public Ref {
public:
    enum class Type { CIRCLE, BOX, POLYGON, EDGESEGMENT, EDGEBOX, EDGEPOLYGON, EDGECHAIN };

    // Bad geometry (non-positive size, fewer than the needed points, zero
    // area) logs a line and gives a shape that touches nothing.
    static PhysicsShape* createCircle(float radius, const PhysicsMaterial& m = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                      const Vec2& offset = Vec2::ZERO);
    static PhysicsShape* createBox(const Size& size, const PhysicsMaterial& m = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                   const Vec2& offset = Vec2::ZERO);
    // Convex polygon; the points are taken in body space, then shifted by offset.
    static PhysicsShape* createPolygon(const Vec2* points, int count,
                                       const PhysicsMaterial& m = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                       const Vec2& offset = Vec2::ZERO);
    static PhysicsShape* createEdgeSegment(const Vec2& a, const Vec2& b,
                                           const PhysicsMaterial& m = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                           float border = 1.f);
    // Four edges around a rectangle centred on offset.
    static PhysicsShape* createEdgeBox(const Size& size, const PhysicsMaterial& m = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                       float border = 1.f, const Vec2& offset = Vec2::ZERO);
    // Closed outline through the points.
    static PhysicsShape* createEdgePolygon(const Vec2* points, int count,
                                           const PhysicsMaterial& m = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                           float border = 1.f, const Vec2& offset = Vec2::ZERO);
    // Open line through the points.
    static PhysicsShape* createEdgeChain(const Vec2* points, int count,
                                         const PhysicsMaterial& m = PHYSICSSHAPE_MATERIAL_DEFAULT,
                                         float border = 1.f, const Vec2& offset = Vec2::ZERO);

    ~PhysicsShape() override;

    Type getType() const { return _type; }
    bool isEdge() const { return _type >= Type::EDGESEGMENT; }
    PhysicsBody* getBody() const { return _body; }
    // Geometry as given (body space, before the node's scale).
    float getRadius() const { return _radius; }
    const std::vector<Vec2>& getPoints() const { return _points; }
    Vec2 getOffset() const { return _offset; }
    float getBorderWidth() const { return _border; }
    // False when the geometry was rejected.
    bool isValid() const { return _valid; }

    const PhysicsMaterial& getMaterial() const { return _material; }
    void setMaterial(const PhysicsMaterial& m);
    float getDensity() const { return _material.density; }
    void setDensity(float d);
    float getRestitution() const { return _material.restitution; }
    void setRestitution(float r);
    float getFriction() const { return _material.friction; }
    void setFriction(float f);

    // Two shapes collide when each one's category meets the other's collision
    // mask; they report contacts when each one's category meets the other's
    // contact-test mask.
    int getCategoryBitmask() const { return static_cast<int>(_category); }
    void setCategoryBitmask(int m);
    int getContactTestBitmask() const { return static_cast<int>(_contactTest); }
    void setContactTestBitmask(int m);
    int getCollisionBitmask() const { return static_cast<int>(_collision); }
    void setCollisionBitmask(int m);
    bool collidesWith(const PhysicsShape& o) const {
        return (_category & o._collision) != 0 && (o._category & _collision) != 0;
    }
    bool reportsContactWith(const PhysicsShape& o) const {
        return (_category & o._contactTest) != 0 && (o._category & _contactTest) != 0;
    }

    // A sensor reports contacts but never pushes.
    void setSensor(bool s);
    bool isSensor() const { return _sensor; }
    void setTag(int t) { _tag = t; }
    int getTag() const { return _tag; }

protected:
    PhysicsShape() = default;
    ENG_CREATE_FRIEND;

private:
    friend class PhysicsBody;
    void makeFixtures(b2Body* body, float scaleX, float scaleY);
    void dropFixtures(bool destroy);
    void applyMaterialToFixtures();
    void refilter();
    static PhysicsShape* make(Type t, const PhysicsMaterial& m);
    static float sanitizeMaterialValue(float v, const char* what);

    Type _type = Type::CIRCLE;
    PhysicsBody* _body = nullptr;
    float _radius = 0.f;
    std::vector<Vec2> _points;
    Vec2 _offset;
    float _border = 1.f;
    bool _valid = true;
    PhysicsMaterial _material;
    uint32_t _category = 0xFFFFFFFFu;
    uint32_t _contactTest = 0u;
    uint32_t _collision = 0xFFFFFFFFu;
    bool _sensor = false;
    int _tag = 0;
    std::vector<b2Fixture*> _fixtures;
};

}  // namespace eng
