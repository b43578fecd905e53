#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

using namespace eng;

namespace {

constexpr float kFrame = 1.f / 60.f;

// A running scene with one child, stepped through the director.
struct StageTest : ::testing::Test {
    Scene* scene = nullptr;
    Node* node = nullptr;
    void SetUp() override {
        scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0);  // swaps the scene in
    }
    void TearDown() override { Director::getInstance()->reset(); }
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Director::getInstance()->mainLoop(dt);
    }
};

TEST_F(StageTest, RepeatCountsAndIntervals) {
    struct Case {
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        int expectedCalls;
    };
    const Case cases[] = {
        {0.f, 0, 0.f, 10, 1},         // once, next frame
        {0.f, 4, 0.f, 10, 5},         // every frame, 5 times in all
        {0.1f, 2, 0.f, 60, 3},        // repeat 2 -> 3 calls
        {0.5f, Scheduler::REPEAT_FOREVER, 0.f, 61, 2},
        {0.5f, 1, 1.f, 120, 2},       // first at 1 s, then 1.5 s
        {0.5f, 1, 1.f, 59, 0},        // not yet at 0.983 s
    };
    for (const Case& c : cases) {
        int calls = 0;
        node->schedule([&](float) { ++calls; }, c.interval, c.repeat, c.delay, "k");
        frames(c.frames);
        EXPECT_EQ(calls, c.expectedCalls) << "interval " << c.interval << " repeat " << c.repeat << " delay "
                                          << c.delay;
        node->unschedule("k");
    }
}

TEST_F(StageTest, SameKeyReplacesEarlierTimer) {
    std::vector<std::string> log;
    node->scheduleOnce([&](float) { log.push_back("first"); }, 0.5f, "timeOverFunc");
    frames(10);
    node->scheduleOnce([&](float) { log.push_back("second"); }, 0.5f, "timeOverFunc");
    frames(60);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "second");
    EXPECT_FALSE(node->isScheduled("timeOverFunc"));
}

TEST_F(StageTest, UnscheduleInsideCallbacks) {
    int a = 0, b = 0;
    node->schedule([&](float) {
        ++a;
        node->unschedule("a");  // itself
        node->unschedule("b");  // a later timer of the same target
    }, 0.f, "a");
    node->schedule([&](float) { ++b; }, 0.f, "b");
    frames(5);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);

    // Removing the node from inside its own callback stops everything it had.
    int c = 0;
    Node* other = Node::create();
    scene->addChild(other);
    other->schedule([&](float) {
        ++c;
        other->removeFromParent();
    }, 0.f, "c");
    frames(5);
    EXPECT_EQ(c, 1);
}

TEST_F(StageTest, TimersOfNodesOffStageWaitAndNewTimersStartNextFrame) {
    Node* off = Node::create();
    off->retain();
    int calls = 0;
    off->schedule([&](float) { ++calls; }, 0.f, "tick");
    frames(3);
    EXPECT_EQ(calls, 0);  // not running: paused
    scene->addChild(off);
    frames(3);
    EXPECT_EQ(calls, 3);
    off->removeFromParentAndCleanup(false);
    frames(3);
    EXPECT_EQ(calls, 3);  // paused again, still scheduled
    EXPECT_TRUE(off->isScheduled("tick"));
    off->release();

    // A timer made from inside a callback does not run in the same frame.
    int inner = 0;
    node->scheduleOnce([&](float) { node->scheduleOnce([&](float) { ++inner; }, 0.f, "inner"); }, 0.f, "outer");
    frames(1);
    EXPECT_EQ(inner, 0);
    frames(1);
    EXPECT_EQ(inner, 1);
}

TEST_F(StageTest, UpdatePriorityOrder) {
    std::vector<int> order;
    Scheduler* s = Director::getInstance()->getScheduler();
    int t1, t2, t3;
    s->scheduleUpdate(&t1, 5, false, [&](float) { order.push_back(5); });
    s->scheduleUpdate(&t2, -3, false, [&](float) { order.push_back(-3); });
    s->scheduleUpdate(&t3, 0, false, [&](float) { order.push_back(0); });
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{-3, 0, 5}));
    s->pauseTarget(&t2);
    order.clear();
    frames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 5}));
    s->unscheduleUpdate(&t1);
    s->unscheduleUpdate(&t2);
    s->unscheduleUpdate(&t3);
    order.clear();
    frames(1);
    EXPECT_TRUE(order.empty());
}

TEST_F(StageTest, StoppedFrameLoopFreezesTimersButRunsMainThreadQueue) {
    int calls = 0, queued = 0;
    node->schedule([&](float) { ++calls; }, 0.f, "tick");
    Director::getInstance()->stopAnimation();
    Director::getInstance()->runOnMainThread([&] { ++queued; });
    frames(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(queued, 1);
    Director::getInstance()->startAnimation();
    frames(2);
    EXPECT_EQ(calls, 2);
}

}  // namespace
