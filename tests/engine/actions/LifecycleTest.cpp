// Actions on the stage: pausing off stage, cleanup on removal, and changes
// to the scene graph from inside an action's callback.
#include <gtest/gtest.h>

#include "ActionTestUtil.h"

using namespace eng;
using acttest::Stage;
using acttest::Watched;

namespace {

// Each test builds a Stage, starts actions on nodes and steps the director in frames of 0.25 s, a
// binary fraction that lets most results be compared exactly. The outcome is read back from
// positions, running-action counts and the flags that Watched nodes clear in their destructor.
// Nodes are autoreleased, so a raw pointer stays good only while the scene graph, the action
// manager, the pool or a RefPtr holds the node.
TEST(LifecycleTest, ActionsWaitUntilTheNodeIsOnStage) {
    Stage stage;
    Node* n = Node::create();
    n->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    stage.frames(4, 0.25f);
    EXPECT_EQ(n->getPositionX(), 0.f);
    stage.scene->addChild(n);
    stage.frames(2, 0.25f);
    EXPECT_EQ(n->getPositionX(), 5.f);
}

TEST(LifecycleTest, RemovedWithCleanupStopsItsActions) {
    Stage stage;
    bool alive = false;
    // The RefPtr keeps the parent, and through it the child, readable after both have left the
    // scene.
    RefPtr<Node> parent(Node::create());
    Watched* n = Watched::create(&alive);
    parent->addChild(n);
    stage.scene->addChild(parent);
    n->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    parent->runAction(RotateBy::create(1.f, 90));
    stage.frames(1, 0.25f);
    ASSERT_EQ(n->getNumberOfRunningActions(), 1u);
    parent->removeFromParent();  // cleanup reaches the child too
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(parent->getNumberOfRunningActions(), 0u);
    stage.frames(2, 0.25f);
    // Both values stay where the single frame put them: a quarter of 10 is 2.5 and a quarter of 90
    // is 22.5.
    EXPECT_EQ(n->getPositionX(), 2.5f);
    EXPECT_EQ(parent->getRotation(), 22.5f);
    parent.reset();
    EXPECT_FALSE(alive);  // nothing holds it any more
}

TEST(LifecycleTest, RemovedWithoutCleanupPausesAndResumes) {
    Stage stage;
    Node* n = Node::create();
    RefPtr<Node> hold(n);
    stage.scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(8, 0)));
    stage.frames(1, 0.25f);
    n->removeFromParentAndCleanup(false);
    stage.frames(2, 0.25f);
    // One frame gives a quarter of 8, and the two frames off stage add nothing. The three frames
    // after re-adding supply the remaining 6.
    EXPECT_EQ(n->getPositionX(), 2.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    stage.scene->addChild(n);
    stage.frames(3, 0.25f);
    EXPECT_EQ(n->getPositionX(), 8.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(LifecycleTest, CallbackRemovingTheNodeAndItsParentIsSafe) {
    Stage stage;
    bool childAlive = false, parentAlive = false;
    Watched* parent = Watched::create(&parentAlive);
    Watched* child = Watched::create(&childAlive);
    parent->addChild(child);
    stage.scene->addChild(parent);
    // The 0.1 s delay ends inside the first 0.25 s frame, so the callback removes both nodes while
    // the manager is still updating this sequence, with 0.15 s of the step left over for the
    // MoveBy behind it.
    child->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([child, parent] {
                                          child->removeFromParent();
                                          parent->removeFromParent();
                                      }),
                                      MoveBy::create(1.f, Vec2(5, 5))));
    // Gives the parent a running action of its own, so removing it from the child's callback also
    // takes a second target away from the manager mid-update.
    parent->runAction(MoveBy::create(2.f, Vec2(1, 0)));
    // Another node's action keeps going through all of it.
    Node* other = Node::create();
    stage.scene->addChild(other);
    other->runAction(MoveBy::create(1.f, Vec2(4, 0)));
    stage.frames(1, 0.25f);
    EXPECT_FALSE(childAlive);
    EXPECT_FALSE(parentAlive);
    EXPECT_EQ(stage.scene->getChildrenCount(), 1u);
    stage.frames(3, 0.25f);
    EXPECT_EQ(other->getPositionX(), 4.f);
}

TEST(LifecycleTest, RemoveSelfInASequence) {
    Stage stage;
    bool alive = false;
    Watched* n = Watched::create(&alive);
    stage.scene->addChild(n);
    int before = 0;
    // The move ends exactly with the first frame, so the callback and the removal, which take no
    // time, both run in that frame.
    n->runAction(Sequence::create(MoveBy::create(0.25f, Vec2(1, 0)), CallFunc::create([&] { ++before; }),
                                  RemoveSelf::create()));
    stage.frames(1, 0.25f);
    EXPECT_EQ(before, 1);
    EXPECT_EQ(stage.scene->getChildrenCount(), 0u);
    stage.frames(1, 0.25f);
    EXPECT_FALSE(alive);
}

TEST(LifecycleTest, CallbackStoppingItsOwnRepeatForever) {
    Stage stage;
    Node* n = Node::create();
    stage.scene->addChild(n);
    int runs = 0;
    n->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
        // Without the stop, ten frames of 0.25 s would give ten runs.
        if (++runs == 3) n->stopAllActions();
    }))));
    stage.frames(10, 0.25f);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST(LifecycleTest, CallbacksAddingAndStoppingOtherActions) {
    Stage stage;
    Node* a = Node::create();
    Node* b = Node::create();
    stage.scene->addChild(a);
    stage.scene->addChild(b);
    // Added before a's sequence. The expected 5 (100 * 0.5 / 10) needs b's second step to come
    // before a's callback stops it in that frame.
    b->runAction(MoveBy::create(10.f, Vec2(100, 0)));
    a->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([a, b] {
                                      b->stopAllActions();
                                      b->runAction(MoveBy::create(1.f, Vec2(0, 8)));
                                      a->runAction(MoveBy::create(1.f, Vec2(0, 4)));
                                  })));
    stage.frames(2, 0.25f);
    const float bx = b->getPositionX();
    EXPECT_FLOAT_EQ(bx, 5.f);
    // Actions added from a callback start with the next frame.
    EXPECT_EQ(b->getPositionY(), 0.f);
    EXPECT_EQ(a->getPositionY(), 0.f);
    stage.frames(1, 0.25f);
    EXPECT_EQ(b->getPositionX(), bx);
    EXPECT_EQ(b->getPositionY(), 2.f);
    EXPECT_EQ(a->getPositionY(), 1.f);
}

TEST(LifecycleTest, TargetIsKeptWhileItHasActionsThenReleased) {
    Stage stage;
    bool alive = false;
    Watched* n = Watched::create(&alive);
    n->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
    stage.frames(1, 0.25f);  // drains the autorelease pool; the manager holds it
    EXPECT_TRUE(alive);
    stage.scene->addChild(n);
    n->removeFromParentAndCleanup(false);  // leaves it paused, still held
    stage.frames(1, 0.25f);
    EXPECT_TRUE(alive);
    // Drops the last reference, so n is destroyed with no frame in between and must not be used
    // after this.
    n->stopAllActions();
    EXPECT_FALSE(alive);
}

TEST(LifecycleTest, SceneSwitchCleansUpTheOldScenesActions) {
    Stage stage;
    bool alive = false;
    Watched* n = Watched::create(&alive);
    stage.scene->addChild(n);
    // This action never ends by itself, so the node can only be freed if the scene switch stops
    // it.
    n->runAction(RepeatForever::create(RotateBy::create(1.f, 90)));
    stage.frames(1, 0.25f);
    Director::getInstance()->replaceScene(Scene::create());
    stage.frames(2, 0.25f);
    EXPECT_FALSE(alive);
}

}  // namespace
