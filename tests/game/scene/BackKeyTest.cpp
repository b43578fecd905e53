// The back key (Escape on the desktop) on the screens and boards: home
// quits, a board in front takes the key, and a screen or board with a back
// or close button does what that button does; the run's back button leaves
// for the screen its mode came from.
#include "game/scene/StoredFixture.h"

#include "data/GlobalData.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "scene/AskShareBoard.h"
#include "scene/AchievementChart.h"
#include "scene/GameOverLayer.h"
#include "scene/GameSettingLayer.h"
#include "scene/OperationSelector.h"
#include "scene/SettingOption01.h"
#include "scene/SettingOption02.h"
#include "scene/SettingOptionMenu.h"
#include "scene/HomeLayer.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameLayerBase.h"
#include "scene/KelDialog.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;
using stored::StoredTest;

namespace {

KelDialog* openBoard(Scene* s) { return stored::findLayer<KelDialog>(s); }
bool inputOpen() { return Director::getInstance()->getEventDispatcher()->isEnabled(); }

TEST_F(StoredTest, ABoardOverHomeTakesTheBackKeyAndClosesAsItsBackButtonDoes) {
    const char* const boards[] = {
        "btn_chart.png",      // the chart
        "btn_info.png",       // the credits
        "btn_operation.png",  // the control settings
    };
    for (const char* button : boards) {
        SCOPED_TRACE(button);
        HomeLayer* home = screen<HomeLayer>();
        ASSERT_NE(home, nullptr);
        tapNode(home->getButton(button));
        KelDialog* board = openBoard(harness->scene());
        ASSERT_NE(board, nullptr);
        ASSERT_NE(board->getBackButton(), nullptr);
        RefPtr<KelDialog> keep(board);
        back();
        EXPECT_EQ(board->getParent(), nullptr);
        // Home stays, and the game does not quit under the board.
        EXPECT_EQ(screen<HomeLayer>(), home);
        EXPECT_EQ(hostCallsContaining("\"meaning\":\"quit\""), 0);
        EXPECT_FALSE(Director::getInstance()->isEndRequested());
    }
    // With nothing in front, the key quits from home.
    back();
    EXPECT_EQ(hostCallsContaining("\"meaning\":\"quit\""), 1);
}

// The layout editors over the control settings store every change at once;
// the back key closes them as their confirm button does (the settings show
// the stored layout), then closes the settings, and home stays.
TEST_F(StoredTest, TheBackKeyClosesTheLayoutEditorsAsConfirmDoesThenTheSettings) {
    tapNode(screen<HomeLayer>()->getButton("btn_operation.png"));
    auto* settings = stored::findLayer<GameSettingLayer>(harness->scene());
    ASSERT_NE(settings, nullptr);
    RefPtr<GameSettingLayer> keepSettings(settings);
    // A first launch shoots on the left; the swap below flips it.
    const int shootOnLeft = UserData::getInstance()->getValue(ShootOnLeft);
    for (int scheme : {0, 1}) {
        SCOPED_TRACE(scheme);
        OperationSelector* selector = settings->getOperationSelector();
        ASSERT_NE(selector, nullptr);
        RefPtr<OperationSelector> keepSelector(selector);  // so a rebuilt one cannot take its address
        tapNode(selector->getCard(scheme));
        ASSERT_EQ(UserData::getInstance()->getValue(OperationType), scheme);
        tapNode(selector->getCustomButton(scheme));
        KelDialog* editor = scheme == 0 ? static_cast<KelDialog*>(stored::findLayer<SettingOption01>(harness->scene()))
                                        : stored::findLayer<SettingOption02>(harness->scene());
        ASSERT_NE(editor, nullptr);
        if (scheme == 1) tapNode(static_cast<SettingOption02*>(editor)->getSwapButton());
        back();
        EXPECT_EQ(stored::findLayer<SettingOption01>(harness->scene()), nullptr);
        EXPECT_EQ(stored::findLayer<SettingOption02>(harness->scene()), nullptr);
        // Rebuilt from the store, as confirm does.
        EXPECT_NE(settings->getOperationSelector(), selector);
        EXPECT_EQ(settings->getParent(), harness->scene());
        EXPECT_EQ(hostCallsContaining("\"meaning\":\"quit\""), 0);
    }
    EXPECT_EQ(UserData::getInstance()->getValue(ShootOnLeft), 1 - shootOnLeft);
    back();
    EXPECT_EQ(settings->getParent(), nullptr);
    EXPECT_NE(screen<HomeLayer>(), nullptr);
    EXPECT_EQ(hostCallsContaining("\"meaning\":\"quit\""), 0);
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
}

TEST_F(StoredTest, TheRunsBackButtonLeavesForTheScreenItsModeCameFrom) {
    struct Case {
        const char* what;
        const char* homeButton;
        bool throughSelection;
        SceneType leavesTo;
    };
    const Case cases[] = {
        {"main mode", "btn_playmode.png", false, SceneType::Home},
        {"a drill", "btn_trainmode.png", true, SceneType::TrainingMode},
        {"the sensitivity test", "btn_sensivity.png", false, SceneType::Home},
    };
    autoPlay(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(screen<HomeLayer>(), nullptr);
        tapNode(screen<HomeLayer>()->getButton(c.homeButton));
        if (c.throughSelection) {
            ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
            tapNode(screen<TrainingModeLayer>()->getPlayButton());
        }
        ASSERT_TRUE(waitFor([] { return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()) && GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getRunStarted(); }, 6.0));
        ASSERT_TRUE(waitFor(inputOpen, 1.0));
        tapNode(GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getBackButton());
        EXPECT_EQ(sceneType(), c.leavesTo);
        harness->frames(1);
        EXPECT_EQ(GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()), nullptr);
        if (c.leavesTo == SceneType::TrainingMode) {
            // The selection's back key goes home.
            ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
            back();
            ASSERT_TRUE(waitFor([this] { return screen<HomeLayer>() != nullptr; }, 1.0));
        }
        harness->advance(0.5);
    }
    EXPECT_EQ(hostCallsContaining("\"meaning\":\"quit\""), 0);
}

// The main result gets its back button once the rows have counted: the key
// waits for it, the share board in front takes the key first, and then the
// key leaves as the back button does, storing nothing again.
TEST_F(StoredTest, TheMainResultsBackKeyFollowsItsBackButtonAndItsShareBoardTakesItFirst) {
    autoPlay(true);
    tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
    ASSERT_TRUE(waitFor([this] { return screen<GameOverLayer>() && screen<GameOverLayer>()->getAchievementContainer(); },
                        90.0));
    GameOverLayer* result = screen<GameOverLayer>();
    harness->advance(0.3);
    ASSERT_FALSE(result->getRowsFinished());
    back();
    EXPECT_EQ(screen<GameOverLayer>(), result);
    // The key is no tap: the rows go on counting.
    EXPECT_FALSE(result->getRowsFinished());
    ASSERT_TRUE(waitFor([&] { return result->getRowsFinished(); }, 20.0));
    harness->advance(2.0);
    EXPECT_EQ(GlobalData::getInstance()->getScores().size(), 1u);

    tapNode(result->getShareButton());
    ASSERT_TRUE(waitFor([this] { return stored::findLayer<AskShareBoard>(harness->scene()) != nullptr; }, 1.0));
    AskShareBoard* share = stored::findLayer<AskShareBoard>(harness->scene());
    ASSERT_TRUE(waitFor([&] { return share->getBackButton() != nullptr && inputOpen(); }, 3.0));
    harness->advance(1.0);
    back();
    EXPECT_EQ(stored::findLayer<AskShareBoard>(harness->scene()), nullptr);
    EXPECT_EQ(screen<GameOverLayer>(), result);
    back();
    EXPECT_EQ(sceneType(), SceneType::Home);
    EXPECT_EQ(GlobalData::getInstance()->getScores().size(), 1u);
    EXPECT_EQ(hostCallsContaining("\"call\":\"reportScore\""), 1);
    EXPECT_EQ(hostCallsContaining("\"meaning\":\"quit\""), 0);
}

}  // namespace
