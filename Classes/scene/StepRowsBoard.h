#pragma once
// A board of settings, one row each: its name, its value and arrows to step
// it, on a calm panel over the play field, with OK below. Mouse on the
// arrows; keys (and so a pad's D-pad): Up/Down/Tab/Shift+Tab pick a row,
// Left/Right step it, Enter or Escape close. The focus ring shows the row
// picked. A board says what its rows hold (change, refresh).
#include <vector>

#include "scene/KelDialog.h"

namespace eng {
class LayerColor;
}
class RvLabel;
class RvTextButton;

class StepRowsBoard : public KelDialog {
public:
    void onEnter() override;

    // Steps the row's value by one (dir -1 or +1) and shows it.
    virtual void change(int row, int dir) = 0;
    void select(int row);
    int getSelectedRow() const { return selected; }
    RvLabel* getValueLabel(int row) const { return values[static_cast<size_t>(row)]; }
    RvTextButton* getArrow(int row, int dir) const {
        return (dir < 0 ? lessButtons : moreButtons)[static_cast<size_t>(row)];
    }
    RvTextButton* getOkButton() const { return okButton; }

protected:
    struct Layout {
        float rowHeight;
        float leftFraction, leftOffset;  // the rows' left edge: window width x fraction + offset
        float panelWidth, highlightWidth;
        float valueX, lessX, moreX;  // from a row's left edge
    };
    // After KelDialog::init: the field, the title, the panel and the rows.
    bool buildRows(const char* titleKey, const std::vector<const char*>& rowNameKeys, const Layout& layout);
    // Shows every row's value (and whatever else the board draws from them).
    virtual void refresh() = 0;
    void setValueText(int row, const std::string& text);
    // Puts the highlight on the row picked.
    void placeHighlight();
    eng::Vec2 rowPosition(int row) const;
    int rowCount() const { return static_cast<int>(values.size()); }

private:
    Layout layout{};
    int selected = 0;
    std::vector<RvLabel*> values;
    std::vector<RvTextButton*> lessButtons, moreButtons;
    eng::LayerColor* highlight = nullptr;
    RvTextButton* okButton = nullptr;
};
