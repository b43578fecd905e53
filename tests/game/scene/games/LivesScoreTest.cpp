// The single life and the score display.
#include "DisplaysFixture.h"
#include "effect/MusicManager.h"
#include "engine/render/Label.h"
#include "data/UserData.h"
#include "scene/games/AimNode.h"
#include "scene/games/LifeNode.h"
#include "scene/games/ScoreNode.h"

using namespace displaystest;

namespace {

// Each case builds one display node by itself, without a game layer, calls it directly and reads
// back its labels, sprites and sounds. Sounds and log lines are checked by counting them, so a
// repeated call that should do nothing shows as an unchanged count. The life and score nodes go
// into the scene, while the crosshair is only created and asked for its picture.
TEST_F(DisplaysTest, ARunHasOneHiddenLifeThatTheFirstLandedAttackTakes) {
    LifeNode* life = LifeNode::create();
    scene->addChild(life);
    EXPECT_FALSE(life->isVisible());
    EXPECT_EQ(life->getCurrentLifeNumber(), 1);
    ASSERT_EQ(life->getFullHearts().size(), 1u);
    EXPECT_TRUE(life->getFullHearts()[0]->isVisible());
    const float w = life->getFullHearts()[0]->getContentSize().width;
    // The heart keeps a margin of 50 to the right edge: one 60 wide has its centre 80 left of that
    // edge.
    EXPECT_EQ(life->getFullHearts()[0]->getPosition(), eng::Vec2(win().width - 50 - w / 2, win().height - 140));

    life->loseLife();
    EXPECT_EQ(life->getCurrentLifeNumber(), 0);
    // A lost heart is hidden but stays in the list, which is how recover() can show the same one
    // again.
    EXPECT_FALSE(life->getFullHearts()[0]->isVisible());
    EXPECT_EQ(effectStarts(MusicManager::getEffectFileName(EffectType::LoseLife)), 1);
    // Nothing left to take: no change and no sound.
    life->loseLife();
    EXPECT_EQ(life->getCurrentLifeNumber(), 0);
    EXPECT_EQ(effectStarts(MusicManager::getEffectFileName(EffectType::LoseLife)), 1);
    life->recover();
    EXPECT_EQ(life->getCurrentLifeNumber(), 1);
    EXPECT_TRUE(life->getFullHearts()[0]->isVisible());
}

TEST_F(DisplaysTest, ScoreLabelsAddUpAndReset) {
    ScoreNode* score = ScoreNode::create();
    scene->addChild(score);
    EXPECT_EQ(score->getScoreLabel()->getString(), "0");
    score->addScore(16);
    score->addScore(5);
    EXPECT_EQ(score->getCurrentScore(), 21);
    EXPECT_EQ(score->getScoreLabel()->getString(), "21");
    ASSERT_NE(score->getFeverScoreLabel(), nullptr);
    // Both labels carry the same text at all times; only their visibility tells which one is in
    // use.
    EXPECT_EQ(score->getFeverScoreLabel()->getString(), "21");
    // Without a fever bar (training) the plain label stays.
    step();
    EXPECT_TRUE(score->getScoreLabel()->isVisible());
    EXPECT_FALSE(score->getFeverScoreLabel()->isVisible());
    score->refreshScore();
    EXPECT_EQ(score->getCurrentScore(), 0);
    EXPECT_EQ(score->getScoreLabel()->getString(), "0");
}

}  // namespace

namespace {

TEST_F(DisplaysTest, CrosshairDrawsTheStoredAimStyle) {
    // Both ends of the valid range and one value between them.
    for (int style : {0, 3, 7}) {
        UserData::getInstance()->setValue(AimStyle, style);
        // The style is stored before create(), and a new node is made for each value.
        AimNode* aim = AimNode::create();
        EXPECT_EQ(pictureOf(aim->getAimSprite()), "aim_" + std::to_string(style) + ".png");
    }
    // A stored value no picture exists for falls back to the first style.
    for (int bad : {-1, 8, 99}) {
        UserData::getInstance()->setValue(AimStyle, bad);
        EXPECT_EQ(pictureOf(AimNode::create()->getAimSprite()), "aim_0.png") << bad;
    }
    // One line for each of the three bad values, and none for the valid styles before them.
    EXPECT_EQ(logLinesContaining("AimNode: stored crosshair"), 3);
}

}  // namespace
