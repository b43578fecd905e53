// Launches counted on one data folder: the first launch of an installation
// starts with shooting on the left half, and later launches keep whatever the
// player has then.
#include "stored/StoredFixture.h"

#include "data/GameDataHelper.h"

using stored::StoredTest;

namespace {

class Launches : public StoredTest {};

TEST_F(Launches, ShootOnLeftIsSetOnTheFirstLaunchOnlyAndKeptAfter) {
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

}  // namespace
