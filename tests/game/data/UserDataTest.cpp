// Stored settings: keys, defaults, text forms and the upgrade of old data.
#include <cmath>

#include "DataFixture.h"
#include "data/GameDataHelper.h"
#include "data/GlobalData.h"
#include "data/UserData.h"

using datatest::ChineseDataTest;
using datatest::DataTest;

TEST_F(DataTest, UserEntriesHaveTheirKeysAndDefaults) {
    struct Case {
        int type;
        const char* key;
        int def;
    };
    // The rows given as bare numbers show how a key is formed: 2 is stored under a key ending in
    // 32 and 99 under one ending in 399, so the enum's number follows a fixed prefix. Renumbering
    // an entry would therefore cut players off from what they have stored. A number without a
    // special default, such as 99, gets 0.
    const Case cases[] = {
        {MusicOn, "UserDataKey30", 1},         {EffectOn, "UserDataKey31", 1},
        {2, "UserDataKey32", 0},               {OldLeftShootRow, "UserDataKey33", -1},
        {OldLeftShootColumn, "UserDataKey34", -1}, {LeftShootButtonSize, "UserDataKey35", 2},
        {OldRightShootRow, "UserDataKey36", -1}, {OldRightShootColumn, "UserDataKey37", -1},
        {RightShootButtonSize, "UserDataKey38", 2}, {ShootOnLeft, "UserDataKey39", 0},
        {BestScore, "UserDataKey310", 0},      {VibrationOn, "UserDataKey311", 1},
        {OldSensitivity, "UserDataKey312", 0}, {AimStyle, "UserDataKey313", 0},
        {OperationType, "UserDataKey314", 1},  {Night, "UserDataKey315", 1},
        {GuideDone, "UserDataKey316", 0},      {Sensitivity, "UserDataKey317", 3},
        {SensitivityTestTried, "UserDataKey318", 0}, {NormalGameCount, "UserDataKey319", 0},
        {LeftShootPoint, "UserDataKey320", 0}, {RightShootPoint, "UserDataKey321", 0},
        {TiltSensitivity, "UserDataKey322", 5}, {TiltOn, "UserDataKey323", 0},
        {ZenBestReactionTime, "UserDataKey324", 0}, {99, "UserDataKey399", 0},
        {MouseCmTenthsPerWidth, "UserDataKey350", 0},
    };
    UserData* data = UserData::getInstance();
    for (const Case& c : cases) {
        DataModel m = data->getDataModelByType(static_cast<UserDataType>(c.type));
        EXPECT_EQ(m.key, c.key);
        EXPECT_EQ(m.defaultValue, c.def) << c.key;
        // These three hold fractions and are read with getFloatValue() after the loop. The others
        // must give their default through getValue(), since nothing has been stored yet.
        if (c.type != Sensitivity && c.type != TiltSensitivity && c.type != ZenBestReactionTime) {
            EXPECT_EQ(data->getValue(static_cast<UserDataType>(c.type)), c.def) << c.key;
        }
    }
    EXPECT_FLOAT_EQ(data->getFloatValue(Sensitivity), 3.0f);
    EXPECT_FLOAT_EQ(data->getFloatValue(TiltSensitivity), 5.0f);
    EXPECT_FLOAT_EQ(data->getFloatValue(ZenBestReactionTime), 0.0f);
    // A point has 0 as its integer default, but read as text a missing entry is empty.
    EXPECT_EQ(data->getStringValue(LeftShootPoint), "");
}

TEST_F(DataTest, WritesLandUnderTheStoredKeys) {
    UserData* data = UserData::getInstance();
    data->setValue(BestScore, 1234);
    // 1234 + 6 = 1240 is what the reopened store must hold.
    data->addValue(BestScore, 6);
    // Nothing is stored for this count, so the subtraction starts at the default 0 and leaves -2.
    // There is no floor at zero.
    data->minusValue(NormalGameCount, 2);
    data->setFloatValue(Sensitivity, 4.25f);
    // This overload takes the key as it stands, without the prefix the enum entries get.
    data->setStringValue("KEY_SCORES", "1.00");
    // Ranks and best scores have separate prefixes, each followed by the mode's number, so the two
    // never share an entry for one mode.
    data->setEnemyModeRank(Ganrao, 4);
    data->setEnemyModeBestScore(ZenMode, 77);
    GameDataHelper::getInstance()->setValue(EvaluateCount, 3);
    GameDataHelper::getInstance()->addValue(EvaluateCount, 4);
    GameDataHelper::getInstance()->setStringValue(ServerDataDay, "2024-02-29");

    // Reopen the store from its file, as the next launch does.
    eng::UserDefault::destroyInstance();
    // The fallbacks here differ from the expected values, so an entry that never reached the file
    // fails the check instead of passing by chance.
    EXPECT_EQ(raw()->getIntegerForKey("UserDataKey310", -1), 1240);
    EXPECT_EQ(raw()->getIntegerForKey("UserDataKey319", 99), -2);
    EXPECT_FLOAT_EQ(raw()->getFloatForKey("UserDataKey317", 0), 4.25f);
    EXPECT_EQ(raw()->getStringForKey("KEY_SCORES", ""), "1.00");
    EXPECT_EQ(raw()->getIntegerForKey("EnemyModeDataKey:5", 0), 4);
    EXPECT_EQ(raw()->getIntegerForKey("EnemyModeBestScoreDataKey:8", 0), 77);
    EXPECT_EQ(raw()->getIntegerForKey("GameDataHelperKey_2_1001", 0), 7);
    EXPECT_EQ(raw()->getStringForKey("GameDataHelperKey_2_1002", ""), "2024-02-29");
    // The UserData object was made before the store was dropped and must still give the right
    // values with the reopened one.
    EXPECT_EQ(data->getEnemyModeRank(Ganrao), 4);
    EXPECT_EQ(data->getEnemyModeBestScore(ZenMode), 77);
}

TEST_F(DataTest, FreshStoreModeRanksAndBestScores) {
    UserData* data = UserData::getInstance();
    // The loop counts through the enum, so it relies on the modes from JiChu to Main having
    // consecutive numbers. A mode never played has rank 1, not 0.
    for (int mode = JiChu; mode <= Main; ++mode) {
        EXPECT_EQ(data->getEnemyModeRank(static_cast<EnemyModeType>(mode)), 1) << mode;
        EXPECT_EQ(data->getEnemyModeBestScore(static_cast<EnemyModeType>(mode)), 0) << mode;
    }
}

TEST_F(DataTest, PointValueForms) {
    struct Case {
        const char* stored;  // nullptr: no entry
        eng::Vec2 expected;
    };
    // Chosen to differ from (0, 0), so that text read as zeros can be told apart from text that
    // was rejected.
    const eng::Vec2 fallback(-1, -2);
    // Empty tokens are dropped before counting, so ",,-7,,8," leaves -7 and 8 and is a valid
    // point. What decides is the count of two, not whether the tokens are numbers: "garbage" is
    // one token and falls back, while "a,b" is two and is accepted.
    const Case cases[] = {
        {nullptr, fallback},          {"430,420", {430, 420}}, {"430", fallback},
        {"1,2,3", fallback},          {"", fallback},          {",,-7,,8,", {-7, 8}},
        {"garbage", fallback},        {"a,b", {0, 0}},  // two tokens that are no numbers read as 0
    };
    UserData* data = UserData::getInstance();
    for (const Case& c : cases) {
        // An empty text and a missing entry are different cases, so the null case deletes the key
        // instead of storing "".
        if (c.stored)
            data->setStringValue(LeftShootPoint, c.stored);
        else
            raw()->deleteValueForKey("UserDataKey320");
        EXPECT_EQ(data->getPointValue(LeftShootPoint, fallback), c.expected) << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(DataTest, SetPointValueTruncatesTowardZero) {
    struct Case {
        eng::Vec2 point;
        const char* stored;
    };
    // Rounding down would turn -3.7 into -4; truncation gives -3. Likewise -0.5 becomes a plain 0
    // with no minus sign in the text.
    const Case cases[] = {
        {{429.9f, -3.7f}, "429,-3"},
        {{0.5f, -0.5f}, "0,0"},
        {{1490, 420}, "1490,420"},
        {{NAN, 1e20f}, "0,2147483647"},  // no int holds these; stored clamped, not undefined
    };
    UserData* data = UserData::getInstance();
    for (const Case& c : cases) {
        data->setPointValue(RightShootPoint, c.point);
        EXPECT_EQ(raw()->getStringForKey("UserDataKey321", ""), c.stored);
    }
}

TEST_F(DataTest, StoredTextThatIsNoNumberReadsAsZero) {
    // Unreadable text gives 0, not the entry's default. The best score cannot show this, as its
    // default is 0 too, but the sensitivity would otherwise read 3 and the mode rank 1.
    raw()->setStringForKey("UserDataKey310", "lots");
    raw()->setStringForKey("UserDataKey317", "fast");
    raw()->setStringForKey("EnemyModeDataKey:3", "x");
    UserData* data = UserData::getInstance();
    EXPECT_EQ(data->getValue(BestScore), 0);
    EXPECT_FLOAT_EQ(data->getFloatValue(Sensitivity), 0.f);
    EXPECT_EQ(data->getEnemyModeRank(Yidong), 0);
}

TEST_F(DataTest, NightSettingReachesTheSessionAtOnce) {
    UserData* data = UserData::getInstance();
    // This call creates the session object before the setting changes, so the later checks pass
    // only if setValue() passes the new value on to it.
    EXPECT_TRUE(GlobalData::getInstance()->getNight());
    data->setValue(Night, 0);
    EXPECT_FALSE(GlobalData::getInstance()->getNight());
    // Any value but 0 counts as night for the session, while the store keeps the number as given,
    // here 3.
    data->setValue(Night, 3);
    EXPECT_TRUE(GlobalData::getInstance()->getNight());
    EXPECT_EQ(data->getValue(Night), 3);
}

TEST_F(DataTest, NightSettingBeforeTheSessionExists) {
    // The reverse order of the test above: the setting is written first and the session, created
    // afterwards, has to pick it up. As the default is 1, false can only come from the stored 0.
    UserData::getInstance()->setValue(Night, 0);
    EXPECT_FALSE(GlobalData::getInstance()->getNight());
}

// The upgrade runs when UserData is first created; each case seeds the raw
// store first, so every case is one launch.
struct UpgradeCase {
    int oldSensitivity;          // -100: not stored
    float storedSensitivity;     // < 0: not stored
    int launchCount;             // -1: not stored
    float expectedSensitivity;
    int expectedOld;
    int expectedShootOnLeft;
};

class UpgradeTest : public DataTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeTest, OldDataIsCarriedOverOnce) {
    const UpgradeCase& c = GetParam();
    // -100 stands for "not stored" because 0 and -2 are values under test and must really be
    // written.
    if (c.oldSensitivity != -100) raw()->setIntegerForKey("UserDataKey312", c.oldSensitivity);
    if (c.storedSensitivity >= 0) raw()->setFloatForKey("UserDataKey317", c.storedSensitivity);
    // This is the key of LaunchCount, written raw so that the count is in place before UserData is
    // created.
    if (c.launchCount >= 0) raw()->setIntegerForKey("GameDataHelperKey_2_1005", c.launchCount);
    UserData* data = UserData::getInstance();
    EXPECT_FLOAT_EQ(data->getFloatValue(Sensitivity), c.expectedSensitivity);
    EXPECT_EQ(data->getValue(OldSensitivity), c.expectedOld);
    EXPECT_EQ(data->getValue(ShootOnLeft), c.expectedShootOnLeft);

    // What the next launch would see: nothing left to move.
    data->setFloatValue(Sensitivity, 2.5f);
    EXPECT_FALSE(data->getValue(OldSensitivity) > 0);
}

// A launch count of exactly 1 switches shooting to the left; 0, 2 and a missing count leave it at
// 0. With no sensitivity stored in either form, the result is the default 3.0.
INSTANTIATE_TEST_SUITE_P(
    Launches, UpgradeTest,
    ::testing::Values(UpgradeCase{7, -1, -1, 7.0f, 0, 0},     // old value moves, old entry cleared
                      UpgradeCase{7, 4.5f, 2, 7.0f, 0, 0},    // the old value wins over a stored one
                      UpgradeCase{0, 4.5f, -1, 4.5f, 0, 0},   // nothing to move
                      UpgradeCase{-2, -1, -1, 3.0f, -2, 0},   // not positive: left alone
                      UpgradeCase{-100, -1, 1, 3.0f, 0, 1},   // first launch shoots on the left
                      UpgradeCase{-100, -1, 2, 3.0f, 0, 0},   // later launches keep the setting
                      UpgradeCase{-100, -1, 0, 3.0f, 0, 0}),
    [](const ::testing::TestParamInfo<UpgradeCase>& info) { return "launch" + std::to_string(info.index); });

TEST_F(DataTest, HelperEntriesHaveTheirKeysAndDefaults) {
    struct Case {
        int type;
        const char* key;
        int defInt;
        const char* defText;
    };
    // Keys are a fixed prefix plus the entry's number. An entry has an integer and a text default
    // side by side: the weight lists use the text and keep 0 as the integer, the others leave the
    // text empty. 1003 has no name here and gets 0 and "".
    const Case cases[] = {
        {EvaluateCount, "GameDataHelperKey_2_1001", 0, ""},
        {ServerDataDay, "GameDataHelperKey_2_1002", 0, ""},
        {ServerDataRequestCount, "GameDataHelperKey_2_1004", 0, ""},
        {LaunchCount, "GameDataHelperKey_2_1005", 0, ""},
        {AdShowTurn, "GameDataHelperKey_2_10001", 1, ""},
        {GameInfoReserved, "GameDataHelperKey_2_10002", 30, ""},
        {BannerAdWeights, "GameDataHelperKey_2_10003", 0, "100,0"},
        {InterstitialAdWeights, "GameDataHelperKey_2_10004", 0, "0,0,100"},
        {BannerLaunchThreshold, "GameDataHelperKey_2_10005", 0, ""},
        {VideoAdWeights, "GameDataHelperKey_2_10006", 0, "0,0,100"},
        {GameInfoExtra, "GameDataHelperKey_2_10010", 2, ""},
        {AdIntervalMs, "GameDataHelperKey_2_10011", 65000, ""},
        {MusicAllowed, "GameDataHelperKey_2_10012", 1, ""},  // not Chinese
        {1003, "GameDataHelperKey_2_1003", 0, ""},
    };
    GameDataHelper* helper = GameDataHelper::getInstance();
    for (const Case& c : cases) {
        auto type = static_cast<GameDataHelperType>(c.type);
        GameModel m = helper->getmodelByType(type);
        EXPECT_EQ(m.key, c.key);
        EXPECT_EQ(m.defaultInt, c.defInt) << c.key;
        EXPECT_EQ(m.defaultString, c.defText) << c.key;
        // Both forms are read from the same key, so on a fresh store BannerAdWeights gives 0 as a
        // number and "100,0" as text.
        EXPECT_EQ(helper->getValue(type), c.defInt) << c.key;
        EXPECT_EQ(helper->getStringValue(type), c.defText) << c.key;
    }
    // Counting down from an unset entry starts at its default, so 0 - 3 is stored as -3.
    helper->minusValue(LaunchCount, 3);
    EXPECT_EQ(helper->getValue(LaunchCount), -3);
}

TEST_F(ChineseDataTest, MusicIsNotAllowedByDefaultInChinese) {
    EXPECT_EQ(GameDataHelper::getInstance()->getmodelByType(MusicAllowed).defaultInt, 0);
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(MusicAllowed), 0);
    // The language changes only the default. A stored 1 wins over it.
    GameDataHelper::getInstance()->setValue(MusicAllowed, 1);
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(MusicAllowed), 1);
}
