// The mode table: every row, the derived decoy rows and the names.
#include "DataFixture.h"
#include "data/EnemyModeDataManager.h"
#include "data/LanguageService.h"

using datatest::ChineseDataTest;
using datatest::DataTest;

namespace {

// The expected values for one mode. The leaderboard is checked only for having an id or not, and
// both lists are ordered by rank: rank 1 is index 0, rank 6 is index 5.
struct ModeRow {
    EnemyModeType type;
    const char* nameKey;
    float timeLimit;
    bool hasLives, surviveGoal, hasLeaderboard;
    std::vector<int> kinds, goals;
};

// Built once on first use and shared by the tests that walk over all rows. A kind may repeat
// across ranks: Zhangaiwu at rank 3 reads index 2, which is kind 2 with a goal of 2, the same kind
// as at rank 2.
const std::vector<ModeRow>& modeRows() {
    static const std::vector<ModeRow> rows = {
        {JiChu, "基础", 20, false, false, true, {1, 2, 3, 4, 5, 6}, {20, 25, 30, 30, 30, 30}},
        {Fangshoufanji, "防守反击", 20, false, false, true, {1, 2, 3, 4, 5, 6}, {15, 15, 15, 15, 15, 15}},
        {Yali, "压力", 15, true, true, true, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 20, 20}},
        {Yidong, "基础移动靶", 20, false, false, true, {1, 2, 3, 4, 5, 6}, {20, 20, 20, 20, 20, 20}},
        {Duilie, "队列移动靶", 20, false, false, true, {1, 2, 3, 4, 5, 5}, {15, 20, 25, 30, 30, 30}},
        {Ganrao, "干扰", 20, true, true, true, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 25, 30}},
        {Zhangaiwu, "障碍物", 30, true, false, false, {1, 2, 2, 3, 4, 5}, {1, 1, 2, 3, 3, 4}},
        {Saoche, "扫车", 30, true, false, false, {1, 2, 3, 4, 5, 6}, {1, 1, 2, 2, 3, 3}},
        {ZenMode, "Zen", 15, false, false, true, {1, 2, 3, 4, 5, 6}, {1, 1, 2, 2, 3, 3}},
        {Boss, "俄罗斯轮盘", 30, false, false, false, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 25, 30}},
        {Sensivity, "测试灵敏度", 20, false, false, false, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 25, 30}},
        {SpeedBall, "速度球", 20, false, false, true, {2, 2, 3, 3, 4, 5}, {50, 50, 55, 55, 60, 60}},
        {Main, "主模式", 15, true, false, false, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 20, 20}},
    };
    return rows;
}

}  // namespace

// Runs on a Chinese device, where a mode's name equals its key and can be compared directly with
// nameKey.
TEST_F(ChineseDataTest, EveryModeRow) {
    LanguageService::getInstance()->load();
    for (const ModeRow& r : modeRows()) {
        const EnemyModeData& d = EnemyModeDataManager::getInstance()->getEnemyModeData(r.type);
        EXPECT_EQ(d.name, r.nameKey) << r.type;
        EXPECT_FLOAT_EQ(d.timeLimit, r.timeLimit) << r.type;
        EXPECT_EQ(d.hasLives, r.hasLives) << r.type;
        EXPECT_EQ(d.surviveGoal, r.surviveGoal) << r.type;
        EXPECT_EQ(!d.leaderboardId.empty(), r.hasLeaderboard) << r.type;
        EXPECT_EQ(d.enemyKinds, r.kinds) << r.type;
        EXPECT_EQ(d.killGoals, r.goals) << r.type;
        // Only these three modes have life times and spawn intervals, and only ZenMode has
        // reaction time limits. For the others the lists are empty, not filled with zeros, so code
        // that indexes by rank must check the size first.
        bool spawns = r.type == Yali || r.type == Ganrao || r.type == Main;
        EXPECT_EQ(d.enemyLifeTimes.size(), spawns ? 6u : 0u) << r.type;
        EXPECT_EQ(d.spawnIntervals.size(), spawns ? 6u : 0u) << r.type;
        EXPECT_EQ(d.reactionTimeLimits.size(), r.type == ZenMode ? 6u : 0u) << r.type;
    }
}

TEST_F(ChineseDataTest, FloatRows) {
    EnemyModeDataManager* table = EnemyModeDataManager::getInstance();
    // One value per rank, falling by 0.2 seconds from 3.0 to 2.0, and the same in all three modes
    // that spawn.
    const std::vector<float> lives = {3.0f, 2.8f, 2.6f, 2.4f, 2.2f, 2.0f};
    EXPECT_EQ(table->getEnemyModeData(Yali).enemyLifeTimes, lives);
    EXPECT_EQ(table->getEnemyModeData(Ganrao).enemyLifeTimes, lives);
    EXPECT_EQ(table->getEnemyModeData(Main).enemyLifeTimes, lives);
    EXPECT_EQ(table->getEnemyModeData(Yali).spawnIntervals, std::vector<float>(6, 0.4f));
    EXPECT_EQ(table->getEnemyModeData(Main).spawnIntervals,
              (std::vector<float>{1.0f, 0.9f, 0.8f, 0.7f, 0.7f, 0.7f}));
    EXPECT_EQ(table->getEnemyModeData(ZenMode).reactionTimeLimits,
              (std::vector<float>{0.6f, 0.5f, 0.4f, 0.35f, 0.3f, 0.25f}));
    // Decoy intervals: the pressure ones divided by 1.2 in double, kept as float.
    for (float interval : table->getEnemyModeData(Ganrao).spawnIntervals) {
        // 0.4f is widened to double, divided by 1.2 and rounded back to float, about 0.3333. The
        // exact comparison fixes that order of steps, and the one below shows the size of the
        // result.
        EXPECT_EQ(interval, static_cast<float>(0.4f / 1.2));
        EXPECT_NEAR(interval, 1.0 / 3.0, 1e-6);
    }
}

// Sensivity and Main keep their Chinese names on an English device, because those two do not go
// through the language table. All other names must equal what getText gives for their key.
TEST_F(DataTest, NamesFollowTheLanguageExceptTheTwoRawOnes) {
    LanguageService::getInstance()->load();
    EnemyModeDataManager* table = EnemyModeDataManager::getInstance();
    EXPECT_EQ(table->getEnemyModeData(JiChu).name, "Basic");
    EXPECT_EQ(table->getEnemyModeData(Sensivity).name, "测试灵敏度");
    EXPECT_EQ(table->getEnemyModeData(Main).name, "主模式");
    for (const ModeRow& r : modeRows())
        if (r.type != Sensivity && r.type != Main) {
            EXPECT_EQ(table->getEnemyModeData(r.type).name, LanguageService::getInstance()->getText(r.nameKey));
        }
}

TEST_F(DataTest, NamesAreEmptyWhenTheLanguageTableIsMissing) {
    // The only folder searched now is the test's own, where no language table was written. Names
    // that are looked up become empty, while the raw ones survive.
    eng::FileUtils::getInstance()->setSearchPaths({res.path()});
    LanguageService::getInstance()->load();
    EnemyModeDataManager* table = EnemyModeDataManager::getInstance();
    EXPECT_EQ(table->getEnemyModeData(JiChu).name, "");
    EXPECT_EQ(table->getEnemyModeData(Sensivity).name, "测试灵敏度");
}

// Looking up an unknown value is not an error: it inserts a record with empty lists, zero time and
// false flags. Callers such as GlobalData can then treat an unknown mode like one that has no
// rows.
TEST_F(ChineseDataTest, ValuesOutsideTheTableGetAnEmptyRecord) {
    EnemyModeDataManager* table = EnemyModeDataManager::getInstance();
    // The first value past the last mode, below the first, far out.
    for (int value : {static_cast<int>(SensitivityFinder) + 1, -1, 1000}) {
        // A reference into the table, not a copy. The second lookup below must give the same
        // address, so a change made through it would be seen by later callers.
        EnemyModeData& d = table->getEnemyModeData(static_cast<EnemyModeType>(value));
        EXPECT_TRUE(d.name.empty() && d.leaderboardId.empty());
        EXPECT_EQ(d.timeLimit, 0.f);
        EXPECT_FALSE(d.hasLives || d.surviveGoal);
        EXPECT_TRUE(d.enemyKinds.empty() && d.killGoals.empty() && d.enemyLifeTimes.empty() &&
                    d.spawnIntervals.empty() && d.reactionTimeLimits.empty());
        // Inserted: the same record comes back.
        EXPECT_EQ(&table->getEnemyModeData(static_cast<EnemyModeType>(value)), &d);
    }
    // The insertions above leave the existing rows as they were.
    EXPECT_EQ(table->getEnemyModeData(Main).name, "主模式");
}
