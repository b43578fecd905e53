#pragma once
// Swipe-driven list: one item sits in the centre place, the others line up
// at a fixed step from it; each swipe moves the selection by one item with
// a short animation. Recycle mode lays out only a window of items around
// the centre, wrapping list indices round. With a mouse, a click on an item
// brings it to the centre, and the wheel, the arrow keys along the list and
// Page Up / Page Down step through it.
#include <deque>
#include <functional>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Layer.h"
#include "view/RecycleScrollNode.h"

namespace eng {
class Touch;
class EventMouse;
class EventListenerTouchOneByOne;
class EventListenerKeyboard;
class EventListenerMouse;
}

class RecycleScrollLayer : public eng::Layer {
public:
    using ItemsPointScaleFunc = std::function<std::vector<PointScaleInfo>(int)>;

    static RecycleScrollLayer* create(const std::vector<RecycleScrollNode*>& items, int visibleCount,
                                      const eng::Vec2& step, const eng::Vec2& centre, const eng::Rect& touchRect,
                                      int centreIndex, float centerScale);

    virtual float getCenterScale() const { return centerScale; }
    virtual void setCenterScale(float s) { centerScale = s; }
    virtual bool getEnableTouch() const { return enableTouch; }
    virtual void setEnableTouch(bool e) { enableTouch = e; }
    virtual bool getRecycle() const { return recycle; }
    virtual void setRecycle(bool r) { recycle = r; }
    virtual ItemsPointScaleFunc getItemsPointScaleFunc() const { return itemsPointScaleFunc; }
    virtual void setItemsPointScaleFunc(const ItemsPointScaleFunc& f) { itemsPointScaleFunc = f; }

    // One entry per item, in list order.
    std::vector<PointScaleInfo> getItemPositionsWithCenterIndex(int index);
    // Places the items for the centre index; returns the move's duration.
    float adjustPosition(bool animated);
    void moveItems(bool backward, int count);
    void readyMoveItems(bool backward);
    void moveEnd();
    void clearMoveDirTags();
    void dealWithMoveTouch(eng::Touch* touch, float threshold);
    // The item whose pick area holds that world point, or -1.
    int itemAt(const eng::Vec2& world) const;
    // Moves that item into the centre in one move; nothing while a move runs.
    void moveToItem(int index);
    // `count` steps: one move now, or single moves queued behind the one in progress.
    void stepItems(bool backward, int count);
    // How far Page Up / Page Down move: the places on one side of the centre.
    int getPageSize() const { return visibleCount / 2 > 1 ? visibleCount / 2 : 1; }

    int getCenterIndex() const { return centerIndex; }
    int getItemCount() const { return static_cast<int>(items.size()); }
    RecycleScrollNode* getItem(int index) const;
    int getVisibleCount() const { return visibleCount; }
    const eng::Vec2& getStep() const { return step; }
    const eng::Vec2& getCenterPoint() const { return centerPoint; }
    const eng::Rect& getTouchRect() const { return touchRect; }
    bool isMoving() const { return moving; }
    size_t getPendingMoveCount() const { return pendingDirs.size(); }

    void onEnter() override;
    void onExit() override;

protected:
    bool initWithItems(const std::vector<RecycleScrollNode*>& items, int visibleCount, const eng::Vec2& step,
                       const eng::Vec2& centre, const eng::Rect& touchRect, int centreIndex, float centerScale);
    bool onTouchBegan(eng::Touch* touch);
    void onTouchMoved(eng::Touch* touch);
    void onTouchEnded(eng::Touch* touch);
    void stepByKey(eng::KeyCode code);
    void onMouseScroll(eng::EventMouse* event);
    // +1 for a key or wheel turn towards later items, -1 towards earlier ones, 0 across the list.
    int directionOf(const eng::Vec2& screenDirection) const;

    std::vector<eng::RefPtr<RecycleScrollNode>> items;
    int visibleCount = 0;
    eng::Vec2 step;
    eng::Vec2 centerPoint;
    eng::Rect touchRect;
    int centerIndex = 0;
    bool enableTouch = true;
    float centerScale = 1.f;
    bool recycle = false;
    bool moved = false;
    bool moving = false;
    eng::Vec2 touchPoint;
    ItemsPointScaleFunc itemsPointScaleFunc;
    std::deque<bool> pendingDirs;  // true: backward
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
    eng::EventListenerKeyboard* keyListener = nullptr;
    eng::EventListenerMouse* mouseListener = nullptr;
};
