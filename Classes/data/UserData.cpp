/*
 * Reads and writes settings, mode ranks and best scores directly in the engine's UserDefault
 * store, keeping no copy here. getDataModelByType turns a UserDataType into a key and an integer
 * default, and the typed getters and setters build on it. Values that belong to a mode get their
 * key from modeKey instead. The upgrade step goes through the same getters and setters as the rest
 * of the game.
 */
#include "data/UserData.h"

#include <cstdio>

#include "data/GameDataHelper.h"
#include "data/GlobalData.h"
#include "data/PadAim.h"
#include "engine/platform/UserDefault.h"
#include "util/RvStringUtil.h"

namespace {

// Counters wrap instead of overflowing.
int wrappingAdd(int a, unsigned b) { return static_cast<int>(static_cast<unsigned>(a) + b); }

eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

// The integer getter uses these and the float getter converts them; the text getters do not read
// them. A type without a case starts at 0.
int defaultFor(UserDataType type) {
    switch (type) {
        case MusicOn: return 1;
        case EffectOn: return 1;
        // -1 lies outside the 0..4 grid, so ShootPointData can tell that no cell was stored.
        case OldLeftShootRow: return -1;
        case OldLeftShootColumn: return -1;
        case LeftShootButtonSize: return 2;
        case OldRightShootRow: return -1;
        case OldRightShootColumn: return -1;
        case RightShootButtonSize: return 2;
        case VibrationOn: return 1;
        case OperationType: return 1;
        case Night: return 1;
        case Sensitivity: return 3;
        case TiltSensitivity: return 5;
        case MouseDpi: return 800;
        case PadStickSensitivity: return padaim::kDefaultStickSensitivityTenths;
        case PadDeadZone: return padaim::kDefaultDeadZonePercent;
        case PadCurve: return padaim::kDefaultCurveTenths;
        case GyroSensitivity: return padaim::kDefaultGyroSensitivityTenths;
        default: return 0;
    }
}

// Truncates toward zero; values no int can hold are clamped (NaN gives 0).
int truncateToInt(float v) {
    // NaN is the one value that differs from itself.
    if (!(v == v)) return 0;
    // This is the largest float below 2^31. Converting a float outside int's range is undefined,
    // so both ends are caught before the cast.
    if (v >= 2147483520.f) return 2147483647;
    if (v <= -2147483648.f) return -2147483647 - 1;
    return static_cast<int>(v);
}

std::string modeKey(const char* format, EnemyModeType mode) {
    char key[64];
    std::snprintf(key, sizeof key, format, static_cast<int>(mode));
    return key;
}

}  // namespace

DataModel UserData::getDataModelByType(UserDataType type) const {
    char key[32];
    // The 3 is part of the key text: Night (15) is stored under UserDataKey315. Another format
    // would no longer find saved values.
    std::snprintf(key, sizeof key, "UserDataKey3%d", static_cast<int>(type));
    return DataModel(key, defaultFor(type));
}

int UserData::getValue(UserDataType type) {
    DataModel m = getDataModelByType(type);
    return store()->getIntegerForKey(m.key.c_str(), m.defaultValue);
}

void UserData::setValue(UserDataType type, int value) {
    DataModel m = getDataModelByType(type);
    store()->setIntegerForKey(m.key.c_str(), value);
    store()->flush();
    // Passes the change on to GlobalData, so the session's night flag follows the stored one.
    if (type == Night) GlobalData::getInstance()->setNight(value != 0);
}

void UserData::addValue(UserDataType type, int n) { setValue(type, wrappingAdd(getValue(type), n)); }
// Negating as unsigned keeps the smallest int defined, where -n would overflow.
void UserData::minusValue(UserDataType type, int n) { setValue(type, wrappingAdd(getValue(type), 0 - static_cast<unsigned>(n))); }

float UserData::getFloatValue(UserDataType type) {
    DataModel m = getDataModelByType(type);
    return store()->getFloatForKey(m.key.c_str(), static_cast<float>(m.defaultValue));
}

void UserData::setFloatValue(UserDataType type, float value) {
    DataModel m = getDataModelByType(type);
    store()->setFloatForKey(m.key.c_str(), value);
    store()->flush();
}

std::string UserData::getStringValue(UserDataType type) { return getStringValue(getDataModelByType(type).key); }

void UserData::setStringValue(UserDataType type, const std::string& text) {
    setStringValue(getDataModelByType(type).key, text);
}

std::string UserData::getStringValue(const std::string& key) { return store()->getStringForKey(key.c_str(), ""); }

void UserData::setStringValue(const std::string& key, const std::string& text) {
    store()->setStringForKey(key.c_str(), text);
    store()->flush();
}

eng::Vec2 UserData::getPointValue(UserDataType type, const eng::Vec2& fallback) {
    std::vector<int> values = RvStringUtil::cutStringToVectorInt(getStringValue(type), ",");
    if (values.size() != 2) return fallback;
    return eng::Vec2(static_cast<float>(values[0]), static_cast<float>(values[1]));
}

void UserData::setPointValue(UserDataType type, const eng::Vec2& point) {
    char text[64];
    // Fractions are dropped: (12.7, -3.9) is stored as "12,-3".
    std::snprintf(text, sizeof text, "%d,%d", truncateToInt(point.x), truncateToInt(point.y));
    setStringValue(type, text);
}

// Gives the stored number as it is; RunSetup::prepare is what turns a rank outside 1..6 into 1.
int UserData::getEnemyModeRank(EnemyModeType mode) {
    return store()->getIntegerForKey(modeKey("EnemyModeDataKey:%d", mode).c_str(), 1);
}

void UserData::setEnemyModeRank(EnemyModeType mode, int rank) {
    store()->setIntegerForKey(modeKey("EnemyModeDataKey:%d", mode).c_str(), rank);
    store()->flush();
}

int UserData::getEnemyModeBestScore(EnemyModeType mode) {
    return store()->getIntegerForKey(modeKey("EnemyModeBestScoreDataKey:%d", mode).c_str(), 0);
}

void UserData::setEnemyModeBestScore(EnemyModeType mode, int score) {
    store()->setIntegerForKey(modeKey("EnemyModeBestScoreDataKey:%d", mode).c_str(), score);
    store()->flush();
}

void UserData::adjustDataForNewVersion() {
    int old = getValue(OldSensitivity);
    if (old > 0) {
        setFloatValue(Sensitivity, static_cast<float>(old));
        // Zero marks the old value as carried over. Otherwise the next launch would overwrite a
        // sensitivity chosen since.
        setValue(OldSensitivity, 0);
    }
    // Any other launch count leaves the player's stored choice alone.
    if (GameDataHelper::getInstance()->getValue(LaunchCount) == 1) setValue(ShootOnLeft, 1);
}
