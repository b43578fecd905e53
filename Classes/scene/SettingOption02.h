#pragma once
// The split-screen editor: shows which half aims and which shoots, and
// swaps them (stored at once as `ShootOnLeft`).
#include "scene/KelDialog.h"

namespace eng {
class Sprite;
class MenuItemImage;
}
class RvLabel;
class SettingOptionMenu;

class SettingOption02 : public KelDialog {
public:
    static SettingOption02* create();
    bool init() override;
    // Every change is stored at once: the back key closes the editor as its confirm button does.
    void onKeyBack() override;

    // Icons and description after the stored `ShootOnLeft`.
    void refreshPosition();
    void initDescription();
    // Flips the stored `ShootOnLeft`.
    void swapSides();

    eng::Sprite* getAimIcon() const { return aimIcon; }
    eng::Sprite* getShootIcon() const { return shootIcon; }
    RvLabel* getDescriptionLabel() const { return descriptionLabel; }
    eng::MenuItemImage* getSwapButton() const { return swapButton; }
    RvLabel* getSwapLabel() const { return swapLabel; }
    eng::Sprite* getDivider() const { return divider; }
    SettingOptionMenu* getOptionMenu() const { return optionMenu; }

protected:
    eng::Sprite* aimIcon = nullptr;
    eng::Sprite* shootIcon = nullptr;
    RvLabel* descriptionLabel = nullptr;

    eng::MenuItemImage* swapButton = nullptr;
    RvLabel* swapLabel = nullptr;
    eng::Sprite* divider = nullptr;
    SettingOptionMenu* optionMenu = nullptr;
};
