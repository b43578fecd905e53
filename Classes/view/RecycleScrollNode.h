#pragma once
// An item of RecycleScrollLayer: told when it becomes (or stops being) the
// centre one; the carousel scales its scaleNode.
#include "view/GLNode.h"

struct PointScaleInfo {
    eng::Vec2 position;
    float scale = 1.f;
};

class RecycleScrollNode : public GLNode {
public:
    static RecycleScrollNode* create();
    bool init() override;

    virtual void selected() {}
    // A hook for derived items; the carousel itself never calls it.
    virtual void touched() {}
    virtual void noSelected() {}

    // Never null: the item itself when no other node was given.
    eng::Node* getScaleNode() const { return scaleNode ? scaleNode : const_cast<RecycleScrollNode*>(this); }
    // Meant for this item or one of its descendants (not retained).
    void setScaleNode(eng::Node* node) { scaleNode = node; }
    // Where a click picks this item, in its own space: its content rect
    // unless a derived item knows better (an empty one is never picked).
    virtual eng::Rect getPickArea() const { return eng::Rect(eng::Vec2::ZERO, getContentSize()); }
    float getOriginScale() const { return originScale; }
    void setOriginScale(float s) { originScale = s; }

protected:
    eng::Node* scaleNode = nullptr;
    float originScale = 1.f;
};
