#pragma once
// Items of a Menu. An item is selected while a touch that began on it is
// held over it, and activated when that touch ends on it.
#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;
    static MenuItem* create(const Callback& callback = nullptr);
    bool initWithCallback(const Callback& callback);

    // Runs the callback when enabled.
    virtual void activate();
    virtual void selected() { _selected = true; }
    virtual void unselected() { _selected = false; }
    virtual void setEnabled(bool e) { _enabled = e; }
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const Callback& cb) { _callback = cb; }
    // The item's area in its parent's space.
    Rect rect() const { return getBoundingBox(); }
    // Whether a world point lies on the item (its content rect through its transform).
    bool containsWorldPoint(const Vec2& world) const;

protected:
    MenuItem() = default;
    ENG_CREATE_FRIEND;
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

// Three pictures for the normal, selected and disabled looks.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Callback& callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

protected:
    MenuItemSprite() = default;
    ENG_CREATE_FRIEND;
    void updateImagesVisibility();
    void swapImage(Node*& slot, Node* image, int tag);
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// MenuItemSprite from picture files; missing pictures give empty sprites.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create();
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const Callback& callback = nullptr);
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             const Callback& callback);

protected:
    MenuItemImage() = default;
    ENG_CREATE_FRIEND;
};

}  // namespace eng
