/*
 * Gives access to stored entries chosen by a type number. The get, set, add and minus calls all go
 * through getmodelByType, which supplies the key and the default.
 */
#pragma once
// Counters and remote-configuration values of the platform services, in the
// stored-settings store under their own numbered keys.
#include <memory>
#include <string>

#include "data/GameModel.h"
#include "util/Singleton.h"

// The numbers end up in the stored keys, so they must stay unique and unchanged. A new entry needs
// a case in getmodelByType only if its default is not 0.
enum GameDataHelperType {
    EvaluateCount = 1001,
    ServerDataDay = 1002,
    ServerDataRequestCount = 1004,
    LaunchCount = 1005,
    AdShowTurn = 10001,
    GameInfoReserved = 10002,
    BannerAdWeights = 10003,
    InterstitialAdWeights = 10004,
    BannerLaunchThreshold = 10005,
    VideoAdWeights = 10006,
    GameInfoExtra = 10010,
    AdIntervalMs = 10011,
    MusicAllowed = 10012,
};

class GameDataHelper : public Singleton<GameDataHelper> {
public:
    GameModel getmodelByType(GameDataHelperType type) const;

    int getValue(GameDataHelperType type);
    void setValue(GameDataHelperType type, int value);
    void addValue(GameDataHelperType type, int n);
    void minusValue(GameDataHelperType type, int n);

    std::string getStringValue(GameDataHelperType type);
    void setStringValue(GameDataHelperType type, const std::string& text);

private:
    GameDataHelper() = default;
    friend class Singleton<GameDataHelper>;
};
