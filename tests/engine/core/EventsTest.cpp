/*
 * Sends made-up touch, key and custom events through the Director's dispatcher and checks which
 * listeners get them and in what order. Each test runs on a fresh, running scene. Listeners append
 * a line to a log kept in the fixture, and the test compares that log with the expected sequence.
 * Dispatch is synchronous, so the log is complete as soon as the dispatching call returns. The
 * dispatcher itself is shared by all the tests, so whatever one of them leaves in it has to be
 * undone at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

using namespace eng;

namespace {

struct DispatchTest : ::testing::Test {
    Scene* scene = nullptr;
    // Belongs to the Director singleton and so outlives the fixture.
    EventDispatcher* ed = Director::getInstance()->getEventDispatcher();
    std::vector<std::string> log;

    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A frame of zero length, so that the scene is running before a test attaches nodes to it.
        // Nodes that aren't running are skipped by the dispatcher.
        Director::getInstance()->mainLoop(0);
    }
    void TearDown() override {
        // The reset takes the scene and its nodes' listeners away; removeAllEventListeners() then
        // clears those not tied to a node. None may survive, because their callbacks hold a
        // pointer to this fixture and its log.
        ed->setEnabled(true);
        Director::getInstance()->reset();
        ed->removeAllEventListeners();
    }

    // A node with a touch listener that claims touches when `claim` says so.
    Node* touchNode(const std::string& name, int z, bool claim, bool swallow, Node* parent = nullptr) {
        Node* n = Node::create();
        (parent ? parent : scene)->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // Captures name and claim by value, since the callback runs long after touchNode() has
        // returned. The returned claim decides whether this listener hears about the rest of the
        // touch.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            log.push_back(name + ".began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log.push_back(name + ".moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { log.push_back(name + ".ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log.push_back(name + ".cancelled"); };
        // Ties the listener to the node, which gives it both its place in the order and its
        // lifetime.
        ed->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }

    // Sends one phase of a touch. The event can live on the stack because the listeners have all
    // run by the time dispatchEvent() returns. Reuse the same Touch for the later phases.
    void touch(EventTouch::EventCode code, Touch* t) {
        EventTouch ev;
        ev.setEventCode(code);
        ev.setTouches({t});
        ed->dispatchEvent(&ev);
    }
};

// The nodes are added as 0, 5, 1, so neither the order of adding nor its reverse would put "front"
// first; only z does.
TEST_F(DispatchTest, FrontMostFirstClaimAndSwallow) {
    touchNode("back", 0, true, false);
    touchNode("front", 5, true, true);
    touchNode("middle", 1, true, false);
    RefPtr<Touch> t = makeRef<Touch>();
    t->setTouchInfo(0, Vec2(10, 10));
    touch(EventTouch::EventCode::BEGAN, t);
    EXPECT_EQ(log, (std::vector<std::string>{"front.began"}));  // swallowed
    log.clear();
    t->setTouchInfo(0, Vec2(20, 10));
    touch(EventTouch::EventCode::MOVED, t);
    touch(EventTouch::EventCode::ENDED, t);
    EXPECT_EQ(log, (std::vector<std::string>{"front.moved", "front.ended"}));
}

// Declining is not swallowing: b refuses the touch, yet c behind it is still asked. After that b
// is left out of both the move and the cancel.
TEST_F(DispatchTest, NonSwallowingClaimsShareTheTouchAndRefusersGetNothingMore) {
    touchNode("a", 2, true, false);
    touchNode("b", 1, false, false);  // declines
    touchNode("c", 0, true, false);
    RefPtr<Touch> t = makeRef<Touch>();
    t->setTouchInfo(3, Vec2(1, 1));
    touch(EventTouch::EventCode::BEGAN, t);
    touch(EventTouch::EventCode::MOVED, t);
    touch(EventTouch::EventCode::CANCELLED, t);
    EXPECT_EQ(log, (std::vector<std::string>{"a.began", "b.began", "c.began", "a.moved", "c.moved",
                                             "a.cancelled", "c.cancelled"}));
}

// Local z ranks a node among its siblings only. Both parents have z 0 and right was added later,
// so everything under right is in front of everything under left, even -1 against 100.
TEST_F(DispatchTest, ChildOfLaterSiblingIsInFrontAndGlobalZWins) {
    Node* left = Node::create();
    Node* right = Node::create();
    scene->addChild(left, 0);
    scene->addChild(right, 0);
    touchNode("leftChild", 100, true, true, left);  // high local z, but under `right`
    Node* r = touchNode("rightChild", -1, true, true, right);
    RefPtr<Touch> t = makeRef<Touch>();
    t->setTouchInfo(0, Vec2());
    touch(EventTouch::EventCode::BEGAN, t);
    EXPECT_EQ(log, (std::vector<std::string>{"rightChild.began"}));
    // Ends the first touch, so that its claim is over before the order changes.
    touch(EventTouch::EventCode::ENDED, t);
    log.clear();
    // Global z is compared across the whole scene, so 10 lifts this child over the other branch,
    // whose nodes kept the default.
    left->getChildren()[0]->setGlobalZOrder(10);
    (void)r;
    RefPtr<Touch> t2 = makeRef<Touch>();
    t2->setTouchInfo(1, Vec2());
    touch(EventTouch::EventCode::BEGAN, t2);
    EXPECT_EQ(log, (std::vector<std::string>{"leftChild.began"}));
}

TEST_F(DispatchTest, ManyListenersInPriorityThenSceneOrderWithANestedDispatch) {
    // Enough listeners of each kind that the sorts are not plain insertion
    // sorts; all decline, so every one is offered the touch in order.
    std::vector<std::string> expected;
    std::vector<std::pair<int, std::string>> fixed;  // priority, name, in registration order
    for (int i = 0; i < 40; ++i) {
        // Odd i gives -1 to -3 and even i gives 1 to 3: i = 5 gives -3, i = 2 gives 3. It is never
        // 0, so 20 listeners come before the scene's nodes and 20 after them.
        const int priority = i % 2 ? -1 - i % 3 : 1 + i % 3;
        const std::string name = "p" + std::to_string(i);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log.push_back(name);
            return false;
        };
        ed->addEventListenerWithFixedPriority(l, priority);
        fixed.emplace_back(priority, name);
    }
    // Must be stable: listeners of equal priority are expected in the order they were registered.
    std::stable_sort(fixed.begin(), fixed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Scene nodes with local z 0..2; node 7 has a second listener, which comes after its first.
    for (int i = 0; i < 30; ++i) {
        const std::string name = "n" + std::to_string(i);
        Node* n = touchNode(name, i % 3, false, false);
        if (i == 7) {
            auto* second = EventListenerTouchOneByOne::create();
            second->onTouchBegan = [this](Touch*, Event*) {
                log.push_back("n7b");
                // Delivered in full in the middle of the touch.
                ed->dispatchCustomEvent("nested");
                return false;
            };
            ed->addEventListenerWithSceneGraphPriority(second, n);
        }
    }
    // More of them than listeners before n7b, so a nested dispatch that
    // reused the outer one's list would show.
    for (int i = 0; i < 80; ++i) {
        // Before n7b come 20 fixed listeners, the 10 nodes with z 2 and 8 nodes with z 1 (28 down
        // to 7), 38 in all, against 80 here.
        const std::string name = "c" + std::to_string(i);
        ed->addCustomEventListener("nested", [this, name](EventCustom*) { log.push_back(name); });
    }
    // The expected order is built in three parts: negative priorities, scene nodes from front to
    // back, positive priorities.
    for (const auto& f : fixed)
        if (f.first < 0) expected.push_back(f.second);
    // Front-most first: higher local z, then later arrival.
    for (int z = 2; z >= 0; --z)
        for (int i = 29; i >= 0; --i)
            if (i % 3 == z) {
                expected.push_back("n" + std::to_string(i) + ".began");
                if (i == 7) {
                    expected.push_back("n7b");
                    for (int c = 0; c < 80; ++c) expected.push_back("c" + std::to_string(c));
                }
            }
    for (const auto& f : fixed)
        if (f.first > 0) expected.push_back(f.second);
    RefPtr<Touch> t(new Touch());
    // RefPtr has taken a reference of its own, so the one from new is given back, leaving t as
    // sole owner.
    t->release();
    t->setTouchInfo(0, Vec2());
    touch(EventTouch::EventCode::BEGAN, t);
    EXPECT_EQ(log, expected);
}

// Holds are counted: two holds and one release leave the input off.
TEST_F(DispatchTest, InputComesBackOnlyWhenTheLastHolderLetsGo) {
    touchNode("n", 0, true, true);
    RefPtr<Touch> t = makeRef<Touch>();
    t->setTouchInfo(0, Vec2());
    ed->holdInput();
    ed->holdInput();
    ed->releaseInput();
    EXPECT_FALSE(ed->isEnabled());
    touch(EventTouch::EventCode::BEGAN, t);
    EXPECT_TRUE(log.empty());
    ed->releaseInput();
    // If the count went to -1 here, the next hold would only bring it back to 0 and input would
    // stay on.
    ed->releaseInput();  // one too many: no debt carried to the next hold
    EXPECT_TRUE(ed->isEnabled());
    touch(EventTouch::EventCode::BEGAN, t);
    EXPECT_EQ(log, (std::vector<std::string>{"n.began"}));
    ed->holdInput();
    EXPECT_FALSE(ed->isEnabled());
    // Balances the hold above, as the dispatcher goes on to serve other tests.
    ed->releaseInput();
}

TEST_F(DispatchTest, DisabledDispatcherAndStoppedNodesGetNothing) {
    Node* n = touchNode("n", 0, true, true);
    RefPtr<Touch> t = makeRef<Touch>();
    t->setTouchInfo(0, Vec2());
    ed->setEnabled(false);
    touch(EventTouch::EventCode::BEGAN, t);
    EXPECT_TRUE(log.empty());
    ed->setEnabled(true);
    // Keeps the node alive while it has no parent. Given back once the scene holds it again.
    n->retain();
    n->removeFromParentAndCleanup(false);  // not running: skipped, listener kept
    touch(EventTouch::EventCode::BEGAN, t);
    EXPECT_TRUE(log.empty());
    scene->addChild(n);
    n->release();
    touch(EventTouch::EventCode::BEGAN, t);
    EXPECT_EQ(log, (std::vector<std::string>{"n.began"}));
    // Destroying the node drops its listeners.
    size_t before = ed->getListenerCount();
    n->removeFromParent();
    // The node was made by create(), so the autorelease pool may still hold it after removal. The
    // frame lets that reference go, and the node's destruction then drops its one listener.
    Director::getInstance()->mainLoop(0);
    EXPECT_EQ(ed->getListenerCount(), before - 1);
}

TEST_F(DispatchTest, AddingAndRemovingListenersDuringDispatch) {
    Node* holder = Node::create();
    scene->addChild(holder);
    auto* added = EventListenerKeyboard::create();
    added->onKeyReleased = [this](KeyCode, Event*) { log.push_back("added"); };
    auto* second = EventListenerKeyboard::create();
    second->onKeyReleased = [this](KeyCode, Event*) { log.push_back("second"); };
    auto* first = EventListenerKeyboard::create();
    // Runs ahead of second because of its negative priority, so the removal takes effect before
    // second's turn in the same dispatch. The listener it adds has to wait for the next event.
    first->onKeyReleased = [&](KeyCode code, Event*) {
        log.push_back("first:" + std::to_string(static_cast<int>(code)));
        ed->removeEventListener(second);
        ed->addEventListenerWithFixedPriority(added, 1);
    };
    ed->addEventListenerWithFixedPriority(first, -1);
    ed->addEventListenerWithSceneGraphPriority(second, holder);
    EventKeyboard back(KeyCode::KEY_BACK, false);
    ed->dispatchEvent(&back);
    EXPECT_EQ(log, (std::vector<std::string>{"first:6"}));
    log.clear();
    // Otherwise first would run again and add the same listener a second time.
    ed->removeEventListener(first);
    ed->dispatchEvent(&back);
    EXPECT_EQ(log, (std::vector<std::string>{"added"}));
}

TEST_F(DispatchTest, LayerKeyHandlersAndCustomEvents) {
    struct BackLayer : Layer {
        int backs = 0;
        void onKeyReleased(KeyCode c, Event*) override {
            if (c == KeyCode::KEY_BACK) ++backs;
        }
    };
    // Made by hand because the local struct has no create(): construct, init, then autorelease,
    // after which the scene keeps it alive.
    auto* layer = new BackLayer();
    layer->init();
    layer->autorelease();
    layer->enableKeyboard();
    scene->addChild(layer);
    EventKeyboard esc(KeyCode::KEY_ESCAPE, false), pressed(KeyCode::KEY_ESCAPE, true);
    ed->dispatchEvent(&pressed);
    ed->dispatchEvent(&esc);
    // The escape key reaches the layer as KEY_BACK, and only the release counts, not the press
    // sent before it.
    EXPECT_EQ(layer->backs, 1);

    int got = 0;
    // User data travels as an untyped pointer, so sender and listener must agree on its type. Here
    // payload outlives the dispatch, and the cast reads it in place.
    ed->addCustomEventListener("ping", [&](EventCustom* e) { got += *static_cast<int*>(e->getUserData()); });
    int payload = 4;
    ed->dispatchCustomEvent("ping", &payload);
    // Sent under another name, so it adds nothing: got stays 4, not 8.
    ed->dispatchCustomEvent("other", &payload);
    EXPECT_EQ(got, 4);
}

}  // namespace
