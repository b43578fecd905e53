#pragma once
// The finder's result board over its stopped run: the proposed sensitivity
// beside the current one, a small chart of each block's score over its
// sensitivity (log scale, 0.1 to 10) with the proposal and the current value
// marked, each block's figures in a list, and Accept or Keep. The back key keeps.
#include <functional>
#include <vector>

#include "run/SensitivitySearch.h"
#include "scene/BaseBoard.h"

namespace eng {
class Sprite;
}
class RvTextButton;

class SensitivityFinderBoard : public BaseBoard {
public:
    enum Choice { Accept = 0, Keep = 1 };
    using Chosen = std::function<void(Choice)>;

    // `chosen` gets the button pressed, once.
    static SensitivityFinderBoard* create(const run::SensitivitySearch& search, const Chosen& chosen);

    RvTextButton* getAcceptButton() const { return acceptButton; }
    RvTextButton* getKeepButton() const { return keepButton; }
    RvLabel* getProposalLabel() const { return proposalLabel; }
    const std::vector<eng::Sprite*>& getBlockPoints() const { return points; }
    const run::SensitivitySearch& getSearch() const { return search; }

    void onKeyBack() override;

private:
    bool initWithSearch(const run::SensitivitySearch& search, const Chosen& chosen);
    void initChart();
    void initList();
    void choose(Choice c);

    run::SensitivitySearch search{1.f};
    Chosen chosen;
    bool done = false;
    RvTextButton* acceptButton = nullptr;
    RvTextButton* keepButton = nullptr;
    RvLabel* proposalLabel = nullptr;
    std::vector<eng::Sprite*> points;
};
