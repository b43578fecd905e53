/*
 * Lays out items around a centre index and moves them by whole steps. Drags, clicks, keys and the
 * wheel lead to moveItems, which changes centerIndex; adjustPosition then gets the places from
 * getItemPositionsWithCenterIndex and slides or jumps the items there. Two timers follow a move:
 * at half its length moveEnd reopens touch and tells each item whether it is selected, and at its
 * full length moving is cleared and the next step is taken from pendingDirs. centerIndex stays
 * inside the list, or is 0 when the list is empty.
 */
#include "view/RecycleScrollLayer.h"

#include <cmath>
#include <cstdlib>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"

using namespace eng;

namespace {
// Tag of the carousel's own move on an item, so a jump can cancel it.
const int kItemMoveTag = 0x52534c;
// Travel time grows with distance: a move of three steps takes 0.3 seconds.
const float kSecondsPerStep = 0.1f;
const float kFarAway = -10000.f;
}  // namespace

RecycleScrollLayer* RecycleScrollLayer::create(const std::vector<RecycleScrollNode*>& items, int visibleCount,
                                               const Vec2& step, const Vec2& centre, const Rect& touchRect,
                                               int centreIndex, float centerScale) {
    return eng::createWith<RecycleScrollLayer>(
        &RecycleScrollLayer::initWithItems, items, visibleCount, step, centre, touchRect, centreIndex, centerScale);
}

bool RecycleScrollLayer::initWithItems(const std::vector<RecycleScrollNode*>& list, int visible, const Vec2& stepVec,
                                       const Vec2& centre, const Rect& rect, int centreIndex, float scale) {
    if (!Layer::init()) return false;
    for (RecycleScrollNode* item : list) {
        if (!item) {
            log("RecycleScrollLayer: null item skipped");
            continue;
        }
        // A node can have only one parent, so addChild must not see one that already hangs
        // elsewhere.
        if (item->getParent()) {
            log("RecycleScrollLayer: item already has a parent, skipped");
            continue;
        }
        items.emplace_back(item);
        addChild(item);
        item->setPosition(Vec2(kFarAway, 0));
    }
    visibleCount = visible;
    if (visibleCount < 0) {
        log("RecycleScrollLayer: visible count %d below 0, using 0", visible);
        visibleCount = 0;
    }
    step = stepVec;
    if (step.length() <= 0.f) log("RecycleScrollLayer: zero step, items share one place");
    centerPoint = centre;
    touchRect = rect;
    centerScale = scale;
    // Counted after the skips above, so the centre index is checked against the items really kept.
    // Index 7 with 5 items becomes 4.
    const int n = getItemCount();
    centerIndex = centreIndex;
    if (n == 0) {
        centerIndex = 0;
    } else if (centreIndex < 0 || centreIndex >= n) {
        centerIndex = centreIndex < 0 ? 0 : n - 1;
        log("RecycleScrollLayer: centre index %d outside 0..%d, using %d", centreIndex, n - 1, centerIndex);
    }
    enableTouch = true;
    // Set before the first layout, which therefore places the whole list in one straight line.
    recycle = false;
    itemsPointScaleFunc = nullptr;
    adjustPosition(false);
    return true;
}

RecycleScrollNode* RecycleScrollLayer::getItem(int index) const {
    if (index < 0 || index >= getItemCount()) return nullptr;
    return items[index].get();
}

// Works out a place and scale for each item with c at the centre, and moves nothing. The result
// has one entry per item in list order, which adjustPosition relies on when it indexes it.
std::vector<PointScaleInfo> RecycleScrollLayer::getItemPositionsWithCenterIndex(int c) {
    const int n = getItemCount();
    std::vector<PointScaleInfo> out;
    if (!recycle) {
        out.reserve(n);
        for (int i = 0; i < n; ++i) {
            PointScaleInfo info;
            // With c = 2, item 0 lands two steps before the centre and item 3 one step after it.
            info.position = centerPoint + step * static_cast<float>(i - c);
            info.scale = items[i]->getOriginScale() * (i == c ? centerScale : 1.f);
            out.push_back(info);
        }
        return out;
    }
    if (itemsPointScaleFunc) {
        out = itemsPointScaleFunc(c);
        if (static_cast<int>(out.size()) == n) return out;
        log("RecycleScrollLayer: layout function gave %zu places for %d items", out.size(), n);
        // Missing places keep the item where it is; extra ones are dropped.
        const size_t given = out.size();
        out.resize(n);
        for (int i = static_cast<int>(given); i < n; ++i) {
            out[i].position = items[i]->getPosition();
            out[i].scale = items[i]->getOriginScale();
        }
        return out;
    }
    out.reserve(n);
    for (int i = 0; i < n; ++i) {
        PointScaleInfo info;
        // Starting from the present places leaves items outside the window below where they are.
        info.position = items[i]->getPosition();
        info.scale = items[i]->getOriginScale();
        out.push_back(info);
    }
    if (n == 0) return out;
    const int b = visibleCount;
    // The window is the visible count plus one extra place on each side. With c = 5 and b = 3 it
    // runs from 3 to 7, so an item sliding in already has a place next to the edge.
    const int first = c - b / 2 - 1;
    const int last = c - b / 2 + b;
    for (int j = first; j <= last; ++j) {
        // A true modulo: a window wider than twice the list still lands inside it.
        const int index = ((j % n) + n) % n;
        // j, not index, sets the place, so wrapped items stand on the correct side: with 5 items
        // and c = 0, j = -1 puts item 4 one step before the centre. If the window is longer than
        // the list, an item is written more than once and the last write holds.
        out[index].position = centerPoint + step * static_cast<float>(j - c);
    }
    if (c >= 0 && c < n) out[c].scale *= centerScale;
    return out;
}

// Moves the items to their places for the current centerIndex and returns the travel time in
// seconds. The time comes from the centre item's distance, and the others share it so that the
// list moves as one. It is 0 for an empty list or a zero step, which also avoids the division.
float RecycleScrollLayer::adjustPosition(bool animated) {
    const int n = getItemCount();
    std::vector<PointScaleInfo> places = getItemPositionsWithCenterIndex(centerIndex);
    float d = 0.f;
    const float stepLength = step.length();
    if (centerIndex >= 0 && centerIndex < n && stepLength > 0.f) {
        d = items[centerIndex]->getPosition().distance(places[centerIndex].position) / stepLength * kSecondsPerStep;
    }
    for (int i = 0; i < n; ++i) {
        RecycleScrollNode* item = items[i].get();
        const PointScaleInfo& place = places[i];
        const Vec2 current = item->getPosition();
        bool jump = !animated;
        // An item that starts and ends outside the touch area is moved at once; otherwise one
        // wrapping from end to end would slide across the view.
        if (animated && recycle && !touchRect.containsPoint(current) && !touchRect.containsPoint(place.position))
            jump = true;
        // A slide replaces whatever the item is running, while a plain placement cancels only the
        // carousel's own move.
        if (animated) {
            item->stopAllActions();
        } else {
            item->stopAllActionsByTag(kItemMoveTag);
        }
        if (jump) {
            item->setPosition(place.position);
        } else {
            Action* move = MoveTo::create(d, place.position);
            move->setTag(kItemMoveTag);
            item->runAction(move);
        }
        item->getScaleNode()->setScale(place.scale);
    }
    if (animated) {
        // Refuses new touches until moveEnd. A drag already under way goes on, since the flag is
        // read only in onTouchBegan.
        enableTouch = false;
        scheduleOnce([this](float) { moveEnd(); }, d * 0.5f, "selectMoveEnd");
    }
    return d;
}

void RecycleScrollLayer::moveEnd() {
    enableTouch = true;
    const int n = getItemCount();
    for (int i = 0; i < n; ++i) {
        // Retained across the calls: a derived item's hook may change the scene.
        RefPtr<RecycleScrollNode> item = items[i];
        if (i == centerIndex)
            item->selected();
        else
            item->noSelected();
    }
}

void RecycleScrollLayer::moveItems(bool backward, int count) {
    const int n = getItemCount();
    if (count <= 0) {
        log("RecycleScrollLayer: move by %d ignored", count);
        return;
    }
    // Both ends stop, in recycle mode too: a centre index outside the list
    // would address items that are not there.
    int target = backward ? centerIndex - count : centerIndex + count;
    // At an end the waiting steps are dropped too, so the queue does not keep pushing against it.
    if (n == 0 || (backward && centerIndex <= 0) || (!backward && centerIndex >= n - 1)) {
        clearMoveDirTags();
        return;
    }
    // A long move stops at the end: from index 3 of 5 items, 4 forward aims at 7 and goes to 4.
    if (target < 0) target = 0;
    if (target > n - 1) target = n - 1;
    centerIndex = target;
    const float d = adjustPosition(true);
    moving = true;
    scheduleOnce(
        [this](float) {
            moving = false;
            if (!pendingDirs.empty()) {
                // Copied and popped before the call, because moveItems may clear the queue or
                // start the next timer.
                const bool dir = pendingDirs.front();
                pendingDirs.pop_front();
                moveItems(dir, 1);
            }
        },
        d, "moveEndFunc");
}

// Starts a single step when idle; otherwise the step waits until the current move's timer takes
// it.
void RecycleScrollLayer::readyMoveItems(bool backward) {
    if (!moving)
        moveItems(backward, 1);
    else
        pendingDirs.push_back(backward);
}

void RecycleScrollLayer::clearMoveDirTags() { pendingDirs.clear(); }

void RecycleScrollLayer::dealWithMoveTouch(Touch* touch, float threshold) {
    if (!touch) return;
    const Vec2 p = touch->getLocation();
    // Measures along the larger axis of step, positive for a finger going right or down, which
    // means backward. On a row, a drag from x 100 to 260 gives 160 and passes the 150 threshold.
    const float amount = std::fabs(step.x) > std::fabs(step.y) ? p.x - touchPoint.x : touchPoint.y - p.y;
    if (std::fabs(amount) < threshold) return;
    moved = true;
    readyMoveItems(amount > 0);
    // The next step is measured from here, so one long drag can make several steps.
    touchPoint = p;
}

bool RecycleScrollLayer::onTouchBegan(Touch* touch) {
    // Returning false here means this touch sends no moved or ended calls.
    if (!enableTouch || !touch) return false;
    touchPoint = touch->getLocation();
    moved = false;
    return true;
}

void RecycleScrollLayer::onTouchMoved(Touch* touch) { dealWithMoveTouch(touch, 150.f); }

void RecycleScrollLayer::onTouchEnded(Touch* touch) {
    // A drag that already stepped makes no further step on release.
    if (moved) return;
    // The lower threshold lets a short flick count: 60 is too little while moving but makes one
    // step on release. It sets moved, which keeps the flick from also being taken as a click.
    dealWithMoveTouch(touch, 30.f);
    // Touch 0 is the mouse: a click picks an item. A finger's tap stays what it was on phones.
    if (!moved && touch && touch->getID() == 0) moveToItem(itemAt(touch->getLocation()));
}

// Tests in list order, so the lower index wins where areas overlap. An item with an empty pick
// area cannot be picked; -1 means no hit.
int RecycleScrollLayer::itemAt(const Vec2& world) const {
    for (int i = 0; i < getItemCount(); ++i) {
        RecycleScrollNode* item = items[i].get();
        if (!item->isVisible()) continue;
        const Rect area = item->getPickArea();
        if (area.size.width > 0 && area.size.height > 0 && area.containsPoint(item->convertToNodeSpace(world)))
            return i;
    }
    return -1;
}

void RecycleScrollLayer::moveToItem(int index) {
    // Also takes the -1 that itemAt gives for a miss. A pick during a move is dropped, not queued.
    if (index < 0 || index >= getItemCount() || index == centerIndex || moving) return;
    clearMoveDirTags();
    // From centre 5, picking item 2 moves backward by 3 in a single slide.
    moveItems(index < centerIndex, std::abs(index - centerIndex));
}

void RecycleScrollLayer::stepItems(bool backward, int count) {
    if (count <= 0) return;
    // A page is one move; during a move its steps wait in the queue like swipes.
    if (!moving) {
        moveItems(backward, count);
        return;
    }
    // One entry per step, as the queue holds directions only: a page of 3 plays as three single
    // moves.
    for (int i = 0; i < count; ++i) pendingDirs.push_back(backward);
}

int RecycleScrollLayer::directionOf(const Vec2& screenDirection) const {
    // The sign of the dot product tells whether the direction agrees with step. With step (0,
    // -80), up gives -80 and so -1, towards lower indexes; a direction across the list gives 0.
    const float along = screenDirection.x * step.x + screenDirection.y * step.y;
    if (along > 0) return 1;
    if (along < 0) return -1;
    return 0;
}

void RecycleScrollLayer::stepByKey(KeyCode code) {
    const bool vertical = std::fabs(step.y) >= std::fabs(step.x);
    Vec2 direction;
    int count = 1;
    switch (code) {
        case KeyCode::KEY_UP_ARROW: direction = Vec2(0, 1); break;
        case KeyCode::KEY_DOWN_ARROW: direction = Vec2(0, -1); break;
        case KeyCode::KEY_LEFT_ARROW: direction = Vec2(-1, 0); break;
        case KeyCode::KEY_RIGHT_ARROW: direction = Vec2(1, 0); break;
        // A page goes the way the list reads: down a column, right along a row.
        case KeyCode::KEY_PG_UP:
            direction = vertical ? Vec2(0, 1) : Vec2(-1, 0);
            count = getPageSize();
            break;
        case KeyCode::KEY_PG_DOWN:
            direction = vertical ? Vec2(0, -1) : Vec2(1, 0);
            count = getPageSize();
            break;
        default: return;
    }
    const int dir = directionOf(direction);
    // Arrows across the list give 0 and do nothing, so left and right leave a straight column
    // alone.
    if (dir != 0) stepItems(dir < 0, count);
}

void RecycleScrollLayer::onMouseScroll(EventMouse* event) {
    // The pointer is converted because touchRect is compared in this layer's own space, as item
    // positions are in adjustPosition.
    if (!event || !touchRect.containsPoint(convertToNodeSpace(event->getLocation()))) return;
    const bool vertical = std::fabs(step.y) >= std::fabs(step.x);
    float turns = 0;
    int dir = 0;
    if (vertical || event->getScrollX() == 0) {
        // The wheel turned down goes down a column, and reads on along a row.
        turns = event->getScrollY();
        dir = vertical ? directionOf(Vec2(0, turns > 0 ? 1.f : -1.f)) : (turns > 0 ? -1 : 1);
    } else {
        turns = event->getScrollX();
        dir = directionOf(Vec2(turns > 0 ? 1.f : -1.f, 0));
    }
    // Rounds to whole steps: 2.6 turns make 3, while 0.4 makes none and is not carried over to the
    // next event.
    const int count = static_cast<int>(std::lround(std::fabs(turns)));
    if (count > 0 && dir != 0) stepItems(dir < 0, count);
}

void RecycleScrollLayer::onEnter() {
    Layer::onEnter();
    // This one pointer stands for all three listeners, since they are added and cleared together.
    if (touchListener) return;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    touchListener = listener;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, Event*) { stepByKey(code); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    keyListener = keys;
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseScroll = [this](EventMouse* e) { onMouseScroll(e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(mouse, this);
    mouseListener = mouse;
}

void RecycleScrollLayer::onExit() {
    EventListener* listeners[] = {touchListener, keyListener, mouseListener};
    for (EventListener* l : listeners)
        if (l) getEventDispatcher()->removeEventListener(l);
    // Cleared so that the next onEnter passes its check and registers again.
    touchListener = nullptr;
    keyListener = nullptr;
    mouseListener = nullptr;
    Layer::onExit();
}
