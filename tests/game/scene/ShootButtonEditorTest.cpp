/*
 * Drives the editor for the two shoot buttons with taps and drags, comparing the sprites on the
 * stage with the layout kept in NewShootPointData. The layout is stored first, then the editor
 * opens from it, and gestures write their result back without waiting for confirm. Tests that loop
 * over cases take the editor down after each round and set up the layout again, because the data
 * object outlives the editor. The last test reaches the editor through the settings dialog instead
 * of creating it directly.
 */
#include <vector>

#include "ControlsFixture.h"
#include "data/NewShootPointData.h"
#include "data/UserData.h"
#include "scene/GameSettingLayer.h"
#include "scene/OperationSelector.h"
#include "scene/SettingOption01.h"
#include "scene/SettingOptionMenu.h"
#include "view/GLMoveSprite.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

using Adjust = SettingOption01::AdjustShootButton;

class ShootEditorTest : public controlstest::ControlsTest {
protected:
    SettingOption01* open() {
        SettingOption01* e = SettingOption01::create();
        EXPECT_NE(e, nullptr);
        e->runEnter();
        step();
        return e;
    }
    // A finger drag from the button's centre to `to`, in steps.
    void drag(GLMoveSprite* s, const Vec2& to) {
        // The start is read from the sprite on every call, so a second drag begins wherever the
        // first one left the button.
        const Vec2 from = s->getWorldPosition();
        touchDown(from);
        // Moves in quarters, the last of which lands on the target. From x = 430 to 1260 the
        // finger passes 637.5, 845 and 1052.5.
        for (int i = 1; i <= 4; ++i) touchMove(from + (to - from) * (i / 4.f));
        touchUp(to);
        step();
    }
    NewShootPointData* data() { return NewShootPointData::getInstance(); }
};

TEST_F(ShootEditorTest, ButtonsStartFromTheStoredLayout) {
    // Each side gets only one change, so the untouched half of its layout must show the defaults:
    // size step 2 on the left and the place (1490, 420) on the right.
    data()->changeShootPoint(0, Vec2(600, 300));
    data()->changeShootButtonSizeIndex(1, 4);
    SettingOption01* e = open();
    GLMoveSprite* left = e->getLeftButton()->getShootBtnSprite();
    GLMoveSprite* right = e->getRightButton()->getShootBtnSprite();
    EXPECT_EQ(left->getPosition(), Vec2(600, 300));
    EXPECT_FLOAT_EQ(left->getScale(), 0.8f);
    EXPECT_EQ(right->getPosition(), Vec2(1490, 420));
    EXPECT_FLOAT_EQ(right->getScale(), 1.2f);
    // The links are crossed: each button holds the other one's sprite.
    EXPECT_EQ(e->getLeftButton()->getAnotherShootBtnSprite(), right);
    EXPECT_EQ(e->getRightButton()->getAnotherShootBtnSprite(), left);
    EXPECT_EQ(e->getLeftButton()->getSide(), 0);
    EXPECT_EQ(e->getRightButton()->getSide(), 1);
    EXPECT_EQ(e->getDescriptionLabel()->getPosition(), Vec2(960, 880));
    EXPECT_EQ(e->getDescriptionLabel()->getStringNumLines(), 2);
}

TEST_F(ShootEditorTest, TapStepsTheSizeAndNeverSwitchesBothOff) {
    // own and other are the size steps stored before the tap, and next is the step the tapped
    // button must end on. Steps 1 to 4 give scales 0.6, 0.8, 1.0 and 1.2. Step 0 means off, drawn
    // at 0.6 and faded to opacity 50.
    struct Case {
        int own, other, next;
        float scale;
        int opacity;
    };
    // The last two rows hold the rule about switching off: from step 4 a button goes to 0 while
    // the other is on, but skips to 1 when the other is already off.
    const std::vector<Case> cases = {
        {0, 2, 1, 0.6f, 255}, {1, 2, 2, 0.8f, 255}, {2, 2, 3, 1.0f, 255},
        {3, 2, 4, 1.2f, 255}, {4, 2, 0, 0.6f, 50},  {4, 0, 1, 0.6f, 255},
    };
    for (const Case& c : cases) {
        data()->changeShootButtonSizeIndex(0, c.other);
        data()->changeShootButtonSizeIndex(1, c.own);
        SettingOption01* e = open();
        GLMoveSprite* right = e->getRightButton()->getShootBtnSprite();
        tap(right->getWorldPosition());
        step();
        EXPECT_EQ(data()->getShootButtonSizeIndex(1), c.next) << c.own << "," << c.other;
        // The tapped button may look at the other one's step but must not change it.
        EXPECT_EQ(data()->getShootButtonSizeIndex(0), c.other);
        EXPECT_NEAR(right->getScale(), c.scale, 1e-5) << c.own << "," << c.other;
        EXPECT_EQ(right->getOpacity(), c.opacity) << c.own << "," << c.other;
        EXPECT_EQ(right->getPosition(), Vec2(1490, 420));  // a tap does not move it
        e->runLeave();
        step();
    }
}

TEST_F(ShootEditorTest, DropsTooCloseOrPastAnEdgeAreUndone) {
    // A drop must keep the centre at least one radius from every edge: x = 80 is kept and 79 is
    // not, and y = 1000 is kept because 1000 + 80 = 1080 is the upper limit. Exactly 240 from the
    // other button is still allowed. The drop 239 straight above it shows that the gap is not
    // measured along x alone.
    struct Case {
        Vec2 to;
        bool kept;
    };
    // Left button at step 2 (radius 80), right one at (1490, 420); 240 apart needed.
    const std::vector<Case> cases = {
        {Vec2(1490 - 230, 420), false}, {Vec2(1490 - 245, 420), true}, {Vec2(1490 - 240, 420), true},
        {Vec2(1490, 420 + 239), false}, {Vec2(0, 420), false},         {Vec2(80, 420), true},
        {Vec2(79, 420), false},         {Vec2(700, 1000), true},       {Vec2(700, 1001), false},
        {Vec2(700, 80), true},          {Vec2(700, 60), false},
    };
    for (const Case& c : cases) {
        // A kept drop stays in the store, so without this the next round would start from the
        // previous target instead of (430, 420).
        data()->restoreDefault();
        SettingOption01* e = open();
        GLMoveSprite* left = e->getLeftButton()->getShootBtnSprite();
        drag(left, c.to);
        // A refused drop returns to where the drag began, and both the sprite and the stored point
        // must agree on that.
        const Vec2 expected = c.kept ? c.to : Vec2(430, 420);
        EXPECT_NEAR(left->getPosition().x, expected.x, 0.01) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(left->getPosition().y, expected.y, 0.01) << c.to.x << "," << c.to.y;
        EXPECT_EQ(data()->getShootPoint(0), expected) << c.to.x << "," << c.to.y;
        e->runLeave();
        step();
    }
}

TEST_F(ShootEditorTest, TheEdgeMarginFollowsTheButtonsSize) {
    data()->changeShootButtonSizeIndex(0, 4);  // radius 120
    SettingOption01* e = open();
    GLMoveSprite* left = e->getLeftButton()->getShootBtnSprite();
    // 100 would be far enough from the edge for the default radius of 80, but not for 120. The
    // second drop, exactly at 120, is accepted.
    drag(left, Vec2(100, 420));
    EXPECT_EQ(data()->getShootPoint(0), Vec2(430, 420));
    drag(left, Vec2(120, 420));
    EXPECT_EQ(data()->getShootPoint(0), Vec2(120, 420));
}

TEST_F(ShootEditorTest, ResetPutsBothButtonsBackAtOnce) {
    data()->changeShootPoint(0, Vec2(300, 700));
    data()->changeShootPoint(1, Vec2(1000, 300));
    // Step 0 leaves the left button faded, so reset has to bring back its opacity as well as its
    // size and place.
    data()->changeShootButtonSizeIndex(0, 0);
    data()->changeShootButtonSizeIndex(1, 4);
    SettingOption01* e = open();
    tap(e->getOptionMenu()->getResetButton()->getPosition());
    step();
    GLMoveSprite* left = e->getLeftButton()->getShootBtnSprite();
    GLMoveSprite* right = e->getRightButton()->getShootBtnSprite();
    EXPECT_EQ(left->getPosition(), Vec2(430, 420));
    EXPECT_EQ(right->getPosition(), Vec2(1490, 420));
    for (GLMoveSprite* s : {left, right}) {
        EXPECT_FLOAT_EQ(s->getScale(), 0.8f);
        EXPECT_EQ(s->getOpacity(), 255);
    }
    for (int side : {0, 1}) EXPECT_EQ(data()->getShootButtonSizeIndex(side), 2);
    EXPECT_EQ(data()->getShootPoint(0), Vec2(430, 420));
    EXPECT_EQ(data()->getShootPoint(1), Vec2(1490, 420));
    EXPECT_NE(findOnStage<SettingOption01>(), nullptr);
}

TEST_F(ShootEditorTest, OpensFromTheSettingsAndConfirmCloses) {
    GameSettingLayer* d = GameSettingLayer::create();
    d->runEnter();
    step();
    OperationSelector* before = d->getOperationSelector();
    // Choosing card 0 makes its customise button visible and also stores the 0 that the later
    // check relies on.
    tap(before->getCardPosition(0));
    step();
    tap(before->getCustomButton(0)->getPosition());
    step();
    SettingOption01* e = findOnStage<SettingOption01>();
    ASSERT_NE(e, nullptr);
    // The editor takes the touches: a tap where scheme 1's card lies below changes nothing.
    tap(before->getCardPosition(1));
    step();
    // A tap that fell through to the dialog would have stored 1 here.
    EXPECT_EQ(UserData::getInstance()->getValue(OperationType), 0);

    tap(e->getOptionMenu()->getConfirmButton()->getPosition());
    step();
    EXPECT_EQ(findOnStage<SettingOption01>(), nullptr);
    EXPECT_NE(findOnStage<GameSettingLayer>(), nullptr);
    // The selector is fetched again instead of using the earlier pointer, since confirming an
    // editor can replace it.
    EXPECT_TRUE(d->getOperationSelector()->getCustomButton(0)->isVisible());
}

}  // namespace
