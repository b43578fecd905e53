/*
 * Keeps a Box2D body and a scene node in step. Settings live in the object's own fields, so a body
 * can be configured before it is simulated; entering a world copies them into a new b2Body, and
 * leaving saves the velocities back. pushNodeTransform carries node moves to Box2D and pullToNode
 * carries simulated movement to the node, while _lastPos, _lastRotation and _writingNode keep the
 * two from answering each other. Box2D works in metres and counter-clockwise radians, the fields
 * in points and clockwise degrees, so lengths are scaled and angles change sign on the way across.
 */
#include "engine/physics/PhysicsBody.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

constexpr float kPtm = PhysicsWorld::PTM_RATIO;
// Differences below these are float noise from the trip through the parents' transforms.
constexpr float kPosEpsilon = 0.01f;
constexpr float kRotEpsilon = 0.01f;

b2Vec2 toMetres(const Vec2& p) { return b2Vec2(p.x / kPtm, p.y / kPtm); }
Vec2 toPoints(const b2Vec2& p) { return Vec2(p.x * kPtm, p.y * kPtm); }

// Sums the turns above the node, leaving out its own. With a parent at 20 degrees and a
// grandparent at 30 it returns 50; a node without a parent gets 0.
float ancestorsRotation(const Node* node) {
    float r = 0;
    for (const Node* p = node->getParent(); p; p = p->getParent()) r += p->getRotation();
    return r;
}

// The result is used as a divisor, so zero and non-finite scales become 1. A node attached at
// scale 0 and later grown to 2 gets shapes at factor 2.
float safeStartScale(float s) { return (std::isfinite(s) && s != 0.f) ? s : 1.f; }

}  // namespace

// --- creation --------------------------------------------------------------------

PhysicsBody* PhysicsBody::create() {
    return createAutoreleased<PhysicsBody>();
}

// If addShape refuses a null shape, the caller still gets a body, just an empty one.
PhysicsBody* PhysicsBody::withShape(PhysicsShape* shape, bool dynamic) {
    PhysicsBody* b = create();
    b->_dynamic = dynamic;
    b->addShape(shape);
    return b;
}

PhysicsBody* PhysicsBody::createCircle(float radius, const PhysicsMaterial& m, const Vec2& offset) {
    return withShape(PhysicsShape::createCircle(radius, m, offset), true);
}

PhysicsBody* PhysicsBody::createBox(const Size& size, const PhysicsMaterial& m, const Vec2& offset) {
    return withShape(PhysicsShape::createBox(size, m, offset), true);
}

PhysicsBody* PhysicsBody::createPolygon(const Vec2* points, int count, const PhysicsMaterial& m,
                                        const Vec2& offset) {
    return withShape(PhysicsShape::createPolygon(points, count, m, offset), true);
}

PhysicsBody* PhysicsBody::createEdgeSegment(const Vec2& a, const Vec2& b, const PhysicsMaterial& m, float border) {
    return withShape(PhysicsShape::createEdgeSegment(a, b, m, border), false);
}

PhysicsBody* PhysicsBody::createEdgeBox(const Size& size, const PhysicsMaterial& m, float border,
                                        const Vec2& offset) {
    return withShape(PhysicsShape::createEdgeBox(size, m, border, offset), false);
}

PhysicsBody* PhysicsBody::createEdgePolygon(const Vec2* points, int count, const PhysicsMaterial& m,
                                            float border) {
    return withShape(PhysicsShape::createEdgePolygon(points, count, m, border), false);
}

PhysicsBody* PhysicsBody::createEdgeChain(const Vec2* points, int count, const PhysicsMaterial& m, float border) {
    return withShape(PhysicsShape::createEdgeChain(points, count, m, border), false);
}

PhysicsBody::~PhysicsBody() {
    leaveWorld();
    // The fixtures die with the Box2D body in leaveWorld, so here the shapes merely forget them. A
    // shape referenced elsewhere outlives this body, hence the cleared _body.
    for (PhysicsShape* s : _shapes) {
        s->dropFixtures(false);
        s->_body = nullptr;
        s->release();
    }
    _shapes.clear();
}

// --- shapes ----------------------------------------------------------------------

PhysicsShape* PhysicsBody::addShape(PhysicsShape* shape) {
    if (!shape) {
        log("physics: addShape was given no shape");
        return nullptr;
    }
    if (shape->_body == this) return shape;
    // The other body may hold the last reference, and its removeShape releases it; this one keeps
    // the shape alive until the retain below.
    RefPtr<PhysicsShape> keep(shape);
    if (shape->_body) {
        log("physics: shape moved from another body");
        shape->_body->removeShape(shape);
    }
    // _shapes holds raw pointers, so each entry owns one reference by hand; removeShape and the
    // destructor give it back.
    shape->retain();
    shape->_body = this;
    _shapes.push_back(shape);
    if (_b2) shape->makeFixtures(_b2, _appliedScaleX, _appliedScaleY);
    return shape;
}

void PhysicsBody::removeShape(PhysicsShape* shape) {
    auto it = std::find(_shapes.begin(), _shapes.end(), shape);
    if (it == _shapes.end()) return;
    _shapes.erase(it);
    // Fixtures need destroying only while the Box2D body exists. The release comes last because it
    // may delete the shape.
    shape->dropFixtures(_b2 != nullptr);
    shape->_body = nullptr;
    shape->release();
}

void PhysicsBody::removeAllShapes() {
    while (!_shapes.empty()) removeShape(_shapes.back());
}

PhysicsShape* PhysicsBody::getShape(int tag) const {
    for (PhysicsShape* s : _shapes)
        if (s->getTag() == tag) return s;
    return nullptr;
}

void PhysicsBody::removeFromWorld() {
    if (!_node) return;
    // The node gives up its reference during the call, which could otherwise delete this body
    // while its own method is running.
    RefPtr<PhysicsBody> keep(this);
    _node->setPhysicsBody(nullptr);
}

// --- properties --------------------------------------------------------------------

void PhysicsBody::setDynamic(bool dynamic) {
    if (dynamic == _dynamic) return;
    // getVelocity asks Box2D only while _dynamic is still true, so the speed must be saved before
    // the flag changes.
    if (_b2 && !dynamic) _velocity = getVelocity();
    _dynamic = dynamic;
    if (!_b2) return;
    _b2->SetType(dynamic ? b2_dynamicBody : b2_staticBody);
    // Box2D holds a static body at zero velocity, so the stored values have to be handed over
    // again.
    if (dynamic) {
        _b2->SetLinearVelocity(toMetres(_velocity));
        _b2->SetAngularVelocity(-degreesToRadians(_angularVelocity));
        _b2->SetAwake(true);
    }
}

void PhysicsBody::setGravityEnable(bool enable) {
    _gravityEnabled = enable;
    if (_b2) {
        _b2->SetGravityScale(enable ? 1.f : 0.f);
        // A sleeping body is not moved by gravity, so the change would not show until something
        // else woke it.
        _b2->SetAwake(true);
    }
}

void PhysicsBody::setRotationEnable(bool enable) {
    _rotationEnabled = enable;
    if (_b2) _b2->SetFixedRotation(!enable);
}

void PhysicsBody::setEnabled(bool enable) {
    _enabled = enable;
    if (_b2) _b2->SetEnabled(enable);
}

void PhysicsBody::setVelocity(const Vec2& v) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
        log("physics: velocity (%f, %f) is not usable; ignored", v.x, v.y);
        return;
    }
    // Stored for static and off-stage bodies too: they pick it up on turning dynamic or entering a
    // world.
    _velocity = v;
    if (_b2 && _dynamic) {
        _b2->SetLinearVelocity(toMetres(v));
        _b2->SetAwake(true);
    }
}

Vec2 PhysicsBody::getVelocity() const {
    if (_b2 && _dynamic) return toPoints(_b2->GetLinearVelocity());
    return _velocity;
}

void PhysicsBody::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) {
        log("physics: angular velocity %f is not usable; ignored", degreesPerSecond);
        return;
    }
    _angularVelocity = degreesPerSecond;
    if (_b2 && _dynamic) {
        // A clockwise 90 degrees per second becomes about -1.57 radians per second.
        _b2->SetAngularVelocity(-degreesToRadians(degreesPerSecond));
        _b2->SetAwake(true);
    }
}

float PhysicsBody::getAngularVelocity() const {
    if (_b2 && _dynamic) return -radiansToDegrees(_b2->GetAngularVelocity());
    return _angularVelocity;
}

void PhysicsBody::setLinearDamping(float d) {
    // Negative and non-finite input both end as 0, so -3 or NaN means no damping.
    _linearDamping = std::max(0.f, std::isfinite(d) ? d : 0.f);
    if (_b2) _b2->SetLinearDamping(_linearDamping);
}

void PhysicsBody::setAngularDamping(float d) {
    _angularDamping = std::max(0.f, std::isfinite(d) ? d : 0.f);
    if (_b2) _b2->SetAngularDamping(_angularDamping);
}

void PhysicsBody::applyImpulse(const Vec2& impulse) {
    // Unlike a velocity, an impulse is not stored: off stage or on a static body it is dropped.
    if (!_b2 || !_dynamic) return;
    _b2->ApplyLinearImpulseToCenter(toMetres(impulse), true);
}

float PhysicsBody::getMass() const { return _b2 ? _b2->GetMass() : 0.f; }

// Off stage the answer is worked out from the node, so it matches where the body would enter; with
// no node either it is zero.
Vec2 PhysicsBody::getPosition() const {
    if (_b2) return toPoints(_b2->GetPosition());
    if (!_node) return Vec2::ZERO;
    Vec2 p;
    float r;
    computeNodeTransform(p, r);
    return p;
}

float PhysicsBody::getRotation() const {
    if (_b2) return -radiansToDegrees(_b2->GetAngle());
    if (!_node) return 0.f;
    Vec2 p;
    float r;
    computeNodeTransform(p, r);
    return r;
}

void PhysicsBody::setCategoryBitmask(int m) {
    _category = m;
    for (PhysicsShape* s : _shapes) s->setCategoryBitmask(m);
}

void PhysicsBody::setContactTestBitmask(int m) {
    _contactTest = m;
    for (PhysicsShape* s : _shapes) s->setContactTestBitmask(m);
}

void PhysicsBody::setCollisionBitmask(int m) {
    _collision = m;
    for (PhysicsShape* s : _shapes) s->setCollisionBitmask(m);
}

// --- node hooks ----------------------------------------------------------------------

void PhysicsBody::onAttach(Node* node) {
    _node = node;
    _scaleStartX = node ? safeStartScale(node->getScaleX()) : 1.f;
    _scaleStartY = node ? safeStartScale(node->getScaleY()) : 1.f;
    _appliedScaleX = _appliedScaleY = 1.f;
}

void PhysicsBody::onDetach() {
    // The node may be on its way out: contacts ended by this removal are not
    // reported against it.
    _node = nullptr;
    leaveWorld();
}

void PhysicsBody::onNodeEnter() {
    if (!_node) return;
    Scene* scene = _node->getScene();
    PhysicsWorld* world = scene ? scene->getPhysicsWorld() : nullptr;
    if (!world) {
        if (!_warnedNoWorld) {
            log("physics: body on a node outside a physics scene; it will not be simulated");
            _warnedNoWorld = true;
        }
        return;
    }
    enterWorld(world);
}

void PhysicsBody::onNodeExit() { leaveWorld(); }

void PhysicsBody::syncFromNode() {
    if (_writingNode) return;
    pushNodeTransform(true);
}

// --- world membership ------------------------------------------------------------------

void PhysicsBody::computeNodeTransform(Vec2& pos, float& rotation) const {
    Node* parent = _node->getParent();
    pos = parent ? parent->convertToWorldSpace(_node->getPosition()) : _node->getPosition();
    rotation = _node->getRotation() + ancestorsRotation(_node);
}

void PhysicsBody::enterWorld(PhysicsWorld* world) {
    if (_b2) {
        // Entering the same world twice keeps the existing body and only refreshes its transform;
        // a different world means leaving the old one first.
        if (_world == world) {
            pushNodeTransform(true);
            return;
        }
        leaveWorld();
    }
    if (!world || !_node) return;
    if (world->b2()->IsLocked()) {
        log("physics: body added while the world steps; it joins at the next node move");
        return;
    }
    // Also fills _lastPos and _lastRotation, so the first unforced push finds nothing changed.
    computeNodeTransform(_lastPos, _lastRotation);
    b2BodyDef def;
    def.type = _dynamic ? b2_dynamicBody : b2_staticBody;
    def.position = toMetres(_lastPos);
    def.angle = -degreesToRadians(_lastRotation);
    def.linearVelocity = toMetres(_velocity);
    def.angularVelocity = -degreesToRadians(_angularVelocity);
    def.linearDamping = _linearDamping;
    def.angularDamping = _angularDamping;
    def.fixedRotation = !_rotationEnabled;
    def.gravityScale = _gravityEnabled ? 1.f : 0.f;
    def.enabled = _enabled;
    // A plain pointer without a reference: it stays valid because the destructor leaves the world
    // before the object goes.
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _b2 = world->b2()->CreateBody(&def);
    _world = world;
    world->addBody(this);
    // Scale relative to the moment of attaching: attached at 2 and now at 3 gives 1.5. It must be
    // set before the fixtures are built from it.
    _appliedScaleX = _node->getScaleX() / _scaleStartX;
    _appliedScaleY = _node->getScaleY() / _scaleStartY;
    for (PhysicsShape* s : _shapes) s->makeFixtures(_b2, _appliedScaleX, _appliedScaleY);
}

void PhysicsBody::leaveWorld() {
    if (!_b2) return;
    if (_world->b2()->IsLocked()) {
        // Cannot happen from game code (nothing runs inside a step); keep Box2D consistent anyway.
        log("physics: body removed while the world steps; ignored");
        return;
    }
    // Saved so that a body which enters a world again carries on at the speed it had.
    if (_dynamic) {
        _velocity = toPoints(_b2->GetLinearVelocity());
        _angularVelocity = -radiansToDegrees(_b2->GetAngularVelocity());
    }
    b2Body* body = _b2;
    PhysicsWorld* world = _world;
    // Contacts that end here are reported with the body still known.
    world->b2()->DestroyBody(body);
    _b2 = nullptr;
    // DestroyBody has already freed the fixtures; destroying them again would touch dead memory.
    for (PhysicsShape* s : _shapes) s->dropFixtures(false);
    _world = nullptr;
    world->removeBody(this);
}

// Must run while the b2Body is still alive, since the velocities are read from it. Unlike
// leaveWorld it neither destroys the body nor calls back into the world.
void PhysicsBody::forgetWorld() {
    if (_b2 && _dynamic) {
        _velocity = toPoints(_b2->GetLinearVelocity());
        _angularVelocity = -radiansToDegrees(_b2->GetAngularVelocity());
    }
    _b2 = nullptr;
    _world = nullptr;
    for (PhysicsShape* s : _shapes) s->dropFixtures(false);
}

void PhysicsBody::rebuildFixtures() {
    for (PhysicsShape* s : _shapes) s->makeFixtures(_b2, _appliedScaleX, _appliedScaleY);
}

void PhysicsBody::pushNodeTransform(bool force) {
    if (!_b2 || !_node || _writingNode || _world->b2()->IsLocked()) return;
    const float sx = _node->getScaleX() / _scaleStartX, sy = _node->getScaleY() / _scaleStartY;
    // Checked before the position test below, so a change of scale alone still rebuilds the
    // fixtures in an unforced push.
    if (sx != _appliedScaleX || sy != _appliedScaleY) {
        _appliedScaleX = sx;
        _appliedScaleY = sy;
        rebuildFixtures();
    }
    Vec2 pos;
    float rot;
    computeNodeTransform(pos, rot);
    // A shift of 0.005 points without a turn is skipped, one of 0.02 goes through. NaN fails these
    // comparisons, so it passes on to the next test, which catches it.
    if (!force && pos.distance(_lastPos) < kPosEpsilon && std::fabs(rot - _lastRotation) < kRotEpsilon) return;
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(rot)) {
        log("physics: node moved to a position that is not a number; the body stays");
        return;
    }
    // Recorded only after the finite check, so a bad transform never replaces the last good one.
    _lastPos = pos;
    _lastRotation = rot;
    _b2->SetTransform(toMetres(pos), -degreesToRadians(rot));
    // SetTransform does not wake a body, and one that sleeps would hang in its new place.
    if (_dynamic) _b2->SetAwake(true);
}

void PhysicsBody::pullToNode() {
    // Static and sleeping bodies are not moved by the simulation, so their nodes need no update.
    if (!_b2 || !_node || !_dynamic || !_b2->IsAwake()) return;
    const Vec2 world = toPoints(_b2->GetPosition());
    const float worldRot = -radiansToDegrees(_b2->GetAngle());
    // Holds the node through the setters, whose effects may reach detaching code; that is also why
    // _node is tested again before the rotation is written.
    RefPtr<Node> node(_node);
    Node* parent = node->getParent();
    const Vec2 local = parent ? parent->convertToNodeSpace(world) : world;
    // While set, syncFromNode returns at once, so these writes are not pushed back as if game code
    // had moved the node.
    _writingNode = true;
    node->setPosition(local);
    // The reverse of computeNodeTransform: a body at 60 degrees under ancestors totalling 50
    // leaves the node at 10.
    if (_rotationEnabled && _node) node->setRotation(worldRot - ancestorsRotation(node.get()));
    _writingNode = false;
    // Remembering what was just written lets the next unforced push see no difference.
    _lastPos = world;
    if (_rotationEnabled) _lastRotation = worldRot;
}

}  // namespace eng
