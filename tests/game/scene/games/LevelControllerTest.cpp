// Levels of the main mode rise with the kills since the last level-up.
#include "DisplaysFixture.h"
#include "scene/games/GameLevelController.h"

using namespace displaystest;

namespace {

// Each case writes kill counts straight into the session state, steps a frame and reads the rank
// back from GlobalData. SetUp takes the goals from the Main mode's own data, so the cases hold
// when those numbers change. Ranks start at 1, so goals[n - 1] is the goal of rank n.
class LevelTest : public DisplaysTest {
protected:
    void SetUp() override {
        DisplaysTest::SetUp();
        goals = EnemyModeDataManager::getInstance()->getEnemyModeData(Main).killGoals;
        // The first case climbs to rank 3. A fatal failure here also keeps the test body from
        // indexing a short list.
        ASSERT_GE(goals.size(), 3u);
        levels = GameLevelController::create();
        scene->addChild(levels);
    }
    std::vector<int> goals;
    GameLevelController* levels = nullptr;
};

TEST_F(LevelTest, GoalReachedRaisesTheLevelAndRestartsTheCount) {
    RunState* data = &levels->getSession().state;
    GlobalData* global = GlobalData::getInstance();
    data->levelKills = goals[0] - 1;
    step();
    EXPECT_EQ(global->getEnemyModeRank(), 1);
    data->levelKills = goals[0];
    // The run's total is set too, to show that a level-up clears levelKills alone.
    data->kills = goals[0];
    step();
    EXPECT_EQ(global->getEnemyModeRank(), 2);
    EXPECT_EQ(data->levelKills, 0);
    EXPECT_EQ(data->kills, goals[0]);
    EXPECT_EQ(logLinesContaining("@升级了...当前等级:2"), 1);
    // One level per frame at most, and the next goal is the next level's.
    data->levelKills = goals[1] - 1;
    step();
    EXPECT_EQ(global->getEnemyModeRank(), 2);
    data->levelKills = goals[1];
    step();
    EXPECT_EQ(global->getEnemyModeRank(), 3);
}

TEST_F(LevelTest, LastLevelKeepsCounting) {
    RunState* data = &levels->getSession().state;
    GlobalData* global = GlobalData::getInstance();
    const int last = static_cast<int>(goals.size());
    global->setEnemyModeRank(last);
    data->levelKills = goals.back() + 5;
    step();
    EXPECT_EQ(global->getEnemyModeRank(), last);
    EXPECT_EQ(data->levelKills, goals.back() + 5);
}

}  // namespace
