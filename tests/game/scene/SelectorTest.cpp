/*
 * Drives the control settings dialog with simulated taps and checks each result in two places: the
 * nodes on the stage and the values kept in UserData, with the sound and log counters as further
 * witnesses. Values are stored before the dialog opens, because its selectors take their starting
 * state from the store. A tap is followed by step() before anything is read back. UserData and
 * GameSettingLayer::instance are shared by the dialog, the selectors and the editors, so a change
 * made in an editor reaches the selector through them. The last two tests turn from schemes and
 * crosshairs to mouse travel, DPI and the sensitivity worked out from them.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ControlsFixture.h"
#include "data/LanguageService.h"
#include "data/MouseSensitivity.h"
#include "engine/core/GLView.h"
#include "data/UserData.h"
#include "engine/render/Scale9Sprite.h"
#include "scene/AimStyleSelector.h"
#include "scene/GameSettingLayer.h"
#include "scene/OperationSelector.h"
#include "scene/SettingOption01.h"
#include "scene/SettingOption02.h"
#include "scene/SettingOptionMenu.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

class SettingsTest : public controlstest::ControlsTest {
protected:
    // Whatever the dialog should show at opening has to be in UserData before this call. The step
    // afterwards runs the stage once, so callers can tap and read nodes straight away.
    GameSettingLayer* open() {
        GameSettingLayer* d = GameSettingLayer::create();
        EXPECT_NE(d, nullptr);
        d->runEnter();
        step();
        return d;
    }
    // Expected strings go through the same language lookup as the interface, so comparisons hold
    // in whichever language is loaded. The Chinese source string is the key.
    static std::string text(const char* key) { return LanguageService::getInstance()->getText(key); }
    // Flattens a row of labels into plain strings in order, so one comparison checks both the
    // wording and the sequence.
    static std::vector<std::string> texts(const std::vector<RvLabel*>& labels) {
        std::vector<std::string> out;
        for (RvLabel* l : labels) out.push_back(l->getString());
        return out;
    }
};

TEST_F(SettingsTest, CardsSitApartWithTheStoredSchemeFramed) {
    struct Case {
        int stored;
        int framed;
        bool logged;
    };
    // Only 0 and 1 are schemes. 7 and -1 stand for values beyond either end: both must frame card
    // 1 and leave a log line, while the valid values must log nothing.
    for (const Case& c : std::vector<Case>{{0, 0, false}, {1, 1, false}, {7, 1, true}, {-1, 1, true}}) {
        UserData::getInstance()->setValue(OperationType, c.stored);
        // The log count runs on through the loop, so it is taken before the dialog opens, which is
        // when a bad value gets reported. Comparing with this baseline tells this round's line
        // from those of earlier rounds.
        const int before = logLinesContaining("control scheme");
        GameSettingLayer* d = open();
        OperationSelector* sel = d->getOperationSelector();
        ASSERT_NE(sel, nullptr);
        // Card 0 is the right-hand one. With the half width of 270 that the title test uses, card
        // 1 ends at 434 + 270 = 704 and card 0 begins at 1010 - 270 = 740, which leaves a gap of
        // 36.
        EXPECT_EQ(sel->getCardPosition(0), Vec2(1010, 540));
        EXPECT_EQ(sel->getCardPosition(1), Vec2(434, 540));
        EXPECT_EQ(sel->getSelectionFrame()->getPosition(), sel->getCardPosition(c.framed)) << c.stored;
        EXPECT_EQ(sel->getSelectionFrame()->getContentSize(), sel->getCard(0)->getContentSize());
        for (int s = 0; s < 2; ++s) {
            // The customise button shows on the framed card alone, so a scheme has to be chosen
            // before its editor can be opened.
            EXPECT_EQ(sel->getCustomButton(s)->isVisible(), s == c.framed) << c.stored << " " << s;
            EXPECT_EQ(sel->getCustomButton(s)->getPosition(), sel->getCardPosition(s) - Vec2(0, 300));
        }
        EXPECT_EQ(logLinesContaining("control scheme") > before, c.logged) << c.stored;
        EXPECT_EQ(d->getAimStyleSelector()->getPosition(), Vec2(1590, 732.5f));
        d->runLeave();
        step();
    }
}

TEST_F(SettingsTest, TappingACardStoresItAndPlaysTheOperationSound) {
    GameSettingLayer* d = open();
    OperationSelector* sel = d->getOperationSelector();
    // The starting scheme is not set here. Tapping card 0 and then card 1 makes sure that the
    // second tap at least is a real change, whatever was stored before.
    tap(sel->getCardPosition(0));
    step();
    EXPECT_EQ(UserData::getInstance()->getValue(OperationType), 0);
    EXPECT_EQ(sel->getSelectionFrame()->getPosition(), sel->getCardPosition(0));
    EXPECT_TRUE(sel->getCustomButton(0)->isVisible());
    EXPECT_FALSE(sel->getCustomButton(1)->isVisible());
    // effectStarts counts from the start of the test, so one sound per tap reads as 1 here and 2
    // after the second tap.
    EXPECT_EQ(effectStarts("sound_operation.mp3"), 1);

    tap(sel->getCardPosition(1));
    step();
    EXPECT_EQ(UserData::getInstance()->getValue(OperationType), 1);
    EXPECT_EQ(sel->getSelectionFrame()->getPosition(), sel->getCardPosition(1));
    EXPECT_EQ(effectStarts("sound_operation.mp3"), 2);
}

TEST_F(SettingsTest, TitlesAndPartLabelsFollowTheStoredSwap) {
    // Only card 1 depends on ShootOnLeft. Card 0 must read the same in both rounds, while the
    // title and the labels of card 1 change places.
    for (int swap : {0, 1}) {
        UserData::getInstance()->setValue(ShootOnLeft, swap);
        GameSettingLayer* d = open();
        OperationSelector* sel = d->getOperationSelector();
        EXPECT_EQ(sel->getTitleLabel(0)->getString(), text("点击按扭射击"));
        EXPECT_EQ(sel->getTitleLabel(1)->getString(), text(swap ? "左侧射击，右侧瞄准" : "左侧瞄准，右侧射击"));
        EXPECT_EQ(texts(sel->getPartLabels(0)),
                  (std::vector<std::string>{text("射击"), text("瞄准"), text("射击")}));
        EXPECT_EQ(texts(sel->getPartLabels(1)), swap ? (std::vector<std::string>{text("射击"), text("瞄准")})
                                                     : (std::vector<std::string>{text("瞄准"), text("射击")}));
        // Part labels step across the card's foot.
        EXPECT_EQ(sel->getPartLabels(0)[2]->getPosition(), Vec2(1010 + 122.5f, 540 - 172));
        // Card 1 has two labels instead of three, hence the different offset: its last one sits at
        // x = 546.5, y = 368.
        EXPECT_EQ(sel->getPartLabels(1)[1]->getPosition(), Vec2(434 + 112.5f, 540 - 172));
        EXPECT_EQ(sel->getTitleLabel(1)->getPosition(), Vec2(434 - 270 + 100, 540 + 220 - 45));
        // Titles stay on their card, shrunk only when they would not fit.
        for (int s = 0; s < 2; ++s) {
            RvLabel* t = sel->getTitleLabel(s);
            // A title is placed by its left edge, so its right edge is its position plus the
            // scaled width. For card 1 the text starts at 264 and may reach 434 + 270 - 25 = 679,
            // which leaves 415 for it; the extra 0.5 absorbs rounding.
            const float right = t->getPositionX() + t->getContentSize().width * t->getScaleX();
            EXPECT_LE(right, sel->getCardPosition(s).x + 270 - 25 + 0.5f) << s;
            EXPECT_LE(t->getScaleX(), 1.f);
            // Both axes shrink together, so a long title gets smaller without being squeezed.
            EXPECT_FLOAT_EQ(t->getScaleX(), t->getScaleY());
        }
        d->runLeave();
        step();
    }
    // The other checks compare one lookup with another and would agree even if a translation were
    // missing. This literal pins the lookup to real English text.
    EXPECT_EQ(text("左侧射击，右侧瞄准"), "Shoot Left, Aim Right");
}

TEST_F(SettingsTest, CrosshairSwitchCyclesThroughTheEightPictures) {
    // Starting at 5 puts the wrap from 7 to 0 inside the run, and eight taps come back to the
    // starting picture.
    UserData::getInstance()->setValue(AimStyle, 5);
    GameSettingLayer* d = open();
    AimStyleSelector* aim = d->getAimStyleSelector();
    EXPECT_EQ(aim->getCurrentStyle(), 5);
    EXPECT_EQ(pictureOf(aim->getPreviewSprite()), "aim_5.png");
    // The button's position is relative to the selector, while tap() needs a point on the stage.
    const Vec2 button = aim->convertToWorldSpace(aim->getSwitchButton()->getPosition());
    for (int expected : {6, 7, 0, 1, 2, 3, 4, 5}) {
        tap(button);
        step();
        EXPECT_EQ(aim->getCurrentStyle(), expected);
        EXPECT_EQ(UserData::getInstance()->getValue(AimStyle), expected);
        EXPECT_EQ(pictureOf(aim->getPreviewSprite()), "aim_" + std::to_string(expected) + ".png");
    }
}

TEST_F(SettingsTest, AStoredCrosshairOutOfRangeFallsBackToTheFirst) {
    // 8 is one past the last picture and -3 lies below the first, so both ends of the range are
    // tried.
    for (int bad : {8, -3}) {
        UserData::getInstance()->setValue(AimStyle, bad);
        AimStyleSelector* aim = AimStyleSelector::create();
        ASSERT_NE(aim, nullptr);
        EXPECT_EQ(aim->getCurrentStyle(), 0) << bad;
        EXPECT_EQ(pictureOf(aim->getPreviewSprite()), "aim_0.png");
        // The selector was created without a stage here, so it is switched by a direct call
        // instead of a tap. Storing 1 shows that the step started from the fallback 0; counting on
        // from the bad values would give 9 or -2.
        aim->switchStyle();
        EXPECT_EQ(UserData::getInstance()->getValue(AimStyle), 1);
    }
    // One message per bad value over the whole loop; switching afterwards must not add another.
    EXPECT_EQ(logLinesContaining("out of range"), 2);
}

TEST_F(SettingsTest, BackButtonClosesTheDialogAndForgetsIt) {
    GameSettingLayer* d = open();
    EXPECT_EQ(GameSettingLayer::instance, d);
    RvScaleButton* back = nullptr;
    // Finds the button by its type among the grandchildren. The last match wins, so another
    // RvScaleButton placed later at that depth would be tapped instead.
    for (Node* n : d->getChildren())
        for (Node* m : n->getChildren())
            if (auto* b = dynamic_cast<RvScaleButton*>(m)) back = b;
    ASSERT_NE(back, nullptr);
    tap(back->getParent()->convertToWorldSpace(back->getPosition()));
    step();
    step();
    EXPECT_EQ(findOnStage<GameSettingLayer>(), nullptr);
    // The static pointer has to be cleared along with the dialog, since an editor's confirm
    // depends on whether a dialog is there.
    EXPECT_EQ(GameSettingLayer::instance, nullptr);
}

TEST_F(SettingsTest, SwappingInTheSplitEditorShowsOnTheRebuiltSelector) {
    // A player who aims on the left (a first launch starts the other way round).
    UserData::getInstance()->setValue(ShootOnLeft, 0);
    GameSettingLayer* d = open();
    // Card 1 must be chosen first, because its customise button is hidden until then.
    tap(d->getOperationSelector()->getCardPosition(1));
    step();
    tap(d->getOperationSelector()->getCustomButton(1)->getPosition());
    step();
    auto* editor = findOnStage<SettingOption02>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(findOnStage<SettingOption01>(), nullptr);
    // The icons stand 480 either side of x = 960, so a swap simply exchanges the two positions.
    EXPECT_EQ(editor->getAimIcon()->getPosition(), Vec2(480, 490));
    EXPECT_EQ(editor->getShootIcon()->getPosition(), Vec2(1440, 490));
    EXPECT_EQ(editor->getDescriptionLabel()->getString(), text("左侧瞄准，右侧射击"));

    tap(editor->getSwapButton()->getPosition());
    step();
    // The swap is stored on the tap itself, without waiting for the confirm button.
    EXPECT_EQ(UserData::getInstance()->getValue(ShootOnLeft), 1);
    EXPECT_EQ(editor->getAimIcon()->getPosition(), Vec2(1440, 490));
    EXPECT_EQ(editor->getShootIcon()->getPosition(), Vec2(480, 490));
    EXPECT_EQ(editor->getDescriptionLabel()->getString(), text("左侧射击，右侧瞄准"));

    // The selector below is not rebuilt until the editor is confirmed.
    EXPECT_EQ(d->getOperationSelector()->getTitleLabel(1)->getString(), text("左侧瞄准，右侧射击"));
    tap(editor->getOptionMenu()->getConfirmButton()->getPosition());
    step();
    step();
    EXPECT_EQ(findOnStage<SettingOption02>(), nullptr);
    // Confirming replaces the selector, so it has to be fetched again; a pointer kept from before
    // must not be used.
    OperationSelector* rebuilt = d->getOperationSelector();
    EXPECT_EQ(rebuilt->getTitleLabel(1)->getString(), text("左侧射击，右侧瞄准"));
    EXPECT_EQ(texts(rebuilt->getPartLabels(1)), (std::vector<std::string>{text("射击"), text("瞄准")}));
    // The rebuild must keep scheme 1 chosen as well as pick up the new sides.
    EXPECT_TRUE(rebuilt->getCustomButton(1)->isVisible());
    EXPECT_EQ(UserData::getInstance()->getValue(ShootOnLeft), 1);
}

TEST_F(SettingsTest, SplitEditorResetPutsAimingBackOnTheLeft) {
    UserData::getInstance()->setValue(ShootOnLeft, 1);
    SettingOption02* editor = SettingOption02::create();
    editor->runEnter();
    step();
    EXPECT_EQ(editor->getShootIcon()->getPosition(), Vec2(480, 490));
    EXPECT_EQ(editor->getOptionMenu()->getResetButton()->getPosition(), Vec2(1720, 930));
    EXPECT_EQ(editor->getOptionMenu()->getConfirmButton()->getPosition(), Vec2(200, 930));
    tap(editor->getOptionMenu()->getResetButton()->getPosition());
    step();
    // Reset writes the default to the store at once, just as a swap does.
    EXPECT_EQ(UserData::getInstance()->getValue(ShootOnLeft), 0);
    EXPECT_EQ(editor->getAimIcon()->getPosition(), Vec2(480, 490));
    EXPECT_NE(findOnStage<SettingOption02>(), nullptr);  // reset keeps the editor open
}

TEST_F(SettingsTest, ConfirmWithoutASettingsDialogStillClosesTheEditor) {
    // The pointer is static, so this precondition is checked first: with a dialog still
    // registered, confirm would not reach the branch tested here.
    ASSERT_EQ(GameSettingLayer::instance, nullptr);
    SettingOption02* editor = SettingOption02::create();
    editor->runEnter();
    step();
    tap(editor->getOptionMenu()->getConfirmButton()->getPosition());
    step();
    EXPECT_EQ(findOnStage<SettingOption02>(), nullptr);
    EXPECT_EQ(logLinesContaining("no settings dialog"), 1);
}

}  // namespace

namespace {

TEST_F(SettingsTest, MouseLookSwitchAndTravelSetTheSensitivityAndLeaveTheSchemeAlone) {
    UserData* store = UserData::getInstance();
    // The scheme is fixed at 0 so that the later check can show that switching mouse look leaves
    // it alone.
    store->setValue(OperationType, 0);
    GameSettingLayer* d = open();
    OperationSelector* sel = d->getOperationSelector();
    RvTextButton* button = sel->getMouseLookButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(store->getValue(MouseLook), 0);
    // Builds the caption by putting the word for "off" in place of the two characters of %s. A
    // translation without %s would make find() return npos and replace() throw.
    EXPECT_EQ(button->getCaptionLabel()->getString(), text("鼠标视角：%s").replace(text("鼠标视角：%s").find("%s"), 2, text("关")));
    tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    step();
    EXPECT_EQ(store->getValue(MouseLook), 1);
    EXPECT_EQ(store->getValue(OperationType), 0);
    EXPECT_EQ(effectStarts("sound_operation.mp3"), 1);

    // Each cm step stores the sensitivity that crosses the width in that travel.
    const float width = Director::getInstance()->getOpenGLView()->getFrameSize().width;
    // No DPI has been stored in this test, so 800 is the starting value that the sensitivities in
    // the loop are worked out with.
    EXPECT_EQ(OperationSelector::getMouseDpi(), 800);
    for (int i = 0; i < 3; ++i) {
        sel->stepCm(1);
        const int tenths = OperationSelector::getMouseCmTenths();
        EXPECT_EQ(store->getValue(MouseCmTenthsPerWidth), tenths);
        // Older versions read the whole cm.
        EXPECT_EQ(store->getValue(MouseCmPerWidth), (tenths + 5) / 10);
        EXPECT_NEAR(store->getFloatValue(Sensitivity), mousesens::sensitivityForCm(tenths / 10.f, 800, width), 1e-5f);
    }
    // A DPI step keeps the travel and works the sensitivity out again.
    const int tenths = OperationSelector::getMouseCmTenths();
    sel->stepDpi(1);
    EXPECT_EQ(OperationSelector::getMouseDpi(), 1000);
    EXPECT_EQ(OperationSelector::getMouseCmTenths(), tenths);
    EXPECT_NEAR(store->getFloatValue(Sensitivity), mousesens::sensitivityForCm(tenths / 10.f, 1000, width), 1e-5f);
    char shown[64];
    std::snprintf(shown, sizeof shown, text("灵敏度 %.2f").c_str(), double(store->getFloatValue(Sensitivity)));
    EXPECT_EQ(sel->getSensitivityLabel()->getString(), shown);
    // Both tables wrap round.
    sel->stepDpi(-2);
    // From 1000, two steps down pass 800 and land on 400. One more step down wraps to the other
    // end of the table, 3200.
    EXPECT_EQ(OperationSelector::getMouseDpi(), 400);
    sel->stepDpi(-1);
    EXPECT_EQ(OperationSelector::getMouseDpi(), 3200);
}

// The travel as players carry it, to a tenth of a cm: what is stored (or
// left by an older version) is what the board shows, steps go by half a cm or
// a tenth, and the sensitivity follows.
TEST_F(SettingsTest, TheTravelIsKeptAndShownToATenthOfACm) {
    struct Case {
        int tenths, wholeCm;  // stored before the board opens; 0 = never written
        float sensitivity;
        int shown;            // tenths the board shows
    };
    const float width = Director::getInstance()->getOpenGLView()->getFrameSize().width;
    // The expected travel depends on the window's width, so it is computed here and rounded to the
    // nearest tenth instead of being written as a constant.
    const int fromSensitivity = static_cast<int>(std::lround(mousesens::cmForSensitivity(2.f, 800, width) * 10));
    const std::vector<Case> cases = {
        {346, 35, 1.f, 346},             // this version's value wins over the rounded one
        {0, 17, 1.f, 170},               // an older version's whole cm is carried over
        {0, 0, 2.f, fromSensitivity},    // nothing chosen yet: what the sensitivity gives
        {-20, 12, 1.f, 120},             // a broken value falls back to the whole cm
        {0, 900, 1.f, 500},              // out of range: the largest travel
    };
    UserData* store = UserData::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tenths << " tenths, " << c.wholeCm << " cm");
        store->setValue(MouseCmTenthsPerWidth, c.tenths);
        store->setValue(MouseCmPerWidth, c.wholeCm);
        store->setFloatValue(Sensitivity, c.sensitivity);
        OperationSelector* sel = open()->getOperationSelector();
        EXPECT_EQ(OperationSelector::getMouseCmTenths(), c.shown);
        char shown[64];
        std::snprintf(shown, sizeof shown, text("每屏宽%.1f厘米").c_str(), c.shown / 10.0);
        EXPECT_EQ(sel->getCmLabel()->getString(), shown);
    }

    struct Step {
        int from, by;
        bool fine;
        int to;
    };
    // A coarse step goes to the next multiple of 5 tenths in its direction and does not simply add
    // 5: 346 goes up to 350 or down to 345, while 345, already on the grid, goes to 350 or 340. A
    // fine step moves by exactly 1. The travel stops at 5 and at 500 without wrapping.
    const std::vector<Step> steps = {
        {346, 1, false, 350}, {346, -1, false, 345}, {345, -1, false, 340}, {345, 1, false, 350},
        {346, 1, true, 347},  {346, -1, true, 345},  {300, -1, true, 299},  {7, -1, false, 5},
        {5, -1, true, 5},     {498, 1, false, 500},  {500, 1, true, 500},
    };
    OperationSelector* sel = open()->getOperationSelector();
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.from << (s.by > 0 ? " up" : " down") << (s.fine ? " a tenth" : " a half"));
        // The value is written while the board is open, so stepCm must start from the store and
        // not from a number it remembers.
        store->setValue(MouseCmTenthsPerWidth, s.from);
        sel->stepCm(s.by, s.fine);
        EXPECT_EQ(store->getValue(MouseCmTenthsPerWidth), s.to);
        // Integer rounding to the nearest whole cm, halves upwards: 345 gives 35 and 299 gives 30.
        // The smallest travel, 5, gives 1, so it can't be mistaken for the 0 that means never
        // written.
        EXPECT_EQ(store->getValue(MouseCmPerWidth), (s.to + 5) / 10);
        // The shorter the travel, the higher the sensitivity, and the stored value is capped at
        // 10, so the expectation is capped too.
        EXPECT_NEAR(store->getFloatValue(Sensitivity),
                    std::fmin(mousesens::sensitivityForCm(s.to / 10.f, 800, width), 10.f), 1e-5f);
    }

    // The tenth buttons on the board.
    store->setValue(MouseCmTenthsPerWidth, 346);
    RvTextButton* up = sel->getCmFineButton(1);
    ASSERT_NE(up, nullptr);
    tap(up->getParent()->convertToWorldSpace(up->getPosition()));
    step();
    EXPECT_EQ(store->getValue(MouseCmTenthsPerWidth), 347);
    char shown[64];
    std::snprintf(shown, sizeof shown, text("每屏宽%.1f厘米").c_str(), 34.7);
    EXPECT_EQ(sel->getCmLabel()->getString(), shown);
    RvTextButton* down = sel->getCmFineButton(0);
    ASSERT_NE(down, nullptr);
    tap(down->getParent()->convertToWorldSpace(down->getPosition()));
    tap(down->getParent()->convertToWorldSpace(down->getPosition()));
    // Both taps land before the single step, and each must count: 347, 346, 345. Half-cm steps
    // would have ended at 340.
    step();
    EXPECT_EQ(store->getValue(MouseCmTenthsPerWidth), 345);
}

}  // namespace
