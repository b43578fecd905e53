/*
 * Plays through the home, training selection and result screens of the booted game and checks both
 * what is shown and what is stored. Tests act by taps, drags, the wheel and keys, run the game
 * clock forward through the harness, then read the screen's nodes beside the singletons GameData,
 * GlobalData and UserData. Result screens are reached either by letting autoPlay finish a run or
 * by writing the run figures first and switching the scene by hand. The parameterised suites boot
 * the game anew for each row.
 */
#include "game/scene/ScreensFixture.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "data/EnemyModeDataManager.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "effect/MusicManager.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "scene/GameOverLayer.h"
#include "scene/HomeLayer.h"
#include "scene/TrainingGameOverLayer.h"
#include "scene/TrainingModeItem.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameData.h"
#include "view/RecycleScrollLayer.h"
#include "view/RvCheckBox.h"
#include "view/RvLabel.h"
#include "view/RvNumberLabel.h"
#include "view/RvScaleButton.h"

using namespace eng;
using screens::ScreensTest;

namespace {

// The keys passed in are Chinese phrases, so expectations built with this follow whatever language
// the game runs in.
std::string text(const char* key) { return LanguageService::getInstance()->getText(key); }

TEST_F(ScreensTest, HomeStandsItsButtonsInTwoColumnsAroundThePlayButton) {
    HomeLayer* home = screen<HomeLayer>();
    ASSERT_NE(home, nullptr);
    struct Place {
        const char* image;
        float x, y;
    };
    // Both side columns step by 200 from 170 to 770, the left one at x 260 and the right one at
    // 1715; only the play button stands at 960.
    const Place places[] = {
        {"btn_playmode.png", 960, 370}, {"btn_trainmode.png", 260, 170}, {"btn_operation.png", 260, 370},
        {"btn_chart.png", 260, 570},    {"btn_sensivity.png", 260, 770}, {"btn_setting.png", 1715, 170},
        {"btn_rate.png", 1715, 370},    {"btn_share.png", 1715, 570},    {"btn_info.png", 1715, 770},
    };
    for (const Place& p : places) {
        RvScaleButton* b = home->getButton(p.image);
        ASSERT_NE(b, nullptr) << p.image;
        EXPECT_FLOAT_EQ(b->getPositionX(), p.x) << p.image;
        EXPECT_FLOAT_EQ(b->getPositionY(), p.y) << p.image;
    }
    EXPECT_FLOAT_EQ(home->getButton("btn_info.png")->getScale(), 1.2f);
    // No run finished yet: no marker on the sensitivity button.
    EXPECT_EQ(home->getSensitivityMarker(), nullptr);
    EXPECT_FALSE(home->getSettingMenu()->getShowing());
    EXPECT_EQ(hostCallsContaining("\"call\":\"onHomeReady\""), 1);
}

TEST_F(ScreensTest, SettingsStripTogglesAreStoredAndAppliedAndNightRebuildsHome) {
    HomeLayer* home = screen<HomeLayer>();
    ASSERT_NE(home, nullptr);
    SettingMenu* strip = home->getSettingMenu();
    tapNode(home->getButton("btn_setting.png"));
    ASSERT_TRUE(strip->getShowing());
    EXPECT_FLOAT_EQ(strip->getBackground()->getContentSize().width, strip->getOpenWidth());
    EXPECT_TRUE(strip->getToggleMenu()->isVisible());

    harness->advance(0.5);
    // The music has to be playing first, or its silence after the tap would prove nothing.
    ASSERT_TRUE(MusicManager::getInstance()->isBGMusicPlaying());
    tapNode(strip->getMusicToggle());
    EXPECT_FALSE(MusicManager::getInstance()->getMusicOpen());
    // Storage and sound are checked apart: the toggle must save the choice and also stop the music
    // already playing.
    EXPECT_EQ(UserData::getInstance()->getValue(MusicOn), 0);
    EXPECT_FALSE(MusicManager::getInstance()->isBGMusicPlaying());

    // The starting value is read rather than assumed, so the test holds for either default: 1 must
    // become 0 and 0 must become 1.
    const int shake = UserData::getInstance()->getValue(VibrationOn);
    tapNode(strip->getShakeToggle());
    EXPECT_EQ(UserData::getInstance()->getValue(VibrationOn), shake ? 0 : 1);

    const bool night = GlobalData::getInstance()->getNight();
    tapNode(strip->getNightToggle());
    EXPECT_EQ(UserData::getInstance()->getValue(Night), night ? 0 : 1);
    // The night toggle replaces the whole home layer. Between the two there may be none, hence the
    // null check; after this wait home and strip point to the old screen and must not be used.
    ASSERT_TRUE(waitFor([&] { return screen<HomeLayer>() && screen<HomeLayer>() != home; }, 3.0));
    HomeLayer* rebuilt = screen<HomeLayer>();
    EXPECT_EQ(SceneManager::getInstance()->getPreSceneType(), SceneType::Home);
    EXPECT_EQ(GlobalData::getInstance()->getNight(), !night);
    EXPECT_FALSE(rebuilt->getSettingMenu()->getShowing());
    EXPECT_EQ(rebuilt->getSettingMenu()->getNightToggle()->getOpenStatus(), !night);
    EXPECT_FALSE(rebuilt->getSettingMenu()->getMusicToggle()->getOpenStatus());
}

TEST_F(ScreensTest, TrainingSelectionOpensOnTheFirstDrillAndFollowsTheCarousel) {
    HomeLayer* home = screen<HomeLayer>();
    tapNode(home->getButton("btn_trainmode.png"));
    ASSERT_TRUE(waitFor([&] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
    TrainingModeLayer* training = screen<TrainingModeLayer>();
    EXPECT_TRUE(GlobalData::getInstance()->getTrainingMode());
    // Opening the selection already sets up a session: the first drill at rank 1 is chosen before
    // anything in the list is tapped.
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), JiChu);
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeRank(), 1);
    // Goals are held per rank from index 0, so rank 1 reads killGoals[0].
    const EnemyModeData& jichu = EnemyModeDataManager::getInstance()->getEnemyModeData(JiChu);
    char expected[128];
    // English puts the kill goal first.
    std::snprintf(expected, sizeof expected, "Destroy %d targets in %d seconds", jichu.killGoals[0],
                  static_cast<int>(jichu.timeLimit));
    EXPECT_EQ(training->getItemInfo()->getGoalLabel()->getString(), expected);
    auto* first = dynamic_cast<TrainingModeItem*>(training->getCarousel()->getItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isSelected());

    // A swipe up in the left half brings the next drill to the centre.
    const Size win = Director::getInstance()->getWinSize();
    // The drag covers 200 units through the middle of the list, at a quarter of the window's
    // width, since the right side holds the goal panel.
    harness->drag(Vec2(win.width / 4, win.height / 2 - 100), Vec2(win.width / 4, win.height / 2 + 100));
    harness->advance(1.0);
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), Fangshoufanji);
    EXPECT_EQ(TrainingModeLayer::getRememberedIndex(), 1);
    EXPECT_FALSE(first->isSelected());

    harness->key(SDLK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return screen<HomeLayer>() != nullptr; }, 1.0));
}

// On a desktop the selection also answers to the mouse and the keys: a click
// on a drill, the wheel over the list, the arrows and Page Down / Page Up.
TEST_F(ScreensTest, TrainingSelectionTakesClicksTheWheelAndKeys) {
    tapNode(screen<HomeLayer>()->getButton("btn_trainmode.png"));
    ASSERT_TRUE(waitFor([&] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
    TrainingModeLayer* training = screen<TrainingModeLayer>();
    RecycleScrollLayer* carousel = training->getCarousel();
    const Size win = Director::getInstance()->getWinSize();
    const std::vector<EnemyModeType>& drills = TrainingModeLayer::offeredDrills();
    struct Step {
        const char* what;
        std::function<void()> act;
        int expected;
    };
    // The steps build on one another: each expected index starts from where the row before left
    // the list. Page keys move by three, so 3 goes to 6, and from 6 the list stops at its last
    // index 7 instead of reaching 9.
    const Step steps[] = {
        {"a click on the third drill", [&] { tapNode(carousel->getItem(2)); }, 2},
        {"the wheel turned down", [&] { harness->wheel(Vec2(win.width / 4, win.height / 2), -1); }, 3},
        {"the wheel turned up", [&] { harness->wheel(Vec2(win.width / 4, win.height / 2), 1); }, 2},
        {"the wheel over the goal panel", [&] { harness->wheel(Vec2(win.width * 0.75f, win.height / 2), -1); }, 2},
        {"down", [&] { harness->key(SDLK_DOWN); }, 3},
        {"page down", [&] { harness->key(SDLK_PAGEDOWN); }, 6},
        {"page down at the end", [&] { harness->key(SDLK_PAGEDOWN); }, 7},
        {"up", [&] { harness->key(SDLK_UP); }, 6},
        {"page up", [&] { harness->key(SDLK_PAGEUP); }, 3},
        {"a click on the first", [&] { tapNode(carousel->getItem(0)); }, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        harness->advance(1.0);
        // The session, the remembered index and the goal panel must all follow the centre item,
        // whichever input moved it.
        EXPECT_EQ(carousel->getCenterIndex(), s.expected);
        EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), drills[static_cast<size_t>(s.expected)]);
        EXPECT_EQ(TrainingModeLayer::getRememberedIndex(), s.expected);
        EXPECT_EQ(training->getItemInfo()->getGoalLabel()->getString(), TrainingItemInfo::goalText(drills[s.expected]));
        auto* centre = dynamic_cast<TrainingModeItem*>(carousel->getItem(s.expected));
        ASSERT_NE(centre, nullptr);
        EXPECT_TRUE(centre->isSelected());
    }
    EXPECT_EQ(screen<TrainingModeLayer>(), training);
}

// Every drill's goal, at every rank, stays inside its frame.
TEST_F(ScreensTest, GoalsFitTheirFramesAtEveryRank) {
    tapNode(screen<HomeLayer>()->getButton("btn_trainmode.png"));
    ASSERT_TRUE(waitFor([&] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
    TrainingItemInfo* info = screen<TrainingModeLayer>()->getItemInfo();
    for (EnemyModeType drill : TrainingModeLayer::offeredDrills()) {
        for (int rank = 1; rank <= 6; ++rank) {
            // resetInfoWithType is given only the drill, so the rank has to be stored before the
            // call.
            UserData::getInstance()->setEnemyModeRank(drill, rank);
            info->resetInfoWithType(drill);
            ASSERT_NE(info->getFrame(), nullptr);
            const Size frame = info->getFrame()->getContentSize();
            const Size goal = info->getGoalLabel()->getContentSize();
            // At least 40 units of width must stay free, and the text may fill at most half of the
            // frame's height.
            EXPECT_LE(goal.width, frame.width - 40) << drill << " rank " << rank;
            EXPECT_LE(goal.height, frame.height / 2) << drill << " rank " << rank;
            // An empty label would meet both limits, so the text itself is checked too.
            EXPECT_FALSE(info->getGoalLabel()->getString().empty());
        }
    }
}

TEST_F(ScreensTest, ADrillRunEndsOnItsResultAndTheSecondButtonPlaysTheStoredRank) {
    // Set before the run starts, so the game plays itself; the wait of 60 seconds below is for the
    // whole drill.
    GameData::getInstance()->autoPlay = true;
    tapNode(screen<HomeLayer>()->getButton("btn_trainmode.png"));
    ASSERT_TRUE(waitFor([&] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
    tapNode(screen<TrainingModeLayer>()->getPlayButton());
    ASSERT_TRUE(waitFor([&] { return inGame(); }, 1.0));
    ASSERT_TRUE(waitFor([&] { return screen<TrainingGameOverLayer>() != nullptr; }, 60.0));
    TrainingGameOverLayer* result = screen<TrainingGameOverLayer>();
    GameData* d = GameData::getInstance();
    // Whether the run succeeds is not fixed, so the expectations branch on the flags it left in
    // GameData.
    EXPECT_EQ(result->getVerdictLabel()->getString(), text(d->goalReached ? "挑战成功!" : "挑战失败!"));
    const int stored = UserData::getInstance()->getEnemyModeRank(JiChu);
    EXPECT_EQ(stored, d->rankUp ? 2 : 1);
    harness->advance(2.0);
    ASSERT_NE(result->getSecondButton(), nullptr);
    EXPECT_EQ(result->getSecondButton()->getTagString(), d->rankUp ? "next" : "replay");
    tapNode(result->getSecondButton());
    ASSERT_TRUE(waitFor([&] { return inGame(); }, 1.0));
    // After a rank-up the tap on next has to start rank 2, not repeat the rank just played.
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeRank(), stored);
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), JiChu);
}

TEST_F(ScreensTest, AMainRunEndsOnTheGrowingScoreAndReplayStartsAgain) {
    GameData::getInstance()->autoPlay = true;
    tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
    ASSERT_TRUE(waitFor([&] { return inGame(); }, 2.0));
    EXPECT_FALSE(GlobalData::getInstance()->getTrainingMode());
    ASSERT_TRUE(waitFor([&] { return screen<GameOverLayer>() != nullptr; }, 80.0));
    GameOverLayer* result = screen<GameOverLayer>();
    // The score keeps growing while the rows run, so it is compared with the stored best only once
    // they are done.
    ASSERT_TRUE(waitFor([&] { return result->getRowsFinished(); }, 20.0));
    GameData* d = GameData::getInstance();
    EXPECT_EQ(UserData::getInstance()->getValue(BestScore), d->score);
    // A run without kills adds no entry to the score list.
    EXPECT_EQ(GlobalData::getInstance()->getScores().size(), d->killCount > 0 ? 1u : 0u);
    harness->advance(2.0);
    EXPECT_EQ(result->getSecondButton()->getTagString(), "replay");
    tapNode(result->getSecondButton());
    ASSERT_TRUE(waitFor([&] { return inGame(); }, 1.0));
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), Main);
}

// The rows compound in order; a tap applies them all at once to the same total.
struct ResultCase {
    const char* name;
    int score, kills, shots;
    float averageTime;
    int combo, playTime, storedBest;
    bool tap;
    int finalScore;
    bool newRecord;
};

class MainResultTableTest : public ScreensTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(MainResultTableTest, GrowsTheScoreStoresTheBestAndStampsANewRecord) {
    const ResultCase& c = GetParam();
    GameData* d = GameData::getInstance();
    // Stored before the screen opens, because the record is judged against it.
    UserData::getInstance()->setValue(BestScore, c.storedBest);
    GameOverLayer* result = openMainResult(c.score, c.kills, c.shots, c.averageTime, c.combo, c.playTime);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitFor([&] { return result->getAchievementContainer() != nullptr; }, 3.0));
    if (c.tap) {
        // Early enough that the rows are still running, so it is the tap that finishes them.
        harness->advance(0.3);
        harness->tap(Vec2(100, 100));
        EXPECT_TRUE(result->getRowsFinished());
        harness->tap(Vec2(100, 100));  // a second tap changes nothing
    }
    ASSERT_TRUE(waitFor([&] { return result->getRowsFinished(); }, 20.0));
    EXPECT_EQ(d->score, c.finalScore);
    EXPECT_EQ(result->getScoreLabel()->getCurNumber(), c.finalScore);
    // Without a record the old best has to stay: 1485 leaves the stored 5000 alone.
    EXPECT_EQ(UserData::getInstance()->getValue(BestScore), c.newRecord ? c.finalScore : c.storedBest);
    harness->advance(2.0);
    EXPECT_EQ(result->getNewRecordStamp() != nullptr, c.newRecord);

    // The rows stand in their order.
    std::vector<std::string> titles;
    for (Node* n : result->getAchievementContainer()->getChildren())
        if (auto* row = dynamic_cast<AchievementItem*>(n)) titles.push_back(row->getTitleLabel()->getString());
    const std::vector<std::string> order = {text("击杀数量"), text("命中率"), text("平均反应时间"), text("连击"),
                                            text("游戏时间")};
    EXPECT_EQ(titles, order);
}

// Each row's percentage applies to the score already grown. TimeAndAverage goes from 1000 to 1650
// with 65 %, then to 1980 with 20 %; summing first to 85 % would give 1850. EqualBest hits 1 of 2,
// and neither 50 % nor 30 s earns anything, so 1000 stays. The names handed to gtest must be
// unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Rows, MainResultTableTest,
    ::testing::Values(
        // Hit rate 100 % gives 35 %.
        ResultCase{"FullHitRate", 1000, 10, 10, 0.f, 0, 30, 0, false, 1350, true},
        // Then a 10-combo adds 10 % of the grown score.
        ResultCase{"Compounds", 1000, 10, 10, 0.f, 10, 30, 5000, false, 1485, false},
        // 70 % gives nothing; 0.5 s gives 65 %, 60 s gives 20 %.
        ResultCase{"TimeAndAverage", 1000, 7, 10, 0.5f, 0, 60, 0, false, 1980, true},
        ResultCase{"TapSkips", 1000, 7, 10, 0.5f, 0, 60, 0, true, 1980, true},
        // Equal to the stored best is no record.
        ResultCase{"EqualBest", 1000, 1, 2, 0.f, 0, 30, 1000, false, 1000, false}),
    [](const ::testing::TestParamInfo<ResultCase>& i) { return std::string(i.param.name); });

TEST(MainResultRewardsTest, FollowTheRowRules) {
    // The rate is in whole percent and 70 still earns nothing: 71 is the first value that pays.
    // The last point counts for more, with 29 at 99 but 35 at 100.
    const std::pair<int, int> hit[] = {{69, 0}, {70, 0}, {71, 1}, {85, 11}, {99, 29}, {100, 35}};
    for (auto [h, r] : hit) EXPECT_EQ(GameOverLayer::hitRateReward(h), r) << h;
    // A shorter average earns more, from 29 at 0.71 s up to 105 at 0.3 s, and 1 s or longer earns
    // nothing here. An average of 0 also gives nothing instead of counting as the fastest.
    const std::pair<float, int> avg[] = {{0.5f, 65}, {0.71f, 29}, {0.3f, 105}, {1.0f, 0}, {1.5f, 0}, {0.f, 0}};
    for (auto [a, r] : avg) EXPECT_EQ(GameOverLayer::averageTimeReward(a), r) << a;
    EXPECT_EQ(GameOverLayer::playTimeReward(60), 20);
    EXPECT_EQ(GameOverLayer::playTimeReward(39), 0);
}

// The result screens in every language at several window shapes: the rows'
// titles, values and underlines stay apart, and the best and combo labels
// are in the screen's language.
struct ResultTextsCase {
    const char* name;
    const char* language;
    int width, height;
    // This word and the combo title are literal texts rather than lookup keys, so a missing
    // translation cannot match itself.
    const char* bestWord;
    const char* comboTitle;
};

class ResultTextsTableTest : public ScreensTest, public ::testing::WithParamInterface<ResultTextsCase> {
protected:
    // SetUp asks for this before it boots, so language and window size are in place from the
    // start. Beginning with the base options keeps rendering off.
    AppHarness::Options options() const override {
        AppHarness::Options o = ScreensTest::options();
        o.language = GetParam().language;
        o.width = GetParam().width;
        o.height = GetParam().height;
        return o;
    }
    // World rectangle of an unrotated node. Two opposite corners are converted, and min and abs
    // keep the size positive when a negative scale swaps them.
    static Rect box(Node* n) {
        const Size s = n->getContentSize();
        const Vec2 a = n->convertToWorldSpace(Vec2::ZERO);
        const Vec2 b = n->convertToWorldSpace(Vec2(s.width, s.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
};

TEST_P(ResultTextsTableTest, RowTitlesValuesAndUnderlinesStayApart) {
    // The widest values a run gives: three digits, a percentage, seconds.
    GameOverLayer* result = openMainResult(900, 128, 129, 0.46f, 24, 60);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitFor([&] { return result->getRowsFinished(); }, 20.0));
    int rows = 0;
    for (Node* n : result->getAchievementContainer()->getChildren()) {
        auto* row = dynamic_cast<AchievementItem*>(n);
        // The container may hold other nodes; only the rows are measured, and the count after the
        // loop proves that all five were.
        if (!row) continue;
        ++rows;
        const Rect title = box(row->getTitleLabel());
        const Rect value = box(row->getConntentLabel());
        Sprite* underline = AppHarness::firstChildOf<Sprite>(row);
        ASSERT_NE(underline, nullptr);
        const Rect line = box(underline);
        SCOPED_TRACE(row->getTitleLabel()->getString() + " " + row->getConntentLabel()->getString());
        // A label without text could pass the distance checks, so both must have width.
        EXPECT_GT(title.size.width, 0);
        EXPECT_GT(value.size.width, 0);
        // Title and value need 20 units between them, and together they must stay within the ends
        // of the underline.
        EXPECT_GE(value.getMinX() - title.getMaxX(), 20.f);
        EXPECT_LE(value.getMaxX(), line.getMaxX());
        EXPECT_GE(title.getMinX(), line.getMinX());
    }
    EXPECT_EQ(rows, 5);
}

TEST_P(ResultTextsTableTest, BestAndComboAreInTheLanguage) {
    const std::string best = std::string(GetParam().bestWord) + " ";
    GameOverLayer* result = openMainResult(900, 9, 10, 0.5f, 3, 60);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitFor([&] { return result->getRowsFinished(); }, 20.0));
    // The score label sits directly on the layer, so the search further down meets it and has to
    // pass it over to find the best label.
    EXPECT_EQ(result->getScoreLabel()->getParent(), result);
    std::vector<std::string> titles;
    for (Node* n : result->getAchievementContainer()->getChildren())
        if (auto* row = dynamic_cast<AchievementItem*>(n)) titles.push_back(row->getTitleLabel()->getString());
    ASSERT_EQ(titles.size(), 5u);
    // Rows run kills, hit rate, reaction time, combo, play time, so index 3 is the combo.
    EXPECT_EQ(titles[3], GetParam().comboTitle);
    RvNumberLabel* bestLabel = nullptr;
    for (Node* n : result->getChildren())
        if (auto* l = dynamic_cast<RvNumberLabel*>(n); l && l != result->getScoreLabel()) bestLabel = l;
    ASSERT_NE(bestLabel, nullptr);
    EXPECT_EQ(bestLabel->getString(), best + std::to_string(UserData::getInstance()->getValue(BestScore)));

    // The drills' best lines: a score, and Zen's reaction time.
    GameData* d = GameData::getInstance();
    // Zen is shown by its reaction time with two decimals, so an average of 0.4 reads 0.40s; JiChu
    // shows the score of 30.
    const struct {
        EnemyModeType mode;
        std::string shown;
    } drills[] = {{JiChu, best + "30"}, {ZenMode, best + "0.40s"}};
    for (const auto& drill : drills) {
        d->score = 30;
        d->goalReached = true;
        d->rankUp = false;
        d->missCount = 0;
        d->averageTime = 0.4f;
        GlobalData::getInstance()->setTrainingMode(true);
        GlobalData::getInstance()->setEnemyModeType(drill.mode);
        // Six is the top rank, the one at which this screen shows its best line; session and store
        // are given the same rank.
        GlobalData::getInstance()->setEnemyModeRank(6);
        UserData::getInstance()->setEnemyModeRank(drill.mode, 6);
        SceneManager::getInstance()->gotoScene(SceneType::TrainingGameOver);
        harness->frames(1);
        TrainingGameOverLayer* drillResult = screen<TrainingGameOverLayer>();
        ASSERT_NE(drillResult, nullptr);
        ASSERT_NE(drillResult->getBestLabel(), nullptr);
        EXPECT_EQ(drillResult->getBestLabel()->getString(), drill.shown);
    }
}

// Each language is paired with one window shape rather than crossed with all of them, so both
// tests run four times.
INSTANTIATE_TEST_SUITE_P(
    Languages, ResultTextsTableTest,
    ::testing::Values(ResultTextsCase{"English1280x720", "en", 1280, 720, "Best", "Combo"},
                      ResultTextsCase{"Chinese1920x1080", "zh", 1920, 1080, "最佳", "连击"},
                      ResultTextsCase{"Japanese2560x1080", "ja", 2560, 1080, "ベスト", "コンボ"},
                      ResultTextsCase{"TraditionalChinese1280x800", "zh_TW", 1280, 800, "最佳", "連擊"}),
    [](const ::testing::TestParamInfo<ResultTextsCase>& i) { return std::string(i.param.name); });

struct TrainingCase {
    const char* name;
    EnemyModeType mode;
    int rank;  // the session's rank when the screen opens (after any rank-up)
    bool goal, rankUp;
    int misses, score, storedBest;
    // Looked up with text() before comparing, while second is the button's tag and is compared as
    // it stands.
    const char* verdict;
    const char* second;
    bool bestLine;
};

class TrainingResultTableTest : public ScreensTest, public ::testing::WithParamInterface<TrainingCase> {};

TEST_P(TrainingResultTableTest, ShowsTheVerdictTheGoalAndTheBest) {
    const TrainingCase& c = GetParam();
    GameData* d = GameData::getInstance();
    // The run is never played: its outcome is written by hand and has to be there before the
    // screen is opened.
    d->score = c.score;
    d->goalReached = c.goal;
    d->rankUp = c.rankUp;
    d->missCount = c.misses;
    d->averageTime = 0.4f;
    GlobalData::getInstance()->setTrainingMode(true);
    GlobalData::getInstance()->setEnemyModeType(c.mode);
    GlobalData::getInstance()->setEnemyModeRank(c.rank);
    UserData::getInstance()->setEnemyModeRank(c.mode, c.rank);
    UserData::getInstance()->setEnemyModeBestScore(c.mode, c.storedBest);
    SceneManager::getInstance()->gotoScene(SceneType::TrainingGameOver);
    harness->frames(1);
    TrainingGameOverLayer* result = screen<TrainingGameOverLayer>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->getVerdictLabel()->getString(), text(c.verdict));
    EXPECT_EQ(result->getNoteLabel()->getString(), c.rankUp ? text("新难度解锁!") : "");
    EXPECT_EQ(result->getTargetInfo()->getTitleLabel()->getString(), text(c.rankUp ? "新目标" : "目标"));
    EXPECT_EQ(result->getSecondButton()->getTagString(), c.second);
    EXPECT_EQ(result->getBestLabel() != nullptr, c.bestLine);
    // A Zen run with a miss has no score to show: the number is hidden and the miss text must be
    // there.
    if (c.mode == ZenMode && c.misses > 0) {
        EXPECT_FALSE(result->getScoreLabel()->isVisible());
        ASSERT_NE(result->getMissLabel(), nullptr);
        EXPECT_EQ(result->getMissLabel()->getString(), text("击空"));
    }
    if (c.bestLine && c.mode != ZenMode) {
        // The larger of the two is both stored and shown: 2300 against 1000 replaces the best, 10
        // against 50 leaves it.
        const int best = c.score > c.storedBest ? c.score : c.storedBest;
        EXPECT_EQ(UserData::getInstance()->getEnemyModeBestScore(c.mode), best);
        EXPECT_EQ(result->getBestLabel()->getString(), "Best " + std::to_string(best));
    }
    // The back key does what the back button does: back to the selection.
    harness->advance(2.0);
    ASSERT_NE(result->getBackButton(), nullptr);
    harness->key(SDLK_ESCAPE);
    ASSERT_TRUE(waitFor([&] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
    // Escape means quit on the home screen, but here it may only lead back, so no quit may reach
    // the host.
    EXPECT_EQ(hostCallsContaining("\"meaning\":\"quit\""), 0);
}

// TopRankKeepsBest misses its goal and still expects the best line, while RankUp succeeds at rank
// 4 without one: the line goes with the rank, not with success.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, TrainingResultTableTest,
    ::testing::Values(TrainingCase{"ZenMiss", ZenMode, 1, false, false, 1, 0, 0, "挑战失败!", "replay", false},
                      TrainingCase{"RankUp", JiChu, 4, true, true, 0, 30, 0, "挑战成功!", "next", false},
                      TrainingCase{"TopRankBest", JiChu, 6, true, false, 0, 2300, 1000, "挑战成功!", "replay", true},
                      TrainingCase{"TopRankKeepsBest", Yidong, 6, false, false, 0, 10, 50, "挑战失败!", "replay",
                                   true}),
    [](const ::testing::TestParamInfo<TrainingCase>& i) { return std::string(i.param.name); });

// A resized window keeps a result screen whole: its figures are stored and
// reported once, not again by a rebuilt screen.
TEST_F(ScreensTest, AResizedWindowKeepsTheResultScreenAndItsFiguresStoredOnce) {
    // Five hits in ten shots and 30 s earn nothing, so the score stays 500; five kills are enough
    // for one entry in the score list.
    GameOverLayer* result = openMainResult(500, 5, 10, 0.f, 0, 30);
    ASSERT_NE(result, nullptr);
    ASSERT_TRUE(waitFor([&] { return result->getRowsFinished(); }, 20.0));
    ASSERT_EQ(GlobalData::getInstance()->getScores().size(), 1u);
    // Taken as a baseline after the rows are done: the resize must add no report, whatever the
    // count is now.
    const int reports = hostCallsContaining("\"call\":\"reportScore\"");
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(1280, 800);
    view->onFrameResized(1280, 800);
    harness->advance(1.0);
    EXPECT_EQ(screen<GameOverLayer>(), result);
    EXPECT_EQ(GlobalData::getInstance()->getScores().size(), 1u);
    EXPECT_EQ(hostCallsContaining("\"call\":\"reportScore\""), reports);
    // Home, rebuilt in the new shape, stands still as on any plain arrival.
    SceneManager::getInstance()->gotoScene(SceneType::Home);
    harness->frames(2);
    HomeLayer* home = screen<HomeLayer>();
    view->setFrameSize(1920, 1080);
    view->onFrameResized(1920, 1080);
    harness->frames(2);
    ASSERT_NE(screen<HomeLayer>(), nullptr);
    // Home, unlike the result, is built anew on a resize, so the pointer must differ; the play
    // button then stands at 960 for a width of 1920.
    EXPECT_NE(screen<HomeLayer>(), home);
    EXPECT_FLOAT_EQ(screen<HomeLayer>()->getButton("btn_playmode.png")->getPositionX(), 960.f);
    // A switch must not leave input turned off, or the rebuilt home would ignore taps.
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(ScreensTest, BackKeyQuitsFromHome) {
    // Home has no screen to go back to, so the key asks the host to quit, once.
    harness->key(SDLK_ESCAPE);
    EXPECT_EQ(hostCallsContaining("\"meaning\":\"quit\""), 1);
}

}  // namespace
