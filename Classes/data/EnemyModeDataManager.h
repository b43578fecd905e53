#pragma once
// The table of the thirteen modes, built once from code after the language table is loaded.
#include <map>

#include "data/EnemyModeData.h"
#include "data/EnemyModeType.h"

class EnemyModeDataManager {
public:
    static EnemyModeDataManager* getInstance();
    // A value outside the table gets an empty record, added to the table.
    EnemyModeData& getEnemyModeData(EnemyModeType type);

private:
    EnemyModeDataManager();
    static EnemyModeDataManager* instance;
    std::map<int, EnemyModeData> modes;
};
