/*
 * Exercises a scrolling carousel that keeps one item in a centre place, by sending touches, wheel
 * and key events through the real dispatcher and stepping a manual clock in 5 ms frames. Items are
 * probes that record when the carousel tells them they are selected, so both the layout and the
 * timing of that report can be checked. A move changes the centre index and scales at once, slides
 * positions over 0.1 s per step, and reports the selection and accepts touches again half way.
 * Requests made during a move wait in a queue. The later tests repeat this for a recycling mode,
 * in which items wrap round the centre.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "view/RecycleScrollLayer.h"

using namespace eng;

namespace {

// An item that records the carousel's calls to it.
class ProbeItem : public RecycleScrollNode {
public:
    // Two-phase creation: an item whose init fails is deleted here and null is returned. On
    // success it is autoreleased, so the caller must hand it to an owner, here the layer, to keep
    // it.
    static ProbeItem* create(std::vector<std::string>* journal, int id) {
        auto* p = new ProbeItem();
        p->journal = journal;
        p->id = id;
        if (p->init()) {
            p->autorelease();
            return p;
        }
        delete p;
        return nullptr;
    }
    // Selections go into a journal shared by the items, which keeps their order across items.
    // Deselections are only counted, so a journal comparison is about selections alone.
    void selected() override {
        ++selectedCount;
        if (journal) journal->push_back("selected " + std::to_string(id));
    }
    void noSelected() override { ++noSelectedCount; }

    int selectedCount = 0;
    int noSelectedCount = 0;
    std::vector<std::string>* journal = nullptr;
    int id = 0;
};

// An item whose picture, not itself, takes the carousel's scale.
class InnerScaledItem : public RecycleScrollNode {
public:
    static InnerScaledItem* create() {
        auto* p = new InnerScaledItem();
        if (p->init()) {
            p->autorelease();
            return p;
        }
        delete p;
        return nullptr;
    }
    bool init() override {
        if (!RecycleScrollNode::init()) return false;
        picture = Node::create();
        addChild(picture);
        // Redirects the carousel's scaling to the child. It is set during init, before the layer
        // is created and applies its first scales.
        scaleNode = picture;
        return true;
    }
    Node* picture = nullptr;
};

// The middle of a 1920 by 1080 area. Item places are this point plus a whole number of steps.
const Vec2 kCentre(960, 540);
const Vec2 kDown(0, -180);   // a vertical list, next item below
const Vec2 kRight(200, 0);   // a horizontal list, next item to the right

struct CarouselTest : ::testing::Test {
    Scene* scene = nullptr;
    // The touch in progress. It is kept between events so that the begin, move and end of one
    // gesture carry the same object.
    RefPtr<Touch> finger;
    std::vector<std::string> journal;
    // Plain pointers to the items of the latest makeItems call; they do not keep the items alive.
    std::vector<ProbeItem*> probes;

    void SetUp() override {
        // Time stands still unless a test steps it, so results do not depend on how fast the
        // machine runs.
        Clock::getInstance()->setMode(Clock::Mode::Manual);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        // A frame of zero length lets the director take up the scene before the test body starts,
        // without using up any time.
        Director::getInstance()->mainLoop(0);
    }
    void TearDown() override {
        Director::getInstance()->reset();
        // Listeners are cleared as well, so that none from this test receives the events of the
        // next one.
        Director::getInstance()->getEventDispatcher()->removeAllEventListeners();
    }

    void step(float dt) {
        // The clock and the main loop get the same amount, clock first, so code that reads the
        // clock during the frame agrees with the frame's own time step.
        Clock::getInstance()->advance(dt);
        Director::getInstance()->mainLoop(dt);
    }
    // Small frames, so moments within a 0.1 s move can be told apart.
    void advance(float seconds) {
        const float dt = 1.f / 200;
        // The half frame in the condition absorbs floating-point drift: 0.04 s gives 8 frames, and
        // a sum that lands slightly below 0.04 does not add a ninth.
        for (float t = 0; t + dt * 0.5f < seconds; t += dt) step(dt);
    }

    std::vector<RecycleScrollNode*> makeItems(int n) {
        std::vector<RecycleScrollNode*> out;
        // Only the newest set of probes is reachable. A test that builds several layers must
        // finish with one before it makes the next.
        probes.clear();
        for (int i = 0; i < n; ++i) {
            ProbeItem* p = ProbeItem::create(&journal, i);
            probes.push_back(p);
            out.push_back(p);
        }
        return out;
    }
    RecycleScrollLayer* makeLayer(int n, const Vec2& step, int centre, float centerScale = 1.2f, int visible = 3,
                                  const Rect& rect = Rect(0, 0, 1920, 1080)) {
        RecycleScrollLayer* l =
            RecycleScrollLayer::create(makeItems(n), visible, step, kCentre, rect, centre, centerScale);
        scene->addChild(l);
        return l;
    }

    void send(EventTouch::EventCode code, const Vec2& p) {
        if (code == EventTouch::EventCode::BEGAN) {
            // A press starts a new touch, while moves and releases reuse it. A press therefore has
            // to be sent first, or the pointer is still null.
            finger = makeRef<Touch>();
        }
        // The id is 0 here, which the carousel also treats as a mouse click when press and release
        // happen on the same spot.
        finger->setTouchInfo(0, p);
        EventTouch ev;
        ev.setEventCode(code);
        ev.setTouches({finger.get()});
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    }
    // Finger down at the centre, through the points, lifted at the last one.
    void drag(const std::vector<Vec2>& offsets) {
        send(EventTouch::EventCode::BEGAN, kCentre);
        // Offsets are measured from the centre, not from the previous point. The last one is used
        // only for the release, so the list must not be empty.
        for (size_t i = 0; i + 1 < offsets.size(); ++i) send(EventTouch::EventCode::MOVED, kCentre + offsets[i]);
        send(EventTouch::EventCode::ENDED, kCentre + offsets.back());
    }
    // With a single offset no move event is sent at all: just a press and a release, which
    // isolates the rule applied on release.
    void flick(const Vec2& offset) { drag({offset}); }
};

void expectNear(const Vec2& a, const Vec2& b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
}

TEST_F(CarouselTest, CreationPlacesItemsAtAFixedStepWithTheCentreScaled) {
    RecycleScrollLayer* l = makeLayer(5, kRight, 2);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(l->getEnableTouch());
    EXPECT_FALSE(l->getRecycle());
    EXPECT_FALSE(l->getItemsPointScaleFunc());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(probes[i]->getParent(), l);
        // With centre 2 and a step of 200, the five items sit at x = 560, 760, 960, 1160 and 1360.
        expectNear(probes[i]->getPosition(), kCentre + kRight * static_cast<float>(i - 2));
        EXPECT_FLOAT_EQ(probes[i]->getScale(), i == 2 ? 1.2f : 1.f);
        // No running actions means the first layout is placed directly, not animated.
        EXPECT_EQ(probes[i]->getNumberOfRunningActions(), 0u);
    }
    advance(0.5f);
    EXPECT_TRUE(journal.empty()) << "creation reports no selection";
}

TEST_F(CarouselTest, LayoutFollowsTheCentreIndexAndOriginScale) {
    struct Row {
        int centre;
        float centerScale;
        float originScale;  // of item 1
    };
    for (const Row& r : {Row{0, 1.2f, 1.f}, Row{1, 1.2f, 0.5f}, Row{3, 1.f, 2.f}, Row{1, 0.8f, 1.f}}) {
        RecycleScrollLayer* l = makeLayer(4, kDown, 0, r.centerScale);
        probes[1]->setOriginScale(r.originScale);
        // The layer was built with centre 0 and is asked about another centre, so the layout has
        // to follow the argument and not the current index.
        const std::vector<PointScaleInfo> places = l->getItemPositionsWithCenterIndex(r.centre);
        ASSERT_EQ(places.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            expectNear(places[i].position, kCentre + kDown * static_cast<float>(i - r.centre));
            const float origin = i == 1 ? r.originScale : 1.f;
            // The centre scale multiplies the item's own scale instead of replacing it. In the
            // second row, item 1 is the centre with origin 0.5, giving 0.5 * 1.2 = 0.6.
            EXPECT_FLOAT_EQ(places[i].scale, origin * (i == r.centre ? r.centerScale : 1.f))
                << "centre " << r.centre << " item " << i;
        }
        l->removeFromParent();
    }
}

TEST_F(CarouselTest, FlickMovesOneItemInATenthOfASecondAndSelectsHalfWay) {
    RecycleScrollLayer* l = makeLayer(5, kDown, 1);
    flick(Vec2(0, 40));  // finger up: the next item comes into the centre
    EXPECT_EQ(l->getCenterIndex(), 2);
    EXPECT_TRUE(l->isMoving());
    EXPECT_FALSE(l->getEnableTouch());
    // Scales change at once, positions are animated.
    EXPECT_FLOAT_EQ(probes[2]->getScale(), 1.2f);
    EXPECT_FLOAT_EQ(probes[1]->getScale(), 1.f);
    EXPECT_EQ(probes[2]->getNumberOfRunningActions(), 1u);

    // This is 8 frames, just short of the half-way point at 0.05 s: nothing may be reported yet
    // and touches are still refused.
    advance(0.04f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(l->getEnableTouch());
    const float midY = probes[2]->getPositionY();
    // Item 2 travels from y = 360 up to 540, so part of the way through it must lie strictly
    // between the two.
    EXPECT_LT(midY, kCentre.y);
    EXPECT_GT(midY, kCentre.y + kDown.y);

    // Now 0.06 s have passed. The half-way point is behind, but the slide itself runs until 0.1 s,
    // hence still moving below.
    advance(0.02f);
    EXPECT_TRUE(l->getEnableTouch());
    ASSERT_EQ(journal, std::vector<std::string>{"selected 2"});
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(probes[i]->selectedCount, i == 2 ? 1 : 0);
        // Every item hears about the change, not just the old and new centre: one is selected and
        // the other four are told they are not.
        EXPECT_EQ(probes[i]->noSelectedCount, i == 2 ? 0 : 1);
    }
    EXPECT_TRUE(l->isMoving());

    advance(0.06f);
    EXPECT_FALSE(l->isMoving());
    for (int i = 0; i < 5; ++i) expectNear(probes[i]->getPosition(), kCentre + kDown * static_cast<float>(i - 2));
}

TEST_F(CarouselTest, SwipeDirectionFollowsTheListAxis) {
    struct Row {
        Vec2 step;
        Vec2 finger;
        int expected;  // from centre index 2
    };
    // The along-list offsets of 40 are enough to move one item. The offsets of 100 across the list
    // are larger still, so it is the direction that rejects them, not the distance.
    const Row rows[] = {
        {kDown, Vec2(0, 40), 3},     // vertical, finger up: next
        {kDown, Vec2(0, -40), 1},    // vertical, finger down: previous
        {kDown, Vec2(100, 0), 2},    // across a vertical list: nothing
        {kRight, Vec2(-40, 0), 3},   // horizontal, finger left: next
        {kRight, Vec2(40, 0), 1},    // horizontal, finger right: previous
        {kRight, Vec2(0, 100), 2},   // across a horizontal list: nothing
        {Vec2(0, 180), Vec2(0, 40), 3},  // the vertical amount keeps its sign whatever the step's sign
    };
    for (const Row& r : rows) {
        RecycleScrollLayer* l = makeLayer(5, r.step, 2);
        flick(r.finger);
        EXPECT_EQ(l->getCenterIndex(), r.expected) << r.step.x << "," << r.step.y << " / " << r.finger.x << ","
                                                   << r.finger.y;
        l->removeFromParent();
    }
}

TEST_F(CarouselTest, FlickThresholdIsThirtyPointsOnRelease) {
    // 30 is included and 29 is not. 149 still gives a single step, since the release adds at most
    // one however far the finger went.
    for (const auto& [distance, expected] : std::vector<std::pair<float, int>>{{0, 2}, {29, 2}, {30, 3}, {149, 3}}) {
        RecycleScrollLayer* l = makeLayer(5, kRight, 2);
        flick(Vec2(-distance, 0));
        EXPECT_EQ(l->getCenterIndex(), expected) << distance;
        advance(0.3f);
        EXPECT_EQ(l->getPendingMoveCount(), 0u);
        l->removeFromParent();
    }
}

TEST_F(CarouselTest, MovesUnderOneHundredFiftyPointsDoNotMoveUntilRelease) {
    RecycleScrollLayer* l = makeLayer(5, kRight, 2);
    send(EventTouch::EventCode::BEGAN, kCentre);
    send(EventTouch::EventCode::MOVED, kCentre + Vec2(-149, 0));
    EXPECT_EQ(l->getCenterIndex(), 2);
    send(EventTouch::EventCode::MOVED, kCentre + Vec2(-150, 0));
    EXPECT_EQ(l->getCenterIndex(), 3);
    // Already moved: the release adds nothing.
    send(EventTouch::EventCode::ENDED, kCentre + Vec2(-200, 0));
    EXPECT_EQ(l->getPendingMoveCount(), 0u);
    advance(0.3f);
    EXPECT_EQ(l->getCenterIndex(), 3);
}

TEST_F(CarouselTest, LongDragQueuesMovesThatRunOneAfterAnother) {
    RecycleScrollLayer* l = makeLayer(8, kDown, 0);
    send(EventTouch::EventCode::BEGAN, kCentre);
    // Three moves, each 150 points further, ask for one step each. They arrive without any time
    // passing, and they count although new touches are refused now, because this touch was claimed
    // before the first move started.
    for (int k = 1; k <= 3; ++k) send(EventTouch::EventCode::MOVED, kCentre + Vec2(0, 150.f * k));
    send(EventTouch::EventCode::ENDED, kCentre + Vec2(0, 450));
    EXPECT_EQ(l->getCenterIndex(), 1) << "the first move starts at once";
    EXPECT_EQ(l->getPendingMoveCount(), 2u);

    // Recording the frame at which the index changes shows that queued moves wait for the running
    // one instead of merging into a longer slide.
    std::vector<int> startedAt;  // frame (of 5 ms) each new index appeared
    int last = l->getCenterIndex();
    // 100 frames are 0.5 s, comfortably more than the 0.3 s that three moves need.
    for (int frame = 1; frame <= 100; ++frame) {
        step(1.f / 200);
        if (l->getCenterIndex() != last) {
            last = l->getCenterIndex();
            startedAt.push_back(frame);
        }
    }
    EXPECT_EQ(l->getCenterIndex(), 3);
    EXPECT_EQ(l->getPendingMoveCount(), 0u);
    EXPECT_FALSE(l->isMoving());
    ASSERT_EQ(startedAt.size(), 2u);
    // Each move lasts 0.1 s (20 frames) before the next one starts.
    EXPECT_NEAR(startedAt[0], 20, 2);
    EXPECT_NEAR(startedAt[1] - startedAt[0], 20, 2);
    EXPECT_EQ(journal, (std::vector<std::string>{"selected 1", "selected 2", "selected 3"}));
    for (int i = 0; i < 8; ++i) expectNear(probes[i]->getPosition(), kCentre + kDown * static_cast<float>(i - 3));
}

TEST_F(CarouselTest, EndsOfTheListStopAndDropTheQueue) {
    RecycleScrollLayer* l = makeLayer(8, kDown, 0);
    // The argument true means backward. At index 0 there is nowhere to go, so no move starts and
    // touches stay enabled.
    l->readyMoveItems(true);
    EXPECT_EQ(l->getCenterIndex(), 0);
    EXPECT_FALSE(l->isMoving());
    EXPECT_TRUE(l->getEnableTouch());

    // Forward to 1 with two backward swipes and a forward one queued: the
    // second backward hits the start and drops the forward one.
    l->readyMoveItems(false);
    l->readyMoveItems(true);
    l->readyMoveItems(true);
    l->readyMoveItems(false);
    // The first call started at once, which leaves three waiting. The run goes to 1, back to 0,
    // then fails at the start; had the last forward request survived, the list would end at 1.
    EXPECT_EQ(l->getPendingMoveCount(), 3u);
    advance(0.5f);
    EXPECT_EQ(l->getCenterIndex(), 0);
    EXPECT_EQ(l->getPendingMoveCount(), 0u);
    EXPECT_FALSE(l->isMoving());

    for (int k = 0; k < 7; ++k) {
        l->readyMoveItems(false);
        // Longer than the 0.1 s of a move, so every call starts from rest and nothing is queued.
        advance(0.15f);
    }
    EXPECT_EQ(l->getCenterIndex(), 7);
    const size_t before = journal.size();
    l->readyMoveItems(false);
    EXPECT_EQ(l->getCenterIndex(), 7);
    EXPECT_FALSE(l->isMoving());
    advance(0.2f);
    EXPECT_EQ(journal.size(), before) << "no move, no selection";
}

TEST_F(CarouselTest, MoveByMoreThanOneStopsAtTheEnd) {
    RecycleScrollLayer* l = makeLayer(5, kRight, 1);
    // The second argument is a number of places, taken as one move. Targets past the end are cut
    // to the last item: 3 + 5 stops at 4, and 4 - 9 stops at 0.
    l->moveItems(false, 2);
    EXPECT_EQ(l->getCenterIndex(), 3);
    advance(0.3f);
    l->moveItems(false, 5);
    EXPECT_EQ(l->getCenterIndex(), 4);
    advance(0.3f);
    l->moveItems(true, 9);
    EXPECT_EQ(l->getCenterIndex(), 0);
    advance(0.5f);
    for (int i = 0; i < 5; ++i) expectNear(probes[i]->getPosition(), kCentre + kRight * static_cast<float>(i));
    // Zero and negative counts are ignored; a negative one does not turn into a move the other
    // way.
    l->moveItems(false, 0);
    l->moveItems(false, -1);
    EXPECT_EQ(l->getCenterIndex(), 0);
    EXPECT_FALSE(l->isMoving());
}

TEST_F(CarouselTest, AdjustPositionDurationIsATenthOfASecondPerStep) {
    RecycleScrollLayer* l = makeLayer(6, kRight, 0);
    EXPECT_NEAR(l->adjustPosition(false), 0.f, 1e-5);
    probes[0]->setPosition(kCentre + kRight * 2.5f);
    // The result is the time needed for the centre item's distance from its place: 2.5 steps at
    // 0.1 s each give 0.25. With false it is still computed, but the items are put in place at
    // once and touches stay enabled.
    EXPECT_NEAR(l->adjustPosition(false), 0.25f, 1e-4);
    expectNear(probes[0]->getPosition(), kCentre);
    EXPECT_TRUE(l->getEnableTouch());

    probes[0]->setPosition(kCentre - kRight);
    EXPECT_NEAR(l->adjustPosition(true), 0.1f, 1e-4);
    EXPECT_FALSE(l->getEnableTouch());
    advance(0.06f);
    EXPECT_TRUE(l->getEnableTouch());
    // The count is 1 after three calls: the two without animation reported no selection.
    EXPECT_EQ(probes[0]->selectedCount, 1);

    // Three steps at once: 0.3 s of moving, selection after 0.15 s.
    l->moveItems(false, 3);
    advance(0.14f);
    EXPECT_EQ(probes[3]->selectedCount, 0);
    advance(0.02f);
    EXPECT_EQ(probes[3]->selectedCount, 1);
    // Counted from the start of the move, the checks fall at 0.14, 0.16, 0.28 and 0.32 s, on both
    // sides of the half at 0.15 and the end at 0.3.
    advance(0.12f);
    EXPECT_TRUE(l->isMoving());
    advance(0.04f);
    EXPECT_FALSE(l->isMoving());
}

TEST_F(CarouselTest, TouchesAreRefusedDuringTheFirstHalfOfAMove) {
    RecycleScrollLayer* l = makeLayer(6, kRight, 0);
    flick(Vec2(-40, 0));
    EXPECT_EQ(l->getCenterIndex(), 1);
    // Refused: none of this touch's moves count.
    drag({Vec2(-200, 0), Vec2(-400, 0)});
    // The drag is long enough for a step, so an empty queue shows that the whole touch was refused
    // and not merely postponed.
    EXPECT_EQ(l->getPendingMoveCount(), 0u);
    advance(0.06f);
    // Claimed again, and queued behind the running move.
    flick(Vec2(-40, 0));
    // After 0.06 s the first move has about 0.04 s left. The flick is accepted but has to wait for
    // it.
    EXPECT_EQ(l->getPendingMoveCount(), 1u);
    advance(0.5f);
    EXPECT_EQ(l->getCenterIndex(), 2);
}

TEST_F(CarouselTest, SetEnableTouchFalseIgnoresTouches) {
    RecycleScrollLayer* l = makeLayer(6, kRight, 0);
    l->setEnableTouch(false);
    flick(Vec2(-40, 0));
    EXPECT_EQ(l->getCenterIndex(), 0);
    l->setEnableTouch(true);
    flick(Vec2(-40, 0));
    EXPECT_EQ(l->getCenterIndex(), 1);
}

TEST_F(CarouselTest, ListenerLivesWhileTheLayerIsOnStage) {
    EventDispatcher* ed = Director::getInstance()->getEventDispatcher();
    const size_t base = ed->getListenerCount();
    RecycleScrollLayer* l = RecycleScrollLayer::create(makeItems(4), 3, kRight, kCentre, Rect(0, 0, 1920, 1080), 0, 1.f);
    // Keeps the layer alive while it has no parent, both before it is added and between the
    // removal and the second adding.
    RefPtr<RecycleScrollLayer> hold(l);
    EXPECT_EQ(ed->getListenerCount(), base);
    // Touches, keys and the wheel.
    scene->addChild(l);
    EXPECT_EQ(ed->getListenerCount(), base + 3);
    l->removeFromParent();
    // Leaving the stage removes the three listeners again, and adding the layer back restores
    // them. A leftover would make the flick below move a layer that is not shown.
    EXPECT_EQ(ed->getListenerCount(), base);
    flick(Vec2(-40, 0));
    EXPECT_EQ(l->getCenterIndex(), 0);
    scene->addChild(l);
    EXPECT_EQ(ed->getListenerCount(), base + 3);
    flick(Vec2(-40, 0));
    EXPECT_EQ(l->getCenterIndex(), 1);
}

TEST_F(CarouselTest, TouchesAreNotSwallowed) {
    RecycleScrollLayer* l = makeLayer(4, kRight, 0);
    int behind = 0;
    auto* other = EventListenerTouchOneByOne::create();
    other->onTouchBegan = [&behind](Touch*, Event*) {
        ++behind;
        return true;
    };
    Node* back = Node::create();
    // The lower z-order puts this node behind the carousel, so the carousel is offered the touch
    // first. The count of 1 at the end shows that claiming it did not keep it from the node
    // behind.
    scene->addChild(back, -1);
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(other, back);
    flick(Vec2(-40, 0));
    EXPECT_EQ(l->getCenterIndex(), 1);
    EXPECT_EQ(behind, 1);
}

TEST_F(CarouselTest, ScaleNodeTakesTheScale) {
    std::vector<RecycleScrollNode*> items;
    std::vector<InnerScaledItem*> inner;
    for (int i = 0; i < 3; ++i) {
        inner.push_back(InnerScaledItem::create());
        items.push_back(inner.back());
    }
    RecycleScrollLayer* l = RecycleScrollLayer::create(items, 3, kRight, kCentre, Rect(0, 0, 1920, 1080), 1, 1.5f);
    scene->addChild(l);
    // The picture gets the centre scale of 1.5 and the item itself stays at 1, so the two do not
    // multiply.
    EXPECT_FLOAT_EQ(inner[1]->picture->getScale(), 1.5f);
    EXPECT_FLOAT_EQ(inner[1]->getScale(), 1.f);
    EXPECT_FLOAT_EQ(inner[0]->picture->getScale(), 1.f);
    RecycleScrollNode* plain = RecycleScrollNode::create();
    // Without a separate scale node, an item is its own target.
    EXPECT_EQ(plain->getScaleNode(), plain);
    EXPECT_FLOAT_EQ(plain->getOriginScale(), 1.f);
}

// With a mouse: a click on an item brings it to the centre in one move; the
// wheel over the list, the arrow keys along it and Page Up / Page Down (the
// three places on one side of the centre) step through it.
TEST_F(CarouselTest, ClicksTheWheelAndKeysMoveTheSelection) {
    enum class Input { Click, FingerTap, Wheel, Key };
    struct Row {
        const char* what;
        Vec2 step;
        Input input;
        Vec2 at;  // offset from the centre place (click, tap, wheel)
        Vec2 wheel;
        KeyCode key;
        int expected;  // from centre index 3 of 8
    };
    const KeyCode none = KeyCode::KEY_NONE;
    const Vec2 in = Vec2::ZERO;
    const Row rows[] = {
        {"click two below", kDown, Input::Click, kDown * 2, in, none, 5},
        {"click the first", kDown, Input::Click, kDown * -3, in, none, 0},
        {"click the centre", kDown, Input::Click, Vec2::ZERO, in, none, 3},
        {"click beside the items", kDown, Input::Click, kDown * 2 + Vec2(200, 0), in, none, 3},
        {"a finger's tap stays a tap", kDown, Input::FingerTap, kDown * 2, in, none, 3},
        {"wheel down", kDown, Input::Wheel, Vec2::ZERO, Vec2(0, -1), none, 4},
        {"wheel up", kDown, Input::Wheel, Vec2::ZERO, Vec2(0, 1), none, 2},
        {"two notches", kDown, Input::Wheel, Vec2::ZERO, Vec2(0, -2), none, 5},
        {"wheel outside the list", kDown, Input::Wheel, Vec2(700, 0), Vec2(0, -1), none, 3},
        {"down", kDown, Input::Key, in, in, KeyCode::KEY_DOWN_ARROW, 4},
        {"up", kDown, Input::Key, in, in, KeyCode::KEY_UP_ARROW, 2},
        {"left, across", kDown, Input::Key, in, in, KeyCode::KEY_LEFT_ARROW, 3},
        {"page down", kDown, Input::Key, in, in, KeyCode::KEY_PG_DOWN, 6},
        {"page up", kDown, Input::Key, in, in, KeyCode::KEY_PG_UP, 0},
        {"another key", kDown, Input::Key, in, in, KeyCode::KEY_SPACE, 3},
        {"row: right", kRight, Input::Key, in, in, KeyCode::KEY_RIGHT_ARROW, 4},
        {"row: left", kRight, Input::Key, in, in, KeyCode::KEY_LEFT_ARROW, 2},
        {"row: up, across", kRight, Input::Key, in, in, KeyCode::KEY_UP_ARROW, 3},
        {"row: page down", kRight, Input::Key, in, in, KeyCode::KEY_PG_DOWN, 6},
        {"row: wheel down reads on", kRight, Input::Wheel, Vec2::ZERO, Vec2(0, -1), none, 4},
        {"row: wheel to the right", kRight, Input::Wheel, Vec2::ZERO, Vec2(1, 0), none, 4},
        {"row: click one left", kRight, Input::Click, kRight * -1, in, none, 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The list fills the left half, as on the training selection.
        RecycleScrollLayer* l = makeLayer(8, r.step, 3, 1.2f, 7, Rect(0, 0, 1320, 1080));
        for (ProbeItem* p : probes) {
            // Clicks need an area to hit, and the probes are given none when created. The boxes
            // are smaller than the steps of 180 and 200, so they leave gaps, and the click 200
            // points to the side misses a half width of 75.
            p->setContentSize(Size(150, 120));
            p->setAnchorPoint(Vec2(0.5f, 0.5f));
        }
        // Starts from an empty journal, so selections told in earlier rows do not count for this
        // one.
        journal.clear();
        const Vec2 at = kCentre + r.at;
        switch (r.input) {
            case Input::Click:
            case Input::FingerTap: {
                finger = makeRef<Touch>();
                // The touch id tells the two apart: 0 stands for the mouse and moves to the
                // clicked item, while a tap with id 1 in the same spot does nothing.
                finger->setTouchInfo(r.input == Input::Click ? 0 : 1, at);
                for (auto code : {EventTouch::EventCode::BEGAN, EventTouch::EventCode::ENDED}) {
                    EventTouch ev;
                    ev.setEventCode(code);
                    ev.setTouches({finger.get()});
                    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
                }
                break;
            }
            case Input::Wheel: {
                EventMouse ev(EventMouse::MouseEventType::SCROLL);
                // The position matters: offset 700 gives x = 1660, outside the 1320-wide list
                // area, so that row must stay at 3.
                ev.setLocation(at);
                ev.setScrollData(r.wheel.x, r.wheel.y);
                Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
                break;
            }
            case Input::Key: {
                // Both press and release are sent, and one step is expected, so the release must
                // not count as a second one.
                EventKeyboard down(r.key, true), up(r.key, false);
                Director::getInstance()->getEventDispatcher()->dispatchEvent(&down);
                Director::getInstance()->getEventDispatcher()->dispatchEvent(&up);
                break;
            }
        }
        advance(1.f);
        EXPECT_EQ(l->getCenterIndex(), r.expected);
        EXPECT_FALSE(l->isMoving());
        // The new centre was told once, as after a swipe; no move, no call.
        const std::vector<std::string> told =
            r.expected == 3 ? std::vector<std::string>{} : std::vector<std::string>{"selected " + std::to_string(r.expected)};
        // A jump over several places is one move: clicking two below yields only "selected 5",
        // with no "selected 4" on the way.
        EXPECT_EQ(journal, told);
        expectNear(probes[r.expected]->getPosition(), kCentre);
        l->removeFromParent();
    }
}

// Keys during a move queue behind it, like swipes; a click during a move is dropped.
TEST_F(CarouselTest, AClickMidMoveIsDroppedAndKeysQueue) {
    RecycleScrollLayer* l = makeLayer(8, kDown, 0, 1.f, 7);
    for (ProbeItem* p : probes) {
        p->setContentSize(Size(150, 120));
        p->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    EventKeyboard down(KeyCode::KEY_DOWN_ARROW, true);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&down);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&down);
    EXPECT_EQ(l->getCenterIndex(), 1);
    EXPECT_EQ(l->getPendingMoveCount(), 1u);
    advance(0.3f);
    EXPECT_EQ(l->getCenterIndex(), 2);
    // The index becomes 3 at once, though the slide has just begun.
    l->moveItems(false, 1);
    advance(0.07f);  // touches are taken again, the move still runs
    ASSERT_TRUE(l->isMoving());
    // No frame runs between press and release, so both hit item 6 at the same point. Had the click
    // been queued or obeyed, the index would end at 6.
    send(EventTouch::EventCode::BEGAN, probes[6]->getPosition());
    send(EventTouch::EventCode::ENDED, probes[6]->getPosition());
    advance(0.5f);
    EXPECT_EQ(l->getCenterIndex(), 3);
}

// Recycle mode: 8 items, 3 places around the centre, a window of 5.
struct RecycleCarouselTest : CarouselTest {
    // Only the centre place and one step either side are inside.
    const Rect visible = Rect(kCentre.x - 300, kCentre.y - 100, 600, 200);
    RecycleScrollLayer* layer = nullptr;
    void SetUp() override {
        CarouselTest::SetUp();
        layer = makeLayer(8, kRight, 0, 1.2f, 3, visible);
        layer->setRecycle(true);
        // The layer was created with the plain layout, so the places are worked out again under
        // recycling, at once and without a slide. Items outside the window keep the plain places
        // they had.
        layer->adjustPosition(false);
    }
};

TEST_F(RecycleCarouselTest, WindowWrapsIndicesRoundTheList) {
    struct Row {
        int centre;
        std::vector<std::pair<int, int>> placed;  // item, steps from the centre
    };
    // The window reaches two steps to each side of the centre. At centre 7, one step further would
    // be index 8, which wraps to item 0; at centre 0, two steps back is item 6.
    const Row rows[] = {
        {0, {{6, -2}, {7, -1}, {0, 0}, {1, 1}, {2, 2}}},
        {3, {{1, -2}, {2, -1}, {3, 0}, {4, 1}, {5, 2}}},
        {7, {{5, -2}, {6, -1}, {7, 0}, {0, 1}, {1, 2}}},
    };
    for (const Row& r : rows) {
        // This only computes places. The probes are still in the layout for centre 0 after the
        // loop, although it has asked about 3 and 7.
        const std::vector<PointScaleInfo> places = layer->getItemPositionsWithCenterIndex(r.centre);
        ASSERT_EQ(places.size(), 8u);
        std::vector<bool> inWindow(8, false);
        for (const auto& [item, offset] : r.placed) {
            inWindow[item] = true;
            expectNear(places[item].position, kCentre + kRight * static_cast<float>(offset));
            EXPECT_FLOAT_EQ(places[item].scale, offset == 0 ? 1.2f : 1.f);
        }
        // Items outside the window stay where they are.
        for (int i = 0; i < 8; ++i)
            if (!inWindow[i]) expectNear(places[i].position, probes[i]->getPosition());
    }
    // Applied at centre 0: the two wrapped items sit before the centre.
    expectNear(probes[7]->getPosition(), kCentre - kRight);
    expectNear(probes[6]->getPosition(), kCentre - kRight * 2);
    // Item 3 kept its place from the plain layout made at creation.
    expectNear(probes[3]->getPosition(), kCentre + kRight * 3);
}

TEST_F(RecycleCarouselTest, ItemsOutsideTheTouchRectJumpOthersSlide) {
    // The window changes from items 6, 7, 0, 1, 2 to 7, 0, 1, 2, 3, at x = 560, 760, 960, 1160 and
    // 1360. The touch area spans 660 to 1260, so the outer two places lie outside it.
    layer->readyMoveItems(false);
    EXPECT_EQ(layer->getCenterIndex(), 1);
    // Item 3 goes from three steps right to two: both outside, it jumps.
    expectNear(probes[3]->getPosition(), kCentre + kRight * 2);
    EXPECT_EQ(probes[3]->getNumberOfRunningActions(), 0u);
    // Item 7 goes from one step left (inside) to two: it slides.
    expectNear(probes[7]->getPosition(), kCentre - kRight);
    EXPECT_EQ(probes[7]->getNumberOfRunningActions(), 1u);
    // Item 2 from two steps right (outside) into one step right (inside): slides.
    EXPECT_EQ(probes[2]->getNumberOfRunningActions(), 1u);
    // Twice the length of a single move, so the slides have ended.
    advance(0.2f);
    expectNear(probes[7]->getPosition(), kCentre - kRight * 2);
    expectNear(probes[1]->getPosition(), kCentre);
    EXPECT_EQ(probes[1]->selectedCount, 1);
}

TEST_F(RecycleCarouselTest, EndsStopInRecycleModeToo) {
    layer->readyMoveItems(true);
    EXPECT_EQ(layer->getCenterIndex(), 0) << "the centre index never leaves the list";
    EXPECT_FALSE(layer->isMoving());
    // Seven of the nine requests move the list from 0 to 7 and the last two do nothing.
    for (int k = 0; k < 9; ++k) {
        layer->readyMoveItems(false);
        advance(0.15f);
    }
    EXPECT_EQ(layer->getCenterIndex(), 7);
    // Places wrap even where the index does not: item 0 is shown right after item 7, but the list
    // cannot be moved on to it.
    expectNear(probes[0]->getPosition(), kCentre + kRight);
}

TEST_F(RecycleCarouselTest, LayoutFunctionReplacesTheWindow) {
    std::vector<int> asked;
    layer->setItemsPointScaleFunc([&asked](int c) {
        asked.push_back(c);
        std::vector<PointScaleInfo> out(8);
        for (int i = 0; i < 8; ++i) {
            // The x value identifies the item and the y value the centre that was asked for, so
            // item 5 at centre 0 should land on (500, 0).
            out[i].position = Vec2(100.f * i, 10.f * c);
            out[i].scale = i == c ? 3.f : 0.5f;
        }
        return out;
    });
    EXPECT_TRUE(layer->getItemsPointScaleFunc());
    layer->adjustPosition(false);
    // One layout asks the function once, with the current centre index.
    EXPECT_EQ(asked, std::vector<int>{0});
    expectNear(probes[5]->getPosition(), Vec2(500, 0));
    EXPECT_FLOAT_EQ(probes[0]->getScale(), 3.f);
    EXPECT_FLOAT_EQ(probes[5]->getScale(), 0.5f);

    // A function giving too few places leaves the rest where they are.
    layer->setItemsPointScaleFunc([](int) { return std::vector<PointScaleInfo>(2); });
    const std::vector<PointScaleInfo> places = layer->getItemPositionsWithCenterIndex(0);
    ASSERT_EQ(places.size(), 8u);
    expectNear(places[5].position, Vec2(500, 0));
    // A missing entry keeps the item's position but not its present scale of 0.5; it falls back to
    // the item's own scale of 1.
    EXPECT_FLOAT_EQ(places[5].scale, 1.f);

    // Not recycling: the plain layout, the function is not asked.
    layer->setItemsPointScaleFunc([&asked](int c) {
        asked.push_back(c);
        return std::vector<PointScaleInfo>(8);
    });
    layer->setRecycle(false);
    layer->adjustPosition(false);
    EXPECT_EQ(asked.size(), 1u);
    expectNear(probes[5]->getPosition(), kCentre + kRight * 5);
}

TEST_F(CarouselTest, WideWindowOnAShortListStaysInsideIt) {
    RecycleScrollLayer* l = makeLayer(2, kRight, 0, 1.2f, 7);
    l->setRecycle(true);
    const std::vector<PointScaleInfo> places = l->getItemPositionsWithCenterIndex(0);
    ASSERT_EQ(places.size(), 2u);
    // j runs -4..4; the last place given to each item wins.
    expectNear(places[0].position, kCentre + kRight * 4);
    expectNear(places[1].position, kCentre + kRight * 3);
    // The larger scale follows the centre index, not the place: item 0 keeps 1.2 although it was
    // last put four steps away.
    EXPECT_FLOAT_EQ(places[0].scale, 1.2f);
}

TEST_F(CarouselTest, BadInputFallsBackSafely) {
    struct Row {
        int n;
        int centre;
        int expected;
    };
    // The rows are an empty list, a centre below the range and one above it. The last two are
    // brought to the nearest valid index, 0 and 3, and the negative visible count becomes 0.
    for (const Row& r : {Row{0, 0, 0}, Row{4, -3, 0}, Row{4, 9, 3}}) {
        RecycleScrollLayer* l = RecycleScrollLayer::create(makeItems(r.n), -2, kRight, kCentre, Rect(), r.centre, 1.2f);
        ASSERT_NE(l, nullptr);
        scene->addChild(l);
        EXPECT_EQ(l->getCenterIndex(), r.expected);
        EXPECT_EQ(l->getVisibleCount(), 0);
        // Moving both ways and then asking for the recycled layout must also work with no items,
        // where there is no index to wrap.
        l->readyMoveItems(false);
        l->readyMoveItems(true);
        advance(0.3f);
        l->setRecycle(true);
        EXPECT_EQ(l->getItemPositionsWithCenterIndex(l->getCenterIndex()).size(), static_cast<size_t>(r.n));
        l->removeFromParent();
    }
    // Null items are skipped; a zero step makes moves instant.
    std::vector<RecycleScrollNode*> items = makeItems(3);
    items.insert(items.begin() + 1, nullptr);
    RecycleScrollLayer* l = RecycleScrollLayer::create(items, 3, Vec2(), kCentre, Rect(), 0, 1.f);
    scene->addChild(l);
    EXPECT_EQ(l->getItemCount(), 3);
    // The null is dropped when the layer is created, so later items move up: the item after it
    // gets index 1, and index 3 is past the end.
    EXPECT_EQ(l->getItem(1), probes[1]);
    EXPECT_EQ(l->getItem(3), nullptr);
    l->readyMoveItems(false);
    // With a step of zero there is no distance to divide by. The move takes no time, but the new
    // centre is still told that it is selected.
    advance(0.05f);
    EXPECT_FALSE(l->isMoving());
    EXPECT_EQ(probes[1]->selectedCount, 1);
}

}  // namespace
