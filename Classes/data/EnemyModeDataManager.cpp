/*
 * Builds the table of modes once, in the constructor, and hands out references into it. The rows
 * give each drill its name, time limit, lives, target kinds and goals, with one list entry per
 * rank. Lifetimes, spawn intervals and reaction limits are added afterwards for the modes that
 * have them, and the main mode is built apart from the rows. Names are looked up during
 * construction and kept, so the language must be settled before the first use.
 */
#include "data/EnemyModeDataManager.h"

#include "data/LanguageService.h"

// The reference stays valid when other entries are added, as map nodes do not move, and a write
// through it changes the table for every later reader.
EnemyModeData& EnemyModeDataManager::getEnemyModeData(EnemyModeType type) { return modes[static_cast<int>(type)]; }

EnemyModeDataManager::EnemyModeDataManager() {
    struct Row {
        EnemyModeType type;
        const char* nameKey;
        // False keeps nameKey itself as the name, as in the Sensivity row.
        bool translate;
        float timeLimit;
        bool hasLives;
        std::vector<int> kinds;
        std::vector<int> goals;
        const char* leaderboardId;
    };
    const Row rows[] = {
        {JiChu, "基础", true, 20, false, {1, 2, 3, 4, 5, 6}, {20, 25, 30, 30, 30, 30}, "veyrant.board.basic"},
        {Fangshoufanji, "防守反击", true, 20, false, {1, 2, 3, 4, 5, 6}, {15, 15, 15, 15, 15, 15},
         "veyrant.board.counter"},
        {Yali, "压力", true, 15, true, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 20, 20}, "veyrant.board.pressure"},
        {Yidong, "基础移动靶", true, 20, false, {1, 2, 3, 4, 5, 6}, {20, 20, 20, 20, 20, 20},
         "veyrant.board.moving"},
        {Duilie, "队列移动靶", true, 20, false, {1, 2, 3, 4, 5, 5}, {15, 20, 25, 30, 30, 30},
         "veyrant.board.queue"},
        {Ganrao, "干扰", true, 20, true, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 25, 30}, "veyrant.board.decoys"},
        {Zhangaiwu, "障碍物", true, 30, true, {1, 2, 2, 3, 4, 5}, {1, 1, 2, 3, 3, 4}, ""},
        {Saoche, "扫车", true, 30, true, {1, 2, 3, 4, 5, 6}, {1, 1, 2, 2, 3, 3}, ""},
        {ZenMode, "Zen", true, 15, false, {1, 2, 3, 4, 5, 6}, {1, 1, 2, 2, 3, 3}, "veyrant.board.zen"},
        {Boss, "俄罗斯轮盘", true, 30, false, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 25, 30}, ""},
        {Sensivity, "测试灵敏度", false, 20, false, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 25, 30}, ""},
        {SpeedBall, "速度球", true, 20, false, {2, 2, 3, 3, 4, 5}, {50, 50, 55, 55, 60, 60},
         "veyrant.board.speedball"},
        // The finder's blocks keep their own time; its targets are the middle size.
        {SensitivityFinder, "灵敏度探测", true, 0, false, {3, 3, 3, 3, 3, 3}, {0, 0, 0, 0, 0, 0}, ""},
    };
    LanguageService* language = LanguageService::getInstance();
    for (const Row& r : rows) {
        std::string name = r.translate ? language->getText(r.nameKey) : r.nameKey;
        modes[r.type] = EnemyModeData(name, r.timeLimit, r.hasLives, r.kinds, r.goals, r.leaderboardId);
    }

    // The extra lists must follow the loop, which assigns whole records and would wipe them.
    EnemyModeData& yali = modes[Yali];
    yali.enemyLifeTimes = {3.0f, 2.8f, 2.6f, 2.4f, 2.2f, 2.0f};
    yali.spawnIntervals = {0.4f, 0.4f, 0.4f, 0.4f, 0.4f, 0.4f};
    yali.surviveGoal = true;

    // Decoys come faster than the pressure drill: its intervals divided by 1.2.
    EnemyModeData& ganrao = modes[Ganrao];
    // Copies from the pressure lists, so those must be filled first; each interval of 0.4 becomes
    // about 0.333.
    ganrao.enemyLifeTimes = yali.enemyLifeTimes;
    for (float interval : yali.spawnIntervals) ganrao.spawnIntervals.push_back(static_cast<float>(interval / 1.2));
    ganrao.surviveGoal = true;

    modes[ZenMode].reactionTimeLimits = {0.6f, 0.5f, 0.4f, 0.35f, 0.3f, 0.25f};

    // The name is used as written, with no look-up. GlobalData::makeRunConfig gives runs outside
    // training 60 seconds, not this 15, and takes the level goals of its configurations from this
    // record.
    EnemyModeData mainMode("主模式", 15, true, {1, 2, 3, 4, 5, 6}, {5, 10, 15, 20, 20, 20}, "");
    mainMode.enemyLifeTimes = {3.0f, 2.8f, 2.6f, 2.4f, 2.2f, 2.0f};
    mainMode.spawnIntervals = {1.0f, 0.9f, 0.8f, 0.7f, 0.7f, 0.7f};
    modes[Main] = mainMode;
}
