// One main-mode run along its road, and the ways a run ends.
#include <vector>

#include "SessionFixture.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/FeverEnergyBar.h"
#include "scene/games/GameReadyEffect.h"
#include "scene/games/LifeNode.h"
#include "scene/games/ScoreNode.h"

using namespace eng;

namespace sessiontest {
namespace {

int innermostScore(int kind) {
    std::vector<float> rates;
    std::vector<int> scores;
    EnemyNode::getRadiusRateAndScore(kind, rates, scores);
    for (size_t i = 0; i < rates.size(); ++i)
        if (rates[i] > 0) return scores[i];
    return -1;
}

TEST_F(SessionTest, MainModeRunFollowsItsRoad) {
    store()->setValue(OperationType, 0);  // shoot buttons: the whole window aims
    store()->setValue(GuideDone, 1);
    store()->setFloatValue(Sensitivity, 1.5f);
    startRun(Main, 1);
    GameLayerBase* layer = run();
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(sceneType(), Game);

    // The entry animation, then the 3-2-1-GO countdown: the run starts 2.8 s after it appears.
    until([&] { return AppHarness::firstChildOf<GameReadyEffect>(layer) != nullptr; }, 3);
    ASSERT_NE(AppHarness::firstChildOf<GameReadyEffect>(layer), nullptr);
    EXPECT_FALSE(layer->getRunStarted());
    EXPECT_FALSE(layer->getGameOperation()->getReady());
    const double ready = until([&] { return layer->getRunStarted(); }, 5);
    EXPECT_NEAR(ready, 2.8, 2.5 / 60);
    EXPECT_TRUE(layer->getGameOperation()->getReady());
    EXPECT_EQ(AppHarness::firstChildOf<GameReadyEffect>(layer), nullptr);

    // The first target, 250..500 units (times the kind's distance rate) from the crosshair.
    EnemyCreator* creator = layer->getEnemyCreator();
    until([&] { return !creator->getEnemyNodes().empty(); }, 2);
    ASSERT_FALSE(creator->getEnemyNodes().empty());
    const float rate = GlobalData::getInstance()->getCurrentEnemyDistanceRate();
    const float d = creator->getEnemyNodes().front()->getWorldPosition().distance(centre());
    EXPECT_GE(d, 250 * rate - 1);
    EXPECT_LE(d, 500 * rate + 1);

    // A drag moves the map against the finger by movement x sensitivity x 1.2.
    GameMap* map = layer->getGameMap();
    const Vec2 before = map->getPosition();
    h().drag(Vec2(700, 400), Vec2(800, 350), 5);
    const Vec2 moved = map->getPosition() - before;
    EXPECT_NEAR(moved.x, -100 * 1.5f * 1.2f, 0.5);
    EXPECT_NEAR(moved.y, 50 * 1.5f * 1.2f, 0.5);

    // A bullseye through the second trigger (space) kills and scores the ring's points.
    GameData* data = GameData::getInstance();
    ScoreNode* score = layer->getScoreNode();
    RefPtr<EnemyNode> target = targetAtCrosshair();
    ASSERT_NE(target.get(), nullptr);
    const int kills = data->killCount, hits = data->hitCount, shots = data->shotCount;
    const int points = score->getCurrentScore();
    h().key(SDLK_SPACE);
    EXPECT_TRUE(target->getDead());
    EXPECT_EQ(data->killCount, kills + 1);
    EXPECT_EQ(data->hitCount, hits + 1);
    EXPECT_EQ(data->shotCount, shots + 1);
    EXPECT_EQ(score->getCurrentScore(), points + innermostScore(target->getKind()));

    // A second hit right after: a lightning feeds the fever bar.
    FeverEnergyBar* fever = layer->getFeverEnergyBar();
    ASSERT_NE(fever, nullptr);
    const float energy = fever->getEnergy();
    targetAtCrosshair();
    rightClick();
    h().frames(1);
    EXPECT_EQ(data->killCount, kills + 2);
    EXPECT_GT(fever->getEnergy(), energy);

    // A shot at nothing: a miss that drains the fever bar and leaves a mark on the map.
    creator->removeAllEnemys();
    const float charged = fever->getEnergy();
    const size_t mapChildren = map->getChildren().size();
    h().key(SDLK_SPACE);
    EXPECT_EQ(data->missCount, 1);
    EXPECT_LT(fever->getEnergy(), charged);
    EXPECT_EQ(map->getChildren().size(), mapChildren + 1);

    // Left alone, a target counts down and attacks; the landed attack takes the
    // single life and ends the run on the result screen.
    until([&] { return layer->getUnderAttack(); }, 20);
    ASSERT_TRUE(layer->getUnderAttack());
    EXPECT_EQ(layer->getLifeNode()->getCurrentLifeNumber(), 0);
    EXPECT_FALSE(layer->getGameOperation()->getEnableTouch());
    until([] { return sceneType() == GameOver; }, 8);
    EXPECT_EQ(sceneType(), GameOver);
    EXPECT_EQ(data->lifeCount, 0);
    EXPECT_GE(data->killCount, 2);
    EXPECT_GT(data->score, 0);
    h().frames(1);  // the switch happens with the next frame
    EXPECT_EQ(run(), nullptr);
}

TEST_F(SessionTest, TimeOverDuringAnAttackWaitsForTheAttackToEnd) {
    store()->setValue(GuideDone, 1);
    GameData::getInstance()->autoPlay = true;  // keeps the targets from attacking for the minute
    startRun(Main, 1);
    GameLayerBase* layer = run();
    ASSERT_TRUE(untilStarted());
    DownTimeNode* clock = layer->getDownTimeNode();
    until([&] { return clock->getCurrentTime() <= 1; }, 61);
    ASSERT_EQ(clock->getCurrentTime(), 1);
    ASSERT_FALSE(layer->getGameStopped());

    // An attack lands with under a second to go; the countdown reaches zero during the shake.
    layer->onEnemyAttacked();
    until([&] { return clock->getCurrentTime() == 0; }, 1.2);
    EXPECT_TRUE(layer->getTimeOverPending());
    EXPECT_FALSE(layer->getTimeUp());
    EXPECT_FALSE(layer->getGameStopped());
    EXPECT_TRUE(layer->getUnderAttack());

    // With the single life gone, the end of the attack ends the run as a lost life.
    until([&] { return layer->getGameStopped(); }, 2);
    EXPECT_TRUE(layer->getGameStopped());
    EXPECT_FALSE(layer->getTimeUp());
    until([] { return sceneType() == GameOver; }, 4);
    EXPECT_EQ(sceneType(), GameOver);
    EXPECT_EQ(GameData::getInstance()->lifeCount, 0);
}

TEST_F(SessionTest, ZenDrillEndsOnTheFirstMiss) {
    store()->setValue(GuideDone, 1);
    store()->setValue(OperationType, 1);
    startRun(ZenMode, 1);
    GameLayerBase* layer = run();
    ASSERT_TRUE(untilStarted());
    // Kill one first, so a good average is on the board when the miss comes.
    targetAtCrosshair();
    h().key(SDLK_SPACE);
    EXPECT_EQ(GameData::getInstance()->killCount, 1);
    layer->getEnemyCreator()->removeAllEnemys();
    h().key(SDLK_SPACE);
    EXPECT_TRUE(layer->getGameStopped());
    EXPECT_FALSE(layer->getTimeUp());
    until([] { return sceneType() == TrainingGameOver; }, 4);
    EXPECT_EQ(sceneType(), TrainingGameOver);
    const GameData* data = GameData::getInstance();
    EXPECT_EQ(data->missCount, 1);
    EXPECT_FALSE(data->goalReached);
    EXPECT_FALSE(data->rankUp);
    EXPECT_EQ(store()->getEnemyModeRank(ZenMode), 1);
}

TEST_F(SessionTest, AnEmptyShotDoesNotEndOtherDrills) {
    store()->setValue(GuideDone, 1);
    store()->setValue(OperationType, 1);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    run()->getEnemyCreator()->removeAllEnemys();
    h().key(SDLK_SPACE);
    EXPECT_EQ(GameData::getInstance()->missCount, 1);
    EXPECT_FALSE(run()->getGameStopped());
    // The basic drill runs to its countdown: a time-over ending.
    until([] { return run() == nullptr || run()->getGameStopped(); }, 25);
    ASSERT_NE(run(), nullptr);
    EXPECT_TRUE(run()->getTimeUp());
    until([] { return sceneType() == TrainingGameOver; }, 4);
    EXPECT_EQ(sceneType(), TrainingGameOver);
    EXPECT_EQ(GameData::getInstance()->playTime, 20);
}

}  // namespace
}  // namespace sessiontest
