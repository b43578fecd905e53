#pragma once
// The crosshair and HUD options: one row per option with arrows to step its
// value, a live crosshair, score and clock over the play field beside them.
// Mouse on the arrows and rows; keys: Up/Down/Tab pick a row, Left/Right
// step it, Enter or Escape close. Each change is stored at once.
#include <array>

#include "scene/CrosshairOptions.h"
#include "scene/KelDialog.h"

namespace eng {
class LayerColor;
}
class AimNode;
class RvLabel;
class RvTextButton;

class CrosshairBoard : public KelDialog {
public:
    enum Row { Colour, Size, Thickness, Gap, Outline, Dot, HudOpacity, HighContrast, kRowCount };

    static CrosshairBoard* create();
    bool init() override;
    void onEnter() override;

    // Steps the row's value by one (dir -1 or +1), stores it and redraws the preview.
    void change(int row, int dir);
    void select(int row);
    int getSelectedRow() const { return selected; }
    const CrosshairOptions& getOptions() const { return options; }

    AimNode* getPreviewAim() const { return previewAim; }
    eng::Node* getPreview() const { return preview; }
    RvLabel* getValueLabel(int row) const { return values[row]; }
    RvTextButton* getArrow(int row, int dir) const { return dir < 0 ? lessButtons[row] : moreButtons[row]; }
    RvTextButton* getOkButton() const { return okButton; }

private:
    void refresh();
    void rebuildPreview();
    eng::Vec2 rowPosition(int row) const;

    CrosshairOptions options;
    int selected = 0;
    std::array<RvLabel*, kRowCount> values{};
    std::array<RvTextButton*, kRowCount> lessButtons{}, moreButtons{};
    eng::LayerColor* highlight = nullptr;
    eng::Node* preview = nullptr;  // rebuilt on each change: the HUD and crosshair read the options when made
    AimNode* previewAim = nullptr;
    RvTextButton* okButton = nullptr;
};
