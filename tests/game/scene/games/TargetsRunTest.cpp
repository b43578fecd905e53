// Targets and spawners inside a real run: the whole game booted in-process,
// runs started as the home screen starts them, on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "boot/AppDelegate.h"
#include "devtools/RunSetup.h"
#include "scene/SceneManager.h"
#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/physics/PhysicsBody.h"
#include "scene/games/AimNode.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/EnemyCreatorZhangaiwu.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/GameData.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameMap.h"
#include "scene/games/LifeNode.h"
#include "support/AppHarness.h"

using namespace eng;

namespace {

class TargetRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppHarness::Options o;
        o.render = false;
        o.seed = 9;
        harness = std::make_unique<AppHarness>(o);
        ASSERT_TRUE(harness->boot(std::make_unique<AppDelegate>()));
        GameData::getInstance()->autoPlay = false;
        harness->advance(0.6);
        ASSERT_EQ(SceneManager::getInstance()->getSceneType(), Home);
    }
    void TearDown() override { harness.reset(); }

    void startRun(EnemyModeType mode, int rank) {
        UserData::getInstance()->setValue(GuideDone, 1);  // no first-run guide
        RunSetup::prepare(mode, rank);
        SceneManager::getInstance()->gotoScene(Game);
        harness->frames(1);
        for (int i = 0; i < 8 * 60 && !(layer() && layer()->getRunStarted()); ++i) harness->frames(1);
        ASSERT_NE(layer(), nullptr);
        ASSERT_TRUE(layer()->getRunStarted());
    }
    static GameLayerBase* layer() { return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()); }
    static EnemyCreator* spawner() { return layer()->getEnemyCreator(); }
    static Vec2 centre() {
        const Size w = Director::getInstance()->getWinSize();
        return Vec2(w.width / 2, w.height / 2);
    }

    std::unique_ptr<AppHarness> harness;
};

TEST_F(TargetRunTest, AnAttackFreezesEveryOtherTargetAndTheSpawner) {
    startRun(Yali, 1);
    // Let targets pile up without shooting until the first one attacks.
    EnemyNode* attacker = nullptr;
    for (int i = 0; i < 8 * 60 && !attacker; ++i) {
        harness->frames(1);
        for (const auto& e : spawner()->getEnemyNodes())
            if (e->getDead() && !e->getCanBeShot()) attacker = e.get();
    }
    ASSERT_NE(attacker, nullptr);
    RefPtr<EnemyNode> held(attacker);
    EXPECT_TRUE(spawner()->isStopped());
    const auto others = spawner()->getEnemyNodes();
    ASSERT_GT(others.size(), 1u);
    for (const auto& e : others) {
        if (e.get() == attacker) continue;
        EXPECT_FALSE(e->getDead());
        EXPECT_EQ(e->getPicture()->getNumberOfRunningActions(), 0u);
    }
    // While it attacks nothing new appears; its bullets land and the life goes.
    const size_t count = others.size();
    harness->advance(0.5);
    EXPECT_LE(spawner()->getEnemyNodes().size(), count);
    EXPECT_TRUE(layer()->getUnderAttack());
    ASSERT_NE(layer()->getLifeNode(), nullptr);
    EXPECT_EQ(layer()->getLifeNode()->getCurrentLifeNumber(), 0);
    harness->advance(2.5);
    EXPECT_TRUE(layer()->getGameStopped());
    EXPECT_EQ(held->getParent(), nullptr);
}

TEST_F(TargetRunTest, ShootingADecoyIsAMiss) {
    startRun(Ganrao, 2);
    // Only a decoy, right under the crosshair, in this frame.
    EnemyCreator* c = spawner();
    c->removeAllEnemys();
    EnemyNode* decoy = c->createEnemyWithPoint(c->convertToNodeSpace(centre()), true);
    ASSERT_NE(decoy, nullptr);
    const int misses = GameData::getInstance()->missCount, hits = GameData::getInstance()->hitCount;
    layer()->getAimNode()->shoot();
    EXPECT_EQ(GameData::getInstance()->missCount, misses + 1);
    EXPECT_EQ(GameData::getInstance()->hitCount, hits);
    EXPECT_FALSE(decoy->getDead());
}

TEST_F(TargetRunTest, WhereRouletteNeighboursOverlapTheNewerTakesTheShot) {
    startRun(Boss, 1);
    harness->advance(1.3);  // turning fast by now
    auto targets = spawner()->getEnemyNodes();
    ASSERT_EQ(targets.size(), 6u);
    // Pairs (0, 1), (2, 3), (4, 5): each shot leaves the older of its pair.
    for (size_t i = 0; i + 1 < targets.size(); i += 2) {
        EnemyNode* older = targets[i].get();
        EnemyNode* newer = targets[i + 1].get();
        const Vec2 overlap = (older->getWorldPosition() + newer->getWorldPosition()) * 0.5f;
        ASSERT_LT(older->getWorldPosition().distance(overlap), older->getEnemySize().width / 2) << i;
        // Bring the overlap under the crosshair and fire in the same frame.
        GameMap* map = layer()->getGameMap();
        map->setPosition(map->getPosition() + centre() - overlap);
        layer()->getAimNode()->shoot();
        EXPECT_TRUE(newer->getDead()) << i;
        EXPECT_FALSE(older->getDead()) << i;
        harness->frames(1);
    }
    EXPECT_EQ(spawner()->getCurrentEnemyCount(), 3);
}

TEST_F(TargetRunTest, CarsKeepTheirSpeedAfterBouncingOffTheMapEdge) {
    startRun(Saoche, 1);
    auto* cars = dynamic_cast<EnemyCreatorSaoche*>(spawner());
    ASSERT_NE(cars, nullptr);
    for (int i = 0; i < 3 * 60 && cars->getGroupCount() == 0; ++i) harness->frames(1);
    ASSERT_EQ(cars->getGroupCount(), 1);
    ObstacleSprite* car = cars->getObstacleOf(spawner()->getEnemyNodes().front());
    ASSERT_NE(car, nullptr);
    // Keep the car's targets from attacking while it drives.
    spawner()->stopAllEnemysAttacking();
    // Put the car near the map's right edge, driving into it at a slant.
    GameMap* map = layer()->getGameMap();
    const Rect area = map->getGameArea();
    const float halfDrawn = car->getFactSize().height / 2;
    const Vec2 nearEdge(area.getMaxX() - halfDrawn - 40, 0);
    car->setPosition(car->getParent()->convertToNodeSpace(map->convertToWorldSpace(nearEdge)));
    const Vec2 v = Vec2(std::cos(0.5f), std::sin(0.5f)) * 100.f;
    car->getPhysicsBody()->setVelocity(v);
    car->setMoveVelocity(v);
    // It turns where its drawn edge meets the map's edge.
    float farthest = 0;
    for (int i = 0; i < 120; ++i) {
        harness->frames(1);
        farthest = std::max(farthest, map->convertToNodeSpace(car->getWorldPosition()).x);
    }
    EXPECT_LT(farthest, area.getMaxX() - halfDrawn + 3);
    EXPECT_GT(farthest, area.getMaxX() - halfDrawn - 10);
    const Vec2 after = car->getPhysicsBody()->getVelocity();
    EXPECT_LT(after.x, 0) << "no bounce";
    EXPECT_NEAR(after.length(), 100.f, 0.5f);
    harness->advance(1.0);
    EXPECT_NEAR(car->getPhysicsBody()->getVelocity().length(), 100.f, 0.5f);
}

}  // namespace
