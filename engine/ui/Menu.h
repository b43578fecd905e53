#pragma once
// A layer of menu items, at the origin by default. A touch that begins on an enabled, visible item is
// claimed and swallowed; the item is selected while the touch is over it
// and activated when the touch ends on it. Other touches pass through.
#include <vector>

#include "engine/core/Layer.h"
#include "engine/ui/MenuItem.h"

namespace eng {

class EventListenerTouchOneByOne;

class Menu : public Layer {
public:
    static Menu* create();
    // Items up to the first null, as in Menu::create(a, b, nullptr).
    template <class... Items>
    static Menu* create(MenuItem* first, Items... rest) {
        std::vector<MenuItem*> items;
        collect(items, first, rest...);
        return createWithArray(items);
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool e) { _enabled = e; }
    bool isEnabled() const { return _enabled; }
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);

    void onExit() override;
    // The item a touch at this world point would hit, or null.
    MenuItem* getItemForTouch(const Vec2& worldPoint) const;

private:
    template <class... Items>
    static void collect(std::vector<MenuItem*>& out, MenuItem* item, Items... rest) {
        if (!item) return;
        out.push_back(item);
        collect(out, rest...);
    }
    static void collect(std::vector<MenuItem*>& out, std::nullptr_t) { (void)out; }
    static void collect(std::vector<MenuItem*>& out) { (void)out; }
    bool touchBegan(Touch* t);
    void touchMoved(Touch* t);
    void touchEnded(Touch* t);
    void touchCancelled(Touch* t);
    bool isShown() const;

    bool _enabled = true;
    MenuItem* _trackedItem = nullptr;
    bool _tracking = false;
    int _trackedTouchId = 0;
};

}  // namespace eng
