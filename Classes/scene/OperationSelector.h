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

    // Mouse-look steps: the switch, the DPI and cm tables (wrapping at their
    // ends); a cm or DPI step stores the sensitivity that gives that travel.
    void toggleMouseLook();
    void stepDpi(int by);
    void stepCm(int by);
    // The stored DPI and the cm per width shown (from the sensitivity until one is chosen).
    static int getMouseDpi();
    static int getMouseCm();
    RvTextButton* getMouseLookButton() const { return mouseLookButton; }
    RvLabel* getSensitivityLabel() const { return sensitivityLabel; }
    // Shown only while a controller or a gyroscope is there.
    RvTextButton* getPadButton() const { return padButton; }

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

    std::vector<eng::MenuItem*> cards;
    std::vector<RvLabel*> titleLabels;
    std::vector<std::vector<RvLabel*>> partLabels;
};
