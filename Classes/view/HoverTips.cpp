/*
 * Follows the mouse over a list of buttons and shows one text pill for the button under it after a
 * delay. A mouse move goes through pointerAt, which finds the entry, drops the old tip and starts
 * a keyed timer; the timer calls show, which builds and places the pill. A press or the pointer
 * leaving the window goes through hide, which cancels the timer as well as the pill. Both
 * listeners live from onEnter to onExit.
 */
#include "view/HoverTips.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/render/DrawNode.h"
#include "engine/ui/MenuItem.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {
const char* const kShowKey = "hoverTipShow";
const float kPadX = 24.f;
const float kPadY = 12.f;

// A node is drawn only if its whole parent chain is visible, so a button on a hidden panel counts
// as hidden.
bool shown(const Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The item's box in world space.
Rect worldBox(const MenuItem* item) {
    const Rect box = item->getBoundingBox();
    const Node* parent = item->getParent();
    if (!parent) return box;
    // Two opposite corners are converted and sorted with min and abs, since a parent with a
    // negative scale swaps them.
    const Vec2 a = parent->convertToWorldSpace(box.origin);
    const Vec2 b = parent->convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}
}  // namespace

HoverTips* HoverTips::create(const Color4B& fill, const Color4B& text) {
    return createWith<HoverTips>(&HoverTips::initWithColors, fill, text);
}

bool HoverTips::initWithColors(const Color4B& fill, const Color4B& text) {
    if (!Node::init()) return false;
    fillColor = fill;
    textColor = text;
    return true;
}

void HoverTips::add(MenuItem* item, const std::string& text, Side side) {
    if (!item) {
        log("HoverTips: no button for the tip '%s'", text.c_str());
        return;
    }
    entries.push_back(Entry{RefPtr<MenuItem>(item), text, side});
}

MenuItem* HoverTips::getHovered() const {
    // Entries are only ever appended here, so a stored index stays valid.
    return hovered >= 0 ? entries[static_cast<size_t>(hovered)].item.get() : nullptr;
}

// The first match in the order of add wins where buttons overlap; -1 means none.
int HoverTips::entryAt(const Vec2& world) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuItem* item = entries[i].item.get();
        if (item->isRunning() && item->isEnabled() && shown(item) && item->containsWorldPoint(world))
            return static_cast<int>(i);
    }
    return -1;
}

void HoverTips::pointerAt(const Vec2& world) {
    const int at = entryAt(world);
    if (at != pressed) pressed = -1;
    if (at == hovered) return;
    hide();
    hovered = at;
    // Leaving the window clears hovered but not pressed, so a pointer that comes straight back to
    // the pressed button gets no tip.
    if (hovered >= 0 && hovered != pressed) scheduleOnce([this](float) { show(); }, kDelay, kShowKey);
}

void HoverTips::show() {
    if (hovered < 0 || tip) return;
    const Entry& e = entries[static_cast<size_t>(hovered)];
    // The button may have gone or closed while the tip waited.
    if (!e.item->isRunning() || !shown(e.item.get())) return;
    RvLabel* label = RvLabel::create(e.text, kFontSize, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                     RvLabel::getLanguageFontName());
    if (!label) return;
    label->setTextColor(textColor);
    const Size text = label->getContentSize();
    const float h = text.height + kPadY * 2;
    // Never narrower than high, or the segment's ends would cross. Text 10 by 36 gives h 60 and w
    // 60, a plain circle.
    const float w = std::max(text.width + kPadX * 2, h);
    Node* pill = Node::create();
    DrawNode* back = DrawNode::create();
    // A thick segment with round ends is the pill.
    back->drawSegment(Vec2(h / 2, h / 2), Vec2(w - h / 2, h / 2), h / 2, Color4F(fillColor));
    pill->addChild(back);
    label->setPosition(w / 2, h / 2);
    pill->addChild(label, 1);
    pill->setContentSize(Size(w, h));

    // Beside the button, kept inside the window.
    const Rect box = worldBox(e.item.get());
    Vec2 corner;  // bottom left, world space
    switch (e.side) {
        case Side::Right: corner = Vec2(box.getMaxX() + kGap, box.getMidY() - h / 2); break;
        case Side::Left: corner = Vec2(box.getMinX() - kGap - w, box.getMidY() - h / 2); break;
        case Side::Above: corner = Vec2(box.getMidX() - w / 2, box.getMaxY() + kGap); break;
        case Side::Below: corner = Vec2(box.getMidX() - w / 2, box.getMinY() - kGap - h); break;
    }
    const Size win = Director::getInstance()->getWinSize();
    // In a window 1000 wide, a pill 200 wide wanted at x 900 moves to 800. The outer max wins for
    // a pill wider than the window, so its left end stays in view.
    corner.x = std::max(0.f, std::min(corner.x, win.width - w));
    corner.y = std::max(0.f, std::min(corner.y, win.height - h));
    pill->setPosition(convertToNodeSpace(corner));
    addChild(pill);
    tip = pill;
    shownText = e.text;
}

void HoverTips::hide() {
    // Comes first so that a tip still waiting cannot appear after the hide.
    unschedule(kShowKey);
    if (tip) tip->removeFromParent();
    tip.reset();
    shownText.clear();
}

void HoverTips::onEnter() {
    Node::onEnter();
    EventDispatcher* ed = getEventDispatcher();
    if (!mouseListener) {
        auto* mouse = EventListenerMouse::create();
        mouse->onMouseMove = [this](EventMouse* e) { pointerAt(e->getLocation()); };
        mouse->onMouseLeave = [this](EventMouse*) {
            hide();
            hovered = -1;
        };
        ed->addEventListenerWithSceneGraphPriority(mouse, this);
        mouseListener = mouse;
    }
    if (!touchListener) {
        auto* touch = EventListenerTouchOneByOne::create();
        // Watches presses only: the buttons below still get them.
        touch->onTouchBegan = [this](Touch*, Event*) {
            hide();
            // hovered is kept, so further moves on the same button return early in pointerAt and
            // start no new timer.
            pressed = hovered;
            return false;
        };
        ed->addEventListenerWithSceneGraphPriority(touch, this);
        touchListener = touch;
    }
}

void HoverTips::onExit() {
    hide();
    hovered = pressed = -1;
    EventDispatcher* ed = getEventDispatcher();
    if (mouseListener) ed->removeEventListener(mouseListener);
    if (touchListener) ed->removeEventListener(touchListener);
    // Null pointers make the next onEnter register new listeners.
    mouseListener = nullptr;
    touchListener = nullptr;
    Node::onExit();
}
