#pragma once
#include "base/Ref.h"
#include "base/Types.h"

namespace eng {

class Node;

class PhysicsBody : public Ref {
public:
    ~PhysicsBody() override;
    Node* getNode() const { return _node; }

    // Hooks the node calls.
    virtual void onAttach(Node* node) { _node = node; }
    virtual void onDetach() { _node = nullptr; }
    virtual void onNodeEnter() {}
    virtual void onNodeExit() {}
    // The node was moved, turned or scaled by code.
    virtual void syncFromNode() {}

protected:
    PhysicsBody() = default;
    Node* _node = nullptr;
};

}  // namespace eng
