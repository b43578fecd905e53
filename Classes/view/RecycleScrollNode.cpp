/*
 * Sets up a carousel item that begins as its own scale node, with a resting scale of 1.
 */
#include "view/RecycleScrollNode.h"

RecycleScrollNode* RecycleScrollNode::create() {
    return eng::createAutoreleased<RecycleScrollNode>([&](RecycleScrollNode* n) { return n->init(); });
}

bool RecycleScrollNode::init() {
    if (!GLNode::init()) return false;
    scaleNode = this;
    originScale = 1.f;
    return true;
}
