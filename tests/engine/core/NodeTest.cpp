/*
 * Checks the node tree and what it rests on: sibling order, conversion between coordinate spaces,
 * enter and exit hooks, cascading colour, reference counting, rectangle and segment geometry, and
 * notifications. Many tests build a loose tree with create(), which leaves the first reference
 * with the shared autorelease pool, and clear that pool at the end to free the nodes. The hook
 * test needs a running scene instead, so it goes through the Director and resets it afterwards.
 * The pool, the Director and the notification centre are singletons that outlive each test, so
 * every test has to clean up what it put there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Node.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"

using namespace eng;

namespace {

// A node that writes its hooks and its destruction to a log owned by the test. The log must
// outlive the probe, because the destructor writes to it too.
class Probe : public Node {
public:
    static Probe* make(std::vector<std::string>* log, const std::string& name) {
        auto* p = new Probe();
        p->_log = log;
        p->setName(name);
        p->autorelease();
        return p;
    }
    void onEnter() override {
        // The base call comes first and takes the children in with it, so a child's line appears
        // before its parent's.
        Node::onEnter();
        _log->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        _log->push_back(getName() + ".finish");
    }
    void onExitTransitionDidStart() override {
        // Logged before the base call, which passes the exit on to the children, so on the way out
        // the parent's line comes first.
        _log->push_back(getName() + ".exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        _log->push_back(getName() + ".exit");
        Node::onExit();
    }
    ~Probe() override { _log->push_back(getName() + ".dtor"); }

private:
    std::vector<std::string>* _log = nullptr;
};

// Compares with a margin, as rotated and scaled points carry rounding errors.
void expectNear(const Vec2& a, const Vec2& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

TEST(NodeTest, SiblingOrderIsZThenArrival) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    Node* d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, -1);
    parent->addChild(c, 1);
    parent->addChild(d, 0);
    // Children are put in order by this call, so it has to come before the list is read.
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    // Reordering to the same z puts the node after its equals.
    a->setLocalZOrder(0);
    parent->sortAllChildren();
    // The list looks the same, but for a new reason: a now shares z 0 with d and counts as the
    // later arrival. Had it kept its old place in line, the result would be b, a, d, c.
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, d, a, c}));
    d->setLocalZOrder(5);
    parent->sortAllChildren();
    EXPECT_EQ(parent->getChildren(), (std::vector<Node*>{b, a, c, d}));
    AutoreleasePool::getInstance()->clear();
}

TEST(NodeTest, ManySiblingsSortByZThenArrival) {
    // Enough children that the sort is not a plain insertion sort.
    Node* parent = Node::create();
    std::vector<Node*> kids;
    for (int i = 0; i < 200; ++i) {
        kids.push_back(Node::create());
        // Cycles through -1, 0, 1 as i grows. Of the 200 children, 67 get -1, 67 get 0 and 66 get
        // 1.
        parent->addChild(kids.back(), (i * 7) % 3 - 1);
    }
    // Had z 0 until now, since (10 * 7) % 3 - 1 = 0.
    kids[10]->setLocalZOrder(-1);  // arrives again: last among the -1s
    parent->sortAllChildren();
    std::vector<Node*> expected;
    for (int z = -1; z <= 1; ++z)
        for (Node* k : kids)
            if (k != kids[10] && k->getLocalZOrder() == z) expected.push_back(k);
    // The 67 children that had -1 from the start fill places 0 to 66, so the one moved there later
    // belongs at 67.
    expected.insert(expected.begin() + 67, kids[10]);
    // Guards the hard-coded 67: with kids[10] there must be 68 children at -1.
    ASSERT_EQ(std::count_if(kids.begin(), kids.end(), [](Node* k) { return k->getLocalZOrder() == -1; }), 68);
    EXPECT_EQ(parent->getChildren(), expected);
    AutoreleasePool::getInstance()->clear();
}

TEST(NodeTest, SpaceConversionsThroughScaledRotatedParent) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(300, 400);
    parent->setScale(2.f);
    parent->setRotation(90);  // clockwise: +x of the node points down on screen
    Node* child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(100, 50);  // the parent's centre
    parent->addChild(child);

    // The parent's anchor (its centre) sits at its position.
    expectNear(parent->convertToWorldSpace(Vec2(100, 50)), Vec2(300, 400));
    // One unit along the parent's +x goes 2 points down (scale 2, turned clockwise).
    expectNear(parent->convertToWorldSpace(Vec2(101, 50)), Vec2(300, 398));
    // One unit up in the parent, turned clockwise, points right on screen, and scale 2 makes it 2
    // points: 300 becomes 302.
    expectNear(parent->convertToWorldSpace(Vec2(100, 51)), Vec2(302, 400));
    // The AR variant measures from the child's anchor, its centre, which sits on the parent's
    // centre and so at the parent's position.
    expectNear(child->convertToWorldSpaceAR(Vec2::ZERO), Vec2(300, 400));
    // Round trips.
    Vec2 w(123.5f, 456.25f);
    expectNear(child->convertToWorldSpace(child->convertToNodeSpace(w)), w);
    expectNear(parent->convertToNodeSpaceAR(Vec2(300, 380)), Vec2(10, 0));  // 20 below = +10 along x
    // Bounding box in the parent's space of the turned, scaled parent.
    Rect bb = parent->getBoundingBox();
    // 200 x 100 scaled by 2 is 400 x 200; the quarter turn swaps the sides, leaving 200 wide and
    // 400 high.
    EXPECT_NEAR(bb.size.width, 200, 1e-3);
    EXPECT_NEAR(bb.size.height, 400, 1e-3);
    expectNear(Vec2(bb.getMidX(), bb.getMidY()), Vec2(300, 400));
    AutoreleasePool::getInstance()->clear();
}

TEST(NodeTest, LayersPlaceTheirOriginAtThePosition) {
    Node* n = Node::create();
    n->setContentSize(Size(100, 100));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    // From here the position places the lower left corner rather than the anchor. The anchor
    // remains the centre for scaling.
    n->setIgnoreAnchorPointForPosition(true);
    n->setPosition(10, 20);
    expectNear(n->convertToWorldSpace(Vec2::ZERO), Vec2(10, 20));
    n->setScale(2);  // still scales about its centre
    // The centre sits at 10 + 50, 20 + 50 and does not move when scaled. Scaling about the corner
    // would have put it at (110, 120).
    expectNear(n->convertToWorldSpace(Vec2(50, 50)), Vec2(60, 70));
    AutoreleasePool::getInstance()->clear();
}

TEST(NodeTest, EnterExitHooksInScreenOrderAndCleanup) {
    // Declared outside the block because probes still write to it when the Director is reset
    // below.
    std::vector<std::string> log;
    {
        Scene* scene = Scene::create();
        Probe* parent = Probe::make(&log, "p");
        Probe* child = Probe::make(&log, "c");
        parent->addChild(child);
        scene->addChild(parent);
        Director::getInstance()->runWithScene(scene);
        Director::getInstance()->mainLoop(0);
        // Finish comes in a second pass, after the whole tree has entered, and again children go
        // before parents.
        EXPECT_EQ(log, (std::vector<std::string>{"c.enter", "p.enter", "c.finish", "p.finish"}));
        log.clear();

        // Adding to a running parent enters at once.
        Probe* late = Probe::make(&log, "late");
        parent->addChild(late);
        // The parent's transition is already over, so the newcomer gets both hooks during
        // addChild().
        EXPECT_EQ(log, (std::vector<std::string>{"late.enter", "late.finish"}));
        EXPECT_TRUE(late->isRunning());
        log.clear();

        int ticks = 0;
        child->schedule([&](float) { ++ticks; }, 0.f, "t");
        // Keeps the parent, and through it the children, alive past the removal, so the checks
        // below can still use them.
        parent->retain();
        parent->removeFromParent();  // cleanup: the child's timer goes
        // The two exit phases are separate passes: the whole subtree gets exitStart before any
        // node gets exit.
        EXPECT_EQ(log, (std::vector<std::string>{"p.exitStart", "c.exitStart", "late.exitStart", "p.exit",
                                                 "c.exit", "late.exit"}));
        EXPECT_FALSE(child->isRunning());
        EXPECT_FALSE(child->isScheduled("t"));
        // A frame with real time in it would fire a timer that had survived, as its interval is 0.
        Director::getInstance()->mainLoop(1.f / 60);
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(std::count(log.begin(), log.end(), "p.dtor"), 0);
        // Gives back the reference taken before the removal.
        parent->release();
    }
    Director::getInstance()->reset();
    // Everything was released with the scene and the pool.
    EXPECT_EQ(std::count(log.begin(), log.end(), "p.dtor"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "c.dtor"), 1);
}

TEST(NodeTest, OpacityAndColourCascade) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);  // no cascade by default
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->setOpacity(128);
    // Own opacity times the parent's: 128 * 128 / 255 is about 64.25, kept as 64. The node's own
    // value stays 128.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getOpacity(), 128);
    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Worked out per channel: 255 * 128 / 255 = 128, 0 * 255 / 255 = 0, 128 * 255 / 255 = 128.
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    AutoreleasePool::getInstance()->clear();
}

TEST(NodeTest, TagsNamesAndRemoval) {
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_TRUE(parent->isAncestorOf(b));
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    parent->removeAllChildren();
    // b can still be asked after its removal because the autorelease pool holds a reference until
    // it is cleared.
    EXPECT_EQ(b->getParent(), nullptr);
    AutoreleasePool::getInstance()->clear();
}

TEST(RefCountingTest, AutoreleasePoolAndRefPtr) {
    Node* n = Node::create();
    // This one reference belongs to the autorelease pool, not to the raw pointer.
    EXPECT_EQ(n->getReferenceCount(), 1u);
    RefPtr<Node> held(n);
    EXPECT_EQ(n->getReferenceCount(), 2u);
    AutoreleasePool::getInstance()->clear();
    // The pool has let go of its reference, so held alone keeps the node alive. Without it n would
    // dangle here.
    EXPECT_EQ(n->getReferenceCount(), 1u);
    RefPtr<Node> copy = held;
    EXPECT_EQ(n->getReferenceCount(), 2u);
    // Empties this pointer only; copy has its own reference, and frees the node when it goes out
    // of scope.
    held.reset();
    EXPECT_EQ(copy->getReferenceCount(), 1u);
}

// Tells when it goes.
class Counted : public Ref {
public:
    Counted(bool* gone, int value) : value(value), _gone(gone) {}
    ~Counted() override { *_gone = true; }
    int value;

private:
    // Not owned: it points at a flag in the test, which has to outlive the object.
    bool* _gone;
};

TEST(RefCountingTest, MakeRefAdoptsTheFirstReference) {
    bool gone = false;
    RefPtr<Counted> p = makeRef<Counted>(&gone, 5);
    EXPECT_EQ(p->value, 5);
    // The count would be 2 if makeRef took a new reference on top of the one the object is born
    // with.
    EXPECT_EQ(p->getReferenceCount(), 1u);
    EXPECT_FALSE(AutoreleasePool::getInstance()->contains(p.get()));
    RefPtr<Counted> copy = p;
    p.reset();
    // Must change nothing, since the object was never handed to the pool.
    AutoreleasePool::getInstance()->clear();
    EXPECT_FALSE(gone);
    EXPECT_EQ(copy->getReferenceCount(), 1u);
    copy.reset();
    EXPECT_TRUE(gone);
}

// Made through createWith: keeps what its init was given.
class Sized : public Node {
public:
    ~Sized() override {
        // Null unless initWithSize() ran, which is the case for Plain.
        if (gone) *gone = true;
    }
    // Stores its arguments before it can fail, so that the destructor reports even an object whose
    // init was refused. A width of 0 or less is the way to make it fail.
    bool initWithSize(bool* goneFlag, int w, const std::string& label, std::unique_ptr<int> tag) {
        gone = goneFlag;
        width = w;
        text = label;
        owned = std::move(tag);
        return w > 0 && Node::init();
    }
    bool* gone = nullptr;
    int width = 0;
    std::string text;
    std::unique_ptr<int> owned;
};

// Its init is the one Node declares.
class Plain : public Sized {};

TEST(RefCountingTest, CreateWithRunsTheNamedInit) {
    bool gone = false;
    const std::string label = "kept";
    // The unique_ptr can't be copied, so this also checks that createWith moves arguments through
    // to the init.
    Sized* s = createWith<Sized>(&Sized::initWithSize, &gone, 40, label, std::make_unique<int>(7));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 40);
    EXPECT_EQ(s->text, label);
    ASSERT_NE(s->owned, nullptr);
    EXPECT_EQ(*s->owned, 7);
    EXPECT_EQ(s->getReferenceCount(), 1u);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(s));

    // A failed init leaves nothing behind.
    bool failedGone = false;
    EXPECT_EQ(createWith<Sized>(&Sized::initWithSize, &failedGone, 0, label, nullptr), nullptr);
    // Already destroyed without the pool being cleared, so a failed object doesn't linger there.
    EXPECT_TRUE(failedGone);

    // &Plain::init is really a pointer to a member of Node, so createWith has to accept an init
    // inherited from a base class.
    Plain* p = createWith<Plain>(&Plain::init);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(p));

    AutoreleasePool::getInstance()->clear();
    EXPECT_TRUE(gone);
}

TEST(GeometryTest, RectsAndSegments) {
    Rect a(0, 0, 10, 10), b(10, 10, 5, 5), c(11, 0, 2, 2);
    EXPECT_TRUE(a.intersectsRect(b));  // touching corners
    // a ends at x = 10 and c begins at 11, so there is a gap between them.
    EXPECT_FALSE(a.intersectsRect(c));
    // Edges belong to the rectangle, the far corner included.
    EXPECT_TRUE(a.containsPoint(Vec2(10, 10)));
    EXPECT_FALSE(a.containsPoint(Vec2(10.01f, 5)));
    // x runs from 0 to 11 + 2 = 13; y keeps a's 0 to 10, as c reaches only 2.
    EXPECT_EQ(a.unionWithRect(c), Rect(0, 0, 13, 10));

    struct Seg {
        Vec2 a, b, c, d;
        bool hit;
    };
    const Seg segs[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},
        {{0, 0}, {4, 4}, {0, 10}, {10, 0}, false},      // lines cross beyond the first segment
        {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false},      // parallel
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, true},       // collinear overlap
        {{0, 0}, {10, 0}, {11, 0}, {15, 0}, false},     // collinear apart
        {{0, 0}, {10, 0}, {10, -5}, {10, 5}, true},     // endpoint touch
    };
    for (const Seg& s : segs)
        EXPECT_EQ(Vec2::isSegmentIntersect(s.a, s.b, s.c, s.d), s.hit)
            << s.a.x << "," << s.a.y << " " << s.c.x << "," << s.c.y;
    // The lines y = x and y = 10 - x meet where x = 5.
    Vec2 p = Vec2::getIntersectPoint({0, 0}, {10, 10}, {0, 10}, {10, 0});
    EXPECT_NEAR(p.x, 5, 1e-5);
    EXPECT_NEAR(p.y, 5, 1e-5);
}

TEST(NotificationsTest, PostAddRemoveDuringDelivery) {
    NotificationCenter* nc = NotificationCenter::getInstance();
    int a = 0, b = 0, late = 0;
    // Only their addresses matter, as keys that tell the observers apart; the values are never
    // read.
    int ta, tb, tl;
    nc->addObserver(&ta, [&](Ref*) {
        ++a;
        nc->removeObserver(&tb, "EVENT_X");  // removed mid-post: not called
        nc->addObserver(&tl, [&](Ref*) { ++late; }, "EVENT_X");
    }, "EVENT_X");
    nc->addObserver(&tb, [&](Ref*) { ++b; }, "EVENT_X");
    nc->postNotification("EVENT_X");
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // An observer added during a post has to wait for the next one.
    EXPECT_EQ(late, 0);
    nc->postNotification("EVENT_X");
    EXPECT_EQ(late, 1);
    // Returns how many registrations were removed: ta had one.
    EXPECT_EQ(nc->removeAllObservers(&ta), 1);
    nc->removeAllObservers(&tl);
    nc->postNotification("EVENT_X");
    // Unchanged by the third post, as both remaining observers were taken out before it.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(late, 1);
}

}  // namespace
