/*
 * Polls for level-ups on every update: the stored rank is copied into the session, the session's
 * rules may change it, and a changed rank is written back to the global data.
 */
#include "scene/games/GameLevelController.h"

#include "engine/base/Log.h"
#include "data/GlobalData.h"

using namespace eng;

GameLevelController* GameLevelController::create(RunSessionPtr session) {
    return createAutoreleased<GameLevelController>([&](GameLevelController* c) {
        c->session = session ? session : std::make_shared<RunSession>(GlobalData::getInstance()->makeRunConfig());
        return c->init();
    });
}

bool GameLevelController::init() {
    if (!Node::init()) return false;
    scheduleUpdate();
    return true;
}

void GameLevelController::update(float) {
    GlobalData* global = GlobalData::getInstance();
    // The session rank is what the spawners and the bar read; it leads.
    RunState& s = session->state;
    // Reloaded on each update, so the global rank replaces any level left in the session.
    s.level = global->getEnemyModeRank();
    session->rules.checkLevelUp(s, session->events);
    if (s.level == global->getEnemyModeRank()) return;
    global->setEnemyModeRank(s.level);
    log("@升级了...当前等级:%d", s.level);
}
