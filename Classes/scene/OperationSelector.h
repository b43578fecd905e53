#pragma once
// The two control schemes side by side as cards: a tap on a card stores
// it as `OperationType`; the chosen card is framed and shows its
// custom-layout button, which opens that scheme's editor.
#include <vector>

#include "engine/core/Node.h"
#include "engine/ui/MenuItem.h"

namespace eng {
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

protected:
    void onCardPressed(int scheme);
    void openEditor(int scheme);

    std::vector<RvTextButton*> customButtons;
    eng::Scale9Sprite* selectionFrame = nullptr;
    std::vector<eng::Vec2> cardPositions;

    std::vector<eng::MenuItem*> cards;
    std::vector<RvLabel*> titleLabels;
    std::vector<std::vector<RvLabel*>> partLabels;
};
