#pragma once
// Names for icon buttons on a desktop: when the mouse pointer rests on a
// button for kDelay seconds, a small pill with the button's name shows beside
// it, until the pointer leaves the button, a press, or the pointer leaves the
// window. Only a real pointer hovers (fingers send no hover events), so touch
// screens never show one. Add the node in front of the buttons it names: it
// watches presses without taking them.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Node.h"

namespace eng {
class DrawNode;
class EventListenerMouse;
class EventListenerTouchOneByOne;
class MenuItem;
}  // namespace eng
class RvLabel;

class HoverTips : public eng::Node {
public:
    // Where a tip stands, seen from its button.
    enum class Side { Right, Left, Above, Below };

    // `fill` behind the text, `textColor` for it (the style's choice).
    static HoverTips* create(const eng::Color4B& fill, const eng::Color4B& textColor);

    // `text` (already translated) names `item`.
    void add(eng::MenuItem* item, const std::string& text, Side side);

    // The tip shown now and its text; null / empty when none is.
    eng::Node* getShownTip() const { return tip.get(); }
    const std::string& getShownText() const { return shownText; }
    // The button the pointer rests on (its tip may still be waiting), or null.
    eng::MenuItem* getHovered() const;

    void onEnter() override;
    void onExit() override;

    static constexpr float kDelay = 0.5f;
    static constexpr float kFontSize = 36.f;
    static constexpr float kGap = 16.f;

protected:
    bool initWithColors(const eng::Color4B& fill, const eng::Color4B& textColor);
    void pointerAt(const eng::Vec2& world);
    void show();
    void hide();
    int entryAt(const eng::Vec2& world) const;

    struct Entry {
        eng::RefPtr<eng::MenuItem> item;
        std::string text;
        Side side;
    };
    std::vector<Entry> entries;
    int hovered = -1;
    // The entry pressed last: no tip again until the pointer has left it.
    int pressed = -1;
    eng::RefPtr<eng::Node> tip;
    std::string shownText;
    eng::Color4B fillColor, textColor;
    eng::EventListenerMouse* mouseListener = nullptr;
    eng::EventListenerTouchOneByOne* touchListener = nullptr;
};
