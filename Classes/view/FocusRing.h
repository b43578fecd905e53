#pragma once
// Keyboard (and pad) focus over the buttons on screen. Arrows move it to the
// nearest enabled, visible button that way, Tab and Shift+Tab go round in
// reading order, Enter and Space press the focused button as a click does
// (on the key's release, so a board it opens does not take the release as
// its own). Escape is left to the screens (back). Only the front board's
// buttons take focus while one is open.
//
// The buttons are found by walking the running scene (menu items, a carousel
// as one stop on its centre item, nodes given a stepper), so a new screen
// takes part with no code; a screen may name its first focus, keep some keys
// for its own handling, move a mark of its own that the ring then shows, or
// stay out (the run, where Space fires and the arrows tilt).
//
// The ring is drawn only once a focus key has been used; a touch or a click
// hides it again, so with no key pressed every picture is as before.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Event.h"
#include "util/Singleton.h"

#include "engine/core/EventListener.h"

namespace eng {
class MenuItem;
class Node;
class Scene;
}  // namespace eng

class FocusRing : public Singleton<FocusRing> {
public:
    // The board in front on `scene` (null: the scene itself takes focus).
    using FrontFinder = std::function<eng::Node*(eng::Scene*)>;

    // Listens to the keys (before the screens' own listeners) and to touches,
    // and draws the ring each frame while it is shown. Installing again
    // replaces the listeners.
    void install(const FrontFinder& front);
    void uninstall();

    // --- what a screen may say; kept in a child node of `screen`, so it goes with it.
    static void setFirst(eng::Node* screen, eng::Node* item);
    static void stayOut(eng::Node* screen);
    // Keys the screen handles itself: they reach it and move no focus.
    static void keepKeys(eng::Node* screen, std::initializer_list<eng::KeyCode> keys);
    // A screen that moves a mark of its own with the keys: the ring shows it
    // and leaves every key to the screen.
    static void setMark(eng::Node* screen, eng::Node* mark);
    // A stepper: `item` (a button of it, or a slider) takes focus with both
    // buttons in its ring, and Left / Right press `less` / `more` (either may
    // be null); the buttons take no focus of their own.
    static void setStepper(eng::Node* item, eng::MenuItem* less, eng::MenuItem* more);

    // The nodes that take focus now, in reading order.
    std::vector<eng::Node*> focusables();
    // The focused node, or null.
    eng::Node* getFocused();
    // Where the ring is drawn, in world points (empty while hidden).
    eng::Rect getRingRect();
    bool isShown() const { return shown; }
    void hide();

    // What the key listener does; true when the key was used.
    bool keyPressed(eng::KeyCode code);
    bool keyReleased(eng::KeyCode code);

    // The outline: a dark edge outside a bright line, read on light and dark grounds.
    static constexpr float kMargin = 6.f;
    // Half-widths of the two lines.
    static constexpr float kEdgeWidth = 5.f;
    static constexpr float kLineWidth = 2.5f;
    static eng::Color4F lineColour() { return eng::Color4F(1.f, 0.72f, 0.f, 1.f); }
    static eng::Color4F edgeColour() { return eng::Color4F(0.08f, 0.08f, 0.1f, 0.9f); }

private:
    friend class Singleton<FocusRing>;
    FocusRing() = default;
    ~FocusRing();

    struct Screen {
        eng::Node* root = nullptr;
        bool stayOut = false;
        std::vector<eng::KeyCode> kept;
        eng::Node* first = nullptr;
        eng::Node* mark = nullptr;
        bool keeps(eng::KeyCode code) const;
    };
    Screen currentScreen();
    eng::Node* pickFirst(const Screen& screen, const std::vector<eng::Node*>& list) const;
    eng::Node* validFocus(const std::vector<eng::Node*>& list) const;
    void activate(eng::Node* node);
    void step(eng::Node* node, int dir);
    void frame();
    void drawRing(eng::Scene* scene, const eng::Rect& rect);
    void removeRing(eng::Scene* scene);

    FrontFinder front;
    // Held, so that removing them stays safe after the dispatcher dropped them all.
    eng::RefPtr<eng::EventListenerKeyboard> keys;
    eng::RefPtr<eng::EventListenerTouchOneByOne> touches;
    bool installed = false;
    bool shown = false;
    bool drawn = false;  // a ring may be on the running scene
    // Compared with the nodes on screen only, never followed on its own.
    eng::Node* focused = nullptr;
    eng::Node* pressed = nullptr;
    eng::KeyCode pressedKey = eng::KeyCode::KEY_NONE;
};
