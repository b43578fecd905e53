// A run left before its game over, by the back button, the pause board the back key opens or by
// quitting the app, stores no figures: no best, no history, no rank, no
// GuideDone, no leaderboard score; the next launch shows what the one before showed.
#include <cstdlib>
#include <regex>

#include "game/scene/StoredFixture.h"

#include "data/EnemyModeDataManager.h"
#include "data/GlobalData.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "scene/AchievementChart.h"
#include "scene/HomeLayer.h"
#include "scene/TrainingModeItem.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/ScoreNode.h"
#include "view/RecycleScrollLayer.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"

using namespace eng;
using stored::StoredTest;

namespace {

enum class Leave { BackButton, BackKey, Quit };

struct LeftCase {
    const char* name;
    Leave how;
    bool drill;        // JiChu through the selection; else the main mode from home
    int storedRank;    // JiChu's stored rank before the run
    double playFor;    // seconds of the run before it is left
};

class LeftRunsTest : public StoredTest, public ::testing::WithParamInterface<LeftCase> {};

TEST_P(LeftRunsTest, StoreNoFiguresAndTheNextLaunchShowsTheSame) {
    const LeftCase& c = GetParam();
    // An installation with results: a best to beat, two runs in the histories.
    UserData* u = UserData::getInstance();
    u->setValue(BestScore, 50);
    u->setStringValue("KEY_SCORES", "40.00,50.00");
    u->setStringValue("KEY_REACTIONTIMES", "0.80,0.90");
    u->setEnemyModeRank(JiChu, c.storedRank);
    u->setEnemyModeBestScore(JiChu, 10);
    restart();
    const stored::StoredResults before = storedResults();
    ASSERT_EQ(before.guideDone, 0);
    const int mainRuns = UserData::getInstance()->getValue(NormalGameCount);
    const int reports = hostCallsContaining("\"call\":\"reportScore\"");

    autoPlay(true);
    if (c.drill) {
        tapNode(screen<HomeLayer>()->getButton("btn_trainmode.png"));
        ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
        tapNode(screen<TrainingModeLayer>()->getPlayButton());
    } else {
        tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
    }
    ASSERT_TRUE(waitFor([] { return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()) && GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getRunStarted(); }, 6.0));
    harness->advance(c.playFor);
    GameLayerBase* run = GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene());
    ASSERT_NE(run, nullptr);
    ASSERT_FALSE(run->getGameStopped());
    const GameData* d = GameData::getInstance();
    ASSERT_GT(d->killCount, 0);
    if (c.drill) {
        // Met already: a game over now would raise the rank.
        const EnemyModeData& jichu = EnemyModeDataManager::getInstance()->getEnemyModeData(JiChu);
        EXPECT_GE(d->killCount, jichu.killGoals[static_cast<size_t>(c.storedRank - 1)]);
    } else {
        EXPECT_GT(run->getScoreNode()->getCurrentScore(), before.bestScore);
    }

    switch (c.how) {
        case Leave::BackButton:
            ASSERT_TRUE(waitFor([] { return Director::getInstance()->getEventDispatcher()->isEnabled(); }, 1.0));
            tapNode(run->getBackButton());
            break;
        case Leave::BackKey:
            // The back key opens the pause board; its Leave (up from Resume, Enter) goes.
            back();
            ASSERT_TRUE(run->getPaused());
            harness->key(SDLK_UP);
            harness->key(SDLK_RETURN);
            break;
        case Leave::Quit:
            quit();
            break;
    }
    if (c.how != Leave::Quit) {
        EXPECT_EQ(sceneType(), c.drill ? SceneType::TrainingMode : SceneType::Home);
        EXPECT_EQ(storedResults(), before);
        EXPECT_EQ(GlobalData::getInstance()->getScores().size(), 2u);
        harness->advance(1.0);
    }

    if (harness) restart();
    else launch();
    EXPECT_EQ(storedResults(), before);
    EXPECT_EQ(hostCallsContaining("\"call\":\"reportScore\""), reports);
    // Starting a main run counts it, however it ends.
    EXPECT_EQ(UserData::getInstance()->getValue(NormalGameCount), mainRuns + (c.drill ? 0 : 1));

    // Home's chart draws the two stored runs, and the selection the stored rank.
    tapNode(screen<HomeLayer>()->getButton("btn_chart.png"));
    auto* chart = stored::findLayer<AchievementChart>(harness->scene());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(stored::chartLook(chart->getScoreChart()).points.size(), 2u);
    back();
    tapNode(screen<HomeLayer>()->getButton("btn_trainmode.png"));
    ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
    auto* first = dynamic_cast<TrainingModeItem*>(screen<TrainingModeLayer>()->getCarousel()->getItem(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getRank(), c.storedRank);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, LeftRunsTest,
    ::testing::Values(LeftCase{"MainByButton", Leave::BackButton, false, 1, 40},
                      LeftCase{"MainByKey", Leave::BackKey, false, 1, 40},
                      LeftCase{"MainByQuitting", Leave::Quit, false, 1, 40},
                      LeftCase{"DrillByButton", Leave::BackButton, true, 1, 18},
                      LeftCase{"DrillByKey", Leave::BackKey, true, 1, 18},
                      LeftCase{"DrillByQuitting", Leave::Quit, true, 1, 18},
                      LeftCase{"TopRankDrillByKey", Leave::BackKey, true, 6, 18},
                      LeftCase{"TopRankDrillByQuitting", Leave::Quit, true, 6, 18}),
    [](const ::testing::TestParamInfo<LeftCase>& i) { return std::string(i.param.name); });

}  // namespace

namespace {

// The game binary itself stopped by its time limit in the middle of a run, on
// a data folder with results: the next launch finds them as they were.
TEST_F(StoredTest, TheBinaryQuitMidRunLeavesTheStoreAsItWas) {
    UserData* u = UserData::getInstance();
    u->setValue(BestScore, 50);
    u->setStringValue("KEY_SCORES", "40.00,50.00");
    u->setStringValue("KEY_REACTIONTIMES", "0.80,0.90");
    u->setValue(GuideDone, 0);
    restart();
    const stored::StoredResults before = storedResults();
    harness.reset();
    for (const char* mode : {"Main", "JiChu"}) {
        SCOPED_TRACE(mode);
        const std::string cmd = std::string("'") + VEYRANT_BINARY + "' --no-render --autoplay --mode " + mode +
                                " --seconds 18 --seed 3 --data-dir '" + data.path() + "' >'" + data.path() +
                                "/out.txt' 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        // It quit in the middle: the figures so far went to the output, and nothing to the store.
        const std::string out = stored::fileText(data.path() + "/out.txt");
        EXPECT_NE(out.find(std::string("run: mode=") + mode), std::string::npos) << out;
        std::smatch played;
        ASSERT_TRUE(std::regex_search(out, played, std::regex("play_time=(\\d+)"))) << out;
        EXPECT_GT(std::stoi(played[1].str()), 0);
        EXPECT_LT(std::stoi(played[1].str()), 18);
        launch();
        EXPECT_EQ(storedResults(), before);
        harness.reset();
    }
}

}  // namespace

namespace {

// The sensitivity test stores only that it was tried: the marker that
// invites to it goes, and stays gone on the next launch.
TEST_F(StoredTest, TheSensitivityTestLeftByTheBackKeyStoresOnlyThatItWasTried) {
    UserData::getInstance()->setValue(NormalGameCount, 1);  // a main run played, the test never tried
    UserData::getInstance()->setValue(BestScore, 50);
    restart();
    ASSERT_NE(screen<HomeLayer>()->getSensitivityMarker(), nullptr);
    const stored::StoredResults before = storedResults();
    autoPlay(true);
    tapNode(screen<HomeLayer>()->getButton("btn_sensivity.png"));
    ASSERT_TRUE(waitFor([] { return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()) && GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getRunStarted(); }, 3.0));
    harness->advance(10.0);
    ASSERT_GT(GameData::getInstance()->shotCount, 0);
    back();
    harness->key(SDLK_UP);
    harness->key(SDLK_RETURN);
    ASSERT_TRUE(waitFor([this] { return screen<HomeLayer>() != nullptr; }, 1.0));
    EXPECT_EQ(screen<HomeLayer>()->getSensitivityMarker(), nullptr);
    restart();
    EXPECT_EQ(storedResults(), before);
    EXPECT_EQ(UserData::getInstance()->getValue(SensitivityTestTried), 1);
    EXPECT_EQ(UserData::getInstance()->getValue(NormalGameCount), 1);
    EXPECT_EQ(screen<HomeLayer>()->getSensitivityMarker(), nullptr);
}

}  // namespace
