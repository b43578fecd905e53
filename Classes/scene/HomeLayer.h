#pragma once
// The hub: the title with its sweeping neon strip, the play button for the
// main mode and two columns of round buttons (training, control settings,
// chart, sensitivity test; settings strip, rating, sharing, credits). The
// back key quits from here.
#include <functional>

#include "scene/BaseLayer.h"
#include "scene/KelDialog.h"

namespace eng {
class Menu;
class Sprite;
}
class HoverTips;
class RvLabel;
class RvScaleButton;
class SettingMenu;

class HomeLayer : public SceneBaseLayer {
public:
    static HomeLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

    void initTitle();
    void initButtons();
    // The buttons' names, shown on hover with a mouse.
    void initTips();
    void createSensiButtonFrame(const eng::Vec2& position);
    // A line at the bottom saying that progress is not being saved.
    void initUnsavedNotice();
    // Fades into the newly stored style and rebuilds the home screen.
    void changeSceneStyle();

    SettingMenu* getSettingMenu() const { return settingMenu; }
    eng::Menu* getButtonMenu() const { return buttonMenu; }
    HoverTips* getTips() const { return tips; }
    RvScaleButton* getSensitivityButton() const { return sensitivityButton; }
    eng::Sprite* getSensitivityMarker() const { return sensitivityMarker; }
    // Shown while the settings live in memory only; null otherwise.
    RvLabel* getUnsavedNotice() const { return unsavedNotice; }
    // The button with that picture, or null.
    RvScaleButton* getButton(const std::string& image) const;

    // The process-wide flags (a home screen was shown; the host is still to
    // be told that home is ready) back to a fresh start's (tests).
    static void resetFlags();

protected:
    void startMainMode();
    void startTraining();
    void openChart();
    void startSensitivityTest();

    eng::Menu* buttonMenu = nullptr;
    SettingMenu* settingMenu = nullptr;
    std::function<void()> titleAnimation;
    RvScaleButton* sensitivityButton = nullptr;
    eng::Sprite* sensitivityMarker = nullptr;
    HoverTips* tips = nullptr;
    RvLabel* unsavedNotice = nullptr;
    eng::Sprite* title = nullptr;
    eng::Sprite* neonStrip = nullptr;
    bool sensitivityTriedAtBuild = false;

    static bool homeShown;
    static bool homeReadyPending;
};

// The strip of four toggles (music, sound, vibration, night style) that
// opens to the left of the settings button.
class RvCheckBox;
namespace eng {
class Scale9Sprite;
}

class SettingMenu : public eng::Node {
public:
    static SettingMenu* create();
    bool init() override;

    virtual bool getShowing() const { return showing; }
    void setShowing(bool s) { showing = s; }
    void updateUI();
    void hide();

    eng::Menu* getToggleMenu() const { return toggleMenu; }
    eng::Scale9Sprite* getBackground() const { return background; }
    float getOpenWidth() const { return openWidth; }
    RvCheckBox* getMusicToggle() const { return musicToggle; }
    RvCheckBox* getSoundToggle() const { return soundToggle; }
    RvCheckBox* getShakeToggle() const { return shakeToggle; }
    RvCheckBox* getNightToggle() const { return nightToggle; }

protected:
    eng::Menu* toggleMenu = nullptr;
    bool showing = false;
    eng::Scale9Sprite* background = nullptr;
    float closedWidth = 0;
    float openWidth = 0;
    RvCheckBox* musicToggle = nullptr;
    RvCheckBox* soundToggle = nullptr;
    RvCheckBox* shakeToggle = nullptr;
    RvCheckBox* nightToggle = nullptr;
};

// The credits board.
class DeveloperBoard : public KelDialog {
public:
    static DeveloperBoard* create();
    bool init() override;
};
