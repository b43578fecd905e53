#pragma once
// The main-mode result screen: the score flies in, then five achievement
// rows appear one by one and each reward grows the score as it counts up
// with a tick; a tap applies everything at once. Then the weapon card and
// the menu fly in, and a new best gets its stamp and fireworks. The numbers
// come from the run's result, stored when the run ended.
#include <functional>
#include <string>
#include <vector>

#include "run/RunResult.h"
#include "scene/GameOverLayerBase.h"

namespace eng {
class EventListener;
class Sprite;
}
class RvLabel;
class RvNumberLabel;
class GLSPrite;

class GameOverLayer : public GameOverLayerBase {
public:
    static GameOverLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void initScore();
    void initAchievement(bool animate);
    void showAchievementEnd();
    void initBox();
    void showNewrecord();
    // Every touch down on the screen (always swallowed): skips the counting.
    void onTouchDown();

    eng::Node* getAchievementContainer() const { return achievementContainer; }
    bool getRowsFinished() const { return rowsFinished; }
    eng::Sprite* getNewRecordStamp() const { return newRecordStamp; }
    // The growing score; the rows change it.
    RvNumberLabel* getScoreLabel() const { return scoreLabel; }
    const run::RunResult& getResult() const { return result; }

    // The reward percentage of each row for the run's figures.
    static int hitRateReward(int hitRate);
    static int averageTimeReward(float averageTime);
    static int playTimeReward(int playTime);

protected:
    run::RunResult result;
    RvNumberLabel* scoreLabel = nullptr;
    RvNumberLabel* bestLabel = nullptr;
    eng::Node* achievementContainer = nullptr;
    GLSPrite* weaponCard = nullptr;
    float gameTimeRowY = 0;
    bool rowsFinished = false;
    eng::Sprite* newRecordStamp = nullptr;
};

// One row of the main-mode result screen.
class AchievementItem : public eng::Node {
public:
    static AchievementItem* create(const std::string& title, int number, const std::string& unit, float factor);
    // Reveals the row and grows `score` by its reward to `target`; the seconds it takes.
    float show(int rewardPercent, int target, RvNumberLabel* score, bool animate);
    RvNumberLabel* getConntentLabel() const { return contentLabel; }
    RvLabel* getTitleLabel() const { return titleLabel; }
    // Values start at valueX and the underline spans 0..width; the screen
    // gives every row the same columns, wide enough for its longest texts.
    void setColumns(float valueX, float width);
    // The room the row's title and value need as they are now.
    float getTitleWidth() const;
    float getValueWidth() const;

protected:
    bool initWithRow(const std::string& title, int number, const std::string& unit, float factor);

    RvLabel* titleLabel = nullptr;
    bool tickAllowed = true;
    RvNumberLabel* contentLabel = nullptr;
    RvNumberLabel* rewardBadge = nullptr;
    eng::Sprite* underline = nullptr;
    float rowWidth = 420;
};

// Runs the rows' steps one after another, each when the last has finished.
class AchItemActionPlayer : public eng::Node {
public:
    using Step = std::function<float()>;
    static AchItemActionPlayer* create(const std::vector<Step>& steps, int index);
    void showNextFunction();

protected:
    int index = 0;
    std::vector<Step> steps;
};
