#include "view/RecycleScrollNode.h"

RecycleScrollNode* RecycleScrollNode::create() {
    auto* n = new RecycleScrollNode();
    if (n->init()) {
        n->autorelease();
        return n;
    }
    delete n;
    return nullptr;
}

bool RecycleScrollNode::init() {
    if (!GLNode::init()) return false;
    scaleNode = this;
    originScale = 1.f;
    return true;
}
