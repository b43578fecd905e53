#pragma once
// The table of the modes (the thirteen and the finder), built once from code after the language table is loaded.
#include <map>
#include <memory>

#include "data/EnemyModeData.h"
#include "data/EnemyModeType.h"
#include "util/Singleton.h"

class EnemyModeDataManager : public Singleton<EnemyModeDataManager> {
public:
    // A value outside the table gets an empty record, added to the table.
    EnemyModeData& getEnemyModeData(EnemyModeType type);

private:
    EnemyModeDataManager();
    friend class Singleton<EnemyModeDataManager>;
    std::map<int, EnemyModeData> modes;
};
