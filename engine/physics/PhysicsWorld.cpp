/*
 * Runs a Box2D world for a scene and turns its contact callbacks into engine events. A step scales
 * and caps the frame time, pushes node transforms into the bodies, advances Box2D in equal
 * substeps, pulls the results back to the nodes and then dispatches the queued contacts. Each
 * reported contact has a State shared by the live map and its queued events, so a handler's
 * refusal at BEGIN also reaches later solves and the SEPARATE event.
 */
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"

namespace eng {

namespace {

constexpr float kPtm = PhysicsWorld::PTM_RATIO;
constexpr float kMaxStep = 1.f / 60.f;
// A frame longer than this (a hitch, a debugger stop) is simulated as this long.
constexpr float kMaxFrame = 0.25f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

PhysicsShape* shapeOf(b2Fixture* f) { return reinterpret_cast<PhysicsShape*>(f->GetUserData().pointer); }

// Accepts null shapes, so EndContact can pass on whatever shapeOf returned.
bool hasNodes(PhysicsShape* a, PhysicsShape* b) {
    return a && b && a->getBody() && b->getBody() && a->getBody()->getNode() && b->getBody()->getNode();
}

}  // namespace

// Box2D calls these inside Step (and while bodies are destroyed); they only
// record what happened. Events go out after the step.
struct PhysicsWorld::Impl : public b2ContactListener, public b2ContactFilter {
    // Shared ownership lets the state outlive the b2Contact, which Box2D may have freed by the
    // time SEPARATE is dispatched.
    struct State {
        bool ignored = false;
        bool begun = false;
    };
    struct Pending {
        RefPtr<PhysicsContact> event;
        std::shared_ptr<State> state;
    };
    // Keyed by address, which Box2D may reuse for another pair, so EndContact has to erase the
    // entry. Only reporting contacts are entered, which makes the size the reported count.
    std::unordered_map<b2Contact*, std::shared_ptr<State>> live;
    std::vector<Pending> pending;

    static RefPtr<PhysicsContact> makeEvent(PhysicsShape* a, PhysicsShape* b, PhysicsContact::EventCode code) {
        return makeRef<PhysicsContact>(a, b, code);
    }

    // Pairs that only report must pass too, because Box2D creates no contact for a refused pair.
    // With category 1 and contact test 2 against category 2 and contact test 1, both collision
    // masks 0, the pair reports but does not collide; PreSolve then removes the push.
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        PhysicsShape* a = shapeOf(fa);
        PhysicsShape* b = shapeOf(fb);
        if (!a || !b) return false;
        return a->collidesWith(*b) || a->reportsContactWith(*b);
    }

    void BeginContact(b2Contact* c) override {
        PhysicsShape* a = shapeOf(c->GetFixtureA());
        PhysicsShape* b = shapeOf(c->GetFixtureB());
        if (!a || !b || !a->reportsContactWith(*b) || !hasNodes(a, b)) return;
        auto state = std::make_shared<State>();
        live[c] = state;
        RefPtr<PhysicsContact> ev = makeEvent(a, b, PhysicsContact::EventCode::BEGIN);
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        const int n = std::min(c->GetManifold()->pointCount, PhysicsContactData::POINT_MAX);
        ev->_data.count = n;
        ev->_data.normal = Vec2(wm.normal.x, wm.normal.y);
        // Box2D works in metres: 2.5 m becomes 80 points. The normal is a direction and stays
        // unscaled.
        for (int i = 0; i < n; ++i) ev->_data.points[i] = Vec2(wm.points[i].x * kPtm, wm.points[i].y * kPtm);
        pending.push_back({ev, state});
    }

    // Also runs when a touching contact is destroyed, for example with its fixture. A contact
    // missing from the map was never reported, so it ends silently.
    void EndContact(b2Contact* c) override {
        auto it = live.find(c);
        if (it == live.end()) return;
        std::shared_ptr<State> state = it->second;
        live.erase(it);
        PhysicsShape* a = shapeOf(c->GetFixtureA());
        PhysicsShape* b = shapeOf(c->GetFixtureB());
        if (state->ignored || !hasNodes(a, b)) return;
        pending.push_back({makeEvent(a, b, PhysicsContact::EventCode::SEPARATE), state});
    }

    // Box2D enables a contact again at every update, so the decision has to be repeated on each
    // call.
    void PreSolve(b2Contact* c, const b2Manifold* oldManifold) override {
        (void)oldManifold;
        PhysicsShape* a = shapeOf(c->GetFixtureA());
        PhysicsShape* b = shapeOf(c->GetFixtureB());
        if (!a || !b || !a->collidesWith(*b)) {
            // Reported but not colliding: the shapes pass through each other.
            c->SetEnabled(false);
            return;
        }
        // The ignored flag is set during dispatch, after all substeps, so a refusal stops the push
        // from the next step on.
        auto it = live.find(c);
        if (it != live.end() && it->second->ignored) c->SetEnabled(false);
    }
};

PhysicsWorld* PhysicsWorld::construct(Scene* scene) { return new PhysicsWorld(scene); }

// Box2D keeps raw pointers to the Impl, so it is created before the world. The default gravity of
// -98 points becomes -3.0625 in metres.
PhysicsWorld::PhysicsWorld(Scene* scene) : _scene(scene), _impl(new Impl()) {
    _b2 = std::make_unique<b2World>(b2Vec2(_gravity.x / kPtm, _gravity.y / kPtm));
    _b2->SetContactListener(_impl.get());
    _b2->SetContactFilter(_impl.get());
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies outlive the world as plain data; their Box2D side goes with it.
    std::vector<PhysicsBody*> bodies;
    // Emptied first, so a removeBody call during the loop could not disturb the list being walked.
    bodies.swap(_bodies);
    for (PhysicsBody* b : bodies) b->forgetWorld();
    _impl->live.clear();
    // Reset by hand because _impl, declared later, would otherwise be destroyed first and leave
    // the world with a dangling listener.
    _b2.reset();
    // Releasing held events may free nodes; nothing points into Box2D any more.
    _impl->pending.clear();
}

void PhysicsWorld::setGravity(const Vec2& g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
        log("physics: gravity (%f, %f) is not usable; ignored", g.x, g.y);
        return;
    }
    _gravity = g;
    _b2->SetGravity(b2Vec2(g.x / kPtm, g.y / kPtm));
    // Box2D does not wake sleeping bodies when gravity changes; without this they would stay at
    // rest.
    for (PhysicsBody* b : _bodies)
        if (b->_b2) b->_b2->SetAwake(true);
}

void PhysicsWorld::setSpeed(float s) {
    if (!std::isfinite(s) || s < 0) {
        log("physics: speed %f is not usable; ignored", s);
        return;
    }
    _speed = s;
}

int PhysicsWorld::getSimulatedBodyCount() const { return _b2->GetBodyCount(); }

int PhysicsWorld::getReportedContactCount() const { return static_cast<int>(_impl->live.size()); }

void PhysicsWorld::addBody(PhysicsBody* body) {
    if (std::find(_bodies.begin(), _bodies.end(), body) == _bodies.end()) _bodies.push_back(body);
}

void PhysicsWorld::removeBody(PhysicsBody* body) {
    auto it = std::find(_bodies.begin(), _bodies.end(), body);
    if (it != _bodies.end()) _bodies.erase(it);
}

void PhysicsWorld::step(float dt) {
    // A contact handler may drop the last other reference to this world; this one keeps it alive
    // until the return.
    RefPtr<PhysicsWorld> keep(this);
    // Bad input becomes 0 instead of returning early, so contacts queued since the last step still
    // go out.
    if (!std::isfinite(dt) || dt < 0) {
        log("physics: step of %f s is not usable; not stepping", dt);
        dt = 0;
    }
    // Speed counts before the cap: 0.2 s at speed 2 is 0.4 s, simulated as 0.25 s.
    dt = std::min(dt * _speed, kMaxFrame);
    if (dt > 0) {
        // Nodes (or their parents) moved by code since the last step. The
        // bodies are held in a kept list: a fresh one would be a heap
        // allocation every frame.
        std::vector<RefPtr<PhysicsBody>>& bodies = _stepBodies;
        bodies.assign(_bodies.begin(), _bodies.end());
        for (auto& b : bodies)
            if (b->_world == this) b->pushNodeTransform(false);

        // 0.02 s is 1.2 maximum steps, so it runs as two of 0.01 s. The small slack stops rounding
        // just above a whole number from adding a step.
        const int n = std::max(1, static_cast<int>(std::ceil(dt / kMaxStep - 1e-3f)));
        const float h = dt / static_cast<float>(n);
        for (int i = 0; i < n; ++i) _b2->Step(h, kVelocityIterations, kPositionIterations);

        bodies.assign(_bodies.begin(), _bodies.end());
        for (auto& b : bodies)
            if (b->_world == this) b->pullToNode();
        // Releases the references but keeps the capacity for the next frame.
        bodies.clear();
    }
    dispatchPendingContacts();
}

void PhysicsWorld::dispatchPendingContacts() {
    if (_impl->pending.empty()) return;
    std::vector<Impl::Pending> batch;
    // Handlers may end contacts and so append to pending; the swap keeps this loop valid and
    // leaves new events for the next call.
    batch.swap(_impl->pending);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (Impl::Pending& p : batch) {
        PhysicsContact* ev = p.event.get();
        // A shape taken off its body, or a body off its node, has nothing left to report.
        if (p.state->ignored || !hasNodes(ev->getShapeA(), ev->getShapeB())) {
            // Marks the contact so that a BEGIN dropped here is not followed by its SEPARATE.
            p.state->ignored = true;
            continue;
        }
        if (ev->getEventCode() == PhysicsContact::EventCode::BEGIN) {
            p.state->begun = true;
            // Listeners only AND their answers into the result, so it must start true and one
            // refusal is final.
            ev->setResult(true);
            dispatcher->dispatchEvent(ev);
            if (!ev->getResult()) p.state->ignored = true;
        } else if (p.state->begun) {
            dispatcher->dispatchEvent(ev);
        }
    }
}

// --- events ---------------------------------------------------------------------------

PhysicsContact::PhysicsContact(PhysicsShape* a, PhysicsShape* b, EventCode code)
    : Event(Event::Type::PHYSICS_CONTACT), _shapeA(a), _shapeB(b), _code(code) {
    // Body and node are taken at the moment of contact, so they remain available if the shape is
    // detached later. Both shapes must be non-null.
    _bodyA = a->getBody();
    _bodyB = b->getBody();
    if (_bodyA) _nodeA = _bodyA->getNode();
    if (_bodyB) _nodeB = _bodyB->getNode();
}

PhysicsContact::~PhysicsContact() = default;

Node* PhysicsContact::getNodeA() const { return _nodeA.get(); }
Node* PhysicsContact::getNodeB() const { return _nodeB.get(); }

EventListenerPhysicsContact* EventListenerPhysicsContact::create() {
    return createAutoreleased<EventListenerPhysicsContact>();
}

void EventListenerPhysicsContact::invoke(Event* event) {
    if (!event || event->getType() != Event::Type::PHYSICS_CONTACT) return;
    auto* contact = static_cast<PhysicsContact*>(event);
    if (!hitTest(contact->getShapeA(), contact->getShapeB())) return;
    switch (contact->getEventCode()) {
        case PhysicsContact::EventCode::BEGIN:
            // A listener without this handler leaves the result alone and so does not refuse the
            // contact.
            if (onContactBegin) {
                const bool keep = onContactBegin(*contact);
                contact->setResult(contact->getResult() && keep);
            }
            break;
        case PhysicsContact::EventCode::SEPARATE:
            if (onContactSeparate) onContactSeparate(*contact);
            break;
        case PhysicsContact::EventCode::NONE: break;
    }
}

}  // namespace eng
