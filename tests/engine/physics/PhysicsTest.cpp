/*
 * Drives the engine's physics through whole director frames and checks what the nodes, bodies and
 * contact listeners show afterwards. The fixture puts a physics scene without gravity on the
 * shared director. Tests add balls and edges with chosen masks, advance time with run(), then
 * compare positions, velocities and the event strings that listeners append in order. Expected
 * numbers come from plain kinematics, with tolerances for the 1/60 s step. Later tests cover
 * removal inside callbacks, node and body following each other through parents, rejected input,
 * and bodies that outlive their world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/PhysicsWorld.h"

using namespace eng;

namespace {

// Density comes first, then restitution, then friction. Full restitution is what lets a ball leave
// a wall as fast as it came; the checks for a velocity of -100 after arriving at +100 rest on it.
const PhysicsMaterial kBouncy(0.1f, 1.f, 1.f);

// Two shapes push each other only if each one's category shares a bit with the other's collision
// mask. {16, 1, 1} against {1, 16, 16} passes both ways; two {16, 1, 1} bodies share nothing, as
// 16 & 1 is 0. The contactTest mask governs events separately, so a pair can report without
// colliding.
struct Masks {
    int category, contactTest, collision;
};

// The director is a singleton that outlives each fixture object, while the scene and the event
// list belong to a single test.
struct PhysicsTest : ::testing::Test {
    Director* director = Director::getInstance();
    Scene* scene = nullptr;
    std::vector<std::string> events;

    void SetUp() override {
        scene = Scene::createWithPhysics();
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->getPhysicsWorld(), nullptr);
        // Without gravity a ball keeps its velocity until it touches something, so positions are
        // start plus speed times time. Tests that need a fall set their own gravity.
        scene->getPhysicsWorld()->setGravity(Vec2::ZERO);
        director->runWithScene(scene);
        // A frame of zero length lets the director take up the scene without moving anything; the
        // assertion below depends on it.
        director->mainLoop(0);
        ASSERT_EQ(director->getRunningScene(), scene);
    }
    // Listeners made by the tests capture the fixture, so they must be gone from the shared
    // dispatcher before the fixture is destroyed.
    void TearDown() override {
        director->reset();
        director->getEventDispatcher()->removeAllEventListeners();
    }

    void run(float seconds) {
        // Rounding rather than truncating keeps a product just under a whole number from losing a
        // frame: 0.25 s gives 15 frames, 2.5 s gives 150.
        const int frames = static_cast<int>(std::lround(seconds * 60.f));
        for (int i = 0; i < frames; ++i) director->mainLoop(1.f / 60.f);
    }

    static void applyMasks(PhysicsBody* b, const Masks& m) {
        b->setCategoryBitmask(m.category);
        b->setContactTestBitmask(m.contactTest);
        b->setCollisionBitmask(m.collision);
    }

    // Makes a circle of radius 20 that neither falls nor spins, so only contacts change its
    // velocity. The position is in the parent's space; a null parent means the scene.
    Node* ball(const std::string& name, const Vec2& at, const Vec2& velocity, const Masks& m, Node* parent = nullptr) {
        Node* n = Node::create();
        n->setName(name);
        n->setPosition(at);
        PhysicsBody* b = PhysicsBody::createCircle(20, kBouncy);
        applyMasks(b, m);
        b->setGravityEnable(false);
        b->setRotationEnable(false);
        b->setVelocity(velocity);
        n->setPhysicsBody(b);
        (parent ? parent : scene)->addChild(n);
        return n;
    }

    // A 400 x 400 edge box around (480, 320).
    Node* arena(const Masks& m) {
        Node* n = Node::create();
        n->setName("edge");
        // The walls stand at x = 280 and 680 and y = 120 and 520, so a ball's centre can get to x
        // = 660 on the right.
        n->setPosition(480, 320);
        PhysicsBody* b = PhysicsBody::createEdgeBox(Size(400, 400), kBouncy, 1);
        applyMasks(b, m);
        n->setPhysicsBody(b);
        scene->addChild(n);
        return n;
    }

    // Both shapes must still belong to a body that sits on a node, since the chain is followed
    // without checks.
    static std::string names(PhysicsContact& c) {
        return c.getShapeA()->getBody()->getNode()->getName() + "+" + c.getShapeB()->getBody()->getNode()->getName();
    }

    // Records begin and separate in arrival order. The listener is tied to owner in the scene
    // graph, so a test can end its reporting by removing that node. acceptBegin is the answer
    // given to each begin event.
    EventListenerPhysicsContact* listen(Node* owner, bool acceptBegin = true) {
        auto* l = EventListenerPhysicsContact::create();
        l->onContactBegin = [this, acceptBegin](PhysicsContact& c) {
            events.push_back("begin:" + names(c));
            return acceptBegin;
        };
        l->onContactSeparate = [this](PhysicsContact& c) { events.push_back("separate:" + names(c)); };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, owner);
        return l;
    }
};

std::string sorted(const std::string& event) {
    // "kind:a+b" with the pair in a fixed order, whichever shape Box2D calls A.
    auto colon = event.find(':'), plus = event.find('+');
    // For "begin:edge+car" the colon is at 5 and the plus at 10, so a is "edge" and b is "car";
    // they are swapped to give "begin:car+edge". The input needs both separators.
    std::string a = event.substr(colon + 1, plus - colon - 1), b = event.substr(plus + 1);
    if (b < a) std::swap(a, b);
    return event.substr(0, colon + 1) + a + "+" + b;
}

TEST_F(PhysicsTest, CircleBouncesOffEdgeBoxAndSeparateNamesBothNodes) {
    arena({1, 16, 16});
    Node* car = ball("car", Vec2(480, 320), Vec2(100, 0), {16, 1, 1});
    listen(scene);

    run(1.f);
    // The node follows the body.
    EXPECT_NEAR(car->getPositionX(), 580.f, 1.f);
    EXPECT_NEAR(car->getPositionY(), 320.f, 0.01f);
    EXPECT_TRUE(events.empty());

    // From x = 580 the ball needs 0.8 s to reach 660, and the 90 frames last 1.5 s, so both the
    // bounce and the way back fall inside this loop. At about 1.7 units a frame, the furthest
    // sampled position may stop slightly short of 660.
    float furthest = 0;
    for (int i = 0; i < 90; ++i) {
        director->mainLoop(1.f / 60.f);
        furthest = std::max(furthest, car->getPositionX());
    }
    // The wall is at x = 680, the circle's radius 20.
    EXPECT_LT(furthest, 661.f);
    EXPECT_GT(furthest, 655.f);
    Vec2 v = car->getPhysicsBody()->getVelocity();
    EXPECT_NEAR(v.x, -100.f, 1.f);
    EXPECT_NEAR(v.y, 0.f, 0.5f);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(sorted(events[0]), "begin:car+edge");
    EXPECT_EQ(sorted(events[1]), "separate:car+edge");
    EXPECT_LT(car->getPositionX(), furthest - 10.f);
}

struct PairCase {
    const char* name;
    Masks a, b;
    bool crossed;        // pass through each other
    int expectedEvents;  // begin + separate
};

// The balls start 200 apart and close at 200 units a second, so they touch at a distance of 40
// after 0.8 s, at x = 380 and 420. Two seconds are enough to tell passing from bouncing.
TEST_F(PhysicsTest, MasksDecideCollisionAndReporting) {
    const PairCase cases[] = {
        {"cars ignore each other", {16, 1, 1}, {16, 1, 1}, true, 0},
        {"both collide", {2, 0, 2}, {2, 0, 2}, false, 0},
        {"one-sided collision mask", {2, 0, 2}, {2, 0, 4}, true, 0},
        {"report only", {4, 4, 0}, {4, 4, 0}, true, 2},
        {"collide and report", {8, 8, 8}, {8, 8, 8}, false, 2},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        // Each case gets its own holder for its balls and listener. Removing it at the end keeps
        // them from disturbing the next case's motion or event count.
        Node* holder = Node::create();
        scene->addChild(holder);
        Node* a = ball("a", Vec2(300, 300), Vec2(100, 0), c.a, holder);
        Node* b = ball("b", Vec2(500, 300), Vec2(-100, 0), c.b, holder);
        listen(holder);
        run(2.f);
        if (c.crossed) {
            // Unhindered, each ball covers 200 units and ends where the other began.
            EXPECT_NEAR(a->getPositionX(), 500.f, 1.f);
            EXPECT_NEAR(b->getPositionX(), 300.f, 1.f);
            EXPECT_NEAR(a->getPhysicsBody()->getVelocity().x, 100.f, 0.01f);
        } else {
            // Equal masses with full restitution exchange velocities. After the touch 1.2 s
            // remain, which takes a from 380 to about 260 and b from 420 to about 540.
            EXPECT_LT(a->getPositionX(), 300.f);
            EXPECT_GT(b->getPositionX(), 500.f);
            EXPECT_NEAR(a->getPhysicsBody()->getVelocity().x, -100.f, 1.f);
        }
        EXPECT_EQ(static_cast<int>(events.size()), c.expectedEvents);
        if (c.expectedEvents == 2) {
            EXPECT_EQ(sorted(events[0]), "begin:a+b");
            EXPECT_EQ(sorted(events[1]), "separate:a+b");
        }
        holder->removeFromParent();
    }
}

TEST_F(PhysicsTest, BeginReturningFalseIgnoresTheContact) {
    scene->getPhysicsWorld()->setGravity(Vec2(0, -98));
    Node* ground = Node::create();
    ground->setName("ground");
    PhysicsBody* g = PhysicsBody::createEdgeSegment(Vec2(0, 100), Vec2(960, 100), {0, 0, 1});
    applyMasks(g, {8, 8, 8});
    ground->setPhysicsBody(g);
    scene->addChild(ground);
    // The ball's lower side is 80 above the ground, so at 98 units per second squared it lands
    // after about 1.3 s, leaving some 2.7 s to fall through.
    Node* a = ball("ball", Vec2(480, 200), Vec2::ZERO, {8, 8, 8});
    a->getPhysicsBody()->setGravityEnable(true);
    // With no restitution on the ball or the ground, the single push stops the fall instead of
    // throwing the ball back up.
    a->getPhysicsBody()->getFirstShape()->setRestitution(0);
    listen(scene, false);
    run(4.f);
    // Answered after the step that found it, the first touch has pushed once;
    // from then on the ball falls through, and no separate event follows.
    ASSERT_EQ(events.size(), 1u) << ::testing::PrintToString(events);
    EXPECT_EQ(sorted(events[0]), "begin:ball+ground");
    EXPECT_LT(a->getPositionY(), 0.f);
}

TEST_F(PhysicsTest, RemovingNodesFromHandlersIsSafeAndDropsTheirBodies) {
    PhysicsWorld* world = scene->getPhysicsWorld();
    arena({1, 16, 16});
    Node* car = ball("car", Vec2(480, 320), Vec2(100, 0), {16, 1, 1});
    EXPECT_EQ(world->getSimulatedBodyCount(), 2);
    // The handler takes the car out of its parent, so this reference keeps it alive for the checks
    // and for adding it back.
    RefPtr<Node> keep(car);
    auto* l = EventListenerPhysicsContact::create();
    l->onContactBegin = [this](PhysicsContact& c) {
        events.push_back("begin");
        // The node leaves the scene while its contact is still being reported, which is the case
        // under test.
        for (Node* n : {c.getNodeA(), c.getNodeB()})
            if (n->getName() == "car") n->removeFromParent();
        return true;
    };
    l->onContactSeparate = [this](PhysicsContact& c) { events.push_back("separate:" + names(c)); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    // The car needs 1.8 s to reach the wall from the centre, so the contact falls well inside this
    // run.
    run(2.5f);
    EXPECT_EQ(car->getParent(), nullptr);
    EXPECT_FALSE(car->getPhysicsBody()->isInWorld());
    EXPECT_EQ(world->getSimulatedBodyCount(), 1);
    EXPECT_EQ(world->getAllBodies().size(), 1u);
    // Leaving the world ends the touching contact, with both nodes named.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], "begin");
    EXPECT_EQ(sorted(events[1]), "separate:car+edge");
    // Back on stage it goes on with the velocity it had.
    scene->addChild(car);
    EXPECT_TRUE(car->getPhysicsBody()->isInWorld());
    EXPECT_EQ(world->getSimulatedBodyCount(), 2);
}

// The counterpart of removing the node: there a separate event follows, but a body taken off its
// node leaves the count at the one begin event.
TEST_F(PhysicsTest, TakingTheBodyOffANodeReportsNothingAgainstIt) {
    arena({1, 16, 16});
    // Resting against the right wall.
    Node* car = ball("car", Vec2(661, 320), Vec2::ZERO, {16, 1, 1});
    listen(scene);
    run(0.25f);
    ASSERT_EQ(events.size(), 1u);
    car->setPhysicsBody(nullptr);
    EXPECT_EQ(scene->getPhysicsWorld()->getSimulatedBodyCount(), 1);
    run(0.5f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(PhysicsTest, NodeMovesMoveTheBodyAlsoThroughParents) {
    Node* map = Node::create();
    map->setPosition(100, 50);
    scene->addChild(map);
    Node* n = Node::create();
    n->setPosition(10, 20);
    PhysicsBody* body = PhysicsBody::createBox(Size(40, 40));
    body->setGravityEnable(false);
    n->setPhysicsBody(body);
    map->addChild(n);
    EXPECT_NEAR(body->getPosition().x, 110.f, 1e-3f);
    EXPECT_NEAR(body->getPosition().y, 70.f, 1e-3f);

    n->setPosition(30, 20);
    n->setRotation(90);
    // The node's own setters reach the body at once, with no frame in between: 100 + 30 = 130.
    EXPECT_NEAR(body->getPosition().x, 130.f, 1e-3f);
    EXPECT_NEAR(body->getRotation(), 90.f, 1e-3f);

    // A parent's move reaches the body at the next step; the node stays put in its parent.
    map->setPosition(200, 50);
    director->mainLoop(1.f / 60.f);
    EXPECT_NEAR(body->getPosition().x, 230.f, 1e-2f);
    EXPECT_NEAR(n->getPositionX(), 30.f, 1e-2f);
    EXPECT_NEAR(n->getRotation(), 90.f, 1e-2f);

    // The body moves the node through the parent's space.
    map->setRotation(90);  // clockwise: parent x points down
    // A zero-length frame passes the parent's turn on before the body starts to move.
    director->mainLoop(0);
    body->setVelocity(Vec2(0, -60));
    run(1.f);
    // With the parent at (200, 50) turned clockwise, local (30, 20) is world (220, 20). One second
    // at -60 leads to (220, -40), which is local (90, 20): x grows by 60 and y stays.
    EXPECT_NEAR(n->getPositionX(), 90.f, 0.5f);
    EXPECT_NEAR(n->getPositionY(), 20.f, 0.5f);
}

TEST_F(PhysicsTest, GravityDropsAManyCorneredPolygonOntoAnEdge) {
    scene->getPhysicsWorld()->setGravity(Vec2(0, -98));
    Node* ground = Node::create();
    ground->setPhysicsBody(PhysicsBody::createEdgeSegment(Vec2(0, 100), Vec2(960, 100), {0, 0, 1}));
    scene->addChild(ground);

    // Twelve corners: more than one Box2D polygon holds.
    std::vector<Vec2> pts;
    // Corners lie 30 degrees apart on a circle of radius 30. The one at i = 9 points straight
    // down, so with rotation off the rock comes to rest with its centre 30 above the edge, at y =
    // 130.
    for (int i = 0; i < 12; ++i) pts.push_back(Vec2(30 * std::cos(i * kPI / 6), 30 * std::sin(i * kPI / 6)));
    Node* rock = Node::create();
    rock->setPosition(480, 300);
    PhysicsBody* body = PhysicsBody::createPolygon(pts.data(), static_cast<int>(pts.size()), {1, 0, 1});
    body->setRotationEnable(false);
    rock->setPhysicsBody(body);
    scene->addChild(rock);
    EXPECT_GT(body->getMass(), 0.f);
    run(4.f);
    EXPECT_NEAR(rock->getPositionY(), 130.f, 1.5f);
    EXPECT_NEAR(rock->getPositionX(), 480.f, 0.5f);
}

TEST_F(PhysicsTest, ExtraShapesAndMaterialsOnOneBody) {
    Node* n = Node::create();
    PhysicsBody* body = PhysicsBody::createCircle(10, kBouncy);
    const Vec2 tri[] = {{0, 0}, {40, 0}, {0, 40}};
    // Zero density means the triangle adds no mass; the circle supplies it all until it is removed
    // below.
    PhysicsShape* extra = body->addShape(PhysicsShape::createPolygon(tri, 3, {0, 0, 0}));
    ASSERT_NE(extra, nullptr);
    extra->setCategoryBitmask(16);
    extra->setTag(7);
    EXPECT_EQ(body->getShapes().size(), 2u);
    EXPECT_EQ(body->getShape(7), extra);
    EXPECT_EQ(extra->getBody(), body);
    EXPECT_EQ(extra->getCategoryBitmask(), 16);
    // A mask set on one shape leaves its neighbour at the default of -1, all bits set.
    EXPECT_EQ(body->getFirstShape()->getCategoryBitmask(), -1);
    body->getFirstShape()->setMaterial({2, 0.25f, 0.75f});
    EXPECT_FLOAT_EQ(body->getFirstShape()->getDensity(), 2.f);
    n->setPhysicsBody(body);
    scene->addChild(n);
    const float mass = body->getMass();
    EXPECT_GT(mass, 0.f);
    body->removeShape(body->getFirstShape());
    EXPECT_EQ(body->getShapes().size(), 1u);
    // The massless triangle alone leaves Box2D's default mass.
    EXPECT_NE(body->getMass(), mass);
}

TEST_F(PhysicsTest, BadInputIsLoggedAndHarmless) {
    // The quiet flag is global, so it is switched back at the end of the test.
    setLogQuiet(true);
    Node* n = Node::create();
    PhysicsBody* body = PhysicsBody::createCircle(-5);
    EXPECT_FALSE(body->getFirstShape()->isValid());
    EXPECT_EQ(body->addShape(nullptr), nullptr);
    body->addShape(PhysicsShape::createPolygon(nullptr, 3));
    // Three points on one line enclose no area, so they make no usable polygon.
    const Vec2 line[] = {{0, 0}, {10, 0}, {20, 0}};
    body->addShape(PhysicsShape::createPolygon(line, 3));
    body->addShape(PhysicsShape::createEdgePolygon(line, 2));
    body->setVelocity(Vec2(NAN, 0));
    n->setPhysicsBody(body);
    scene->addChild(n);
    scene->getPhysicsWorld()->step(-1);
    scene->getPhysicsWorld()->step(NAN);
    run(0.5f);
    EXPECT_TRUE(body->isInWorld());
    // The NaN velocity must not have stuck, nor may the negative and NaN steps have disturbed the
    // body.
    EXPECT_EQ(body->getVelocity(), Vec2::ZERO);

    // A body on a scene without physics just waits.
    Scene* plain = Scene::create();
    Node* m = Node::create();
    m->setPhysicsBody(PhysicsBody::createBox(Size(10, 10)));
    plain->addChild(m);
    // The director never runs this scene, so entering and leaving are called by hand.
    plain->onEnter();
    EXPECT_FALSE(m->getPhysicsBody()->isInWorld());
    plain->onExit();
    setLogQuiet(false);
}

TEST_F(PhysicsTest, BodiesOutliveTheirWorldSafely) {
    RefPtr<Node> keep;
    {
        RefPtr<Scene> other(Scene::createWithPhysics());
        keep = Node::create();
        keep->setPhysicsBody(PhysicsBody::createCircle(5));
        other->addChild(keep.get());
        other->onEnter();
        EXPECT_TRUE(keep->getPhysicsBody()->isInWorld());
        keep->getPhysicsBody()->setVelocity(Vec2(3, 4));
    }
    // The pool still holds references from the create() calls, so leaving the block alone does not
    // destroy the scene. The node survives through keep.
    AutoreleasePool::getInstance()->clear();
    // The scene (and its world) is gone while the node still has its body.
    EXPECT_NE(keep->getPhysicsBody(), nullptr);
    keep->removeFromParent();
    EXPECT_FALSE(keep->getPhysicsBody()->isInWorld());
    // The velocity was set while the body was in the world, so it has to be readable after that
    // world is destroyed.
    EXPECT_EQ(keep->getPhysicsBody()->getVelocity(), Vec2(3, 4));
}

}  // namespace
