/*
 * Each spawn makes one or two targets and schedules the next spawn under the shared timer key. The
 * interval doesn't wait for targets to die, so they can pile up. spawnCount counts rounds, not
 * targets, and isn't reset by a start.
 */
#include "scene/games/Enemy/EnemyCreatorYali.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "data/GlobalData.h"
#include "scene/games/Enemy/EnemyNode.h"

using namespace eng;

namespace {
// A missing entry yields 1 second instead of an out-of-range read, so the chain keeps going with
// incomplete mode data.
float rankValue(const std::vector<float>& list, int rank, const char* what) {
    if (rank < 1 || static_cast<size_t>(rank) > list.size()) {
        log("EnemyCreator: no %s for rank %d; using 1 s", what, rank);
        return 1.f;
    }
    return list[rank - 1];
}
}  // namespace

EnemyCreatorYali* EnemyCreatorYali::create() {
    return createWith<EnemyCreatorYali>(&EnemyCreatorYali::init);
}

void EnemyCreatorYali::startCreateEnemy() {
    // A start while a chain is still pending (a quick resume) keeps one
    // chain: the next spawn's timer replaces the pending one.
    spawn();
}

void EnemyCreatorYali::spawn() {
    if (stopped) return;
    GlobalData* global = GlobalData::getInstance();
    // Outside training, no live target gives two new ones; one or more live gives one, so a round
    // always tries to add something.
    const int n = global->getTrainingMode() ? 1 : std::max(1, 2 - getCurrentEnemyCount());
    const int rank = currentRank();
    const EnemyModeData& data = global->getCurrentEnemyModeData();
    const float life = rankValue(data.enemyLifeTimes, rank, "target life time");
    const float interval = rankValue(data.spawnIntervals, rank, "spawn interval");
    for (int i = 0; i < n; ++i) {
        EnemyNode* enemy = createEnemyNearAim(false);
        if (!enemy) break;
        // The wait is stretched by up to a quarter: a life of 2 gives 2 to 2.5 seconds, so two
        // targets made together needn't run out together.
        const float wait = static_cast<float>(static_cast<double>(life) * (1.0 + random01() * 0.25));
        enemy->runEnemyAction(wait, life);
    }
    ++spawnCount;
    scheduleOnce([this](float) { spawn(); }, interval, kNextEnemyTimerKey);
}
