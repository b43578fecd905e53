#pragma once
// The result screen of a training drill: the verdict, the drill's rank
// badge, the goal of the current (maybe new) rank and, at the top rank,
// the drill's best result; beside the goal, the run's accuracy, shots, hits
// and average reaction time.
#include <array>

#include "run/RunResult.h"
#include "scene/GameOverLayerBase.h"

class RvLabel;
class RvNumberLabel;
class TrainingModeItem;
class TrainingItemInfo;

class TrainingGameOverLayer : public GameOverLayerBase {
public:
    static TrainingGameOverLayer* create();
    bool init() override;

    void initScore();
    void initTrainingResult();
    void initTrainingModeTargetInfo();
    void showBestScore();
    void initRunFigures();

    RvNumberLabel* getScoreLabel() const { return scoreLabel; }
    RvLabel* getVerdictLabel() const { return verdictLabel; }
    RvLabel* getNoteLabel() const { return noteLabel; }
    RvLabel* getMissLabel() const { return missLabel; }
    RvNumberLabel* getBestLabel() const { return bestLabel; }
    TrainingItemInfo* getTargetInfo() const { return targetInfo; }
    enum Figure { AccuracyFigure, ShotsFigure, HitsFigure, ReactionFigure, FigureCount };
    RvLabel* getFigureLabel(Figure f) const { return figureLabels[f]; }

    const run::RunResult& getResult() const { return result; }

protected:
    run::RunResult result;
    RvNumberLabel* scoreLabel = nullptr;
    float menuHeight = 0;
    bool newRankShown = false;
    TrainingModeItem* rankBadge = nullptr;
    RvLabel* verdictLabel = nullptr;
    RvLabel* noteLabel = nullptr;
    RvLabel* missLabel = nullptr;
    RvNumberLabel* bestLabel = nullptr;
    TrainingItemInfo* targetInfo = nullptr;
    std::array<RvLabel*, FigureCount> figureLabels{};
};
