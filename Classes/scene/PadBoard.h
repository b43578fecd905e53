#pragma once
// Game controller and gyroscope aiming: one row per setting with arrows to
// step it (stick sensitivity, dead zone, response curve, gyroscope on/off,
// gyroscope sensitivity). Mouse on the arrows; keys (and so a pad's D-pad):
// Up/Down/Tab pick a row, Left/Right step it, Enter or Escape close. Each
// change is stored at once; the next run reads them.
#include <array>

#include "scene/KelDialog.h"

namespace eng {
class LayerColor;
}
class RvLabel;
class RvTextButton;

class PadBoard : public KelDialog {
public:
    enum Row { StickSensitivity, DeadZone, Curve, Gyro, GyroSensitivity, kRowCount };

    static PadBoard* create();
    bool init() override;
    void onEnter() override;

    // Steps the row's stored value by one (dir -1 or +1) within its range.
    void change(int row, int dir);
    void select(int row);
    int getSelectedRow() const { return selected; }
    RvLabel* getValueLabel(int row) const { return values[row]; }
    RvTextButton* getArrow(int row, int dir) const { return dir < 0 ? lessButtons[row] : moreButtons[row]; }
    RvTextButton* getOkButton() const { return okButton; }

private:
    void refresh();
    eng::Vec2 rowPosition(int row) const;

    int selected = 0;
    std::array<RvLabel*, kRowCount> values{};
    std::array<RvTextButton*, kRowCount> lessButtons{}, moreButtons{};
    eng::LayerColor* highlight = nullptr;
    RvTextButton* okButton = nullptr;
};
