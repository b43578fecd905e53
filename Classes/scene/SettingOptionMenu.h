#pragma once
// The confirm and reset buttons of both control editors. Confirm rebuilds
// the settings dialog's selector and closes the editor holding this menu;
// reset runs the editor's own action.
#include "engine/core/Node.h"
#include "engine/ui/MenuItem.h"

class RvTextButton;

class SettingOptionMenu : public eng::Node {
public:
    static SettingOptionMenu* create(const eng::MenuItem::Callback& onReset);
    bool initWithReset(const eng::MenuItem::Callback& onReset);

    RvTextButton* getConfirmButton() const { return confirmButton; }
    RvTextButton* getResetButton() const { return resetButton; }

protected:
    void confirm();

    RvTextButton* confirmButton = nullptr;
    RvTextButton* resetButton = nullptr;
};
