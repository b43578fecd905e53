/*
 * Builds circle, box and polygon bodies and fastens them to nodes. Each new body passes through
 * setBodyInfo, which sets the masks, switches off gravity and rotation and makes it static before
 * attaching it. Calling a polygon overload on a node that already has a body extends that body
 * instead, so complex outlines can be put together from several calls.
 */
#include "util/PhysicsUtil.h"

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "util/Util.h"

using namespace eng;

namespace {
const PhysicsMaterial kBodyMaterial(PhysicsUtil::kDensity, PhysicsUtil::kRestitution, PhysicsUtil::kFriction);
// Shapes added to a body that already has its mass and bounce.
const PhysicsMaterial kAddedShapeMaterial(0.f, 0.f, 0.f);
}  // namespace

// Last step for every body made here. With a null node or body it logs and leaves things
// unchanged.
void PhysicsUtil::setBodyInfo(Node* node, PhysicsBody* body, const GLBitmask& mask) {
    if (!node || !body) {
        log("PhysicsUtil: setBodyInfo without a node or a body");
        return;
    }
    // The old body is taken off before the new one is configured, so a node carries one body at a
    // time and shapes added to the old one go with it.
    if (node->getPhysicsBody()) node->setPhysicsBody(nullptr);
    body->setCategoryBitmask(mask.categoryBitmask);
    body->setContactTestBitmask(mask.contactTestBitmask);
    body->setCollisionBitmask(mask.collisionBitmask);
    body->setGravityEnable(false);
    body->setRotationEnable(false);
    body->setDynamic(false);
    node->setPhysicsBody(body);
}

// The dynamic flag is only checked: false asserts and attaches nothing, while true still gives a
// static body, because setBodyInfo ends with setDynamic(false).
void PhysicsUtil::tiePhysicsCircle(Node* node, const GLBitmask& mask, int tag, float radius, bool dynamic) {
    ENG_ASSERT_LOG(dynamic, "a circle body is always dynamic");
    if (!dynamic || !node) return;
    PhysicsBody* body = PhysicsBody::createCircle(radius, kBodyMaterial);
    node->setTag(tag);
    setBodyInfo(node, body, mask);
}

void PhysicsUtil::tiePhysicsBox(Node* node, const GLBitmask& mask, int tag, const Size& size, bool solid) {
    if (!node) return;
    // A solid box is filled; an edge box is only its outline.
    PhysicsBody* body = solid ? PhysicsBody::createBox(size, kBodyMaterial)
                              : PhysicsBody::createEdgeBox(size, kBodyMaterial, 1.f);
    node->setTag(tag);
    setBodyInfo(node, body, mask);
}

void PhysicsUtil::tiePhysicsPolygon(Node* node, const GLBitmask& mask, int tag, const Vec2* points, int count,
                                    bool solid) {
    if (!node || !points || count <= 0) {
        log("PhysicsUtil: a polygon needs a node and points");
        return;
    }
    // With a body present only a shape is added. The masks go on that shape alone, the node keeps
    // its tag, and the body's gravity, rotation and dynamic settings stay as they are.
    if (PhysicsBody* existing = node->getPhysicsBody()) {
        PhysicsShape* shape = solid ? PhysicsShape::createPolygon(points, count, kAddedShapeMaterial)
                                    : PhysicsShape::createEdgePolygon(points, count, kAddedShapeMaterial, 1.f);
        shape->setCategoryBitmask(mask.categoryBitmask);
        shape->setContactTestBitmask(mask.contactTestBitmask);
        shape->setCollisionBitmask(mask.collisionBitmask);
        existing->addShape(shape);
        return;
    }
    // The first polygon makes the body, so it gets the full material and the tag.
    PhysicsBody* body = solid ? PhysicsBody::createPolygon(points, count, kBodyMaterial)
                              : PhysicsBody::createEdgePolygon(points, count, kBodyMaterial, 1.f);
    node->setTag(tag);
    setBodyInfo(node, body, mask);
}

// An empty vector ends up in the count check of the pointer overload, which logs and returns.
void PhysicsUtil::tiePhysicsPolygon(Node* node, const GLBitmask& mask, int tag, const std::vector<Vec2>& points,
                                    bool solid) {
    tiePhysicsPolygon(node, mask, tag, points.data(), static_cast<int>(points.size()), solid);
}

void PhysicsUtil::tiePhysicsPolygon(Node* node, const GLBitmask& mask, int tag, const std::string& text,
                                    bool solid) {
    std::vector<int> numbers;
    Util::cutStringToVector(text, numbers, ",");
    std::vector<Vec2> points;
    // Numbers are read in pairs and an odd one at the end is dropped: "10,20,30" gives the single
    // point (10, 20).
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        points.emplace_back(static_cast<float>(numbers[i]), static_cast<float>(numbers[i + 1]));
    tiePhysicsPolygon(node, mask, tag, points, solid);
}

// Only the first shape changes; shapes added later by tiePhysicsPolygon keep their zero material.
void PhysicsUtil::setPhysicsMaterial(Node* node, float density, float restitution, float friction) {
    PhysicsBody* body = node ? node->getPhysicsBody() : nullptr;
    ENG_ASSERT_LOG(body != nullptr, "setting a material needs a body");
    if (!body || !body->getFirstShape()) return;
    body->getFirstShape()->setMaterial(PhysicsMaterial(density, restitution, friction));
}

// Does nothing for a null node or one without a body, so it can be called repeatedly.
void PhysicsUtil::removePhysicsBody(Node* node) {
    if (node && node->getPhysicsBody()) node->setPhysicsBody(nullptr);
}
