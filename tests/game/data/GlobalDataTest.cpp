// Session state: histories and their stored text, cards, sizes measured
// from the target pictures, and the questions about the current mode.
#include <cmath>

#include "DataFixture.h"
#include "data/EnemyModeDataManager.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/render/Sprite.h"

using datatest::ChineseDataTest;
using datatest::DataTest;

// Pairs of scores sit on either side of a band's edge, so an edge moved by one point shows up. The
// first two bands are 1500 points wide: 1499 still gives card_1 and 1500 gives card_2, 2999 gives
// card_2 and 3000 card_3. Any score tested below zero gets card_0, while 0 itself already earns
// card_1. 12000 still gives card_9, the same card as 9000.
TEST_F(DataTest, RemarkCardThresholds) {
    struct Case {
        int score;
        const char* card;
    };
    const Case cases[] = {{-5, "card_0.png"},    {0, "card_1.png"},    {1499, "card_1.png"},
                          {1500, "card_2.png"},  {2999, "card_2.png"}, {3000, "card_3.png"},
                          {4000, "card_4.png"},  {8999, "card_8.png"}, {9000, "card_9.png"},
                          {12000, "card_9.png"}};
    for (const Case& c : cases) EXPECT_EQ(GlobalData::getInstance()->getRemarkCardImage(c.score), c.card) << c.score;
}

// A push changes the list in memory and writes the whole list back as text: values with two
// decimals, joined by commas, oldest first.
TEST_F(DataTest, PushingHistoriesKeepsFifteenAndRewritesTheText) {
    GlobalData* g = GlobalData::getInstance();
    g->pushScore(7);
    EXPECT_EQ(raw()->getStringForKey("KEY_SCORES", ""), "7.00");
    // Emptying the list leaves "7.00" in the store for now. The next push rewrites the text from
    // the list in memory instead of appending to what is stored, which is why no 7.00 appears in
    // the text expected below.
    g->setScores({});
    g->pushScore(1200);
    g->pushScore(980.5f);
    g->pushScore(15);
    EXPECT_EQ(raw()->getStringForKey("KEY_SCORES", ""), "1200.00,980.50,15.00");

    g->setScores({});
    std::string expected;
    // Sixteen pushes are one more than a history holds. The value 1 drops out at the front, so the
    // expected text runs from 2.00 to 16.00.
    for (int i = 1; i <= 16; ++i) {
        g->pushScore(static_cast<float>(i));
        if (i >= 2) expected += (i > 2 ? "," : "") + std::to_string(i) + ".00";
    }
    EXPECT_EQ(g->getScores().size(), 15u);
    EXPECT_FLOAT_EQ(g->getScores().front(), 2.f);
    EXPECT_EQ(raw()->getStringForKey("KEY_SCORES", ""), expected);

    // The stored text is rounded to two decimals: 0.456 becomes 0.46, so a time loaded in a later
    // session can differ from the one that was pushed.
    g->pushReactionTime(0.456f);
    g->pushReactionTime(0.3f);
    EXPECT_EQ(raw()->getStringForKey("KEY_REACTIONTIMES", ""), "0.46,0.30");
    EXPECT_EQ(g->getReactionTimes().size(), 2u);
    EXPECT_EQ(g->getScores().size(), 15u);  // lists are separate
}

struct HistoryCase {
    const char* stored;  // nullptr: key absent
    // Compared exactly, element by element. Since -0.f equals 0.f, the sign of a zero is not part
    // of the check.
    std::vector<float> loaded;
};

class HistoryLoadTest : public DataTest, public ::testing::WithParamInterface<HistoryCase> {};

// The text goes into the store before the test first asks for GlobalData, so the lists compared
// are the loaded ones. Both histories get the same text and must give the same values, which holds
// them to one set of parsing rules.
TEST_P(HistoryLoadTest, StoredTextLoads) {
    if (GetParam().stored) {
        raw()->setStringForKey("KEY_SCORES", GetParam().stored);
        raw()->setStringForKey("KEY_REACTIONTIMES", GetParam().stored);
    }
    EXPECT_EQ(GlobalData::getInstance()->getScores(), GetParam().loaded);
    EXPECT_EQ(GlobalData::getInstance()->getReactionTimes(), GetParam().loaded);
}

// Empty pieces between commas are skipped, so "1.5,,2" gives two values. Any other piece counts as
// one value: its leading decimal number with the rest ignored ("3.25x" is 3.25, "7e" is 7), or 0
// when it does not start with one ("abc", ".e1"). A number too large for a float, such as 1e999,
// also becomes 0 and not infinity.
INSTANTIATE_TEST_SUITE_P(
    Texts, HistoryLoadTest,
    ::testing::Values(HistoryCase{nullptr, {}}, HistoryCase{"", {}}, HistoryCase{"1.5,,2", {1.5f, 2.f}},
                      HistoryCase{"abc,3.25x", {0.f, 3.25f}}, HistoryCase{",,,", {}},
                      // Decimal text only: no hex, no infinities, no NaN.
                      HistoryCase{"0x10,inf,nan,-infinity,1e999", {0.f, 0.f, 0.f, 0.f, 0.f}},
                      HistoryCase{" +2.5,-.5,5.,1.5e2x,-0,.e1,7e", {2.5f, -0.5f, 5.f, 150.f, -0.f, 0.f, 7.f}},
                      HistoryCase{"0.1,1234.56", {0.1f, 1234.56f}},
                      // Longer than a history holds: the newest fifteen.
                      HistoryCase{"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20",
                                  {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}}),
    [](const ::testing::TestParamInfo<HistoryCase>& info) { return "text" + std::to_string(info.index); });

// A stored history longer than fifteen values used to lose only one per push.
TEST_F(DataTest, LongStoredHistoryIsTrimmedToItsNewestFifteenOnRead) {
    std::string stored;
    for (int i = 1; i <= 5000; ++i) stored += (i > 1 ? "," : "") + std::to_string(i);
    raw()->setStringForKey("KEY_SCORES", stored);
    // Reading keeps 4986 to 5000. This push adds 5001 and drops 4986, so the history starts at
    // 5001 - 15 + 1 = 4987.
    GlobalData::getInstance()->pushScore(5001);
    std::vector<float> scores = GlobalData::getInstance()->getScores();
    ASSERT_EQ(scores.size(), 15u);
    EXPECT_FLOAT_EQ(scores.front(), 4987.f);
    EXPECT_FLOAT_EQ(scores.back(), 5001.f);
    std::string expected;
    for (int i = 4987; i <= 5001; ++i) expected += (i > 4987 ? "," : "") + std::to_string(i) + ".00";
    EXPECT_EQ(raw()->getStringForKey("KEY_SCORES", ""), expected);
}

// The answer is true only when both conditions hold. The second and third cases each meet just one
// of them, so neither the mode nor the training flag is enough alone.
TEST_F(DataTest, TestingSensitivityNeedsTrainingMode) {
    struct Case {
        bool training;
        EnemyModeType mode;
        bool expected;
    };
    const Case cases[] = {{true, Sensivity, true}, {false, Sensivity, false}, {true, JiChu, false}, {false, Main, false}};
    GlobalData* g = GlobalData::getInstance();
    for (const Case& c : cases) {
        g->setTrainingMode(c.training);
        g->setEnemyModeType(c.mode);
        EXPECT_EQ(g->isTestingSensivity(), c.expected) << c.training << " " << c.mode;
    }
}

TEST_F(DataTest, SizesAreMeasuredFromTheTargetPictures) {
    const int widths[6] = {260, 240, 224, 212, 200, 184};
    for (int k = 1; k <= 6; ++k) writePicture("enemy_" + std::to_string(k) + ".png", widths[k - 1], widths[k - 1]);
    LanguageService::getInstance()->load();
    // Sprites ignore the content scale factor, so the measured widths do too.
    eng::Director::getInstance()->setContentScaleFactor(2.f);
    // GlobalData and the sprite are both created while the scale factor is 2. If the factor had
    // any influence, the widths would not come out as the pixel widths written above.
    GlobalData* g = GlobalData::getInstance();
    eng::Sprite* kind1 = eng::Sprite::create("enemy_1.png");
    eng::Director::getInstance()->setContentScaleFactor(1.f);
    ASSERT_NE(kind1, nullptr);
    EXPECT_FLOAT_EQ(kind1->getContentSize().width, 260.f);
    g->setEnemyModeType(JiChu);
    for (int rank = 1; rank <= 6; ++rank) {
        g->setEnemyModeRank(rank);
        EXPECT_EQ(g->getCurrentEnemyKindId(), rank);
        EXPECT_FLOAT_EQ(g->getCurrentEnemyRadius(), widths[rank - 1] / 2.f);
        // The rate is the square root of a kind's width over the width of kind 1. Kind 1 therefore
        // has rate 1, and kind 6 has sqrt(184 / 260), about 0.84. The radius is half the width:
        // 130 for kind 1, 92 for kind 6.
        EXPECT_FLOAT_EQ(g->getCurrentEnemyDistanceRate(), std::sqrt(widths[rank - 1] / 260.f));
    }
    // Rank 6 of the queued drill uses kind 5.
    g->setEnemyModeType(Duilie);
    g->setEnemyModeRank(6);
    EXPECT_EQ(g->getCurrentEnemyKindId(), 5);
    // Half of kind 5's 200. At the same rank JiChu gives 92, so the size follows the kind listed
    // for the mode, not the rank number.
    EXPECT_FLOAT_EQ(g->getCurrentEnemyRadius(), 100.f);
}

TEST_F(DataTest, MissingPicturesFallBackToALoggedDefault) {
    writePicture("enemy_2.png", 300, 300);
    GlobalData* g = GlobalData::getInstance();
    // One line for each of the six pictures but enemy_2. Nothing has asked for a size yet, so the
    // pictures are measured when GlobalData is created, and enemy_2.png has to be written before
    // that.
    EXPECT_EQ(logLinesContaining("cannot read enemy_"), 5);
    g->setEnemyModeType(JiChu);
    g->setEnemyModeRank(1);
    EXPECT_FLOAT_EQ(g->getCurrentEnemyRadius(), GlobalData::kFallbackEnemyWidth / 2);
    EXPECT_FLOAT_EQ(g->getCurrentEnemyDistanceRate(), 1.f);
    g->setEnemyModeRank(2);
    EXPECT_FLOAT_EQ(g->getCurrentEnemyRadius(), 150.f);
    // The divisor is kind 1's width even when that width is only the fallback, so a picture that
    // was read is still scaled against the default.
    EXPECT_FLOAT_EQ(g->getCurrentEnemyDistanceRate(), std::sqrt(300.f / GlobalData::kFallbackEnemyWidth));
}

TEST_F(DataTest, FeverLightDurationIsTheSpawnIntervalTimesOnePointTwoInDouble) {
    GlobalData* g = GlobalData::getInstance();
    g->setEnemyModeType(Main);
    const float intervals[6] = {1.0f, 0.9f, 0.8f, 0.7f, 0.7f, 0.7f};
    for (int rank = 1; rank <= 6; ++rank) {
        g->setEnemyModeRank(rank);
        // Compared exactly, so the order of conversions matters: widen to double, multiply by 1.2,
        // then round once to float. Multiplying in float could differ in the last bit.
        EXPECT_EQ(g->getFeverLightDuration(), static_cast<float>(static_cast<double>(intervals[rank - 1]) * 1.2));
    }
    g->setEnemyModeType(Ganrao);
    g->setEnemyModeRank(3);
    // The decoy intervals are 0.4 / 1.2, so multiplying by 1.2 leads back to 0.4. The interval was
    // rounded to float in between, hence the tolerance.
    EXPECT_NEAR(g->getFeverLightDuration(), 0.4f, 1e-6);
}

// Two ways to miss the table: a mode it does not know, and a rank beyond the six it lists. Both
// fall back to kind 1 and a duration of 0, so callers always get a usable size.
TEST_F(DataTest, ModesWithoutRowsDoNotCrash) {
    GlobalData* g = GlobalData::getInstance();
    g->setEnemyModeType(static_cast<EnemyModeType>(42));
    g->setEnemyModeRank(3);
    EXPECT_EQ(g->getCurrentEnemyKindId(), 1);
    EXPECT_FLOAT_EQ(g->getFeverLightDuration(), 0.f);  // no spawn intervals
    EXPECT_GT(g->getCurrentEnemyRadius(), 0.f);
    g->setEnemyModeType(JiChu);
    g->setEnemyModeRank(9);
    EXPECT_EQ(g->getCurrentEnemyKindId(), 1);
    // JiChu has no spawn intervals at any rank, so its duration is 0 whatever the rank is.
    EXPECT_FLOAT_EQ(g->getFeverLightDuration(), 0.f);
}

TEST_F(ChineseDataTest, NewRunsResetOrKeepTheRankAndReportTheirEvent) {
    std::vector<std::string> events;
    GlobalData::setEventReporter([&](const std::string& e) { events.push_back(e); });
    LanguageService::getInstance()->load();
    GlobalData* g = GlobalData::getInstance();

    g->setTrainingMode(false);
    g->setEnemyModeType(Main);
    g->setEnemyModeRank(4);
    // Outside training a new run goes back to rank 1 and adds one to NormalGameCount.
    g->clearDataForNewGame();
    EXPECT_EQ(g->getEnemyModeRank(), 1);
    EXPECT_EQ(UserData::getInstance()->getValue(NormalGameCount), 1);
    g->clearDataForNewGame();
    EXPECT_EQ(UserData::getInstance()->getValue(NormalGameCount), 2);

    g->setTrainingMode(true);
    g->setEnemyModeType(Yidong);
    g->setEnemyModeRank(5);
    // In training the chosen rank stays and the count is left alone. The event carries the mode's
    // name after an underscore, here Yidong's name as a Chinese device shows it.
    g->clearDataForNewGame();
    EXPECT_EQ(g->getEnemyModeRank(), 5);
    EXPECT_EQ(UserData::getInstance()->getValue(NormalGameCount), 2);
    EXPECT_EQ(events, (std::vector<std::string>{"正常模式", "正常模式", "训练模式_基础移动靶"}));
    // The reporter holds a reference to the local events vector, so it must be taken out before
    // the vector goes away. Otherwise a later run would write through a dangling reference.
    GlobalData::setEventReporter(nullptr);
}

TEST_F(DataTest, StartValues) {
    // Set before GlobalData is first asked for, so that getNight below starts from a known value.
    UserData::getInstance()->setValue(Night, 0);
    GlobalData* g = GlobalData::getInstance();
    EXPECT_FALSE(g->getTrainingMode());
    EXPECT_EQ(g->getEnemyModeType(), JiChu);
    EXPECT_EQ(g->getEnemyModeRank(), 1);
    EXPECT_FALSE(g->getNight());
    EXPECT_TRUE(g->getScores().empty());
    g->setReactionTimes({0.5f});
    // "none" is the default passed in, so getting it back means the key is absent and not merely
    // empty. Writing the text is left to the push methods.
    EXPECT_EQ(raw()->getStringForKey("KEY_REACTIONTIMES", "none"), "none");  // setters do not store
}
