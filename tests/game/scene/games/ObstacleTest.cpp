// Obstacles, cars and the physics helper.
#include "TargetsFixture.h"

#include <set>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/render/SpriteBatchNode.h"
#include "scene/games/Enemy/EnemyCreatorZhangaiwu.h"
#include "util/PhysicsUtil.h"

using namespace eng;
using targets::TargetsTest;

namespace {

// One row of expected values per rank. Obstacles are checked against all of them, cars only
// against rank and speed.
struct InfoCase {
    int rank;
    float speed, distance;
    size_t maxDirections;
};

class ObstacleInfoTest : public TargetsTest, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(ObstacleInfoTest, PeekTimingsAndDirectionsFollowTheRank) {
    const InfoCase c = GetParam();
    playing(Zhangaiwu, c.rank);
    auto* obstacles = EnemyCreatorZhangaiwu::create();
    std::set<char> used;
    // The pattern varies between draws, so one draw could show a single direction even at a rank
    // that allows two. Forty draws make it very likely that the full number turns up at least
    // once.
    for (int draw = 0; draw < 40; ++draw) {
        const EnemyInfo info = obstacles->createEnemyInfo();
        EXPECT_EQ(info.count, 1);
        EXPECT_FLOAT_EQ(info.speed, c.speed);
        EXPECT_FLOAT_EQ(info.distance, c.distance);
        // Three full trips out and back: at rank 1 that is 300 * 2 / 200 = 3 s a trip, so 9 s.
        EXPECT_FLOAT_EQ(info.waitTime, c.distance * 2 / c.speed * 3);
        // The size checks are ASSERTs because the lines below index into the pattern.
        ASSERT_EQ(info.movePatterns.size(), 1u);
        ASSERT_EQ(info.movePatterns[0].size(), 4u);
        std::set<char> dirs(info.movePatterns[0].begin(), info.movePatterns[0].end());
        EXPECT_LE(dirs.size(), c.maxDirections);
        for (char ch : dirs) EXPECT_TRUE(ch >= '0' && ch <= '3');
        // Keeps the largest set seen within one pattern, not the union over draws. Patterns of
        // "0000" and "1111" would leave it at one, so two directions have to be mixed in the same
        // pattern to count.
        if (dirs.size() > used.size()) used = dirs;
    }
    EXPECT_EQ(used.size(), c.maxDirections);  // the second direction does show up

    playing(Saoche, c.rank);
    auto* cars = EnemyCreatorSaoche::create();
    const EnemyInfo info = cars->createEnemyInfo();
    EXPECT_EQ(info.count, 3);
    EXPECT_FLOAT_EQ(info.speed, c.speed);
    ASSERT_EQ(info.movePatterns.size(), 3u);
    std::set<char> sides;
    for (const auto& p : info.movePatterns) {
        // Each car target keeps to one side: its pattern is a single digit four times over, such
        // as "2222". The set then shows that no two of the three share a side.
        EXPECT_EQ(p, std::string(4, p[0]));
        sides.insert(p[0]);
    }
    EXPECT_EQ(sides.size(), 3u);
}

// Ranks 1 and 3 allow one direction, 4 and 6 two, so the step between 3 and 4 is covered from both
// sides.
INSTANTIATE_TEST_SUITE_P(Ranks, ObstacleInfoTest,
                         ::testing::Values(InfoCase{1, 200, 300, 1}, InfoCase{3, 300, 260, 1},
                                           InfoCase{4, 350, 240, 2}, InfoCase{6, 450, 200, 2}));

TEST_F(TargetsTest, ObstacleGroupsComeEveryFiveSecondsUpToFour) {
    makeSpawner(Zhangaiwu, 2);
    auto* obstacles = dynamic_cast<EnemyCreatorZhangaiwu*>(creator.get());
    creator->startCreateEnemy();
    // Freeze every target's attack as it comes, so only the spawner decides.
    auto freeze = [&] { creator->stopAllEnemysAttacking(); };
    // The two runs bracket the first tick: nothing at 0.95 s, one group at 1.05 s.
    run(0.95f, freeze);
    EXPECT_EQ(obstacles->getGroupCount(), 0);
    run(0.1f, freeze);
    ASSERT_EQ(obstacles->getGroupCount(), 1);
    EnemyNode* first = creator->getEnemyNodes().front();
    ObstacleSprite* block = obstacles->getObstacleOf(first);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(first->getParent(), block);
    EXPECT_EQ(first->getLocalZOrder(), -1);
    // The target is a child of the block and takes on this scale, which is why its own size is
    // doubled in the width check below.
    EXPECT_FLOAT_EQ(block->getScale(), 2.f);
    EXPECT_EQ(first->getHp(), 4);
    // Where it was made: the block's centre (it has begun its first peek since).
    EXPECT_NEAR(seen.at(0).world.distance(block->getWorldPosition()), 0, 0.5f);
    EXPECT_NEAR(first->getEnemySize().width * 2, first->getPicture()->getFactSize().width, 0.01f);
    EXPECT_TRUE(map->isActivePointForEnemy(block->getWorldPosition()));

    run(15, freeze);  // ticks at 6, 11 and 16 s
    EXPECT_EQ(obstacles->getGroupCount(), 4);
    EXPECT_EQ(obstacles->getObstacleLayer()->getChildrenCount(), 4u);
    run(5, freeze);  // 21 s: full, nothing new
    EXPECT_EQ(obstacles->getGroupCount(), 4);
    EXPECT_EQ(creator->getEnemyNodes().size(), 4u);

    // Kill the first group's only target: its block goes and the slot frees.
    RefPtr<ObstacleSprite> held(block);
    // Each shot is aimed at the target's own position. The ASSERT also ends the loop: a shot that
    // missed would take no hit points, and the target would never die.
    while (!first->getDead()) {
        ASSERT_TRUE(first->shootedByGun(first->getWorldPosition()).hit);
    }
    // The held reference keeps the block alive after the layer drops it, so its parent can still
    // be read.
    EXPECT_EQ(held->getParent(), nullptr);
    EXPECT_EQ(obstacles->getGroupCount(), 3);
    // Its blast stays behind in the obstacle layer although the block went.
    bool blastShown = false;
    for (Node* n : obstacles->getObstacleLayer()->getChildren())
        blastShown = blastShown || dynamic_cast<SpriteBatchNode*>(n) != nullptr;
    EXPECT_TRUE(blastShown);
    // The clock goes from about 21 to 26 s, past one more tick, which fills the freed slot.
    run(5, freeze);
    EXPECT_EQ(obstacles->getGroupCount(), 4);
}

TEST_F(TargetsTest, ObstacleTargetPeeksAndRegainsAHitPoint) {
    makeSpawner(Zhangaiwu, 1);
    creator->startCreateEnemy();
    // The target appears at 1 s, so it is already about 0.2 s into its first peek here.
    run(1.2f);
    ASSERT_EQ(seen.size(), 1u);
    EnemyNode* e = seen[0].target.get();
    Node* block = e->getParent();
    ASSERT_NE(block, nullptr);
    // The target has moved since it was made, so home is worked out from the recorded spawn point
    // and not from where it stands now.
    const Vec2 home = block->convertToNodeSpace(seen[0].world);
    ASSERT_TRUE(e->shootedByGun(e->getWorldPosition()).hit);
    EXPECT_EQ(e->getHp(), 3);
    // Rank 1: 300 points out and back at 200 points per second, in the
    // block's space; twice that on screen.
    float farthest = 0, farthestOnScreen = 0;
    // With the 0.2 s already gone this ends at about 3.02 s, just past the 3 s trip. The turning
    // point at 1.5 s falls inside the run, and the target is then some 4 points into the next
    // peek, within the tolerance of 5.
    run(2.82f, [&] {
        farthest = std::max(farthest, e->getPosition().distance(home));
        farthestOnScreen = std::max(farthestOnScreen, e->getWorldPosition().distance(seen[0].world));
    });
    EXPECT_NEAR(farthest, 300, 1);
    EXPECT_NEAR(farthestOnScreen, 600, 2);
    EXPECT_NEAR(e->getPosition().distance(home), 0, 5);  // a frame into the next peek
    // The hit took it from 4 to 3; finishing the peek gives the point back.
    EXPECT_EQ(e->getHp(), 4);
}

TEST_F(TargetsTest, CarsRideOnABouncingBody) {
    Scene* physics = Scene::createWithPhysics();
    ASSERT_NE(physics, nullptr);
    Director::getInstance()->replaceScene(physics);
    // A frame for the Director to switch to the physics scene before the cars are made.
    step();
    makeSpawner(Saoche, 3);
    // The masks mirror each other: the map is category 1 and looks for 16, a car is 16 and looks
    // for 1. Car and edge therefore meet, while two cars pass each other, since 16 & 1 is 0.
    PhysicsUtil::instance()->tiePhysicsBox(map, GLBitmask{1, 16, 16}, 1, map->getGameArea().size, false);
    auto* cars = dynamic_cast<EnemyCreatorSaoche*>(creator.get());
    creator->startCreateEnemy();
    run(1.05f);
    ASSERT_EQ(cars->getGroupCount(), 1);
    ASSERT_EQ(creator->getEnemyNodes().size(), 3u);
    ObstacleSprite* car = cars->getObstacleOf(creator->getEnemyNodes().front());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->getObstacleType(), Car);
    EXPECT_EQ(car->getTag(), 2);
    PhysicsBody* body = car->getPhysicsBody();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->isDynamic());
    EXPECT_FALSE(body->isGravityEnabled());
    EXPECT_EQ(body->getCategoryBitmask(), 16);
    EXPECT_EQ(body->getContactTestBitmask(), 1);
    EXPECT_EQ(body->getCollisionBitmask(), 1);
    EXPECT_NEAR(body->getVelocity().length(), 100, 0.01f);
    EXPECT_NEAR(car->getMoveVelocity().length(), 100, 0.01f);
    // A group is one car carrying three targets, so the lookup gives the same car for each.
    for (const auto& e : creator->getEnemyNodes()) EXPECT_EQ(cars->getObstacleOf(e), car);
    // The car drives: one second later it is about 100 points on.
    const Vec2 at = car->getWorldPosition();
    advance(1.f);
    EXPECT_NEAR(car->getWorldPosition().distance(at), 100, 3);
    EXPECT_EQ(map->getTag(), 1);
}

TEST_F(TargetsTest, CarBouncesOffTheMapEdge) {
    Scene* physics = Scene::createWithPhysics();
    Director::getInstance()->replaceScene(physics);
    step();
    map = GameMap::create();
    physics->addChild(map);
    PhysicsUtil::instance()->tiePhysicsBox(map, GLBitmask{1, 16, 16}, 1, map->getGameArea().size, false);
    ObstacleSprite* car = ObstacleSprite::create(Car);
    map->addChild(car);
    const Rect area = map->getGameArea();
    // At 100 points per second the car's rim reaches the edge in under 1.5 s, so after 3 s it is
    // well on its way back.
    car->setPosition(area.getMaxX() - 150, 0);
    PhysicsUtil::instance()->tiePhysicsCircle(car, GLBitmask{16, 1, 1}, 2, car->getContentSize().height / 2, true);
    // Comes before setVelocity, because a body that is not dynamic does not move by its velocity.
    car->getPhysicsBody()->setDynamic(true);
    car->getPhysicsBody()->setVelocity(Vec2(100, 0));
    advance(3);
    const Vec2 v = car->getPhysicsBody()->getVelocity();
    EXPECT_LT(v.x, -90);
    EXPECT_NEAR(v.length(), 100, 5);
    EXPECT_LT(car->getPositionX(), area.getMaxX());
}

TEST_F(TargetsTest, PhysicsUtilReplacesBodiesAndAddsPolygonShapes) {
    Node* n = Node::create();
    scene->addChild(n);
    PhysicsUtil* util = PhysicsUtil::instance();
    util->tiePhysicsBox(n, GLBitmask{2, 4, 8}, 5, Size(100, 50), true);
    PhysicsBody* first = n->getPhysicsBody();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(n->getTag(), 5);
    EXPECT_FALSE(first->isDynamic());
    EXPECT_FALSE(first->isRotationEnabled());
    EXPECT_EQ(first->getContactTestBitmask(), 4);
    EXPECT_FLOAT_EQ(first->getFirstShape()->getRestitution(), 1.f);
    EXPECT_FLOAT_EQ(first->getFirstShape()->getDensity(), 0.1f);
    // The string is read as x,y pairs, here the three corners (0,0), (40,0) and (40,40). A polygon
    // joins the body already on the node as a second shape.
    util->tiePhysicsPolygon(n, GLBitmask{2, 4, 8}, 5, "0,0,40,0,40,40", true);
    EXPECT_EQ(n->getPhysicsBody(), first);
    ASSERT_EQ(first->getShapes().size(), 2u);
    EXPECT_FLOAT_EQ(first->getShapes()[1]->getRestitution(), 0.f);
    EXPECT_EQ(first->getShapes()[1]->getPoints().size(), 3u);
    // Three different values show which argument goes where: friction is the last.
    util->setPhysicsMaterial(n, 0.5f, 0.25f, 0.75f);
    EXPECT_FLOAT_EQ(first->getFirstShape()->getFriction(), 0.75f);
    // Unlike the polygon, a circle puts a new body in place of the old one, and the box and
    // polygon shapes go with it.
    util->tiePhysicsCircle(n, GLBitmask{16, 1, 1}, 2, 30, true);
    ASSERT_NE(n->getPhysicsBody(), first);
    EXPECT_EQ(n->getPhysicsBody()->getFirstShape()->getType(), PhysicsShape::Type::CIRCLE);
    // The refused call must leave the node as it was, so the tag stays 2 instead of becoming 3.
    util->tiePhysicsCircle(n, GLBitmask{16, 1, 1}, 3, 30, false);  // refused
    EXPECT_EQ(n->getTag(), 2);
    EXPECT_GE(logLinesContaining("Assert failed"), 1);
    util->removePhysicsBody(n);
    EXPECT_EQ(n->getPhysicsBody(), nullptr);
    util->setPhysicsMaterial(n, 1, 1, 1);  // no body: logged, nothing else
}

}  // namespace
