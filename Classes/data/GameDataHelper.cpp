/*
 * Reads and writes numbered integer and text entries in the engine's settings store. Each call has
 * getmodelByType build the key and default for its type; reads hand both to the store, and writes
 * are flushed at once. Nothing is cached here, so addValue and minusValue read the current value,
 * add with wrapping and write it back.
 */
#include "data/GameDataHelper.h"

#include <cstdio>

#include "data/LanguageService.h"
#include "engine/platform/UserDefault.h"

namespace {

// Counters wrap instead of overflowing.
int wrappingAdd(int a, unsigned b) { return static_cast<int>(static_cast<unsigned>(a) + b); }
eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
}  // namespace

// The type's number is part of the stored key: LaunchCount gives "GameDataHelperKey_2_1005".
// Changing the prefix or a number would leave the values already saved out of reach.
GameModel GameDataHelper::getmodelByType(GameDataHelperType type) const {
    char key[48];
    std::snprintf(key, sizeof key, "GameDataHelperKey_2_%d", static_cast<int>(type));
    switch (type) {
        case AdShowTurn: return GameModel(key, 1);
        case GameInfoReserved: return GameModel(key, 30);
        case BannerAdWeights: return GameModel(key, std::string("100,0"));
        case InterstitialAdWeights: return GameModel(key, std::string("0,0,100"));
        case VideoAdWeights: return GameModel(key, std::string("0,0,100"));
        case GameInfoExtra: return GameModel(key, 2);
        case AdIntervalMs: return GameModel(key, 65000);
        // Music stays off for Chinese players until the remote configuration allows it.
        case MusicAllowed: return GameModel(key, LanguageService::getInstance()->isChinese() ? 0 : 1);
        default: return GameModel(key, 0);
    }
}

int GameDataHelper::getValue(GameDataHelperType type) {
    GameModel m = getmodelByType(type);
    return store()->getIntegerForKey(m.key.c_str(), m.defaultInt);
}

void GameDataHelper::setValue(GameDataHelperType type, int value) {
    GameModel m = getmodelByType(type);
    store()->setIntegerForKey(m.key.c_str(), value);
    store()->flush();
}

void GameDataHelper::addValue(GameDataHelperType type, int n) { setValue(type, wrappingAdd(getValue(type), n)); }
// n is negated as unsigned, so even the smallest int causes no overflow: 5 minus 2 becomes 5 +
// (2^32 - 2), which wraps to 3.
void GameDataHelper::minusValue(GameDataHelperType type, int n) { setValue(type, wrappingAdd(getValue(type), 0 - static_cast<unsigned>(n))); }

std::string GameDataHelper::getStringValue(GameDataHelperType type) {
    GameModel m = getmodelByType(type);
    return store()->getStringForKey(m.key.c_str(), m.defaultString);
}

void GameDataHelper::setStringValue(GameDataHelperType type, const std::string& text) {
    GameModel m = getmodelByType(type);
    store()->setStringForKey(m.key.c_str(), text);
    store()->flush();
}
