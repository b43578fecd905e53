#pragma once
// The two control schemes side by side as cards: a tap on a card stores
// it as `OperationType`; the chosen card is framed and shows its
// custom-layout button, which opens that scheme's editor. On the desktop a
// mouse-look block sits beside them: its switch (stored as `MouseLook`), the
// mouse's DPI and the cm of travel per field width, which set the sensitivity.
// Where a game controller is connected or a gyroscope reads, a button opens
// their settings (PadBoard).
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/MenuItem.h"

namespace eng {
class Menu;
class Scale9Sprite;
}
class RvLabel;
class RvTextButton;

class OperationSelector : public eng::Node {
public:
    static constexpr int kSchemeCount = 2;

    static OperationSelector* create();
    bool init() override;

    // Frames the stored scheme's card and shows only its custom-layout button.
    void refreshUI();

    RvTextButton* getCustomButton(int scheme) const;
    eng::MenuItem* getCard(int scheme) const;
    RvLabel* getTitleLabel(int scheme) const;
    std::vector<RvLabel*> getPartLabels(int scheme) const;
    eng::Vec2 getCardPosition(int scheme) const;
    eng::Scale9Sprite* getSelectionFrame() const { return selectionFrame; }

    // The stored scheme, 1 (split screen) when the stored value is unknown.
    static int getStoredScheme();

    // Mouse-look steps: the switch, the DPI table (wrapping at its ends) and
    // the travel: by half a cm to the next half, or by a tenth when `fine`,
    // kept within the travels the run's sensitivity bounds allow. A travel or
    // DPI step stores the sensitivity that gives that travel.
    void toggleMouseLook();
    void stepDpi(int by);
    void stepCm(int by, bool fine = false);
    // The stored DPI and the travel per width shown, in tenths of a cm (from
    // the whole-cm key of older versions, or from the sensitivity until one is chosen).
    static int getMouseDpi();
    static int getMouseCmTenths();
    RvTextButton* getMouseLookButton() const { return mouseLookButton; }
    RvLabel* getSensitivityLabel() const { return sensitivityLabel; }
    // Shown only while a controller or a gyroscope is there.
    RvTextButton* getPadButton() const { return padButton; }
    RvLabel* getCmLabel() const { return cmLabel; }
    // The tenth-of-a-cm buttons, 0 down and 1 up.
    RvTextButton* getCmFineButton(int up) const { return cmFineButtons[up != 0 ? 1 : 0]; }

protected:
    void onCardPressed(int scheme);
    void openEditor(int scheme);

    std::vector<RvTextButton*> customButtons;
    eng::Scale9Sprite* selectionFrame = nullptr;
    std::vector<eng::Vec2> cardPositions;

    void createMouseLook(eng::Menu* menu);
    void refreshMouseLook();

    void createPadButton(eng::Menu* menu);
    void refreshPadButton();
    RvTextButton* padButton = nullptr;

    RvTextButton* mouseLookButton = nullptr;
    RvLabel* dpiLabel = nullptr;
    RvLabel* cmLabel = nullptr;
    RvLabel* sensitivityLabel = nullptr;
    RvTextButton* cmFineButtons[2] = {nullptr, nullptr};

    std::vector<eng::MenuItem*> cards;
    std::vector<RvLabel*> titleLabels;
    std::vector<std::vector<RvLabel*>> partLabels;
};
