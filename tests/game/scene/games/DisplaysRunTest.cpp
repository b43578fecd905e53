// The displays inside a real run: the ready countdown's 2.8 s, the time-over
// call, shot resolution with its bonuses, the fever look of the score, the
// guide and the sensitivity panel.
#include <algorithm>

#include "RunFixture.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "scene/games/EnergyProgress.h"
#include "util/ActionPlayerNode.h"
#include "scene/games/GameEndMark.h"
#include "scene/games/GameSensitivityNode.h"
#include "scene/games/GameSensivityBar.h"
#include "scene/games/GuideNode.h"
#include "scene/games/LifeNode.h"
#include "view/RvScaleButton.h"

using namespace displaystest;
using eng::Vec2;

namespace {

// Times the countdown from the first frame on which the effect is found to the frame on which the
// operation reports ready, so the entry before it does not count.
TEST_F(RunTest, ReadyCountdownStartsTheRunTwoPointEightSecondsAfterItAppears) {
    const float untilReady = secondsUntil([&] { return childOfLayer<GameReadyEffect>() != nullptr; }, 5.f);
    ASSERT_NE(childOfLayer<GameReadyEffect>(), nullptr) << "after " << untilReady << " s";
    EXPECT_EQ(childOfLayer<GameReadyEffect>()->getLocalZOrder(), 10);
    EXPECT_FALSE(layer->getGameOperation()->getReady());
    const float took = secondsUntil([&] { return layer->getGameOperation()->getReady(); }, 5.f);
    // secondsUntil() counts whole frames, so the tolerance is two and a half frames, about 0.04 s.
    EXPECT_NEAR(took, 2.8f, 2.5f / 60);
    // It has gone, and the clock runs from now.
    EXPECT_EQ(childOfLayer<GameReadyEffect>(), nullptr);
    EXPECT_EQ(layer->getDownTimeNode()->getCurrentTime(), 60);
    advance(1.05f);
    EXPECT_EQ(layer->getDownTimeNode()->getCurrentTime(), 59);
}

TEST_F(RunTest, ReadyCountdownShowsThreeTwoOneGoWithASoundEach) {
    secondsUntil([&] { return childOfLayer<GameReadyEffect>() != nullptr; }, 5.f);
    GameReadyEffect* ready = childOfLayer<GameReadyEffect>();
    ASSERT_NE(ready, nullptr);
    std::vector<std::string> shown;
    // 200 frames are about 3.3 s, enough for the 2.8 s countdown. The loop condition looks the
    // effect up again before `ready` is used, because the pointer is of no use once the effect has
    // left the layer.
    for (int i = 0; i < 200 && childOfLayer<GameReadyEffect>(); ++i) {
        for (eng::Node* n : ready->getChildren()) {
            const std::string p = pictureOf(dynamic_cast<eng::Sprite*>(n));
            // A picture stays up for many frames, so it is noted just when it differs from the
            // last one. A child that is not a sprite would add an empty name and fail the
            // comparison.
            if (shown.empty() || shown.back() != p) shown.push_back(p);
        }
        step();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"game_ready_3.png", "game_ready_2.png", "game_ready_1.png",
                                               "game_ready_go.png"}));
    EXPECT_EQ(effectStarts(MusicManager::getEffectFileName(EffectType::ReadyGame)), 4);
}

TEST_F(RunTest, TimeOverReachesTheSessionAndEndsTheRunWithItsMark) {
    ASSERT_TRUE(runUntilStarted());
    // No attack may end it first.
    layer->getEnemyCreator()->stopCreateEnemy();
    layer->getEnemyCreator()->removeAllEnemys();
    // 59.5 s and then 0.6 s straddle the sixty-second mark, so the run must still be going before
    // it and be stopped just after it.
    advance(59.5f);
    EXPECT_FALSE(layer->getGameStopped());
    advance(0.6f);
    EXPECT_EQ(layer->getDownTimeNode()->getCurrentTime(), 0);
    EXPECT_TRUE(layer->getTimeUp());
    EXPECT_TRUE(layer->getGameStopped());
    // The end comes in stages: the run is stopped at zero, the mark is looked for 0.6 s later, and
    // game over is expected after another 1.5 s.
    advance(0.6f);
    GameEndMark* mark = findOnStage<GameEndMark>();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(pictureOf(mark->getTextSprite()), "timeover_text.png");
    advance(1.5f);
    EXPECT_TRUE(layer->getGameOver());
    EXPECT_EQ(GameData::getInstance()->playTime, 60);
}

// Main-mode shots: ring score, lightning (+ level), fever (x 2), bullseye combos.
struct ShotCase {
    // Also the last part of the test's name, through the name function of the suite below.
    const char* name;
    int level;          // level the target is made at (its kind)
    int scoredLevel;    // level when the shot lands
    float ringFraction; // distance from the centre, in target radii
    bool lightning;     // a kill on another target just before
    bool fever;
    // Written straight into the run's state before the shot, so a streak of 2 needs no two earlier
    // kills.
    int streakBefore;
    // Points from this one shot: ring value, plus the level for lightning, doubled in fever, plus
    // the new streak for a bullseye of kind 4.
    int expectedGain;
    int expectedStreak;
    bool remark;  // a ring worth 1 shows none
};

// googletest finds this by overload and prints the case's name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class ShotTest : public RunTest, public ::testing::WithParamInterface<ShotCase> {};

// Sets up one shot exactly, fires it and compares the changes. In bullseye_lightning_fever the
// ring gives 12, lightning adds level 4, fever doubles the sum to 32 and the new streak adds 2, so
// 34. The streak is added after the doubling; otherwise the gain would be 36.
TEST_P(ShotTest, ScoreOfOneShot) {
    const ShotCase c = GetParam();
    ASSERT_TRUE(runUntilStarted());
    GlobalData* global = GlobalData::getInstance();
    GameData* data = GameData::getInstance();
    // Ten full-strength lightnings bring the bar to fever. The assertion after it also checks that
    // the bar is not in fever in the other cases.
    if (c.fever)
        for (int i = 0; i < 10; ++i) layer->getFeverEnergyBar()->createLighting(1.0f);
    ASSERT_EQ(layer->getFeverEnergyBar()->getFever(), c.fever);
    // The rank has to be set before the target is made, since the target takes its kind from it.
    global->setEnemyModeRank(c.level);
    // A kill one frame earlier makes the next one quick enough for the lightning bonus. At level 4
    // it is a bullseye too and moves score and streak, which is why the streak is overwritten and
    // the baselines are read further down.
    if (c.lightning) {
        targetAtCrosshair(Vec2::ZERO);
        layer->getAimNode()->shoot();
        step();
    }
    // The reference keeps the node alive after the kill, so getDead() can still be asked at the
    // end.
    eng::RefPtr<EnemyNode> e = targetAtCrosshair(Vec2::ZERO);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->getKind(), c.level);
    const float r = radiusOf(e.get());
    // The target is moved, not the aim. Shifted by 0.6 of its radius, it has the crosshair between
    // the 0.5 and 0.75 rings, worth 5.
    e->setPosition(e->getPosition() + Vec2(r * c.ringFraction, 0));
    // The level may change after the target is made: in ring5_level3_lightning_fever the rings
    // stay those of kind 4 while the bonus is 3, giving (5 + 3) * 2 = 16.
    global->setEnemyModeRank(c.scoredLevel);
    // The run's own state holds the level and the streak.
    RunState& state = layer->getRunSession()->state;
    state.level = c.scoredLevel;
    state.streak = c.streakBefore;
    // Read after the preparatory kill, so the differences cover the tested shot alone.
    const int before = score();
    const int hits = data->hitCount;
    const int shots = data->shotCount;
    EffectPlayer::getInstance()->clear();  // forget the remark of the shot before
    layer->getAimNode()->shoot();
    EXPECT_EQ(EffectPlayer::getInstance()->getCurrentRemarkNode() != nullptr, c.remark) << c.name;
    EXPECT_EQ(score() - before, c.expectedGain) << c.name;
    EXPECT_EQ(data->comboStreak, c.expectedStreak) << c.name;
    EXPECT_EQ(data->hitCount, hits + 1);
    EXPECT_EQ(data->shotCount, shots + 1);
    EXPECT_TRUE(e->getDead());
}

// Kind 4: rings 0.25 / 0.5 / 0.75 / 1.0 worth 12 / 8 / 5 / 2; kind 1: one ring worth 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ShotTest,
    ::testing::Values(ShotCase{"kind1_first_hit", 1, 1, 0.f, false, false, 0, 1, 0, false},
                      ShotCase{"kind1_lightning", 1, 1, 0.5f, true, false, 0, 1 + 1, 0, false},
                      ShotCase{"ring5_plain", 4, 4, 0.6f, false, false, 0, 5, 0, true},
                      ShotCase{"ring2_outer", 4, 4, 0.9f, false, false, 3, 2, 0, true},
                      ShotCase{"ring5_level3_lightning_fever", 4, 3, 0.6f, true, true, 0, (5 + 3) * 2, 0, true},
                      ShotCase{"ring5_fever_only", 4, 4, 0.6f, false, true, 0, 10, 0, true},
                      ShotCase{"bullseye_first", 4, 4, 0.1f, false, false, 0, 12 + 1, 1, true},
                      ShotCase{"bullseye_third", 4, 4, 0.1f, false, false, 2, 12 + 3, 3, true},
                      ShotCase{"bullseye_lightning_fever", 4, 4, 0.1f, true, true, 1, (12 + 4) * 2 + 2, 2, true}),
    [](const ::testing::TestParamInfo<ShotCase>& i) { return std::string(i.param.name); });

TEST_F(RunTest, CombosCountOnlyFromTheSecondBullseyeKillOn) {
    ASSERT_TRUE(runUntilStarted());
    // Kind 4 is needed here: a centre hit on kind 1 starts no streak, as the table above shows.
    GlobalData::getInstance()->setEnemyModeRank(4);
    GameData* data = GameData::getInstance();
    const int combos = data->comboCount;
    for (int i = 0; i < 3; ++i) {
        targetAtCrosshair(Vec2::ZERO);
        layer->getAimNode()->shoot();
        advance(1.f);  // longer than the lightning window
    }
    EXPECT_EQ(data->comboStreak, 3);
    // Three kills give a streak of 3 but two combos, because the first bullseye merely opens the
    // streak.
    EXPECT_EQ(data->comboCount, combos + 2);
    // A kill off the bullseye ends the streak.
    eng::RefPtr<EnemyNode> e = targetAtCrosshair(Vec2::ZERO);
    // 0.9 of the radius lies in the outermost ring: still a kill, but no bullseye.
    e->setPosition(e->getPosition() + Vec2(radiusOf(e.get()) * 0.9f, 0));
    layer->getAimNode()->shoot();
    EXPECT_EQ(data->comboStreak, 0);
    EXPECT_EQ(data->comboCount, combos + 2);
}

TEST_F(RunTest, AHitThatLeavesHitPointsScoresNoRingButCanLightAndCombo) {
    ASSERT_TRUE(runUntilStarted());
    GlobalData::getInstance()->setEnemyModeRank(4);
    GameData* data = GameData::getInstance();
    targetAtCrosshair(Vec2::ZERO);
    layer->getAimNode()->shoot();  // a kill, to be quick after
    step();
    eng::RefPtr<EnemyNode> e = targetAtCrosshair(Vec2::ZERO);
    // One extra hit point lets the target survive the shot, which separates what a hit earns from
    // what a kill earns.
    e->addHP(1);
    const int before = score();
    const int hits = data->hitCount;
    const float energy = layer->getFeverEnergyBar()->getEnergy();
    layer->getAimNode()->shoot();
    EXPECT_FALSE(e->getDead());
    EXPECT_EQ(data->hitCount, hits + 1);
    EXPECT_FLOAT_EQ(layer->getFeverEnergyBar()->getEnergy(), energy + 10.f);  // the lightning
    EXPECT_EQ(data->comboStreak, 2);  // bullseye kill before, bullseye hit now
    // The streak is now 2, and that is the whole gain: no 12 for the ring and no 4 for the
    // lightning, although the lightning did fill the bar.
    EXPECT_EQ(score() - before, 2);   // the combo points only
}

// The two targets sit 20 to either side of the crosshair, so both cover it. One shot kills one
// target, and the later one is chosen.
TEST_F(RunTest, TheNewerOfTwoOverlappingTargetsTakesTheShot) {
    ASSERT_TRUE(runUntilStarted());
    eng::RefPtr<EnemyNode> older = targetAtCrosshair(Vec2(-20, 0));
    eng::RefPtr<EnemyNode> newer = targetAtCrosshair(Vec2(20, 0), false);
    layer->getAimNode()->shoot();
    EXPECT_TRUE(newer->getDead());
    EXPECT_FALSE(older->getDead());
}

TEST_F(RunTest, AnEmptyShotDrainsFeverCountsAMissAndLeavesAMarkBriefly) {
    ASSERT_TRUE(runUntilStarted());
    // Creation is stopped before the targets are cleared; otherwise a new one could come under the
    // crosshair and turn the miss into a hit.
    layer->getEnemyCreator()->stopCreateEnemy();
    layer->getEnemyCreator()->removeAllEnemys();
    FeverEnergyBar* bar = layer->getFeverEnergyBar();
    // Four lightnings of 10 give 40, and the miss takes 5, which leaves the 35 expected below.
    for (int i = 0; i < 4; ++i) bar->createLighting(1.0f);
    GameData* data = GameData::getInstance();
    // A streak other than zero is needed to see the miss reset it.
    data->comboStreak = 3;
    const int misses = data->missCount;
    const int shots = data->shotCount;
    const int hits = data->hitCount;
    layer->getAimNode()->shoot();
    EXPECT_FLOAT_EQ(bar->getEnergy(), 35.f);
    EXPECT_EQ(data->missCount, misses + 1);
    EXPECT_EQ(data->shotCount, shots + 1);
    EXPECT_EQ(data->hitCount, hits);
    EXPECT_EQ(data->comboStreak, 0);
    EXPECT_FALSE(layer->getGameStopped());  // only the Zen drill ends on a miss

    GameMap* map = layer->getGameMap();
    eng::Sprite* mark = nullptr;
    // Children that are not sprites yield an empty name from pictureOf(), so they are passed over.
    for (eng::Node* n : map->getChildren())
        if (pictureOf(dynamic_cast<eng::Sprite*>(n)) == "shoot_empty.png") mark = dynamic_cast<eng::Sprite*>(n);
    ASSERT_NE(mark, nullptr);
    EXPECT_FLOAT_EQ(mark->getScale(), 0.125f);
    // The mark is a child of the map, so its position has to be converted before it can be
    // compared with the middle of the window.
    const Vec2 at = map->convertToWorldSpace(mark->getPosition());
    EXPECT_NEAR(at.x, win().width / 2, 0.5f);
    EXPECT_NEAR(at.y, win().height / 2, 0.5f);
    // Holding a reference lets the test ask for the parent after the mark has been removed; a null
    // parent proves the removal.
    eng::RefPtr<eng::Sprite> held(mark);
    advance(0.3f);
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(RunTest, ScoreTurnsToTheFeverDigitsWithinAFrameOfTheFever) {
    ASSERT_TRUE(runUntilStarted());
    ScoreNode* s = layer->getScoreNode();
    FeverEnergyBar* bar = layer->getFeverEnergyBar();
    EXPECT_TRUE(s->getScoreLabel()->isVisible());
    for (int i = 0; i < 10; ++i) bar->createLighting(1.0f);
    // One frame is run after the bar changes, since the score may follow the fever a frame late.
    // The same holds after clearEnergy().
    step();
    EXPECT_FALSE(s->getScoreLabel()->isVisible());
    EXPECT_TRUE(s->getFeverScoreLabel()->isVisible());
    bar->clearEnergy();
    step();
    EXPECT_TRUE(s->getScoreLabel()->isVisible());
    EXPECT_FALSE(s->getFeverScoreLabel()->isVisible());
}

TEST_F(RunTest, FeverBarSlidesInFromTheTopWithTheScreen) {
    ASSERT_NE(layer->getFeverEnergyBar(), nullptr);
    ActionPlayerNode* player = layer->getActionPlayer();
    bool registered = false;
    // Looks for the bar's progress node among those listed to move in from the top. This is
    // checked before the run starts, the resting place after it.
    for (const ActionNodeInfo& info : player->moveNodes[MoveTypeTop])
        registered = registered || info.node == layer->getFeverEnergyBar()->getEnergyProgress();
    EXPECT_TRUE(registered);
    ASSERT_TRUE(runUntilStarted());
    const float h = layer->getFeverEnergyBar()->getEnergyProgress()->getEnergyTimer()->getContentSize().height;
    // The node is placed by its centre: its top edge rests 35 below the window's top, so half the
    // height is taken off as well.
    EXPECT_EQ(layer->getFeverEnergyBar()->getEnergyProgress()->getPosition(),
              Vec2(win().width * 0.5f, win().height - 35 - h / 2));
}

TEST_F(RunTest, TheCrosshairStaysAtTheCentreAndMoveKeepsItInside) {
    AimNode* aim = layer->getAimNode();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->getWorldPosition(), Vec2(win().width / 2, win().height / 2));
    // A move far beyond the window is cut on both axes to a margin of 75. The two moves go to
    // opposite corners, so all four edges are tested.
    aim->move(Vec2(5000, -5000));
    EXPECT_EQ(aim->getPosition(), Vec2(win().width - 75, 75));
    aim->move(Vec2(-10000, 10000));
    EXPECT_EQ(aim->getPosition(), Vec2(75, win().height - 75));
}

TEST_F(RunTest, LifeIsTakenOnlyWhileTheRunGoesOn) {
    ASSERT_TRUE(runUntilStarted());
    LifeNode* life = layer->getLifeNode();
    ASSERT_NE(life, nullptr);
    // With the run stopped, loseLife() must do nothing: the life stays at 1 and its sound does not
    // start.
    layer->stopGame();
    life->loseLife();
    EXPECT_EQ(life->getCurrentLifeNumber(), 1);
    EXPECT_EQ(effectStarts(MusicManager::getEffectFileName(EffectType::LoseLife)), 0);
}

// Drills: one point per hit, no lightning, fever or combos.
class DrillRunTest : public RunTest {
protected:
    // The base setup runs first, so the drill's mode and rank have the last word. Rank 4 gives
    // targets with several rings, which makes the flat score per hit visible.
    void prepare() override {
        RunTest::prepare();
        GlobalData::getInstance()->setTrainingMode(true);
        GlobalData::getInstance()->setEnemyModeType(JiChu);
        GlobalData::getInstance()->setEnemyModeRank(4);
    }
};

TEST_F(DrillRunTest, EveryHitIsWorthOnePoint) {
    ASSERT_TRUE(runUntilStarted());
    EXPECT_EQ(layer->getFeverEnergyBar(), nullptr);
    GameData* data = GameData::getInstance();
    // In main mode these distances would be worth 12, 12, 5 and 2, and the two bullseyes in a row
    // would make a combo. Here each hit must add exactly 1.
    for (float f : {0.1f, 0.1f, 0.6f, 0.9f}) {
        eng::RefPtr<EnemyNode> e = targetAtCrosshair(Vec2::ZERO);
        e->setPosition(e->getPosition() + Vec2(radiusOf(e.get()) * f, 0));
        const int before = score();
        layer->getAimNode()->shoot();
        EXPECT_EQ(score() - before, 1) << f;
        // Hits one frame apart would count as lightning in main mode, so the bonus would show in
        // the score if drills had it.
        step();
    }
    EXPECT_EQ(data->comboStreak, 0);
    EXPECT_EQ(data->comboCount, 0);
}

// The guide of the split-screen controls on a first run.
class GuideRunTest : public RunTest {
protected:
    // Marks the guide as not yet seen and picks the split-screen controls. RunTest::prepare() is
    // not called, so nothing it sets applies to the guide tests.
    void prepare() override {
        UserData::getInstance()->setValue(GuideDone, 0);
        UserData::getInstance()->setValue(OperationType, 1);
        // Asks a virtual method, so a derived fixture swaps the sides without repeating this
        // setup.
        UserData::getInstance()->setValue(ShootOnLeft, shootOnLeft());
    }
    virtual int shootOnLeft() const { return 0; }
};

TEST_F(GuideRunTest, TheFirstTouchOnlyDismissesTheGuide) {
    advance(1.f);
    GuideNode* guide = layer->getGuideNode();
    ASSERT_NE(guide, nullptr);
    // The controls do not exist while the guide is up, so the first tap has nothing to fire with.
    EXPECT_EQ(layer->getGameOperation(), nullptr);
    EXPECT_EQ(guide->getSlideSprite()->getPosition(), Vec2(-500, -150));
    EXPECT_EQ(guide->getTouchSprite()->getPosition(), Vec2(500, -150));
    EXPECT_FALSE(guide->getTouchSprite()->isFlippedX());
    const int shots = GameData::getInstance()->shotCount;
    // A tap on the shoot half.
    tap(Vec2(win().width * 0.75f, win().height * 0.5f));
    // The tap at three quarters of the width lies in the shoot half, as the right side shoots
    // here. It closes the guide and is not counted as a shot; the same tap fires after the start.
    EXPECT_EQ(GameData::getInstance()->shotCount, shots);
    EXPECT_EQ(layer->getGuideNode(), nullptr);
    ASSERT_TRUE(runUntilStarted());
    // From now on a tap in the shoot half fires.
    tap(Vec2(win().width * 0.75f, win().height * 0.5f));
    EXPECT_EQ(GameData::getInstance()->shotCount, shots + 1);
}

class SwappedGuideRunTest : public GuideRunTest {
protected:
    int shootOnLeft() const override { return 1; }
};

// With shooting on the left the two hints trade places, from -500 to 500 and back, and both
// pictures are flipped.
TEST_F(SwappedGuideRunTest, TapHintOnTheLeftAndBothMirrored) {
    advance(1.f);
    GuideNode* guide = layer->getGuideNode();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getTouchSprite()->getPosition(), Vec2(-500, -150));
    EXPECT_EQ(guide->getSlideSprite()->getPosition(), Vec2(500, -150));
    EXPECT_TRUE(guide->getTouchSprite()->isFlippedX());
    EXPECT_TRUE(guide->getSlideSprite()->isFlippedX());
}

// On the desktop the hints say what the mouse does, in every language.
struct GuideTexts {
    const char* language;
    const char* aim;
    const char* fire;
};

class GuideTextsTest : public GuideRunTest, public ::testing::WithParamInterface<GuideTexts> {
protected:
    // Runs the whole game in the case's language, so the hint texts come from that language's
    // column and not from a default.
    std::string language() const override { return GetParam().language; }
};

TEST_P(GuideTextsTest, HintsNameTheMouseButtonsAndTheSpaceBar) {
    advance(1.f);
    GuideNode* guide = layer->getGuideNode();
    ASSERT_NE(guide, nullptr);
    // The text is a label placed under the hint's own sprite, so it is searched for there and not
    // on the guide.
    const auto* aim = AppHarness::firstChildOf<eng::Label>(guide->getSlideSprite());
    const auto* fire = AppHarness::firstChildOf<eng::Label>(guide->getTouchSprite());
    ASSERT_NE(aim, nullptr);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(aim->getString(), GetParam().aim);
    EXPECT_EQ(fire->getString(), GetParam().fire);
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideTextsTest,
                         ::testing::Values(GuideTexts{"en", "Left-drag to aim", "Right-click or Space to fire"},
                                           GuideTexts{"zh", "按住左键拖动瞄准", "右键或空格键开火"},
                                           GuideTexts{"ja", "左ドラッグで照準", "右クリックかスペースキーで射撃"},
                                           GuideTexts{"zh_TW", "按住左鍵拖動瞄準", "右鍵或空白鍵開火"}),
                         [](const ::testing::TestParamInfo<GuideTexts>& i) {
                             std::string name = i.param.language;
                             // Drops the underscore from the test name, so zh_TW is listed as
                             // zhTW; the language handed to the game keeps it.
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

// The sensitivity test's panel.
class SensitivityRunTest : public RunTest {
protected:
    void prepare() override {
        RunTest::prepare();
        GlobalData::getInstance()->setTrainingMode(true);
        GlobalData::getInstance()->setEnemyModeType(Sensivity);
        // A known stored value, so that the panel's text and the result of one press can be given
        // as numbers.
        UserData::getInstance()->setFloatValue(Sensitivity, 2.5f);
    }
};

TEST_F(SensitivityRunTest, PanelShowsTheStoredValueAndStoresEachPress) {
    GameSensitivityNode* panel = childOfLayer<GameSensitivityNode>();
    ASSERT_NE(panel, nullptr);
    GameSensivityBar* bar = panel->getSensivityBar();
    EXPECT_EQ(bar->getValueLabel()->getString(), "2.5");
    EXPECT_EQ(bar->getPosition(), Vec2(win().width * 0.5f, win().height - 150));
    // This mode has no clock and no score display, so code shared with other modes must expect
    // null from both getters.
    EXPECT_EQ(layer->getDownTimeNode(), nullptr);
    EXPECT_EQ(layer->getScoreNode(), nullptr);
    advance(1.f);
    RvScaleButton* plus = bar->getPlusButton();
    // A button's position is relative to its parent, so the parent converts it to the world point
    // that the tap needs.
    tap(plus->getParent()->convertToWorldSpace(plus->getPosition()));
    // One press adds 0.1. The new value must reach three places: the store, the running controls
    // and the label. The tolerance allows for 0.1 having no exact float form.
    EXPECT_NEAR(UserData::getInstance()->getFloatValue(Sensitivity), 2.6f, 1e-4f);
    ASSERT_NE(layer->getGameOperation(), nullptr);
    EXPECT_NEAR(layer->getGameOperation()->getSensivityValue(), 2.6f, 1e-4f);
    EXPECT_EQ(bar->getValueLabel()->getString(), "2.6");
}

TEST_F(SensitivityRunTest, HitsBookNothingButTheShot) {
    ASSERT_TRUE(runUntilStarted());
    GameData* data = GameData::getInstance();
    eng::RefPtr<EnemyNode> e = targetAtCrosshair(Vec2::ZERO);
    ASSERT_NE(e, nullptr);
    const int shots = data->shotCount;
    layer->getAimNode()->shoot();
    EXPECT_EQ(data->shotCount, shots + 1);
    // The shot is counted but the hit is not, so in this mode hits and misses do not add up to the
    // shots.
    EXPECT_EQ(data->hitCount, 0);
    // A miss is only counted.
    layer->getEnemyCreator()->removeAllEnemys();
    const int misses = data->missCount;
    layer->getAimNode()->shoot();
    EXPECT_EQ(data->missCount, misses + 1);
    EXPECT_FALSE(layer->getGameStopped());
}

// Fires once before the start, once right after the stop and once when the end mark may be up.
// Besides not crashing, each shot must be counted, hence shots + 3.
TEST_F(RunTest, ShotsBeforeTheStartAndAfterTheEndAreSafeAndCounted) {
    advance(0.5f);
    ASSERT_NE(layer->getAimNode(), nullptr);
    GameData* data = GameData::getInstance();
    const int shots = data->shotCount;
    layer->getAimNode()->shoot();  // during the entry / ready countdown
    ASSERT_TRUE(runUntilStarted());
    layer->stopGame();
    layer->getAimNode()->shoot();
    advance(0.6f);  // the end mark may show
    layer->getAimNode()->shoot();
    EXPECT_EQ(data->shotCount, shots + 3);
    // Outside the sensitivity test a shot is booked as either a hit or a miss, so the two add up
    // to the shots even when the run is not going on.
    EXPECT_EQ(data->hitCount + data->missCount, data->shotCount);
}

}  // namespace
