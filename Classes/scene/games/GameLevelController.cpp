#include "scene/games/GameLevelController.h"

#include "engine/base/Log.h"
#include "data/EnemyModeDataManager.h"
#include "data/GlobalData.h"
#include "scene/games/GameData.h"

using namespace eng;

GameLevelController* GameLevelController::create() {
    return createWith<GameLevelController>(&GameLevelController::init);
}

bool GameLevelController::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void GameLevelController::update(float) {
    GlobalData* global = GlobalData::getInstance();
    GameData* data = GameData::getInstance();
    const std::vector<int>& goals = EnemyModeDataManager::getInstance()->getEnemyModeData(Main).killGoals;
    const int level = global->getEnemyModeRank();
    // The last level keeps counting kills but has nowhere to rise to.
    if (level < 1 || static_cast<size_t>(level) >= goals.size()) return;
    if (data->levelKillCount < goals[level - 1]) return;
    data->levelKillCount = 0;
    global->setEnemyModeRank(level + 1);
    log("@升级了...当前等级:%d", level + 1);
}
