#pragma once
// The table of the thirteen modes, built once from code after the language table is loaded.
#include <map>
#include <memory>

#include "data/EnemyModeData.h"
#include "data/EnemyModeType.h"

class EnemyModeDataManager {
public:
    static EnemyModeDataManager* getInstance();
    // Drops the instance; the next getInstance() makes a new one (see resetGameState).
    static void destroyInstance();
    // A value outside the table gets an empty record, added to the table.
    EnemyModeData& getEnemyModeData(EnemyModeType type);

private:
    EnemyModeDataManager();
    static std::unique_ptr<EnemyModeDataManager> instance;
    std::map<int, EnemyModeData> modes;
};
