#pragma once
// The crosshair and HUD options: one row per option, and a live crosshair,
// score and clock over the play field beside them. Each change is stored at once.
#include "scene/CrosshairOptions.h"
#include "scene/StepRowsBoard.h"

class AimNode;

class CrosshairBoard : public StepRowsBoard {
public:
    enum Row { Colour, Size, Thickness, Gap, Outline, Dot, HudOpacity, HighContrast, kRowCount };

    static CrosshairBoard* create();
    bool init() override;

    // Steps the row's value by one (dir -1 or +1), stores it and redraws the preview.
    void change(int row, int dir) override;
    const CrosshairOptions& getOptions() const { return options; }

    AimNode* getPreviewAim() const { return previewAim; }
    eng::Node* getPreview() const { return preview; }

private:
    void refresh() override;
    void rebuildPreview();

    CrosshairOptions options;
    eng::Node* preview = nullptr;  // rebuilt on each change: the HUD and crosshair read the options when made
    AimNode* previewAim = nullptr;
};
