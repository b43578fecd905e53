#pragma once
// The board with the line charts of the last main-mode runs: scores, and
// average reaction times drawn upside down so a better run stands higher.
// One button switches between them.
#include <vector>

#include "scene/BaseBoard.h"

class RvLabel;
class RvTextButton;

class AchievementChart : public BaseBoard {
public:
    static AchievementChart* create();
    bool initWithSize(const eng::Size& size) override;

    // Both lists oldest first. Draws both charts and shows the scores.
    void setChartData(const std::vector<float>& scores, const std::vector<float>& reactionTimes);
    void showState(bool showScores);
    // A node on the board with the five axis labels, the points and the
    // lines between them. The axis spans 0 to 4 units, the unit being the
    // smallest multiple of `baseUnit` that lets it reach the largest value.
    eng::Node* drawChart(const std::vector<float>& values, float baseUnit, bool integerLabels, bool inverted);

    RvTextButton* getScoreButton() const { return scoreButton; }
    RvTextButton* getReactionButton() const { return reactionButton; }
    eng::Node* getScoreChart() const { return scoreChart; }
    eng::Node* getReactionChart() const { return reactionChart; }
    RvLabel* getSubtitleLabel() const { return subtitleLabel; }

protected:
    void initButton();

    RvTextButton* scoreButton = nullptr;
    RvTextButton* reactionButton = nullptr;
    eng::Node* scoreChart = nullptr;
    eng::Node* reactionChart = nullptr;
    RvLabel* subtitleLabel = nullptr;
};
