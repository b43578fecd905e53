#pragma once
// Contact events between two shapes and the listener that hears them.
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Event.h"
#include "engine/core/EventListener.h"

namespace eng {

class Node;
class PhysicsShape;
class PhysicsBody;

struct PhysicsContactData {
    static constexpr int POINT_MAX = 2;
    Vec2 points[POINT_MAX];
    int count = 0;
    // From shape A towards shape B.
    Vec2 normal;
};

class PhysicsContact : public Event {
public:
    enum class EventCode { NONE, BEGIN, SEPARATE };
    ~PhysicsContact() override;

    PhysicsShape* getShapeA() const { return _shapeA.get(); }
    PhysicsShape* getShapeB() const { return _shapeB.get(); }
    // The nodes of the two shapes' bodies, kept alive until the event is over.
    Node* getNodeA() const;
    Node* getNodeB() const;
    EventCode getEventCode() const { return _code; }
    // Where the shapes touched, in scene space, when the contact began.
    const PhysicsContactData* getContactData() const { return &_data; }
    // Begin handlers' verdict: false ignores the contact until it separates.
    bool getResult() const { return _result; }
    void setResult(bool r) { _result = r; }

private:
    friend class PhysicsWorld;
    template <class T, class... Args>
    friend RefPtr<T> makeRef(Args&&... args);
    PhysicsContact(PhysicsShape* a, PhysicsShape* b, EventCode code);
    RefPtr<PhysicsShape> _shapeA, _shapeB;
    RefPtr<PhysicsBody> _bodyA, _bodyB;
    RefPtr<Node> _nodeA, _nodeB;
    EventCode _code;
    PhysicsContactData _data;
    bool _result = true;
};

class EventListenerPhysicsContact : public EventListener {
public:
    static EventListenerPhysicsContact* create();
    // Return false to ignore the contact: the shapes pass through each other
    // and no separate event follows.
    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<void(PhysicsContact&)> onContactSeparate;

    bool checkAvailable() const override { return onContactBegin || onContactSeparate; }
    void invoke(Event* event) override;

protected:
    EventListenerPhysicsContact() : EventListener(Type::PHYSICS_CONTACT) {}
    ENG_CREATE_FRIEND;
    // Narrows the pairs this listener hears about.
    virtual bool hitTest(PhysicsShape* a, PhysicsShape* b) const {
        (void)a;
        (void)b;
        return true;
    }
};

}  // namespace eng
