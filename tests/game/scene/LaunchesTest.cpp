// Launches on one data folder: the first launch of an installation starts
// with shooting on the left half, and later launches keep whatever the player
// has then; a launch that cannot use the store says so and leaves it for the next.
#include <filesystem>

#include "game/scene/StoredFixture.h"

#include "data/GameDataHelper.h"
#include "engine/platform/UserDefault.h"
#include "scene/HomeLayer.h"
#include "support/LogLines.h"
#include "view/RvLabel.h"

using stored::StoredTest;

namespace {

class LaunchesTest : public StoredTest {};

TEST_F(LaunchesTest, ShootOnLeftIsSetOnTheFirstLaunchOnlyAndKeptAfter) {
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(LaunchCount), 1);
    EXPECT_EQ(UserData::getInstance()->getValue(ShootOnLeft), 1);

    restart();
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(LaunchCount), 2);
    EXPECT_EQ(UserData::getInstance()->getValue(ShootOnLeft), 1);

    // A player who swapped the halves back keeps them swapped.
    UserData::getInstance()->setValue(ShootOnLeft, 0);
    restart();
    restart();
    EXPECT_EQ(GameDataHelper::getInstance()->getValue(LaunchCount), 4);
    EXPECT_EQ(UserData::getInstance()->getValue(ShootOnLeft), 0);
}

TEST_F(LaunchesTest, AStoreThatCannotBeOpenedIsLeftAloneAndHomeSaysProgressIsNotSaved) {
    ASSERT_NE(screen<HomeLayer>(), nullptr);
    EXPECT_EQ(screen<HomeLayer>()->getUnsavedNotice(), nullptr);
    UserData::getInstance()->setValue(BestScore, 480);
    UserData::getInstance()->setEnemyModeRank(Yali, 4);

    // The store's file is put out of the game's reach (a folder in its
    // place) for one launch, then given back.
    harness.reset();
    const std::string store = eng::UserDefault::getFilePath();
    const std::string away = data / "store-away";
    std::filesystem::rename(store, away);
    std::filesystem::create_directories(store + "/inside");
    launch();
    HomeLayer* home = screen<HomeLayer>();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->getUnsavedNotice(), nullptr);
    EXPECT_EQ(home->getUnsavedNotice()->getString(), "Progress is not being saved");
    EXPECT_TRUE(home->getUnsavedNotice()->isVisible());
    EXPECT_EQ(testsupport::countLogLines(data / "veyrant.log", "progress is not saved"), 1);
    UserData::getInstance()->setValue(BestScore, 9999);  // lost with the run, as the notice said

    harness.reset();
    std::filesystem::remove_all(store);
    std::filesystem::rename(away, store);
    launch();
    EXPECT_EQ(screen<HomeLayer>()->getUnsavedNotice(), nullptr);
    EXPECT_EQ(UserData::getInstance()->getValue(BestScore), 480);
    EXPECT_EQ(UserData::getInstance()->getEnemyModeRank(Yali), 4);
    for (const auto& e : std::filesystem::directory_iterator(data.path()))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
}

}  // namespace
