// Drill results across restarts: the ranks unlocked one after another
// through the next button, and the best at the top rank.
#include <algorithm>

#include "game/scene/StoredFixture.h"

#include "data/GlobalData.h"
#include "engine/core/Director.h"
#include "scene/HomeLayer.h"
#include "scene/TrainingGameOverLayer.h"
#include "scene/TrainingModeItem.h"
#include "scene/TrainingModeLayer.h"
#include "view/RecycleScrollLayer.h"
#include "view/RvNumberLabel.h"
#include "view/RvScaleButton.h"

using namespace eng;
using stored::StoredTest;

namespace {

class DrillResultsTest : public StoredTest {
protected:
    // Home's training button, then the carousel swiped until `drill` is in the centre.
    void openSelectionOn(EnemyModeType drill) {
        tapNode(screen<HomeLayer>()->getButton("btn_trainmode.png"));
        ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
        const Size win = Director::getInstance()->getWinSize();
        for (int i = 0; i < 8 && GlobalData::getInstance()->getEnemyModeType() != drill; ++i) {
            harness->drag(Vec2(win.width / 4, win.height / 2 - 100), Vec2(win.width / 4, win.height / 2 + 100));
            harness->advance(1.0);
        }
        ASSERT_EQ(GlobalData::getInstance()->getEnemyModeType(), drill);
    }
    TrainingModeItem* centreItem() {
        TrainingModeLayer* s = screen<TrainingModeLayer>();
        return s ? dynamic_cast<TrainingModeItem*>(s->getCarousel()->getItem(TrainingModeLayer::getRememberedIndex()))
                 : nullptr;
    }
    // From a run asked for to its result screen, settled with its menu in.
    TrainingGameOverLayer* awaitResult() {
        EXPECT_TRUE(waitFor([] { return sceneType() == SceneType::Game; }, 3.0));
        EXPECT_TRUE(waitFor([this] { return screen<TrainingGameOverLayer>() != nullptr; }, 60.0));
        harness->advance(2.0);
        return screen<TrainingGameOverLayer>();
    }
};

// Home, the selection, the basic drill and its result, then the next button
// rank after rank to the top; the app restarted in the middle and at the end.
TEST_F(DrillResultsTest, RanksUnlockedThroughTheNextButtonAndTheTopRankBestSurviveRestarts) {
    autoPlay(true);
    openSelectionOn(JiChu);
    ASSERT_EQ(centreItem()->getRank(), 1);
    tapNode(screen<TrainingModeLayer>()->getPlayButton());
    std::vector<int> topScores;
    for (int rank = 1; rank <= 6; ++rank) {
        SCOPED_TRACE(rank);
        TrainingGameOverLayer* result = awaitResult();
        ASSERT_NE(result, nullptr);
        const GameData* d = GameData::getInstance();
        ASSERT_TRUE(d->goalReached);
        EXPECT_EQ(d->rankUp, rank < 6);
        EXPECT_EQ(UserData::getInstance()->getEnemyModeRank(JiChu), std::min(rank + 1, 6));
        if (rank < 6) {
            EXPECT_EQ(result->getBestLabel(), nullptr);
            EXPECT_EQ(UserData::getInstance()->getEnemyModeBestScore(JiChu), 0);
        } else {
            topScores.push_back(d->score);
            ASSERT_NE(result->getBestLabel(), nullptr);
            EXPECT_EQ(result->getBestLabel()->getString(), "Best " + std::to_string(d->score));
            EXPECT_EQ(UserData::getInstance()->getEnemyModeBestScore(JiChu), d->score);
        }
        if (rank == 3) {
            // Back to the selection, restart: the list is built on the new rank.
            tapNode(result->getBackButton());
            ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
            EXPECT_EQ(centreItem()->getRank(), 4);
            restart();
            autoPlay(true);
            openSelectionOn(JiChu);
            EXPECT_EQ(centreItem()->getRank(), 4);
            EXPECT_EQ(GlobalData::getInstance()->getEnemyModeRank(), 4);
            tapNode(screen<TrainingModeLayer>()->getPlayButton());
            continue;
        }
        ASSERT_EQ(result->getSecondButton()->getTagString(), rank < 6 ? "next" : "replay");
        tapNode(result->getSecondButton());
        ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Game; }, 1.0));
        EXPECT_EQ(GlobalData::getInstance()->getEnemyModeRank(), std::min(rank + 1, 6));
    }
    // The replay at the top rank: the best is the higher of the two.
    TrainingGameOverLayer* result = awaitResult();
    ASSERT_NE(result, nullptr);
    topScores.push_back(GameData::getInstance()->score);
    const int best = *std::max_element(topScores.begin(), topScores.end());
    EXPECT_EQ(UserData::getInstance()->getEnemyModeBestScore(JiChu), best);
    tapNode(result->getBackButton());
    ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));

    restart();
    const stored::StoredResults s = storedResults();
    EXPECT_EQ(s.ranks[JiChu], 6);
    EXPECT_EQ(s.bests[JiChu], best);
    // No other drill and no main-mode figure moved.
    for (int m = Fangshoufanji; m <= Main; ++m) {
        EXPECT_EQ(s.ranks[static_cast<size_t>(m)], 1) << m;
        EXPECT_EQ(s.bests[static_cast<size_t>(m)], 0) << m;
    }
    EXPECT_EQ(s.bestScore, 0);
    EXPECT_EQ(s.scores, "");
    // The next top-rank result starts from the stored best.
    autoPlay(true);
    openSelectionOn(JiChu);
    EXPECT_EQ(centreItem()->getRank(), 6);
    tapNode(screen<TrainingModeLayer>()->getPlayButton());
    result = awaitResult();
    ASSERT_NE(result, nullptr);
    const int after = std::max(best, GameData::getInstance()->score);
    EXPECT_EQ(result->getBestLabel()->getString(), "Best " + std::to_string(after));
    EXPECT_EQ(UserData::getInstance()->getEnemyModeBestScore(JiChu), after);
}

// Zen at the top rank keeps the lowest average reaction time of its runs.
TEST_F(DrillResultsTest, ZenTopRankBestReactionTimeSurvivesARestart) {
    UserData::getInstance()->setEnemyModeRank(ZenMode, 6);
    restart();
    std::vector<float> averages;
    for (int launch = 0; launch < 2; ++launch) {
        SCOPED_TRACE(launch);
        autoPlay(true);
        openSelectionOn(ZenMode);
        EXPECT_EQ(centreItem()->getRank(), 6);
        tapNode(screen<TrainingModeLayer>()->getPlayButton());
        TrainingGameOverLayer* result = awaitResult();
        ASSERT_NE(result, nullptr);
        const float average = GameData::getInstance()->averageTime;
        ASSERT_GT(average, 0.f);
        averages.push_back(average);
        const float best = *std::min_element(averages.begin(), averages.end());
        char text[32];
        std::snprintf(text, sizeof text, "Best %.2fs", static_cast<double>(best));
        ASSERT_NE(result->getBestLabel(), nullptr);
        EXPECT_EQ(result->getBestLabel()->getString(), text);
        tapNode(result->getBackButton());
        ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
        seed += 4;  // the next launch plays another run
        restart();
        EXPECT_FLOAT_EQ(UserData::getInstance()->getFloatValue(ZenBestReactionTime), best);
        EXPECT_EQ(UserData::getInstance()->getEnemyModeRank(ZenMode), 6);
    }
}

}  // namespace
