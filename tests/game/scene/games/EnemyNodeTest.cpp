// One target: its rings, hit points, life cycle and blast.
#include "TargetsFixture.h"

#include "effect/CircleFrame.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "data/GlobalData.h"
#include "run/RunSession.h"

using namespace eng;
using targets::TargetsTest;

namespace {

// One shot at a fresh target and what it should bring. For a miss the score and remark are
// placeholders that the test does not read.
struct RingCase {
    int kind;
    // Shot distance from the centre as a fraction of the radius, plus points.
    float rate;
    // Fixed points on top of the fraction. For kind 5 with a radius of 80, a rate of 0.25 and an
    // extra of 2 put the shot 22 points from the centre.
    float extra;
    bool hit;
    int score;
    int remark;
    bool bullseye;
};

class RingTest : public TargetsTest, public ::testing::WithParamInterface<RingCase> {};

TEST_P(RingTest, ShotDistanceGivesTheRingScoreAndRemark) {
    const RingCase c = GetParam();
    EnemyNode* e = makeTarget(c.kind, false);
    const float r = radiusOf(e);
    // Without a real radius every rate would land on the centre, and the cases would say nothing
    // about the rings.
    ASSERT_GT(r, 20.f);
    const ShotOutcome o = e->shootedByGun(Vec2(960 + c.rate * r + c.extra, 540));
    EXPECT_EQ(o.hit, c.hit);
    EXPECT_EQ(o.kind, c.kind);
    if (c.hit) {
        EXPECT_TRUE(o.killed);
        // The target answers only with its kind and a ring slot, and RunRules turns these into
        // points and a remark. A miss has slot -1, so the lookup is made for hits alone.
        EXPECT_EQ(RunRules::ringPoints(o.kind, o.slot), c.score);
        EXPECT_EQ(RunRules::remarkOf(o.slot), c.remark);
    } else {
        EXPECT_FALSE(o.killed);
        EXPECT_EQ(o.slot, -1);
    }
    EXPECT_EQ(o.bullseye, c.bullseye);
    EXPECT_EQ(e->getDead(), c.hit);
}

// The cases sit just inside and just outside the bounds. The 3-point tolerance belongs to the
// innermost ring only: kind 5 still scores a bullseye 2 points past a quarter of the radius, but
// misses half a point past its outer edge.
INSTANTIATE_TEST_SUITE_P(
    Rings, RingTest,
    ::testing::Values(
        // Kind 1: one ring with the 3-point tolerance, never a bullseye.
        RingCase{1, 0.f, 0.f, true, 1, 1, false}, RingCase{1, 1.f, 2.9f, true, 1, 1, false},
        RingCase{1, 1.f, 3.f, false, 0, 0, false},
        // Kind 5: bullseye bound 0.25 r + 3.
        RingCase{5, 0.25f, 2.f, true, 20, 5, true}, RingCase{5, 0.25f, 3.f, true, 15, 4, false},
        // Exactly on a ring's radius is outside it.
        RingCase{5, 0.5f, 0.f, true, 10, 3, false}, RingCase{5, 0.75f, -0.5f, true, 10, 3, false},
        RingCase{5, 1.f, -0.5f, true, 5, 2, false}, RingCase{5, 1.f, 0.5f, false, 0, 0, false},
        // Kind 2: bullseye at 0.42, outer ring worth less.
        RingCase{2, 0.42f, 1.f, true, 3, 2, true}, RingCase{2, 0.7f, 0.f, true, 2, 1, false},
        // Kind 4 and 6.
        RingCase{4, 0.1f, 0.f, true, 12, 4, true}, RingCase{4, 0.6f, 0.f, true, 5, 2, false},
        RingCase{6, 0.2f, 0.f, true, 30, 5, true}, RingCase{6, 0.9f, 0.f, true, 10, 3, false},
        RingCase{3, 0.5f, 0.f, true, 4, 2, false}, RingCase{3, 0.3f, 0.f, true, 6, 3, true}));

TEST_F(TargetsTest, RingTableHasFiveSlotsPerKindAndNothingOutside) {
    std::vector<float> rates;
    std::vector<int> scores;
    EnemyNode::getRadiusRateAndScore(5, rates, scores);
    // Kind 5 uses four rings, and the fifth slot is filled with a rate and a score of 0, so both
    // lists keep the same length.
    EXPECT_EQ(rates, (std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f, 0.f}));
    EXPECT_EQ(scores, (std::vector<int>{20, 15, 10, 5, 0}));
    // The vectors still hold the values for kind 5 here. An unknown kind must empty them, not
    // leave the old table standing, and it logs the failed check without stopping the program.
    EnemyNode::getRadiusRateAndScore(7, rates, scores);
    EXPECT_TRUE(rates.empty());
    EXPECT_TRUE(scores.empty());
    EXPECT_GE(logLinesContaining("Assert failed"), 1);
}

TEST_F(TargetsTest, DecoyIsNeverHitEvenDeadCentre) {
    for (int kind = 1; kind <= 6; ++kind) {
        EnemyNode* e = makeTarget(kind, true);
        EXPECT_FALSE(e->shootedByGun(Vec2(960, 540)).hit) << kind;
        EXPECT_FALSE(e->getDead());
        // Decoys come in variants, and variant 1 draws its picture at 0.9 of full size.
        EXPECT_EQ(e->getPicture()->getScale(), e->getInterferenceVariant() == 1 ? 0.9f : 1.f);
    }
}

// A target starts with 1 hit point and shows one marker for each point beyond the first. Adding 2
// gives 3 points and 2 markers, adding 5 more stops at 4, and taking 1 away leaves 3, so the third
// shot kills.
TEST_F(TargetsTest, HitPointsTakeHitsWithoutScoreUntilTheLast) {
    EnemyNode* e = makeTarget(4, false);
    // The last shot takes the target out of the scene, and the checks after it still read the
    // target.
    RefPtr<EnemyNode> hold(e);
    auto visibleMarkers = [&] {
        int n = 0;
        for (Sprite* s : e->getHpMarkers()) n += s->isVisible() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(visibleMarkers(), 0);
    e->addHP(2);
    EXPECT_EQ(e->getHp(), 3);
    EXPECT_EQ(visibleMarkers(), 2);
    e->addHP(5);
    EXPECT_EQ(e->getHp(), 4);
    EXPECT_EQ(visibleMarkers(), 3);
    e->addHP(-1);
    // The run's rules book what the target answers.
    RunSession run(GlobalData::getInstance()->makeRunConfig());
    auto shoot = [&] {
        const ShotOutcome o = e->shootedByGun(Vec2(960, 540));
        // The target only reports the outcome of a shot. Kills change when that outcome is passed
        // to the rules, as is done here.
        run.rules.shot(run.state, o, 0, run.events);
        return o;
    };
    const int kills = run.state.kills;
    const ShotOutcome first = shoot();
    const ShotOutcome second = shoot();
    EXPECT_TRUE(first.hit);
    EXPECT_TRUE(second.hit);
    EXPECT_FALSE(first.killed);
    EXPECT_FALSE(second.killed);
    EXPECT_TRUE(first.bullseye);  // the bullseye shows on every hit, not only the kill
    EXPECT_TRUE(second.bullseye);
    EXPECT_FALSE(e->getDead());
    EXPECT_EQ(run.state.kills, kills);
    const ShotOutcome last = shoot();
    EXPECT_TRUE(last.hit);
    EXPECT_TRUE(last.killed);
    EXPECT_EQ(RunRules::ringPoints(last.kind, last.slot), 12);
    EXPECT_EQ(RunRules::remarkOf(last.slot), 4);
    EXPECT_TRUE(e->getDead());
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_EQ(run.state.kills, kills + 1);
    EXPECT_EQ(run.state.levelKills, 1);
    // A target already dead refuses further shots, so it cannot be booked twice.
    EXPECT_FALSE(e->shootedByGun(Vec2(960, 540)).hit);
}

// The pop-in takes 0.25 s and the wait 1 s, so the ring starts at 1.25 s. It runs for 2 s, and the
// attack begins at 3.25 s.
TEST_F(TargetsTest, LifeCycleShowsTheRingThenAttacksAndGoes) {
    EnemyNode* e = makeTarget(3, false);
    RefPtr<EnemyNode> hold(e);
    bool gone = false;
    e->setDeadFunc([&](EnemyNode* t) {
        EXPECT_EQ(t, e);
        // The target must still be alive while its callback runs, so that a handler can use the
        // pointer it is given.
        EXPECT_GE(t->getReferenceCount(), 1u);
        gone = true;
    });
    const float scale = e->getPicture()->getScale();
    e->runEnemyAction(1.0f, 2.0f);
    EXPECT_EQ(e->getPicture()->getScale(), 0.f);
    advance(0.25f);
    EXPECT_NEAR(e->getPicture()->getScale(), scale, 0.01f);
    advance(0.9f);
    EXPECT_FALSE(e->getDanger());
    EXPECT_EQ(e->getCountdownRing(), nullptr);
    advance(0.2f);  // 1.35 s: the ring shows and runs down over 2 s
    ASSERT_TRUE(e->getDanger());
    ProgressTimer* ring = e->getCountdownRing();
    ASSERT_NE(ring, nullptr);
    // The ring is 20 points wider than the target, which leaves 10 points showing on each side.
    EXPECT_NEAR(ring->getBoundingBox().size.width, e->getEnemySize().width + 20, 1.f);
    EXPECT_EQ(ring->getSprite()->getColor(), Color3B(255, 0, 0));
    advance(1.0f);
    // At 2.35 s the ring has run for 1.1 of its 2 s, so about 45 per cent is left.
    EXPECT_NEAR(ring->getPercentage(), 100.f * (1 - 1.1f / 2), 3.f);
    EXPECT_FALSE(e->getDead());
    advance(1.0f);  // 3.35 s: attacking
    EXPECT_TRUE(e->getDead());
    EXPECT_FALSE(e->getCanBeShot());
    EXPECT_FALSE(e->shootedByGun(Vec2(960, 540)).hit);
    Texture2D* skull = TextureCache::getInstance()->addImage("enemy_skull.png");
    advance(0.25f);
    EXPECT_EQ(e->getPicture()->getTexture(), skull);
    advance(0.35f);  // fired: the gun and four bullets
    EXPECT_EQ(e->getPicture()->getTexture(), TextureCache::getInstance()->addImage("enemy_gun.png"));
    int bullets = 0;
    Texture2D* bullet = TextureCache::getInstance()->addImage("enemy_bullet.png");
    // The bullets are children of the target and are recognised by the texture they share.
    for (Node* n : e->getChildren())
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->getTexture() == bullet) ++bullets;
    EXPECT_EQ(bullets, 4);
    EXPECT_FALSE(gone);
    advance(1.2f);
    EXPECT_TRUE(gone);
    EXPECT_EQ(e->getParent(), nullptr);
}

TEST_F(TargetsTest, PopInOnlyTargetNeverShowsARing) {
    EnemyNode* e = makeTarget(2, false);
    // A negative first time asks for the pop-in alone, so the target then stays as it is for as
    // long as it is left.
    e->runEnemyAction(-1, 2);
    advance(10);
    EXPECT_FALSE(e->getDanger());
    EXPECT_FALSE(e->getDead());
    EXPECT_NE(e->getParent(), nullptr);
}

// The ring runs from 1.25 to 2.25 s. By 2.6 s the decoy has faded out and gone, still with its
// first picture, so no skull or gun was shown.
TEST_F(TargetsTest, DecoyFadesOutWithoutAttacking) {
    EnemyNode* e = makeTarget(2, true);
    RefPtr<EnemyNode> hold(e);
    Texture2D* picture = e->getPicture()->getTexture();
    e->runEnemyAction(1, 1);
    advance(1.4f);
    EXPECT_TRUE(e->getDanger());
    EXPECT_FALSE(e->getDead());
    advance(1.2f);
    EXPECT_TRUE(e->getDead());
    EXPECT_EQ(e->getParent(), nullptr);
    EXPECT_EQ(e->getPicture()->getTexture(), picture);
}

TEST_F(TargetsTest, StopAttackingFreezesTheCycleButNotTheRingOrMovement) {
    EnemyNode* e = makeTarget(2, false);
    e->runEnemyAction(0.5f, 1.0f);
    e->runMoveAction(1.0f, Vec2(100, 0));
    advance(0.9f);
    ASSERT_TRUE(e->getDanger());
    // The ring began at 0.75 s and the attack was due at 1.75 s. The 3 s that follow go well past
    // that, so a target still alive shows that the cycle has stopped.
    e->stopAttacking();
    const float before = e->getCountdownRing()->getPercentage();
    advance(3);
    EXPECT_FALSE(e->getDead());
    EXPECT_TRUE(e->getCanBeShot());
    EXPECT_LT(e->getCountdownRing()->getPercentage(), before);
    // 3.9 s of back and forth at 100 points per second: 0.1 s short of home.
    EXPECT_NEAR(e->getPositionX(), 960 + 10, 2.f);
}

TEST_F(TargetsTest, BlastCountsTheAgeAndLeavesItsEffectsBehind) {
    EnemyNode* e = makeTarget(3, false);
    RefPtr<EnemyNode> hold(e);
    // The run books the age the target reports.
    RunSession run(GlobalData::getInstance()->makeRunConfig());
    EnemyNode::Hooks hooks;
    // The target reports its age in milliseconds and the rules add it to a total in seconds, so
    // 1500 ms raises the total by 1.5.
    hooks.blasted = [&run](int elapsedMs) { run.rules.targetBlasted(run.state, elapsedMs); };
    e->setHooks(hooks);
    const float before = run.state.reactionTimeTotal;
    advance(1.5f);
    e->blast(true);
    EXPECT_NEAR(run.state.reactionTimeTotal - before, 1.5f, 0.05f);
    EXPECT_TRUE(e->getDead());
    EXPECT_EQ(e->getParent(), nullptr);
    int frames = 0, batches = 0, combo = 0;
    Texture2D* comboCircle = TextureCache::getInstance()->addImage("combo_circle.png");
    // The effects are added to the scene and not to the target, so they play on after the target
    // has been removed.
    for (Node* n : scene->getChildren()) {
        if (dynamic_cast<CircleFrame*>(n)) ++frames;
        if (auto* b = dynamic_cast<SpriteBatchNode*>(n)) {
            ++batches;
            EXPECT_EQ(b->getChildrenCount(), 12u);
            EXPECT_EQ(b->getPosition(), Vec2(960, 540));
        }
        if (auto* s = dynamic_cast<Sprite*>(n); s && s->getTexture() == comboCircle) ++combo;
    }
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(combo, 1);
    EXPECT_EQ(effectStarts(MusicManager::getEffectFileName(EffectType::Hit)), 1);
    // After 2.1 s the slowest of these effects has cleaned up after itself.
    advance(2.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(TargetsTest, ChangingThePictureKeepsTheDisplayedWidth) {
    EnemyNode* e = makeTarget(6, false);
    const float width = e->getEnemySize().width;
    // The new picture is rescaled to fit the old width: one half as wide would get twice the
    // scale. The size reported also follows the node's own scale, as the next step shows.
    e->changeCircleTexture("enemy_gun.png");
    EXPECT_NEAR(e->getEnemySize().width, width, 0.01f);
    e->setScale(0.5f);
    EXPECT_NEAR(e->getEnemySize().width, width / 2, 0.01f);
}

}  // namespace

namespace {

TEST_F(TargetsTest, MissingPicturesAndBadKindsAreLoggedAndHarmless) {
    // No "enemy_9.png" and no ring table for kind 9: an empty, unhittable target.
    EnemyNode* e = makeTarget(9, false);
    ASSERT_NE(e, nullptr);
    RefPtr<EnemyNode> hold(e);
    EXPECT_FALSE(e->shootedByGun(Vec2(960, 540)).hit);
    EXPECT_GE(logLinesContaining("enemy_9.png"), 1);
    e->runEnemyAction(0.1f, 0.1f);
    advance(2.5f);  // the whole attack, with its pictures
    EXPECT_EQ(e->getParent(), nullptr);
    // Effects with nothing to show say so and add nothing.
    EffectPlayer::getInstance()->showRemark(9, 10, Vec2(100, 100));
    // No remark picture exists for level 9, so no holder is made and the current remark stays
    // null.
    EXPECT_EQ(EffectPlayer::getInstance()->getCurrentRemarkNode(), nullptr);
    EXPECT_GE(logLinesContaining("remark level 9"), 1);
    // A blast without a parent has nothing to inspect afterwards. The check is that the call
    // returns.
    EffectPlayer::getInstance()->showEnemyBlast(nullptr, Vec2::ZERO);
}

}  // namespace
