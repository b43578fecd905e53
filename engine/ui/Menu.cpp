/*
 * Follows one touch at a time from press to release and turns it into select, unselect and
 * activate calls on a menu item. The touch listener set up at init feeds four handlers, which
 * share the tracked item, its touch id and a tracking flag. The item is retained while tracked,
 * and whichever of end, cancel or exit comes first clears the state and releases it. Two helpers
 * lay the children out in a centred column or row.
 */
#include "engine/ui/Menu.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"

namespace eng {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>([&](Menu* m) { return m->initWithArray(items); });
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    Size win = Director::getInstance()->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    // Items are placed in scene coordinates unless the menu is moved.
    setPosition(0, 0);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Nulls are skipped without using up a z value, and later items lie in front: {a, null, b}
    // gives a 0 and b 1.
    int z = 0;
    for (MenuItem* it : items)
        if (it) addChild(it, z++);
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    l->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    l->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t); };
    l->onTouchCancelled = [this](Touch* t, Event*) { touchCancelled(t); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(l, this);
    return true;
}

// A hidden ancestor hides the menu too, so the whole parent chain is checked.
bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

MenuItem* Menu::getItemForTouch(const Vec2& world) const {
    // Front-most first: children are drawn in order, so walk backwards.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Hidden and disabled items don't block: an enabled item beneath them can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* t) {
    // A second finger is refused while one is tracked, so it can't replace the retained item.
    if (_tracking || !_enabled || !_running || !isShown()) return false;
    MenuItem* item = getItemForTouch(t->getLocation());
    if (!item) return false;
    _trackedItem = item;
    // Keeps the pointer valid if the item is removed from the menu during the touch.
    _trackedItem->retain();
    _tracking = true;
    _trackedTouchId = t->getID();
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* t) {
    if (!_tracking || t->getID() != _trackedTouchId || !_trackedItem) return;
    // An item disabled during the touch counts as not under it and loses its selected look on the
    // next move.
    bool over = _trackedItem->isEnabled() && _trackedItem->containsWorldPoint(t->getLocation());
    if (over && !_trackedItem->isSelected()) _trackedItem->selected();
    else if (!over && _trackedItem->isSelected()) _trackedItem->unselected();
}

void Menu::touchEnded(Touch* t) {
    if (!_tracking || t->getID() != _trackedTouchId) return;
    // The state is cleared before the callback runs: if the callback takes the menu off the scene,
    // onExit finds no tracked item and doesn't release it a second time.
    MenuItem* item = _trackedItem;
    _trackedItem = nullptr;
    _tracking = false;
    if (!item) return;
    bool over = item->isEnabled() && item->containsWorldPoint(t->getLocation());
    if (item->isSelected()) item->unselected();
    if (over) item->activate();
    item->release();
}

void Menu::touchCancelled(Touch* t) {
    if (!_tracking || t->getID() != _trackedTouchId) return;
    if (_trackedItem) {
        if (_trackedItem->isSelected()) _trackedItem->unselected();
        _trackedItem->release();
    }
    _trackedItem = nullptr;
    _tracking = false;
}

void Menu::onExit() {
    if (_trackedItem) {
        if (_trackedItem->isSelected()) _trackedItem->unselected();
        _trackedItem->release();
        _trackedItem = nullptr;
    }
    // With tracking off, a later move or end of the same touch is ignored.
    _tracking = false;
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding cancels the one gap too many that the loop adds. Two items 40 high with
    // padding 5 give 85, so their centres land at 22.5 and -22.5. Placing by centre relies on
    // items having a middle anchor.
    float height = -padding;
    for (Node* c : _children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : _children) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    // Same sum along x, left to right: widths 100 and 60 with padding 10 give 170, and centres at
    // -35 and 55.
    float width = -padding;
    for (Node* c : _children) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : _children) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace eng
