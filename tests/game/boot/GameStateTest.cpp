// resetGameState: what a launch changed is gone, what it stored stays.
#include "game/data/DataFixture.h"
#include "boot/GameState.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "platform/ShareText.h"
#include "engine/platform/Device.h"
#include "scene/games/GameData.h"

using datatest::DataTest;

TEST_F(DataTest, ResetGameStateStartsLikeAFreshLaunch) {
    // A launch in Chinese that changed its session and its run record and had
    // an event reporter installed.
    eng::Device::setLanguageOverride("zh");
    ASSERT_TRUE(LanguageService::getInstance()->isChinese());
    GlobalData::getInstance()->setTrainingMode(true);
    int reported = 0;
    GlobalData::setEventReporter([&](const std::string&) { ++reported; });
    UserData::getInstance()->setValue(BestScore, 77);
    GameData::getInstance()->score = 5;
    const std::string links = ShareText::getStoreLinksText();
    ShareText::setStoreLinks("https://example.org/ios", "https://example.org/android");

    resetGameState();
    eng::Device::setLanguageOverride("en");
    EXPECT_TRUE(LanguageService::getInstance()->isEnglish());
    EXPECT_FALSE(GlobalData::getInstance()->getTrainingMode());
    EXPECT_EQ(GameData::getInstance()->score, 1800);
    EXPECT_EQ(ShareText::getStoreLinksText(), links);
    // Without a reporter the event is only logged.
    GlobalData::getInstance()->clearDataForNewGame();
    EXPECT_EQ(reported, 0);
    EXPECT_EQ(logLinesContaining("@event:正常模式"), 1);
    // The store is read again from its file.
    EXPECT_EQ(UserData::getInstance()->getValue(BestScore), 77);
}
