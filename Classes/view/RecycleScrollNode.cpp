/*
 * Starts a new item as its own scale target with an origin scale of 1.
 */
#include "view/RecycleScrollNode.h"

RecycleScrollNode* RecycleScrollNode::create() {
    return eng::createWith<RecycleScrollNode>(&RecycleScrollNode::init);
}

bool RecycleScrollNode::init() {
    if (!GLNode::init()) return false;
    scaleNode = this;
    originScale = 1.f;
    return true;
}
