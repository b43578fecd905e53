/*
 * Holds the state and callback of a menu item and shows the picture that matches the state. The
 * sprite variant keeps up to three child nodes in slots; each change of picture, selection or
 * enabling ends in one method that recomputes which of them is visible. The image variant makes
 * sprites from file names and passes them to the same init. Menu drives all this through selected,
 * unselected and activate.
 */
#include "engine/ui/MenuItem.h"

#include "engine/render/Sprite.h"

namespace eng {

MenuItem* MenuItem::create(const Callback& callback) {
    return createAutoreleased<MenuItem>([&](MenuItem* m) {
        m->initWithCallback(callback);
        return true;
    });
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _callback = callback;
    _enabled = true;
    _selected = false;
    return true;
}

// A disabled item or an empty callback makes this a no-op.
void MenuItem::activate() {
    if (!_enabled || !_callback) return;
    // The callback may remove us.
    retain();
    _callback(this);
    release();
}

// The point is brought into the item's own space, so a plain rectangle from (0, 0) to the content
// size is enough whatever the item's position or scale.
bool MenuItem::containsWorldPoint(const Vec2& world) const {
    Vec2 local = convertToNodeSpace(world);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(local);
}

enum { kNormalTag = 0x1, kSelectedTag = 0x2, kDisabledTag = 0x3 };

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    return createAutoreleased<MenuItemSprite>([&](MenuItemSprite* m) {
        m->initWithNormalSprite(normal, selected, disabled, callback);
        return true;
    });
}

// Lets callers without a disabled picture give the callback third.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!initWithCallback(callback)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    if (_normal) setContentSize(_normal->getContentSize());
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

// Puts an image into a slot as a child and takes the old one out; null just empties the slot.
void MenuItemSprite::swapImage(Node*& slot, Node* image, int tag) {
    // Without this, setting the same image again would add it twice and then remove it.
    if (image == slot) return;
    if (image) {
        addChild(image, 0, tag);
        // Anchored at its lower left corner on the item's origin, the picture covers the area that
        // containsWorldPoint tests, as long as it has the item's size.
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    swapImage(_normal, image, kNormalTag);
    // The normal picture sets the touch area; the other pictures don't change it, and clearing the
    // normal one keeps the last size.
    if (_normal) setContentSize(_normal->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    swapImage(_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    swapImage(_disabled, image, kDisabledTag);
    updateImagesVisibility();
}

// Disabled takes precedence over selected, and a missing picture falls back to the normal one. A
// selected item with no selected picture, for instance, keeps showing the normal one.
void MenuItemSprite::updateImagesVisibility() {
    if (!_enabled) {
        // The normal picture stands in only when there is no disabled picture.
        if (_normal) _normal->setVisible(!_disabled);
        if (_selectedImage) _selectedImage->setVisible(false);
        if (_disabled) _disabled->setVisible(true);
        return;
    }
    if (_selected && _selectedImage) {
        if (_normal) _normal->setVisible(false);
        _selectedImage->setVisible(true);
    } else {
        if (_normal) _normal->setVisible(true);
        if (_selectedImage) _selectedImage->setVisible(false);
    }
    if (_disabled) _disabled->setVisible(false);
}

void MenuItemSprite::selected() {
    // The base call comes first because the visibility update reads the flag it sets.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool e) {
    // Only the enabled flag changes; the selected flag is kept and decides the look again once the
    // item is enabled.
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

MenuItemImage* MenuItemImage::create() {
    return createAutoreleased<MenuItemImage>([&](MenuItemImage* m) {
        // Starts with all slots empty and no callback; the image setters can fill the slots later.
        m->initWithNormalSprite(nullptr, nullptr, nullptr, nullptr);
        return true;
    });
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected, const Callback& cb) {
    return create(normal, selected, "", cb);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, const Callback& cb) {
    return createAutoreleased<MenuItemImage>([&](MenuItemImage* m) {
        m->initWithNormalImage(normal, selected, disabled, cb);
        return true;
    });
}

bool MenuItemImage::initWithNormalImage(const std::string& normal, const std::string& selected,
                                        const std::string& disabled, const Callback& cb) {
    // An empty name leaves the slot null rather than holding a blank sprite, so the fallback to
    // the normal picture works.
    Node* n = normal.empty() ? nullptr : Sprite::create(normal);
    Node* s = selected.empty() ? nullptr : Sprite::create(selected);
    Node* d = disabled.empty() ? nullptr : Sprite::create(disabled);
    return initWithNormalSprite(n, s, d, cb);
}

}  // namespace eng
