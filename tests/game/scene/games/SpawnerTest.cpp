// The spawner base and each mode's spawner, without a session layer.
#include "TargetsFixture.h"

#include <set>

#include "scene/games/Enemy/EnemyCreatorBoss.h"
#include "scene/games/Enemy/EnemyCreatorFangshoufanji.h"
#include "scene/games/Enemy/EnemyCreatorJiChu.h"
#include "scene/games/Enemy/EnemyCreatorSpeedBall.h"
#include "scene/games/Enemy/EnemyCreatorYidong.h"
#include "scene/games/Enemy/EnemyCreatorZenMode.h"
#include "scene/games/Enemy/EnemyCreatorZhangaiwu.h"
#include "engine/render/TextureCache.h"

using namespace eng;
using targets::TargetsTest;

namespace {

// Runs each mode's spawner frame by frame and checks where, when and how many targets it puts out,
// and how shots, stops and blasts change that set. A typical test makes a spawner for a mode and
// rank, starts it, steps frames, then reads the log of recorded targets beside the spawner's own
// live list. Log entries keep the recorded local and world positions, so later movement can be
// measured against them. Moving the map shifts the targets under a fixed 1920 x 1080 window, which
// is how the tests tell local from window coordinates.
constexpr float kPi = 3.14159265358979323846f;

// A negative maxLive turns the ceiling off; minTargets is a floor on the whole log, not on the
// number alive at once.
struct DrillCase {
    EnemyModeType mode;
    int rank;
    bool training;
    float seconds;
    // Shoot a target this often (0: never).
    float killEvery;
    int maxLive;  // -1: unbounded
    int minTargets;
    // Each new target 250..500 (times the distance rate) from the one before.
    bool nearPrevious;
};

// googletest prints the parameter of a failing case through this; without it the struct would show
// up as raw bytes.
std::ostream& operator<<(std::ostream& os, const DrillCase& c) {
    return os << "mode " << static_cast<int>(c.mode) << " rank " << c.rank;
}

class DrillTest : public TargetsTest, public ::testing::WithParamInterface<DrillCase> {};

// Plays one row of the table for its time while tracking the peak live count, then checks the log.
// The peak is sampled before the kill in the same callback, so a shot cannot hide an overshoot.
TEST_P(DrillTest, LiveCountsAndPlacementHold) {
    const DrillCase c = GetParam();
    makeSpawner(c.mode, c.rank, c.training);
    creator->startCreateEnemy();
    int maxLive = 0;
    int sinceKill = 0;
    run(c.seconds, [&] {
        maxLive = std::max(maxLive, creator->getCurrentEnemyCount());
        // The interval becomes a count of callbacks at 60 a second: 0.5 s gives 30, so every 30th
        // one shoots. The zero test has to come first, because an interval of 0 would give a limit
        // of 0 and shoot on every callback.
        if (c.killEvery > 0 && ++sinceKill >= static_cast<int>(c.killEvery * 60)) {
            sinceKill = 0;
            killNewest();
        }
    });
    EXPECT_GE(static_cast<int>(seen.size()), c.minTargets);
    if (c.maxLive >= 0) {
        EXPECT_LE(maxLive, c.maxLive);
    }
    const float rate = GlobalData::getInstance()->getCurrentEnemyDistanceRate();
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].active) << "target " << i << " at " << seen[i].world.x << "," << seen[i].world.y;
        // The first target has no predecessor, so the rule starts at the second. At a distance
        // rate of 0.8, for example, the gap must lie between 200 and 400, with half a unit of
        // slack for rounding.
        if (c.nearPrevious && i > 0) {
            const float d = seen[i].local.distance(seen[i - 1].local);
            EXPECT_GE(d, 250 * rate - 0.5f) << i;
            EXPECT_LT(d, 500 * rate + 0.5f) << i;
        }
    }
}

// The rows that never shoot are the ones without a ceiling, so their targets may pile up; every
// row that shoots also states a ceiling.
INSTANTIATE_TEST_SUITE_P(
    Drills, DrillTest,
    ::testing::Values(DrillCase{JiChu, 3, true, 8, 0.3f, 1, 20, false},
                      DrillCase{Sensivity, 2, true, 6, 0.25f, 3, 20, false},
                      DrillCase{Fangshoufanji, 1, true, 6, 0.5f, 1, 10, false},
                      DrillCase{Yali, 1, true, 4, 0, -1, 9, true},
                      DrillCase{Ganrao, 4, true, 4, 0, -1, 11, true},
                      DrillCase{ZenMode, 2, true, 12, 0.2f, 1, 5, false},
                      DrillCase{SpeedBall, 5, true, 6, 0.3f, 1, 18, false},
                      DrillCase{Yidong, 6, true, 6, 0.5f, 1, 10, false},
                      DrillCase{Duilie, 2, true, 6, 0.2f, 3, 15, false},
                      DrillCase{Boss, 4, true, 8, 0.5f, 6, 6, false},
                      DrillCase{Main, 2, false, 6, 0, -1, 8, false}));

TEST_F(TargetsTest, FactoryPicksTheClassOfEachMode) {
    playing(JiChu, 1);
    // 13 lies outside the modes 0 to 12 that the countdown test runs through, so this pins the
    // fallback: such a value still yields a JiChu spawner.
    EXPECT_NE(dynamic_cast<EnemyCreatorJiChu*>(EnemyCreator::createEnemyCreator(static_cast<EnemyModeType>(13))),
              nullptr);
    // A Duilie spawner passes this cast and the next, so code that asks for the Yidong type, as
    // the queue test does, works on it too.
    EXPECT_NE(dynamic_cast<EnemyCreatorYidong*>(EnemyCreator::createEnemyCreator(Duilie)), nullptr);
    EXPECT_NE(dynamic_cast<EnemyCreatorDuilie*>(EnemyCreator::createEnemyCreator(Duilie)), nullptr);
    EXPECT_NE(dynamic_cast<EnemyCreatorSaoche*>(EnemyCreator::createEnemyCreator(Saoche)), nullptr);
    EXPECT_EQ(dynamic_cast<EnemyCreatorSaoche*>(EnemyCreator::createEnemyCreator(Zhangaiwu)), nullptr);
    // typeid compares the exact dynamic classes, where a cast would also accept a subclass: Main
    // and Yali must share one class.
    EXPECT_EQ(typeid(*EnemyCreator::createEnemyCreator(Main)), typeid(*EnemyCreator::createEnemyCreator(Yali)));
}

// Which modes give their targets an attack: exactly those with lives.
TEST_F(TargetsTest, OnlyModesWithLivesShowCountdownRings) {
    for (int m = 0; m <= 12; ++m) {
        const auto mode = static_cast<EnemyModeType>(m);
        makeSpawner(mode, 1, mode != Main);
        // The log carries over between passes; without clearing it the check for an empty log
        // would be met by an earlier mode's targets.
        seen.clear();
        creator->startCreateEnemy();
        bool danger = false;
        run(12, [&] {
            // Latches: one target in danger on a single frame is enough, even if it is gone when
            // the 12 seconds end.
            for (const auto& e : creator->getEnemyNodes()) danger = danger || e->getDanger();
        });
        const bool lives = EnemyModeDataManager::getInstance()->getEnemyModeData(mode).hasLives;
        EXPECT_EQ(danger, lives) << "mode " << m;
        EXPECT_FALSE(seen.empty()) << "mode " << m;
        map->removeFromParent();
    }
}

TEST_F(TargetsTest, StoppedSpawnerCreatesNothingAndResumesAtTheWindowCentre) {
    makeSpawner(JiChu, 2);
    // Takes the spawner's origin away from where it started in the window, so a resume point given
    // in the wrong coordinates would show.
    map->moveBy(Vec2(-700, 300));
    EnemyNode* first = creator->createEnemyWithPoint(Vec2(900, -200), false);
    ASSERT_NE(first, nullptr);
    // Targets placed by hand also update the last spawn point, which the resume must then replace.
    EXPECT_EQ(creator->getLastSpawnPoint(), Vec2(900, -200));
    creator->stopCreateEnemy();
    EXPECT_EQ(creator->createEnemyWithPoint(Vec2(10, 10), false), nullptr);
    // Stopping blocks new targets but leaves the existing one in the list.
    EXPECT_EQ(creator->getEnemyNodes().size(), 1u);
    creator->resumeCreateEnemy();
    EXPECT_FALSE(creator->isStopped());
    const Vec2 centre = creator->convertToNodeSpace(Vec2(960, 540));
    EXPECT_NEAR(creator->getLastSpawnPoint().distance(centre), 0.f, 0.01f);
    // Clears the board so that the next step has room to spawn; JiChu keeps one target at a time.
    creator->removeAllEnemys();
    step();
    record();
    // The first placement after the resume is around the window centre.
    ASSERT_GE(seen.size(), 1u);
    const float rate = GlobalData::getInstance()->getCurrentEnemyDistanceRate();
    const float d = seen.back().local.distance(centre);
    EXPECT_GE(d, 250 * rate - 0.5f);
    EXPECT_LT(d, 500 * rate + 0.5f);
}

TEST_F(TargetsTest, ShotIsAnsweredByTheNewestTargetUnderIt) {
    makeSpawner(JiChu, 4);
    map->moveBy(Vec2(-700, 300));
    int blasts = 0;
    EnemyNode::Hooks hooks;
    hooks.blasted = [&blasts](int) { ++blasts; };
    // Each kill is expected to call this hook once, so the blast count has to follow the kills
    // exactly.
    creator->setTargetHooks(hooks);
    const Vec2 at = creator->convertToNodeSpace(Vec2(960, 540));
    // Held by reference because both targets are read or compared after the shots have taken them
    // off the spawner.
    RefPtr<EnemyNode> older(creator->createEnemyWithPoint(at, false));
    // Ten points to the right of the older one, so a shot at (970, 540) lies on both and only
    // their age decides which answers.
    RefPtr<EnemyNode> newer(creator->createEnemyWithPoint(at + Vec2(10, 0), false));
    ASSERT_TRUE(older && newer);
    // Kind 4 at rank 4: the shot 10 points off the newer target's centre is in its bullseye ring.
    const EnemyCreator::HitResult first = creator->shootAt(Vec2(970, 540));
    EXPECT_EQ(first.target.get(), newer.get());
    EXPECT_TRUE(first.outcome.hit);
    EXPECT_TRUE(first.outcome.killed);
    EXPECT_EQ(first.outcome.kind, newer->getKind());
    EXPECT_EQ(first.outcome.slot, RunRules::innermostSlot(newer->getKind()));
    EXPECT_TRUE(first.outcome.bullseye);
    EXPECT_EQ(blasts, 1);
    // The newer one has gone: the same shot now reaches the older one.
    const EnemyCreator::HitResult second = creator->shootAt(Vec2(970, 540));
    EXPECT_EQ(second.target.get(), older.get());
    EXPECT_TRUE(second.outcome.killed);
    EXPECT_EQ(blasts, 2);
    // Nothing left under the crosshair: a miss, no target.
    const EnemyCreator::HitResult third = creator->shootAt(Vec2(970, 540));
    EXPECT_EQ(third.target.get(), nullptr);
    EXPECT_FALSE(third.outcome.hit);
}

TEST_F(TargetsTest, LiveCountSkipsAttackersAndBlastLeavesThemToFinish) {
    makeSpawner(Yali, 1);
    std::vector<EnemyNode*> made;
    for (int i = 0; i < 4; ++i) made.push_back(creator->createEnemyWithPoint(Vec2(300.f * i, 0), false));
    // Very short times let this target run out within the half second below, while the other three
    // stay idle.
    made[0]->runEnemyAction(0.1f, 0.1f);
    advance(0.5f);
    ASSERT_TRUE(made[0]->getDead());
    // The attacker already counts as dead though it is still listed: four nodes, three live.
    EXPECT_EQ(creator->getCurrentEnemyCount(), 3);
    creator->blastAllEnemys();
    EXPECT_EQ(creator->getCurrentEnemyCount(), 0);
    // The blast removes the three live targets at once. The attacker stays in the list until its
    // own ending is over, so an empty live count does not mean an empty list.
    ASSERT_EQ(creator->getEnemyNodes().size(), 1u);
    EXPECT_EQ(creator->getEnemyNodes()[0].get(), made[0]);
    advance(1.5f);
    EXPECT_TRUE(creator->getEnemyNodes().empty());
    creator->removeEnemy(made[1]);  // absent: nothing happens
}

TEST_F(TargetsTest, PlacementAvoidsLiveTargetsAndStaysOnScreen) {
    makeSpawner(JiChu, 4);
    // The window shrunk by 80 on each side: x from 80 to 1840 and y from 80 to 1000.
    const Rect screen(80, 80, 1920 - 160, 1080 - 160);
    int onScreen = 0;
    for (int i = 0; i < 60; ++i) {
        const Vec2 p = creator->createPointNearAim();
        EXPECT_TRUE(map->isActivePointForEnemy(creator->convertToWorldSpace(p)));
        if (screen.containsPoint(creator->convertToWorldSpace(p))) ++onScreen;
        // Asked before the target is created, since afterwards the point would collide with its
        // own target.
        EXPECT_FALSE(creator->isIntersectOtherEnemys(p, 120)) << i;
        creator->createEnemyWithPoint(p, false);
        // A fourth live target makes the front one die, so the 60 placements face up to three
        // others instead of an ever fuller area.
        if (creator->getCurrentEnemyCount() > 3) creator->getEnemyNodes().front()->dead();
    }
    EXPECT_EQ(onScreen, 60);
}

// Each spawn fills up to two live targets but adds at least one: none becomes two, one becomes
// two, and two become three.
TEST_F(TargetsTest, MainModeTopsUpToTwoAtOnce) {
    makeSpawner(Main, 1, false);
    creator->startCreateEnemy();
    step();
    EXPECT_EQ(creator->getCurrentEnemyCount(), 2);
    creator->getEnemyNodes().front()->dead();
    advance(1.05f);  // the next spawn of rank 1's 1 s interval
    EXPECT_EQ(creator->getCurrentEnemyCount(), 2);
    // The killed target has left the list as well as the live count.
    EXPECT_EQ(creator->getEnemyNodes().size(), 2u);
    advance(1.0f);  // two live: still one more
    EXPECT_EQ(creator->getCurrentEnemyCount(), 3);
}

TEST_F(TargetsTest, InterferenceNeverSpawnsTwoDecoysInARow) {
    makeSpawner(Ganrao, 2);
    creator->startCreateEnemy();
    run(20);
    int decoys = 0;
    for (size_t i = 0; i < seen.size(); ++i) {
        decoys += seen[i].decoy ? 1 : 0;
        if (i > 0) {
            EXPECT_FALSE(seen[i].decoy && seen[i - 1].decoy) << i;
        }
    }
    EXPECT_GT(decoys, 5);
    // Integer division makes this at most half the targets: with 21 seen the limit is 11, so 10
    // decoys pass.
    EXPECT_LT(decoys, static_cast<int>(seen.size()) / 2 + 1);
    // A decoy goes 2 L (plus the pop-in) after its birth, 5.85 s at rank 2,
    // and never shows the skull.
    for (const auto& s : seen) {
        if (!s.decoy) continue;
        // Age at the end of the run, from the birth frame at 60 frames a second. Ages from 5.75 to
        // 5.95 s are left unchecked, a tenth of a second either side of the expected moment.
        const float age = static_cast<float>(frameNo - s.frame) / 60;
        if (age > 5.95f) {
            EXPECT_EQ(s.target->getParent(), nullptr) << age;
        }
        if (age < 5.75f) {
            EXPECT_NE(s.target->getParent(), nullptr) << age;
        }
        EXPECT_NE(s.target->getPicture()->getTexture(), TextureCache::getInstance()->addImage("enemy_skull.png"));
    }
}

TEST_F(TargetsTest, ZenKeepsOneTargetAtTheWindowCentreCheckedEveryOneToTwoSeconds) {
    makeSpawner(ZenMode, 1);
    map->moveBy(Vec2(250, -120));
    creator->startCreateEnemy();
    auto* zen = dynamic_cast<EnemyCreatorZenMode*>(creator.get());
    ASSERT_NE(zen, nullptr);
    std::vector<int> checks;
    int count = 0;
    size_t killed = 0;
    run(20, [&] {
        EXPECT_LE(creator->getCurrentEnemyCount(), 1);
        // The spawner's counter moves on a check, so each change marks the frame on which one took
        // place.
        if (zen->getSpawnCount() != count) {
            count = zen->getSpawnCount();
            checks.push_back(frameNo);
        }
        // A target shows only on a check's frame; shoot it half a second later.
        if (seen.size() > killed && frameNo - seen.back().frame == 30) {
            killNewest();
            killed = seen.size();
        }
    });
    // 20 s is 1200 frames; with no wait above 121 frames at least nine checks fit, so eight leaves
    // one to spare.
    ASSERT_GE(checks.size(), 8u);
    // The first wait has a lower floor than the rest, about half a second instead of a full one.
    EXPECT_GE(checks[0], 29);
    EXPECT_LE(checks[0], 121);
    for (size_t i = 1; i < checks.size(); ++i) {
        EXPECT_GE(checks[i] - checks[i - 1], 59) << i;
        EXPECT_LE(checks[i] - checks[i - 1], 121) << i;
    }
    // Each target must be born on a check's frame and at the window centre, although the map was
    // moved away beforehand.
    for (const auto& s : seen) {
        EXPECT_NE(std::find(checks.begin(), checks.end(), s.frame), checks.end());
        EXPECT_NEAR(s.world.distance(Vec2(960, 540)), 0.f, 0.01f);
    }
    EXPECT_GE(seen.size(), 4u);
    EXPECT_FLOAT_EQ(seen[0].target->getPicture()->getScale(), 1.f);  // no pop-in
}

TEST_F(TargetsTest, SpeedBallAlternatesCentreAndTheRankSide) {
    makeSpawner(SpeedBall, 2);
    creator->startCreateEnemy();
    auto* ball = dynamic_cast<EnemyCreatorSpeedBall*>(creator.get());
    ASSERT_NE(ball, nullptr);
    const float side = 2 * GlobalData::getInstance()->getCurrentEnemyRadius() + 50;
    // Each pass shoots its target, so the next step brings exactly one more.
    for (int k = 0; k < 30; ++k) {
        step();
        record();
        ASSERT_EQ(static_cast<int>(seen.size()), k + 1);
        Vec2 expected = Vec2::ZERO;
        // Odd spawns go to the side, and the side flips every ten: k = 3 gives 3 / 10 = 0 and the
        // positive side, k = 13 gives 1 and the negative one.
        if (k % 2 == 1) expected = Vec2((k / 10) % 2 == 0 ? side : -side, 0);
        EXPECT_NEAR(seen.back().local.distance(expected), 0.f, 0.01f) << k;
        killNewest();
    }
    // Changes the rank under the same spawner; starting it again must pick up the new rank's
    // directions, here up and down.
    playing(SpeedBall, 4);
    creator->startCreateEnemy();
    EXPECT_EQ(ball->getDirections(), (std::vector<Vec2>{Vec2(0, 1), Vec2(0, -1)}));
}

TEST_F(TargetsTest, DefendAndCounterPlacesBeyondTheEdgeAndPointsTheArrow) {
    makeSpawner(Fangshoufanji, 1);
    creator->startCreateEnemy();
    step();
    record();
    ASSERT_EQ(seen.size(), 1u);
    const Vec2 p = seen[0].world;
    // The border is the window grown by 500 on every side: 1920 + 500 = 2420 and 1080 + 500 =
    // 1580.
    const bool onBorder = std::fabs(p.x + 500) < 0.5f || std::fabs(p.x - 2420) < 0.5f ||
                          std::fabs(p.y + 500) < 0.5f || std::fabs(p.y - 1580) < 0.5f;
    EXPECT_TRUE(onBorder) << p.x << "," << p.y;
    auto* arrow = dynamic_cast<EnemyCreatorFangshoufanji*>(creator.get())->getArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    const float g = std::atan2(p.y - 540, p.x - 960);
    // Node rotation runs clockwise in degrees while atan2 runs anticlockwise, hence the minus: a
    // target straight above has an angle of 90 and the arrow turns to -90.
    EXPECT_NEAR(arrow->getRotation(), -g * 180 / kPi, 0.01f);
    EXPECT_NEAR(creator->convertToWorldSpace(arrow->getPosition()).distance(Vec2(960, 540)), 250, 0.1f);
    // The arrow hides once the centre is inside the window grown by a quarter
    // of the target's size on each side.
    EnemyNode* target = seen[0].target.get();
    const float quarter = target->getEnemySize().width / 4;
    // Shifts the map by the gap between the wanted and the current centre, then steps once so the
    // spawner can update the arrow.
    auto centreAtX = [&](float x) {
        map->setPosition(map->getPosition() + (Vec2(x, 540) - target->getWorldPosition()));
        step();
        return arrow->isVisible();
    };
    // With a target 200 wide the quarter is 50: at x = -52 the arrow shows and at -48 it is
    // hidden. The right edge mirrors this.
    EXPECT_TRUE(centreAtX(-quarter - 2));
    EXPECT_FALSE(centreAtX(-quarter + 2));
    EXPECT_FALSE(centreAtX(1920 + quarter - 2));
    EXPECT_TRUE(centreAtX(1920 + quarter + 2));
}

TEST_F(TargetsTest, RouletteTurnsSixTargetsOnItsRing) {
    makeSpawner(Boss, 1);
    creator->startCreateEnemy();
    auto list = creator->getEnemyNodes();
    ASSERT_EQ(list.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // The first target sits at the top, (0, 210), and the others follow anticlockwise every 60
        // degrees.
        const float a = (60.f * i + 90.f) * kPi / 180;
        EXPECT_NEAR(list[i]->getPosition().distance(Vec2(std::cos(a), std::sin(a)) * 210), 0, 0.01f);
    }
    EXPECT_EQ(dynamic_cast<EnemyCreatorBoss*>(creator.get())->getPlate()->getLocalZOrder(), 10);
    // One full turn takes 3 s. The direction is left open by the absolute value, but after 12 s
    // the rotation must be back at zero.
    advance(3);
    EXPECT_NEAR(std::fabs(creator->getRotation()), 360, 1);
    advance(3);
    EXPECT_NEAR(std::fabs(creator->getRotation()), 720, 1);
    advance(6);
    EXPECT_NEAR(creator->getRotation(), 0, 1);
    EXPECT_EQ(creator->getCurrentEnemyCount(), 6);
}

TEST_F(TargetsTest, MovingTargetSwingsOverItsLegWithAGuideLine) {
    for (int rank : {1, 6}) {
        makeSpawner(Yidong, rank);
        seen.clear();
        creator->startCreateEnemy();
        step();
        record();
        ASSERT_EQ(seen.size(), 1u);
        auto* yidong = dynamic_cast<EnemyCreatorYidong*>(creator.get());
        EXPECT_EQ(yidong->getGuideLineCount(), 1u);
        const Vec2 start = seen[0].local;
        advance(1.25f);
        // The leg grows by 30 a rank: 250 at rank 1 and 400 at rank 6. It takes 1.25 s each way at
        // both ranks, so a higher rank also moves faster.
        EXPECT_NEAR(seen[0].target->getPosition().distance(start), 30.f * (rank - 1) + 250, 2.f) << rank;
        advance(1.25f);
        EXPECT_NEAR(seen[0].target->getPosition().distance(start), 0.f, 2.f) << rank;
        killNewest();
        // The guide line belongs to its target and must go with it.
        EXPECT_EQ(yidong->getGuideLineCount(), 0u);
        map->removeFromParent();
    }
}

TEST_F(TargetsTest, QueueOfThreeTrailsTheLeaderWithoutAGuideLine) {
    makeSpawner(Duilie, 2);
    creator->startCreateEnemy();
    step();
    record();
    ASSERT_EQ(seen.size(), 3u);
    const float spacing = 2 * GlobalData::getInstance()->getCurrentEnemyRadius() + 50;
    EXPECT_EQ(seen[0].target->getKind(), 2);
    EXPECT_NEAR(seen[1].local.distance(seen[0].local), spacing, 0.1f);
    EXPECT_NEAR(seen[2].local.distance(seen[0].local), 2 * spacing, 0.1f);
    EXPECT_EQ(dynamic_cast<EnemyCreatorYidong*>(creator.get())->getGuideLineCount(), 0u);
    // They move together, away from the trailing side.
    const Vec2 back = seen[1].local - seen[0].local;
    advance(1.25f);
    const Vec2 moved = seen[0].target->getPosition() - seen[0].local;
    EXPECT_NEAR(moved.length(), 280, 2);
    // The dot product is below -0.9 of the lengths' product only when the move points within about
    // 26 degrees of straight away from the followers.
    EXPECT_LT(moved.dot(back), -0.9f * moved.length() * back.length());
    // The last follower's own displacement must equal the leader's, which keeps the spacing while
    // they move.
    EXPECT_NEAR((seen[2].target->getPosition() - seen[2].local).distance(moved), 0, 0.5f);
}

}  // namespace
