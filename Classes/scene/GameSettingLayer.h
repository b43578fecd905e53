#pragma once
// The control settings: a full-screen dialog with the scheme selector and
// the crosshair switch. The editors opened from it rebuild its selector
// through `instance` when they are confirmed.
#include "engine/base/Types.h"
#include "scene/KelDialog.h"

class OperationSelector;
class AimStyleSelector;

class GameSettingLayer : public KelDialog {
public:
    static GameSettingLayer* create();
    bool init() override;
    ~GameSettingLayer() override;

    // Drops the current selector and builds a new one from the stored settings.
    void resetOptionSelector();

    OperationSelector* getOperationSelector() const { return operationSelector; }
    AimStyleSelector* getAimStyleSelector() const { return aimStyleSelector; }

    // White by night, black by day.
    static eng::Color4B getTextColor();

    // The settings dialog created last; none once it is gone.
    static GameSettingLayer* instance;

protected:
    OperationSelector* operationSelector = nullptr;
    AimStyleSelector* aimStyleSelector = nullptr;
};
