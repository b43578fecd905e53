/*
 * Converts positions through the parent, or takes them as world space without one, and hands
 * opacity down.
 */
#include "view/GLNode.h"

using namespace eng;

GLNode* GLNode::create() {
    return eng::createWith<GLNode>(&GLNode::init);
}

Vec2 GLNode::getWorldPosition() const {
    Node* parent = getParent();
    return parent ? parent->convertToWorldSpace(getPosition()) : getPosition();
}

void GLNode::setWorldPosition(const Vec2& point) {
    Node* parent = getParent();
    setPosition(parent ? parent->convertToNodeSpace(point) : point);
}

void GLNode::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    // Virtual, so a GLNode child passes it on in turn.
    for (Node* child : getChildren()) child->setOpacity(opacity);
}
