/*
 * Opens dialogs, boards, the loading text, text buttons and sliders in a test scene and drives
 * them with simulated taps, drags and key releases. Several dialog tests put a button or a key
 * listener on the screen below and count what gets through: an unchanged count means the dialog
 * kept the input, a higher one after closing means the screen has it back. A dialog enters with
 * runEnter and goes by runLeave, by its back button or, if allowed, by the back key. The slider
 * tests share a fixture that turns a percentage of the bar into a touch point, then compare the
 * bar's percentage with the fraction handed to the callbacks.
 */
#include "UiFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/core/Layer.h"
#include "data/GlobalData.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Slider.h"
#include "data/LanguageService.h"
#include "util/ActionPlayerNode.h"
#include "scene/BaseBoard.h"
#include "scene/KelDialog.h"
#include "view/LoadingActivity.h"
#include "view/OstSlider.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;
using uitest::UiTest;

namespace {

class DialogsTest : public UiTest {
protected:
    // The loading text lives behind static functions, so it is hidden here whatever the test did;
    // hiding is harmless when nothing is shown.
    void TearDown() override {
        LoadingActivity::hide();
        UiTest::TearDown();
    }
    // A button on the screen below the dialogs, counting its taps.
    RvScaleButton* buttonBelow(int* count, const Vec2& at) {
        // The menu sits at the origin so that `at`, a position inside the menu, is also the point
        // a test taps.
        Menu* m = Menu::create();
        m->setPosition(Vec2::ZERO);
        scene->addChild(m);
        RvScaleButton* b = RvScaleButton::create("btn_back.png", [count](Ref*) { ++*count; });
        b->setPosition(at);
        m->addChild(b);
        return b;
    }
};

// The back key belongs to the board on top: the screen below (home quits
// on it) never sees it while a board is open, whether the board closes on
// it or not; once the board is gone the screen has it again.
TEST_F(DialogsTest, TheBackKeyStopsAtAnOpenBoard) {
    int screenBacks = 0;
    Layer* below = Layer::create();
    scene->addChild(below);
    auto* keys = EventListenerKeyboard::create();
    // The comparison adds 1 for the back key and 0 for others, so only back releases count.
    keys->onKeyReleased = [&](KeyCode code, Event*) { screenBacks += code == KeyCode::KEY_BACK; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, below);
    keyRelease(KeyCode::KEY_BACK);
    // With no dialog open the count must rise, or the unchanged counts in the loop would prove
    // nothing.
    ASSERT_EQ(screenBacks, 1);

    for (bool closes : {false, true}) {
        KelDialog* d = KelDialog::create();
        // When the back key closes the dialog, the scene drops it; this handle keeps it alive for
        // the getParent and runLeave calls that follow.
        RefPtr<KelDialog> keep(d);
        d->setBackCloses(closes);
        d->runEnter();
        keyRelease(KeyCode::KEY_BACK);
        EXPECT_EQ(screenBacks, 1) << "closes " << closes;
        EXPECT_EQ(d->getParent() == nullptr, closes);
        // With closes false this takes the dialog down before the next pass. With closes true it
        // has already gone, so this also covers runLeave on a dialog that is not open.
        d->runLeave();
    }
    keyRelease(KeyCode::KEY_BACK);
    EXPECT_EQ(screenBacks, 2);
}

TEST_F(DialogsTest, OpenDialogSwallowsTapsAndTheBackKeyNeedsBackCloses) {
    int below = 0;
    buttonBelow(&below, Vec2(700, 500));
    tap(Vec2(700, 500));
    // The button answers while nothing covers it, which gives the later unchanged count its
    // meaning.
    ASSERT_EQ(below, 1);

    KelDialog* d = KelDialog::create();
    d->runEnter();
    ASSERT_EQ(d->getParent(), scene);
    // Closing by the back key is off until asked for, so the back release below must leave the
    // dialog in the scene.
    EXPECT_FALSE(d->getBackCloses());
    tap(Vec2(700, 500));
    EXPECT_EQ(below, 1);
    keyRelease(KeyCode::KEY_BACK);
    EXPECT_EQ(d->getParent(), scene);
    keyRelease(KeyCode::KEY_SPACE);
    EXPECT_EQ(d->getParent(), scene);

    d->setBackCloses(true);
    // Even with closing allowed, another key must not close the dialog; only the back key does.
    keyRelease(KeyCode::KEY_SPACE);
    EXPECT_EQ(d->getParent(), scene);
    keyRelease(KeyCode::KEY_BACK);
    EXPECT_EQ(d->getParent(), nullptr);
    tap(Vec2(700, 500));
    EXPECT_EQ(below, 2);
}

TEST_F(DialogsTest, GrayLayerAndLeave) {
    KelDialog* d = KelDialog::create();
    RefPtr<KelDialog> keep(d);
    d->addGrayLayer();
    // The gray layer is looked up as the last child, which holds because addGrayLayer was the last
    // call to add one.
    auto* gray = dynamic_cast<LayerColor*>(d->getChildren().back());
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->getOpacity(), 200);
    EXPECT_EQ(gray->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(gray->getContentSize(), Size(1920, 1080));
    d->runEnter();
    d->runEnter();  // already open: stays one dialog
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    d->runLeave();
    EXPECT_EQ(d->getParent(), nullptr);
}

TEST_F(DialogsTest, BoardLayoutAndItsBackButtonClosesIt) {
    int below = 0;
    buttonBelow(&below, Vec2(960, 540));
    BaseBoard* b = BaseBoard::create();
    ASSERT_NE(b, nullptr);
    RefPtr<BaseBoard> keep(b);  // the back button frees it; the test still asks its parent
    b->runEnter();
    step();
    EXPECT_EQ(b->getBoardSize(), Size(1300, 750));
    // The board is centred in the 1920 x 1080 window: (1920 - 1300) / 2 = 310 and (1080 - 750) / 2
    // = 165.
    EXPECT_TRUE(b->getBoardOrigin().fuzzyEquals(Vec2(310, 165), 1e-3f));
    RvLabel* title = b->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "");
    EXPECT_EQ(title->getAnchorPoint(), Vec2(0, 0.5f));
    // Measured from the board's origin, the title starts 100 in from the left edge (310 + 100) and
    // its middle lies 90 below the top edge (165 + 750 - 90 = 825). The left-middle anchor lets a
    // longer title grow to the right only.
    EXPECT_TRUE(title->getPosition().fuzzyEquals(Vec2(410, 825), 1e-3f));
    Scale9Sprite* panel = nullptr;
    // The loop keeps the last match, so the panel is found whatever other kinds of children the
    // board has.
    for (Node* c : b->getChildren())
        if (auto* s = dynamic_cast<Scale9Sprite*>(c)) panel = s;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getContentSize(), Size(1300, 750));
    EXPECT_TRUE(panel->getPosition().fuzzyEquals(Vec2(960, 540), 1e-3f));

    // The taps on the panel stay on the board.
    tap(Vec2(960, 540));
    EXPECT_EQ(below, 0);
    // The back button sits at the top left: 30 in from the left edge, 100 below the top.
    RvScaleButton* back = nullptr;
    for (Node* c : b->getChildren())
        if (dynamic_cast<Menu*>(c))
            for (Node* item : c->getChildren())
                if (auto* s = dynamic_cast<RvScaleButton*>(item)) back = s;
    ASSERT_NE(back, nullptr);
    // The position is the button's centre, hence half its width on top of the margin of 30.
    EXPECT_NEAR(back->getPositionX(), 30 + back->getContentSize().width / 2, 1e-3);
    EXPECT_NEAR(back->getPositionY(), 980, 1e-3);
    // The button must be the one node registered to move from the left; a second entry, or another
    // node, would change how the board enters and leaves.
    ASSERT_EQ(b->getActionPlayer()->moveNodes[MoveTypeLeft].size(), 1u);
    EXPECT_EQ(b->getActionPlayer()->moveNodes[MoveTypeLeft][0].node, back);
    tap(back->getPosition());
    EXPECT_EQ(b->getParent(), nullptr);
    // The same point was stopped by the panel a moment ago; now it reaches the button below, so
    // the closed board no longer holds touches.
    tap(Vec2(960, 540));
    EXPECT_EQ(below, 1);
}

TEST_F(DialogsTest, BackButtonWithAnActionLeavesTheLayerAlone) {
    KelDialog* d = KelDialog::create();
    d->runEnter();
    Ref* pressed = nullptr;
    // A callback given to createBackButton takes the place of closing: the tap reports the button
    // as sender and the dialog stays in the scene.
    RvScaleButton* back = d->createBackButton([&](Ref* sender) { pressed = sender; });
    tap(back->getPosition());
    EXPECT_EQ(pressed, back);
    EXPECT_EQ(d->getParent(), scene);
}

TEST_F(DialogsTest, GlobalBackgroundFollowsTheStyle) {
    // Both styles are tried with a new dialog each time, and the style is set before
    // addGlobalBackground, which picks the colour from it.
    for (bool night : {false, true}) {
        GlobalData::getInstance()->setNight(night);
        KelDialog* d = KelDialog::create();
        d->addGlobalBackground();
        LayerColor* bg = d->getBackgroundColorNode();
        ASSERT_NE(bg, nullptr);
        // The negative order keeps the background behind children added with the default order 0.
        EXPECT_EQ(bg->getLocalZOrder(), -10);
        EXPECT_EQ(bg->getColor(), night ? Color3B(0, 0, 0) : Color3B(244, 244, 244));
        EXPECT_EQ(bg->getOpacity(), 255);
    }
}

TEST_F(DialogsTest, LoadingTextShowsOnceAndHides) {
    LoadingActivity::show();
    // A second show while the text is up must not add another node; the loop below counts them in
    // the scene.
    LoadingActivity::show();
    ASSERT_NE(LoadingActivity::getShown(), nullptr);
    int count = 0;
    for (Node* c : scene->getChildren())
        if (dynamic_cast<LoadingActivity*>(c)) ++count;
    EXPECT_EQ(count, 1);
    auto* label = dynamic_cast<Label*>(LoadingActivity::getShown()->getChildren()[0]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Wait...");
    EXPECT_EQ(label->getTextColor(), Color4B(0, 0, 0, 255));
    EXPECT_TRUE(label->getPosition().fuzzyEquals(Vec2(960, 540), 1e-3f));
    LoadingActivity::hide();
    EXPECT_EQ(LoadingActivity::getShown(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // Hiding again with nothing shown must do no harm, since the teardown does just that.
    LoadingActivity::hide();
}

TEST_F(DialogsTest, TextButtonCaptionAndClick) {
    int calls = 0;
    RvTextButton* b = RvTextButton::create("OK", [&](Ref*) { ++calls; }, 40, Size(300, 100));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(300, 100));
    // The pressed look is the same button at opacity 150; the normal image stays opaque.
    EXPECT_EQ(b->getSelectedImage()->getOpacity(), 150);
    EXPECT_EQ(b->getNormalImage()->getOpacity(), 255);
    ASSERT_NE(b->getCaptionLabel(), nullptr);
    EXPECT_EQ(b->getCaptionLabel()->getString(), "OK");
    EXPECT_EQ(b->getCaptionLabel()->getFontFile(), "en_content.ttf");
    // The caption sits in the middle of the button, at half of 300 x 100.
    EXPECT_TRUE(b->getCaptionLabel()->getPosition().fuzzyEquals(Vec2(150, 50), 1e-3f));
    Menu* m = Menu::create(b);
    m->setPosition(Vec2::ZERO);
    b->setPosition(800, 300);
    scene->addChild(m);
    touchDown(Vec2(800, 300));
    // The button is held for 0.2 s so that a press animation, if there were one, would show in the
    // scale; this button must keep its size.
    advance(0.2f);
    EXPECT_FLOAT_EQ(b->getScale(), 1.f);
    touchUp(Vec2(800, 300));
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(effectStarts("sound_button.mp3"), 1);
}

class SlidersTest : public UiTest {
protected:
    OstSlider* make(int lo, int hi) {
        OstSlider* s = OstSlider::create("sen_progress_bg.png", "sen_progress_normal.png", "sen_progress_pick.png", lo, hi);
        // EXPECT and not ASSERT, because gtest's fatal checks return without a value and so do not
        // compile in a function that returns a pointer.
        EXPECT_NE(s, nullptr);
        s->setPosition(960, 540);
        scene->addChild(s);
        return s;
    }
    // The world point at `percent` of the bar.
    Vec2 at(OstSlider* s, int percent) {
        // The point is worked out in the bar's own coordinates, at half its height, and then
        // converted, so it stays right wherever the slider is placed. For 40 percent that is 0.4
        // of the width.
        ui::Slider* w = s->getSlider();
        return w->convertToWorldSpace(Vec2(w->getContentSize().width * percent / 100.f,
                                           w->getContentSize().height / 2));
    }
};

TEST_F(SlidersTest, BandSnapsTheBallBackAndReportsItsPlace) {
    // With a band of 10 to 90 the reported fraction is (percent - 10) / 80. Dragging to 95 holds
    // the ball at 90 and reports 1, 50 gives 40 / 80 = 0.5, and 3 holds it at 10 and reports 0.
    OstSlider* s = make(10, 90);
    std::vector<float> changes, ends;
    s->setSliderChangeFunc([&](float f) { changes.push_back(f); });
    s->setSliderEndFunc([&](float f) { ends.push_back(f); });
    ASSERT_GT(s->getSlider()->getContentSize().width, 0);
    touchDown(at(s, 40));
    touchMove(at(s, 95));
    // This must be fatal: back() on an empty vector is undefined.
    ASSERT_FALSE(changes.empty());
    EXPECT_FLOAT_EQ(changes.back(), 1.f);
    EXPECT_EQ(s->getSlider()->getPercent(), 90);
    touchMove(at(s, 50));
    EXPECT_FLOAT_EQ(changes.back(), 0.5f);
    touchMove(at(s, 3));
    EXPECT_FLOAT_EQ(changes.back(), 0.f);
    EXPECT_EQ(s->getSlider()->getPercent(), 10);
    touchUp(at(s, 3));
    // The end callback comes once, on release, with the fraction of the held place and not of the
    // finger.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FLOAT_EQ(ends[0], 0.f);
}

// No callbacks are set here, so the band must hold by itself and the drag must cope without them.
TEST_F(SlidersTest, BandHoldsWithoutListeners) {
    OstSlider* s = make(10, 90);
    touchDown(at(s, 50));
    touchMove(at(s, 99));
    EXPECT_EQ(s->getSlider()->getPercent(), 90);
    touchUp(at(s, 99));
}

// A fraction of the band from lo to hi and the bar percentage it must give: lo + fraction * (hi -
// lo), cut to a whole number.
struct SetCase {
    int lo, hi;
    float fraction;
    int percent;
};

class SliderSetTest : public SlidersTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(SliderSetTest, SetPercentageTruncates) {
    const SetCase& c = GetParam();
    OstSlider* s = make(c.lo, c.hi);
    s->setPercentage(c.fraction);
    EXPECT_EQ(s->getSlider()->getPercent(), c.percent);
}

// For the band 10 to 90, 0.999 gives 10 + 79.92 = 89.92 and is cut to 89; rounding would give 90.
// In the same way 0.333 of the whole bar gives 33.
INSTANTIATE_TEST_SUITE_P(Set, SliderSetTest,
                         ::testing::Values(SetCase{0, 100, 0.333f, 33}, SetCase{0, 100, 1.f, 100},
                                           SetCase{10, 90, 0.5f, 50}, SetCase{10, 90, 0.f, 10},
                                           SetCase{10, 90, 0.999f, 89}, SetCase{0, 100, 0.f, 0}));

// A band whose ends are equal has no width to measure a fraction against, so the slider uses 0 to
// 100 instead, and 0.25 set comes back as 0.25.
TEST_F(SlidersTest, ImpossibleBandFallsBackToTheWholeBar) {
    OstSlider* s = make(50, 50);
    EXPECT_EQ(s->getMinPercent(), 0);
    EXPECT_EQ(s->getMaxPercent(), 100);
    s->setPercentage(0.25f);
    EXPECT_FLOAT_EQ(s->getPercentage(), 0.25f);
}

}  // namespace
