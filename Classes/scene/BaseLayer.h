#pragma once
// Bases of every screen and board: the screen's action player, its
// background colour and the back button. SceneBaseLayer adds the device's
// back key (Escape), which does what the back button does, and the screen music.
#include <functional>

#include "scene/SceneRouter.h"
#include "engine/core/Layer.h"
#include "engine/ui/Menu.h"

class ActionPlayerNode;
class GameMap;
class RvScaleButton;

class BaseLayer : public eng::Layer {
public:
    bool init() override;

    virtual ActionPlayerNode* getActionPlayer() { return actionPlayer; }

    // A window-sized solid colour at z-order -10, kept as the background node.
    void addBackgroundWithColor(const eng::Color4B& color);
    // The style's background: (244, 244, 244) by day, black by night.
    void addGlobalBackground();
    eng::LayerColor* getBackgroundColorNode() const { return backgroundColorNode; }
    // The style's background, the play map at z-order -5 and, when asked, the
    // drifting squares behind it, faded with the screen's entry and exit
    // (or shown at once with `fadeInSoon`).
    GameMap* createGameBackground(bool withSquares, bool fadeInSoon);
    // "btn_back.png" at the top left, sliding in from the left with the
    // screen. Without `onBack` the button removes this layer (boards).
    RvScaleButton* createBackButton(const eng::MenuItem::Callback& onBack);
    // The button made by createBackButton, or null.
    RvScaleButton* getBackButton() const { return backButton; }
    // Plays the exit animation, then switches to that screen.
    void gotoSceneWithAction(SceneType type);
    // The back key (Escape): does what a click on the back button would, when
    // there is one that can be clicked now. False when there is none.
    bool pressBackButton();
    // Activates `item` as a click would, if it is shown, enabled and in a
    // menu that takes clicks; false otherwise.
    static bool pressButton(eng::MenuItem* item);

protected:
    ActionPlayerNode* actionPlayer = nullptr;
    eng::LayerColor* backgroundColorNode = nullptr;
    RvScaleButton* backButton = nullptr;
};

class SceneBaseLayer : public BaseLayer {
public:
    void onEnter() override;
    void onExit() override;
    // The back key presses the back button (a screen without one ignores it).
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

    // Adds a MusicPlayerNode for that music type.
    void playSceneBackgroundMusic(int musicType);
};
