#pragma once
#include <memory>
// Attaching physics bodies with the game's masks and the perfect-bounce
// material. Sizes and radii in points.
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "util/Singleton.h"

namespace eng {
class Node;
class PhysicsBody;
}

struct GLBitmask {
    int categoryBitmask = 0;
    int contactTestBitmask = 0;
    int collisionBitmask = 0;
};

class PhysicsUtil : public Singleton<PhysicsUtil> {
public:
    static PhysicsUtil* instance() { return getInstance(); }
    // Material of every body made here: density, restitution, friction.
    static constexpr float kDensity = 0.1f, kRestitution = 1.f, kFriction = 1.f;
    // Node tags the run's contact handling tells bodies apart by.
    static constexpr int kMapEdgeTag = 1;
    static constexpr int kMovingObstacleTag = 2;

    // Replaces the node's body with `body`: masks from the record, no gravity,
    // no rotation, static.
    void setBodyInfo(eng::Node* node, eng::PhysicsBody* body, const GLBitmask& mask);
    // A circle centred on the node; `dynamic` must be true. Make the body
    // dynamic afterwards if it must move.
    void tiePhysicsCircle(eng::Node* node, const GLBitmask& mask, int tag, float radius, bool dynamic);
    // A solid box, or an edge box (border 1) when not `solid`.
    void tiePhysicsBox(eng::Node* node, const GLBitmask& mask, int tag, const eng::Size& size, bool solid);
    // Adds a polygon shape (massless, no bounce) to the node's body, or makes
    // a solid or edge polygon body when it has none.
    void tiePhysicsPolygon(eng::Node* node, const GLBitmask& mask, int tag, const eng::Vec2* points, int count,
                           bool solid);
    void tiePhysicsPolygon(eng::Node* node, const GLBitmask& mask, int tag, const std::vector<eng::Vec2>& points,
                           bool solid);
    // Points as comma-separated integers "x0,y0,x1,y1,...".
    void tiePhysicsPolygon(eng::Node* node, const GLBitmask& mask, int tag, const std::string& points, bool solid);
    // On the node's first shape; the node must have a body.
    void setPhysicsMaterial(eng::Node* node, float density, float restitution, float friction);
    void removePhysicsBody(eng::Node* node);

private:
    PhysicsUtil() = default;
    friend class Singleton<PhysicsUtil>;
};
