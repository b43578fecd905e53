// Main-mode results across restarts: the best score, the two histories of
// the last fifteen runs, the leaderboard and the chart drawn from them.
#include <sqlite3.h>

#include <algorithm>

#include "game/scene/StoredFixture.h"

#include "data/GlobalData.h"
#include "engine/platform/UserDefault.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "scene/AchievementChart.h"
#include "scene/GameOverLayer.h"
#include "scene/HomeLayer.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/GameLayerBase.h"
#include "support/HostCalls.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;
using stored::StoredTest;

namespace {

struct Figures {
    int score = 0;
    float averageTime = 0;
    int kills = 0;
};

class MainResultsTest : public StoredTest {
protected:
    // From the moment a run was asked for to its result screen with every row shown.
    Figures awaitResult(double limit = 90) {
        EXPECT_TRUE(waitFor([] { return sceneType() == SceneType::Game; }, 3.0));
        EXPECT_TRUE(waitFor(
            [this] {
                GameOverLayer* r = screen<GameOverLayer>();
                return sceneType() == SceneType::GameOver && r && r->getRowsFinished();
            },
            limit));
        const GameData* d = GameData::getInstance();
        return Figures{d->score, d->averageTime, d->killCount};
    }

    // The chart board over home, opened with its button.
    AchievementChart* openChart() {
        HomeLayer* home = screen<HomeLayer>();
        if (!home) return nullptr;
        tapNode(home->getButton("btn_chart.png"));
        harness->frames(1);
        return stored::findLayer<AchievementChart>(harness->scene());
    }

    // The chart opened over home shows these histories.
    void expectChartOf(const std::vector<float>& scores, const std::vector<float>& times) {
        AchievementChart* chart = openChart();
        ASSERT_NE(chart, nullptr);
        RefPtr<AchievementChart> expected(AchievementChart::create());
        expected->setChartData(scores, times);
        stored::expectSameChart(chart->getScoreChart(), expected->getScoreChart(), "scores");
        stored::expectSameChart(chart->getReactionChart(), expected->getReactionChart(), "reaction times");
        EXPECT_TRUE(chart->getScoreChart()->isVisible());
        tapNode(chart->getReactionButton());
        EXPECT_TRUE(chart->getReactionChart()->isVisible());
        EXPECT_FALSE(chart->getScoreChart()->isVisible());
        back();
        EXPECT_EQ(stored::findLayer<AchievementChart>(harness->scene()), nullptr);
        EXPECT_NE(screen<HomeLayer>(), nullptr);
    }

    static std::vector<float> lastFifteen(const std::vector<float>& all) {
        return std::vector<float>(all.end() - std::min<size_t>(all.size(), 15), all.end());
    }

    // Scores the desktop leaderboard was given for the main board, in order.
    static std::vector<int> reportedMainScores() {
        std::vector<int> out;
        for (const Json::Value& c : testsupport::hostCalls("reportScore"))
            if (!c.isMember("board")) out.push_back(c["score"].asInt());
        return out;
    }
};

// Sixteen runs through the play and replay buttons, the app restarted after
// the eighth and after the last: the best is the best of all sixteen, the
// histories hold the last fifteen, the oldest dropped, and the chart draws them.
// Over home, through the desktop's own input: the keys and the wheel turn the
// chart's pages, Escape closes it from any page and home stays as it was.
TEST_F(MainResultsTest, TheChartsPagesTurnWithTheKeysAndTheWheelOverHome) {
    AchievementChart* chart = openChart();
    ASSERT_NE(chart, nullptr);
    RefPtr<AchievementChart> keep(chart);
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    const int last = AchievementChart::pageCount() - 1;
    const struct {
        const char* input;
        int page;
    } steps[] = {{"right", 1}, {"pagedown", 2}, {"wheel down", 3}, {"wheel up", 2}, {"pageup", 1},
                 {"left", 0},  {"left", last},  {"next", 0},       {"next", 1}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.input);
        const std::string in = s.input;
        if (in == "right") harness->key(SDLK_RIGHT);
        if (in == "left") harness->key(SDLK_LEFT);
        if (in == "pagedown") harness->key(SDLK_PAGEDOWN);
        if (in == "pageup") harness->key(SDLK_PAGEUP);
        if (in == "wheel down") harness->wheel(centre, -1);
        if (in == "wheel up") harness->wheel(centre, 1);
        if (in == "next") tapNode(chart->getNextButton());
        harness->frames(1);
        EXPECT_EQ(chart->getPage(), s.page);
        EXPECT_EQ(chart->getParent(), harness->scene());
    }
    EXPECT_EQ(chart->getTitleLabel()->getString(), "Main Mode");
    EXPECT_NE(chart->getEmptyLabel(), nullptr);  // no run yet
    back();
    EXPECT_EQ(stored::findLayer<AchievementChart>(harness->scene()), nullptr);
    ASSERT_NE(screen<HomeLayer>(), nullptr);
    EXPECT_EQ(sceneType(), SceneType::Home);
}

TEST_F(MainResultsTest, SixteenRunsKeepTheBestAndTheLastFifteenAcrossRestarts) {
    std::vector<float> scores, times;
    std::vector<int> finals;
    int best = 0;
    autoPlay(true);
    tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
    for (int run = 1; run <= 16; ++run) {
        SCOPED_TRACE(run);
        const Figures f = awaitResult();
        ASSERT_EQ(sceneType(), SceneType::GameOver);
        ASSERT_GT(f.kills, 0);
        scores.push_back(static_cast<float>(f.score));
        times.push_back(f.averageTime);
        finals.push_back(f.score);
        best = std::max(best, f.score);
        EXPECT_EQ(UserData::getInstance()->getValue(BestScore), best);
        GameOverLayer* result = screen<GameOverLayer>();
        // The back key while the buttons still fly in leaves the result screen as it is, and writes nothing again.
        back();
        EXPECT_EQ(screen<GameOverLayer>(), result);
        harness->advance(2.0);
        EXPECT_EQ(GlobalData::getInstance()->getScores().size(), std::min<size_t>(scores.size(), 15));
        if (run == 8 || run == 16) {
            tapNode(result->getBackButton());
            ASSERT_TRUE(waitFor([this] { return screen<HomeLayer>() != nullptr; }, 2.0));
            restart();
            const stored::StoredResults s = storedResults();
            EXPECT_EQ(s.bestScore, best);
            EXPECT_EQ(s.scores, stored::historyText(lastFifteen(scores)));
            EXPECT_EQ(s.reactionTimes, stored::historyText(lastFifteen(times)));
            EXPECT_EQ(GlobalData::getInstance()->getScores(), stored::asStored(lastFifteen(scores)));
            EXPECT_EQ(GlobalData::getInstance()->getReactionTimes(), stored::asStored(lastFifteen(times)));
            EXPECT_EQ(reportedMainScores(), finals);
            EXPECT_EQ(UserData::getInstance()->getValue(NormalGameCount), run);
            expectChartOf(stored::asStored(lastFifteen(scores)), stored::asStored(lastFifteen(times)));
            if (run == 16) break;
            autoPlay(true);
            tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
        } else {
            ASSERT_EQ(result->getSecondButton()->getTagString(), "replay");
            tapNode(result->getSecondButton());
        }
    }
}

// Runs the player loses to an attack, the first without a kill: it reports
// its score and stores no history and no GuideDone (the guide shows again);
// the second, with a kill through the fire key, stores both.
TEST_F(MainResultsTest, RunsLostToAnAttackStoreWhatTheirKillsAllow) {
    auto dismissGuide = [this] {
        // Taps reach the guide once the entry animation has opened the input again.
        ASSERT_TRUE(waitFor(
            [] {
                return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()) && GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getGuideNode() &&
                       Director::getInstance()->getEventDispatcher()->isEnabled();
            },
            3.0));
        const Size win = Director::getInstance()->getWinSize();
        harness->tap(Vec2(win.width / 2, win.height / 2));
        ASSERT_TRUE(waitFor([] { return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getRunStarted(); }, 6.0));
    };
    autoPlay(false);
    tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
    ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Game; }, 3.0));
    dismissGuide();
    const Figures lost = awaitResult(30);
    ASSERT_EQ(sceneType(), SceneType::GameOver);
    EXPECT_EQ(lost.kills, 0);
    EXPECT_EQ(GameData::getInstance()->lifeCount, 0);
    EXPECT_EQ(UserData::getInstance()->getValue(GuideDone), 0);
    EXPECT_TRUE(GlobalData::getInstance()->getScores().empty());
    harness->advance(2.0);
    tapNode(screen<GameOverLayer>()->getSecondButton());

    ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Game; }, 3.0));
    dismissGuide();
    // A target under the crosshair, and the fire key.
    EnemyCreator* creator = GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getEnemyCreator();
    creator->removeAllEnemys();
    const Size win = Director::getInstance()->getWinSize();
    creator->createEnemyWithPoint(creator->convertToNodeSpace(Vec2(win.width / 2, win.height / 2)), false);
    harness->key(SDLK_SPACE);
    ASSERT_EQ(GameData::getInstance()->killCount, 1);
    const Figures scored = awaitResult(30);
    ASSERT_EQ(sceneType(), SceneType::GameOver);
    EXPECT_EQ(scored.kills, 1);
    ASSERT_GT(scored.score, 0);
    harness->advance(2.0);
    tapNode(screen<GameOverLayer>()->getBackButton());
    ASSERT_TRUE(waitFor([this] { return screen<HomeLayer>() != nullptr; }, 2.0));

    restart();
    const stored::StoredResults s = storedResults();
    EXPECT_EQ(s.bestScore, scored.score);
    EXPECT_EQ(s.scores, stored::historyText({static_cast<float>(scored.score)}));
    EXPECT_EQ(s.reactionTimes, stored::historyText({scored.averageTime}));
    EXPECT_EQ(s.guideDone, 1);
    EXPECT_EQ(reportedMainScores(), (std::vector<int>{lost.score, scored.score}));
    expectChartOf(stored::asStored({static_cast<float>(scored.score)}), stored::asStored({scored.averageTime}));
    // The stored guide flag holds on the new launch: no guide, the countdown runs.
    tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
    ASSERT_TRUE(waitFor([] { return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()) && GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getRunStarted(); }, 6.0));
    EXPECT_EQ(GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getGuideNode(), nullptr);
}

// A run's best and its two histories are written together: when one of the
// writes is refused, none of them is kept, so the best and the chart never
// disagree after a restart (they did after a kill between separate writes).
TEST_F(MainResultsTest, ARunsResultsAreStoredTogetherOrNotAtAll) {
    const char* refused[] = {"UserDataKey310", "KEY_REACTIONTIMES", "KEY_SCORES"};
    UserData* u = UserData::getInstance();
    u->setValue(BestScore, 50);
    u->setStringValue("KEY_SCORES", "40.00,50.00");
    u->setStringValue("KEY_REACTIONTIMES", "0.80,0.90");
    restart();
    const stored::StoredResults before = storedResults();
    for (const char* key : refused) {
        SCOPED_TRACE(key);
        // Another connection makes the store refuse that one key.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(eng::UserDefault::getFilePath().c_str(), &db), SQLITE_OK);
        const std::string trigger = std::string("CREATE TRIGGER refuse BEFORE INSERT ON data WHEN NEW.key='") + key +
                                    "' BEGIN SELECT RAISE(ABORT, 'refused'); END;";
        ASSERT_EQ(sqlite3_exec(db, trigger.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        autoPlay(true);
        tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
        const Figures f = awaitResult();
        ASSERT_GT(f.kills, 0);
        ASSERT_GT(f.score, 50);
        harness->advance(2.0);
        tapNode(screen<GameOverLayer>()->getBackButton());
        ASSERT_TRUE(waitFor([this] { return screen<HomeLayer>() != nullptr; }, 2.0));

        harness.reset();
        ASSERT_EQ(sqlite3_open(eng::UserDefault::getFilePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        launch();
        const stored::StoredResults after = storedResults();
        EXPECT_EQ(after.bestScore, before.bestScore);
        EXPECT_EQ(after.scores, before.scores);
        EXPECT_EQ(after.reactionTimes, before.reactionTimes);
    }
    // With nothing refused, the next run stores all three.
    autoPlay(true);
    tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
    const Figures f = awaitResult();
    harness->advance(2.0);
    restart();
    const stored::StoredResults s = storedResults();
    EXPECT_EQ(s.bestScore, f.score);
    EXPECT_EQ(s.scores, "40.00,50.00," + stored::historyText({static_cast<float>(f.score)}));
    EXPECT_EQ(s.reactionTimes, "0.80,0.90," + stored::historyText({f.averageTime}));
}

}  // namespace
