#pragma once
// Menus of tappable items. A touch that begins on an enabled item is claimed
// and swallowed by the menu; the item activates when the touch ends on it.
#include <functional>
#include <string>
#include <vector>

#include "core/EventListener.h"
#include "core/Layer.h"

namespace eng {

class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;
    static MenuItem* create(const Callback& cb = nullptr);
    bool initWithCallback(const Callback& cb);

    // The touch ended on the item.
    virtual void activate();
    // The touch is on the item / left it.
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool e);
    bool isEnabled() const { return _enabled; }
    bool isSelected() const { return _selected; }
    void setCallback(const Callback& cb) { _callback = cb; }
    // The item's area in its parent's space.
    Rect rect() const;

protected:
    Callback _callback;
    bool _enabled = true;
    bool _selected = false;
};

// An item shown by one of three nodes (normal, selected, disabled).
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  const Callback& cb = nullptr);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, const Callback& cb);

    virtual void setNormalImage(Node* n);
    virtual void setSelectedImage(Node* n);
    virtual void setDisabledImage(Node* n);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

protected:
    void swapImage(Node*& slot, Node* n, int z);
    void updateImagesVisibility();
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// The same, from picture files found through the search paths.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& cb = nullptr);
    static MenuItemImage* create(const std::string& normal, const std::string& selected, const std::string& disabled,
                                 const Callback& cb = nullptr);
    bool initWithNormalImage(const std::string& normal, const std::string& selected, const std::string& disabled,
                             const Callback& cb);
};

class Menu : public Layer {
public:
    static Menu* create();
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);
    void onEnter() override;
    void onExit() override;

    void setEnabled(bool e) { _enabled = e; }
    bool isEnabled() const { return _enabled; }
    // Lays the items out in a row or column around the menu's origin.
    void alignItemsHorizontallyWithPadding(float padding);
    void alignItemsVerticallyWithPadding(float padding);

protected:
    MenuItem* itemForTouch(Touch* touch) const;
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);

    bool _enabled = true;
    MenuItem* _selectedItem = nullptr;  // claimed by the current touch
    bool _tracking = false;
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace eng
