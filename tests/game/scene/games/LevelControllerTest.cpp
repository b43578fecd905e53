// Levels of the main mode rise with the kills since the last level-up.
#include "DisplaysFixture.h"
#include "scene/games/GameLevelController.h"

using namespace displaystest;

namespace {

class LevelTest : public DisplaysTest {
protected:
    void SetUp() override {
        DisplaysTest::SetUp();
        goals = EnemyModeDataManager::getInstance()->getEnemyModeData(Main).killGoals;
        ASSERT_GE(goals.size(), 3u);
        scene->addChild(GameLevelController::create());
    }
    std::vector<int> goals;
};

TEST_F(LevelTest, GoalReachedRaisesTheLevelAndRestartsTheCount) {
    GameData* data = GameData::getInstance();
    GlobalData* global = GlobalData::getInstance();
    data->levelKillCount = goals[0] - 1;
    step();
    EXPECT_EQ(global->getEnemyModeRank(), 1);
    data->levelKillCount = goals[0];
    data->killCount = goals[0];
    step();
    EXPECT_EQ(global->getEnemyModeRank(), 2);
    EXPECT_EQ(data->levelKillCount, 0);
    EXPECT_EQ(data->killCount, goals[0]);
    EXPECT_EQ(logLinesContaining("@升级了...当前等级:2"), 1);
    // One level per frame at most, and the next goal is the next level's.
    data->levelKillCount = goals[1] - 1;
    step();
    EXPECT_EQ(global->getEnemyModeRank(), 2);
    data->levelKillCount = goals[1];
    step();
    EXPECT_EQ(global->getEnemyModeRank(), 3);
}

TEST_F(LevelTest, LastLevelKeepsCounting) {
    GameData* data = GameData::getInstance();
    GlobalData* global = GlobalData::getInstance();
    const int last = static_cast<int>(goals.size());
    global->setEnemyModeRank(last);
    data->levelKillCount = goals.back() + 5;
    step();
    EXPECT_EQ(global->getEnemyModeRank(), last);
    EXPECT_EQ(data->levelKillCount, goals.back() + 5);
}

}  // namespace
