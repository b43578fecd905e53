#pragma once
// The crosshair switch: a board with a preview of the stored crosshair
// picture, a button that steps through the eight pictures and one that
// opens the crosshair and HUD options.
#include "engine/core/Node.h"

namespace eng {
class Sprite;
}
class RvTextButton;

class AimStyleSelector : public eng::Node {
public:
    static constexpr int kStyleCount = 8;

    static AimStyleSelector* create();
    bool init() override;

    // The preview shows "aim_%d.png" with the current style.
    void adjustAimStyle();
    // Next style (0 after the last), stored at once.
    void switchStyle();

    int getCurrentStyle() const { return currentStyle; }
    eng::Sprite* getPreviewSprite() const { return previewSprite; }
    RvTextButton* getSwitchButton() const { return switchButton; }
    RvTextButton* getOptionsButton() const { return optionsButton; }

protected:
    int currentStyle = 0;
    eng::Sprite* previewSprite = nullptr;

    RvTextButton* switchButton = nullptr;
    RvTextButton* optionsButton = nullptr;
};
