#pragma once
// One drill button of the training selection, also the rank badge of the
// training result screen: the rank's own pictures and the drill's name.
#include "data/EnemyModeType.h"
#include "view/RecycleScrollNode.h"

namespace eng {
class Sprite;
}
class RvLabel;

class TrainingModeItem : public RecycleScrollNode {
public:
    static TrainingModeItem* create(int listIndex, EnemyModeType drill);

    void changeTexture(bool selected);
    void selected() override;
    void noSelected() override;
    // The picture's size; the selected picture's visible plate is 88 smaller.
    eng::Size getSize() const;
    // The plate as drawn.
    eng::Rect getPickArea() const override;

    int getRank() const { return rank; }
    bool isSelected() const { return isSelectedLook; }

    static constexpr float kButtonScale = 0.85f;

protected:
    bool initWithDrill(int listIndex, EnemyModeType drill);

    int listIndex = 0;
    int rank = 1;
    eng::Sprite* buttonSprite = nullptr;
    RvLabel* nameLabel = nullptr;
    EnemyModeType drill = JiChu;
    bool isSelectedLook = false;
};

// The goal of a drill's current rank, in the frame of that rank.
class TrainingItemInfo : public eng::Node {
public:
    static TrainingItemInfo* create();
    bool init() override;

    void resetInfoWithType(EnemyModeType drill);
    void changeTitle(const std::string& text);
    // The goal text of the drill at its stored rank, in the current language.
    static std::string goalText(EnemyModeType drill);

    eng::Node* getFrame() const { return frame; }
    RvLabel* getGoalLabel() const { return goalLabel; }
    RvLabel* getTitleLabel() const { return titleLabel; }

    // Width of the goal's lines, inside the 820-wide frames.
    static constexpr float kGoalWidth = 740.f;

protected:
    eng::Node* frame = nullptr;
    RvLabel* goalLabel = nullptr;
    RvLabel* titleLabel = nullptr;
};
