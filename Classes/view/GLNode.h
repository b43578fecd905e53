#pragma once
// Plain node with world-position helpers; its opacity reaches its direct children.
#include "engine/core/Node.h"

class GLNode : public eng::Node {
public:
    static GLNode* create();

    // The position, converted from the parent's space to world space.
    eng::Vec2 getWorldPosition() const;
    // Places the node so that its position lands on `point` in world space.
    void setWorldPosition(const eng::Vec2& point);
    void setOpacity(uint8_t opacity) override;
};
