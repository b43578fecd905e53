#include "ui/Menu.h"

#include <algorithm>

#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "render/Sprite.h"

namespace eng {

// --- MenuItem -------------------------------------------------------------------

MenuItem* MenuItem::create(const Callback& cb) {
    auto* m = new MenuItem();
    if (m->initWithCallback(cb)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MenuItem::initWithCallback(const Callback& cb) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _callback = cb;
    return true;
}

void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove this item; keep it alive through the call.
    RefPtr<MenuItem> self(this);
    _callback(this);
}

void MenuItem::selected() { _selected = true; }
void MenuItem::unselected() { _selected = false; }
void MenuItem::setEnabled(bool e) { _enabled = e; }

Rect MenuItem::rect() const {
    return Rect(_position.x - _contentSize.width * _anchorPoint.x * _scaleX,
                _position.y - _contentSize.height * _anchorPoint.y * _scaleY, _contentSize.width * _scaleX,
                _contentSize.height * _scaleY);
}

// --- MenuItemSprite -------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& cb) {
    auto* m = new MenuItemSprite();
    if (m->initWithNormalSprite(normal, selected, disabled, cb)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& cb) {
    if (!MenuItem::initWithCallback(cb)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (_normal) setContentSize(_normal->getContentSize());
    return true;
}

void MenuItemSprite::swapImage(Node*& slot, Node* n, int z) {
    if (slot == n) return;
    if (n) {
        addChild(n, z);
        n->setAnchorPoint(Vec2::ZERO);
        n->setPosition(Vec2::ZERO);
    }
    if (slot) removeChild(slot, true);
    slot = n;
}

void MenuItemSprite::setNormalImage(Node* n) {
    swapImage(_normal, n, 0);
    if (_normal) setContentSize(_normal->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* n) {
    swapImage(_selectedImage, n, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* n) {
    swapImage(_disabled, n, 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = _normal;
    if (!_enabled && _disabled) shown = _disabled;
    else if (_enabled && _selected && _selectedImage) shown = _selectedImage;
    for (Node* n : {_normal, _selectedImage, _disabled})
        if (n) n->setVisible(n == shown);
}

// --- MenuItemImage --------------------------------------------------------------

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& cb) {
    return create(normal, selected, "", cb);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& cb) {
    auto* m = new MenuItemImage();
    if (m->initWithNormalImage(normal, selected, disabled, cb)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const Callback& cb) {
    Node* n = normal.empty() ? nullptr : Sprite::create(normal);
    Node* s = selected.empty() ? nullptr : Sprite::create(selected);
    Node* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(n, s, d, cb);
}

// --- Menu -----------------------------------------------------------------------

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* m = new Menu();
    if (m->initWithArray(items)) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool Menu::init() { return initWithArray({}); }

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    if (_listener) return;
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Menu::onExit() {
    if (_listener) {
        _eventDispatcher->removeEventListener(_listener);
        _listener = nullptr;
    }
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem->release();
        _selectedItem = nullptr;
    }
    _tracking = false;
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    // Front-most item first.
    for (auto it = _children.rbegin(); it != _children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    if (_tracking || !_enabled || !_visible) return false;
    for (const Node* p = _parent; p; p = p->getParent())
        if (!p->isVisible()) return false;
    const_cast<Menu*>(this)->sortAllChildren();
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    item->retain();
    _selectedItem = item;
    _tracking = true;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!_selectedItem) return;
    const bool on = itemForTouch(touch) == _selectedItem;
    if (on && !_selectedItem->isSelected()) _selectedItem->selected();
    else if (!on && _selectedItem->isSelected()) _selectedItem->unselected();
}

void Menu::onTouchEnded(Touch* touch, Event*) {
    _tracking = false;
    MenuItem* item = _selectedItem;
    _selectedItem = nullptr;
    if (!item) return;
    const bool on = itemForTouch(touch) == item;
    item->unselected();
    if (on) item->activate();
    item->release();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    _tracking = false;
    if (_selectedItem) {
        _selectedItem->unselected();
        _selectedItem->release();
        _selectedItem = nullptr;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* c : _children) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : _children) {
        const float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    float height = -padding;
    for (Node* c : _children) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : _children) {
        const float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

}  // namespace eng
