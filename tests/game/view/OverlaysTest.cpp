/*
 * Checks the overlays that come between the player and the screen, and the counter behind the
 * toast pictures. The fixture counts the pause and resume events for the music, and a window-sized
 * node at the bottom counts the touches that get through. GrayDialog is tested in two separate
 * roles: its static show and hide switch the whole event dispatcher off and on, while a node made
 * by create swallows touches by itself once it is in the scene.
 */
#include "UiFixture.h"
#include "engine/core/Layer.h"
#include "engine/core/NotificationCenter.h"
#include "view/GrayDialog.h"
#include "view/SwallowLayer.h"
#include "view/ToastUtil.h"

using namespace eng;
using uitest::UiTest;

namespace {

class OverlaysTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Both observers are registered under the fixture's address and capture it, so TearDown
        // must remove them before the fixture is gone.
        auto* nc = NotificationCenter::getInstance();
        nc->addObserver(this, [this](Ref*) { ++pauses; }, "EVENT_PAUSE_MUSIC");
        nc->addObserver(this, [this](Ref*) { ++resumes; }, "EVENT_RESUME_MUSIC");
    }
    void TearDown() override {
        NotificationCenter::getInstance()->removeAllObservers(this);
        // A test that fails while the dialog is showing would leave the dispatcher disabled for
        // the tests after it; hide turns it on again.
        GrayDialog::hide();
        UiTest::TearDown();
    }
    // A window-sized node below everything that counts the touches it gets.
    Node* counterBelow(int* count) {
        Node* n = Node::create();
        n->setContentSize(Director::getInstance()->getWinSize());
        // Touches go to the nodes drawn on top first, so the order of -100 makes this node the
        // last to be asked.
        scene->addChild(n, -100);
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [count](Touch*, Event*) {
            ++*count;
            return true;
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return n;
    }
    int pauses = 0, resumes = 0;
};

TEST_F(OverlaysTest, GrayDialogHideWithoutShowDoesNothing) {
    GrayDialog::hide();
    // The resume event belongs to a real hide only; sent without a show, it would resume music
    // that was never paused.
    EXPECT_EQ(resumes, 0);
    EXPECT_FALSE(GrayDialog::isShowing());
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(OverlaysTest, GrayDialogShowsOnceLocksInputAndHidesOnce) {
    int below = 0;
    counterBelow(&below);
    GrayDialog::show(3.f);
    // The second call finds the dialog already showing and must not send another pause event, so
    // that one hide is enough to undo both.
    GrayDialog::show(0.f);
    EXPECT_EQ(pauses, 1);
    EXPECT_TRUE(GrayDialog::isShowing());
    EXPECT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    tap(Vec2(100, 100));
    EXPECT_EQ(below, 0);
    // No node is made by show.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    GrayDialog::hide();
    GrayDialog::hide();
    EXPECT_EQ(resumes, 1);
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    tap(Vec2(100, 100));
    EXPECT_EQ(below, 1);
}

// show is not called here, so the dispatcher stays enabled and it is the node itself that stops
// the touch.
TEST_F(OverlaysTest, GrayDialogNodeSwallowsTouches) {
    int below = 0;
    counterBelow(&below);
    GrayDialog* g = GrayDialog::create();
    scene->addChild(g);
    tap(Vec2(960, 540));
    EXPECT_EQ(below, 0);
    g->removeFromParent();
    tap(Vec2(960, 540));
    EXPECT_EQ(below, 1);
}

TEST_F(OverlaysTest, DestroyingAGrayDialogNodeWhileShowingGivesInputBack) {
    {
        // The node is not added to the scene, so this handle is its last owner after the step.
        // Leaving the block destroys it, and that must end the showing state, enable input and
        // send the resume event, just as hide does.
        RefPtr<GrayDialog> g(GrayDialog::create());
        GrayDialog::show(0);
        step();  // the autorelease pool lets go; only our handle is left
    }
    EXPECT_FALSE(GrayDialog::isShowing());
    EXPECT_TRUE(Director::getInstance()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(resumes, 1);
}

TEST_F(OverlaysTest, ToastCountsAtMostOnePendingShowPerPicture) {
    ToastUtil* t = ToastUtil::getInstance();
    EXPECT_EQ(t, ToastUtil::getInstance());
    // The counts live in a singleton that outlasts a test, so the start value is checked before
    // anything is built on it.
    const int start = t->getCount("text_tryagain.png");
    ASSERT_EQ(start, 0);
    t->showTextWithFileName("text_tryagain.png");
    t->showTextWithFileName("text_tryagain.png");
    EXPECT_EQ(t->getCount("text_tryagain.png"), 1);
    EXPECT_EQ(t->getCount("other.png"), 0);
    t->textLeave("text_tryagain.png");
    EXPECT_EQ(t->getCount("text_tryagain.png"), 0);
    // Leaving is not stopped at zero, and a show adds one unless the count is already 1. The count
    // here goes 0, 1, 1, 0, -1, 0.
    t->textLeave("text_tryagain.png");
    EXPECT_EQ(t->getCount("text_tryagain.png"), -1);
    t->showTextWithFileName("text_tryagain.png");
    EXPECT_EQ(t->getCount("text_tryagain.png"), 0);
}

TEST_F(OverlaysTest, SwallowLayerClosesOnATapInItsRectAndSwallows) {
    int below = 0;
    counterBelow(&below);
    SwallowLayer* s = SwallowLayer::create();
    s->show();
    ASSERT_EQ(s->getParent(), scene);
    EXPECT_TRUE(s->getTapCloses());
    // By default the close rectangle is the whole window, so a tap anywhere closes the layer.
    EXPECT_EQ(s->getCloseRect(), Rect(0, 0, 1920, 1080));
    s->setCloseRect(Rect(0, 0, 200, 200));
    tap(Vec2(500, 500));  // outside the close rectangle: swallowed, stays open
    EXPECT_EQ(below, 0);
    EXPECT_EQ(s->getParent(), scene);
    tap(Vec2(100, 100));
    // The tap that closes the layer is swallowed too; only the next one reaches the screen below.
    EXPECT_EQ(below, 0);
    EXPECT_EQ(s->getParent(), nullptr);
    tap(Vec2(100, 100));
    EXPECT_EQ(below, 1);
}

TEST_F(OverlaysTest, SwallowLayerWithoutTapClosingStaysOpen) {
    SwallowLayer* s = SwallowLayer::create();
    s->setTapCloses(false);
    s->show();
    tap(Vec2(100, 100));
    EXPECT_EQ(s->getParent(), scene);
    // With tap closing off, hide is still there to take the layer down.
    s->hide();
    EXPECT_EQ(s->getParent(), nullptr);
}

}  // namespace
