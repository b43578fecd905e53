#pragma once
// The board with the line charts of the last main-mode runs: scores, and
// average reaction times drawn upside down so a better run stands higher.
// One button switches between them. The pages after it draw each mode's
// whole run log, one point a day; the arrow buttons, the arrow keys,
// PageUp/PageDown and the wheel turn the pages.
#include <vector>

#include "data/EnemyModeType.h"
#include "scene/BaseBoard.h"
#include "scene/ChartHistory.h"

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

    // Page 0 is the chart above; page 1 + i is the mode kPageModes[i].
    static int pageCount();
    static EnemyModeType pageMode(int page);
    int getPage() const { return page; }
    // Past either end it wraps around.
    void showPage(int index);
    void turnPage(int delta) { showPage(page + delta); }
    // The runs the mode pages draw; read from the run log when the board is made.
    void setLoggedRuns(const std::vector<chart::LoggedRun>& runs);
    // The shown mode page's parts (null on page 0).
    eng::Node* getModePage() const { return modePage; }
    RvLabel* getEmptyLabel() const { return emptyLabel; }
    RvTextButton* getPreviousButton() const { return previousButton; }
    RvTextButton* getNextButton() const { return nextButton; }
    RvLabel* getPageLabel() const { return pageLabel; }

    void onEnter() override;

protected:
    void initButton();
    void initPaging();
    eng::Node* drawModePage(EnemyModeType mode);

    RvTextButton* scoreButton = nullptr;
    RvTextButton* reactionButton = nullptr;
    eng::Node* scoreChart = nullptr;
    eng::Node* reactionChart = nullptr;
    RvLabel* subtitleLabel = nullptr;
    bool showingScores = true;

    int page = 0;
    std::vector<chart::LoggedRun> loggedRuns;
    eng::Node* modePage = nullptr;
    RvLabel* emptyLabel = nullptr;
    RvTextButton* previousButton = nullptr;
    RvTextButton* nextButton = nullptr;
    RvLabel* pageLabel = nullptr;
};
