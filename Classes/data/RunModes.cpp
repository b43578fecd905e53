/*
 * Maps mode enumerators to names and back through one table, and writes the mode, the training
 * flag and the rank into GlobalData for the coming run. The table is indexed by the enumerator's
 * integer value, so its order has to follow EnemyModeType. prepare settles the fixed-rank modes
 * first and returns early; what is left takes a requested or stored rank. directRun hands out one
 * object for the whole process.
 */
#include "data/RunModes.h"

#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/base/Log.h"

namespace {

const char* const kModeNames[] = {"JiChu",  "Fangshoufanji", "Yali", "Yidong",    "Duilie",    "Ganrao", "Zhangaiwu",
                                  "Saoche", "ZenMode",       "Boss", "Sensivity", "SpeedBall", "Main",
                                  "SensitivityFinder"};
constexpr int kModeCount = static_cast<int>(sizeof(kModeNames) / sizeof(kModeNames[0]));
// The sensitivity test is always played at this rank, whatever rank was asked for.
constexpr int kSensitivityTestRank = 3;
// The finder has no ranks: its targets are always those of its one record row.
constexpr int kFinderRank = 1;

}  // namespace

namespace RunSetup {

const char* modeName(EnemyModeType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < kModeCount ? kModeNames[i] : "?";
}

// `out` is written only on a match, so the caller's own value survives a false return.
bool modeFromName(const std::string& name, EnemyModeType& out) {
    for (int i = 0; i < kModeCount; ++i) {
        if (name == kModeNames[i]) {
            out = static_cast<EnemyModeType>(i);
            return true;
        }
    }
    return false;
}

std::string validModeNames() {
    std::string s;
    for (int i = 0; i < kModeCount; ++i) {
        if (i) s += ", ";
        s += kModeNames[i];
    }
    return s;
}

void prepare(EnemyModeType type, int rank) {
    GlobalData* g = GlobalData::getInstance();
    g->setEnemyModeType(type);
    if (type == Main) {
        g->setTrainingMode(false);
        g->setEnemyModeRank(1);
        return;
    }
    g->setTrainingMode(true);
    if (type == Sensivity) {
        g->setEnemyModeRank(kSensitivityTestRank);
        return;
    }
    if (type == SensitivityFinder) {
        g->setEnemyModeRank(kFinderRank);
        return;
    }
    // The range test follows the fallback because a stored rank can be out of range just like a
    // requested one: rank 0 with 9 in the store is logged and played at rank 1.
    int r = rank > 0 ? rank : UserData::getInstance()->getEnemyModeRank(type);
    if (r < 1 || r > 6) {
        eng::log("RunSetup: rank %d of mode %s is outside 1..6; playing rank 1", r, modeName(type));
        r = 1;
    }
    g->setEnemyModeRank(r);
}

DirectRun& directRun() {
    static DirectRun run;
    return run;
}

}  // namespace RunSetup
