#pragma once
// The player's settings and progress in the stored-settings store. Every
// write is flushed at once; the key texts are what installations hold.
#include <memory>
#include <string>

#include "engine/base/Types.h"
#include "data/DataModel.h"
#include "data/EnemyModeType.h"
#include "util/Singleton.h"

enum UserDataType {
    MusicOn = 0,
    EffectOn = 1,
    OldLeftShootRow = 3,
    OldLeftShootColumn = 4,
    LeftShootButtonSize = 5,
    OldRightShootRow = 6,
    OldRightShootColumn = 7,
    RightShootButtonSize = 8,
    ShootOnLeft = 9,
    BestScore = 10,
    VibrationOn = 11,
    OldSensitivity = 12,
    AimStyle = 13,
    OperationType = 14,
    Night = 15,
    GuideDone = 16,
    Sensitivity = 17,
    SensitivityTestTried = 18,
    NormalGameCount = 19,
    LeftShootPoint = 20,
    RightShootPoint = 21,
    TiltSensitivity = 22,
    TiltOn = 23,
    ZenBestReactionTime = 24,
    // Desktop mouse-look: a switch beside OperationType (which keeps its two
    // schemes), the mouse's DPI and the cm of mouse travel per field width.
    MouseLook = 25,
    MouseDpi = 26,
    MouseCmPerWidth = 27,
    // Game controller and gyroscope aiming (data/PadAim.h has the units);
    // 33-39 are kept for more of them.
    PadStickSensitivity = 28,
    PadDeadZone = 29,
    PadCurve = 30,
    GyroOn = 31,
    GyroSensitivity = 32,
    // The same travel in tenths of a cm; the whole-cm key above stays written
    // (rounded) for older versions and is read when this one is not set yet.
    MouseCmTenthsPerWidth = 50,
};

class UserData : public Singleton<UserData> {
public:
    DataModel getDataModelByType(UserDataType type) const;

    int getValue(UserDataType type);
    void setValue(UserDataType type, int value);
    void addValue(UserDataType type, int n);
    void minusValue(UserDataType type, int n);

    float getFloatValue(UserDataType type);
    void setFloatValue(UserDataType type, float value);

    std::string getStringValue(UserDataType type);
    void setStringValue(UserDataType type, const std::string& text);
    std::string getStringValue(const std::string& key);
    void setStringValue(const std::string& key, const std::string& text);

    // "x,y" text; anything other than exactly two integers gives `fallback`.
    eng::Vec2 getPointValue(UserDataType type, const eng::Vec2& fallback);
    void setPointValue(UserDataType type, const eng::Vec2& point);

    int getEnemyModeRank(EnemyModeType mode);
    void setEnemyModeRank(EnemyModeType mode, int rank);
    int getEnemyModeBestScore(EnemyModeType mode);
    void setEnemyModeBestScore(EnemyModeType mode, int score);

private:
    UserData() = default;
    // Carries settings of older versions over; runs once per launch.
    void adjustDataForNewVersion();
    // After the instance is published, so the upgrade's own writes find it.
    void onCreated() { adjustDataForNewVersion(); }
    friend class Singleton<UserData>;
};
