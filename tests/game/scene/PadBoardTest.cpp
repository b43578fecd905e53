// The controller and gyro settings: their button on the control settings
// shows only while a pad is there, and their board steps and stores each
// setting, worked by a pad's D-pad and buttons as by the keys.
#include <SDL.h>

#include <string>

#include "ControlsFixture.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/core/InputTap.h"
#include "scene/GameSettingLayer.h"
#include "scene/KelDialog.h"
#include "scene/OperationSelector.h"
#include "scene/PadBoard.h"
#include "support/VirtualPad.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// Drives the settings through a virtual pad or direct calls, then checks both the stored integers
// and the text on the board.
class PadBoardTest : public controlstest::ControlsTest {
protected:
    // Pad events are pumped first, so the step that follows already runs with them delivered.
    void pump() {
        VirtualPad::pump();
        step();
    }
    // Press and release each get their own pump, so the game sees the button down for a step
    // before it comes up.
    void press(VirtualPad& pad, int button) {
        pad.button(button, true);
        pump();
        pad.button(button, false);
        pump();
    }
    static KelDialog* topBoard() { return KelDialog::topOn(Director::getInstance()->getRunningScene()); }
    // A node's position is in its parent's space, so the parent does the conversion; the node must
    // already have a parent.
    static Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
};

TEST_F(PadBoardTest, TheButtonShowsWhileAPadIsThere) {
    GameSettingLayer* d = GameSettingLayer::create();
    ASSERT_NE(d, nullptr);
    d->runEnter();
    step();
    OperationSelector* sel = d->getOperationSelector();
    ASSERT_NE(sel->getPadButton(), nullptr);
    // A gyro reported without a pad also keeps the button up, so the no-pad checks compare with
    // this value instead of assuming false.
    const bool gyro = InputTap::getInstance()->hasGyro();
    EXPECT_EQ(sel->getPadButton()->isVisible(), gyro);

    VirtualPad pad;
    ASSERT_TRUE(pad.attach());
    pump();
    EXPECT_TRUE(sel->getPadButton()->isVisible());
    pad.detach();
    pump();
    EXPECT_EQ(sel->getPadButton()->isVisible(), gyro);
    // The same pad is attached again because the tap below needs the button visible even where
    // there is no gyro.
    ASSERT_TRUE(pad.attach());
    pump();
    ASSERT_TRUE(sel->getPadButton()->isVisible());

    tap(worldOf(sel->getPadButton()));
    advance(0.5f);
    EXPECT_NE(dynamic_cast<PadBoard*>(topBoard()), nullptr);
}

TEST_F(PadBoardTest, RowsStepTheirSettingsWithinTheirRanges) {
    UserData* store = UserData::getInstance();
    PadBoard* b = PadBoard::create();
    ASSERT_NE(b, nullptr);
    b->runEnter();
    step();
    // The gyro row shows translated words, so the expected text is looked up in the current
    // language.
    const std::string on = LanguageService::getInstance()->getText("开");
    const std::string off = LanguageService::getInstance()->getText("关");
    // The defaults, shown.
    const std::string defaults[PadBoard::kRowCount] = {"1.0", "15%", "2.0", off, "1.0"};
    for (int r = 0; r < PadBoard::kRowCount; ++r) EXPECT_EQ(b->getValueLabel(r)->getString(), defaults[r]) << r;

    struct Case {
        // The row is changed times times in direction dir; stored is the integer kept under key,
        // and shown is its text, such as 15 as "1.5".
        int row, dir, times;
        UserDataType key;
        int stored;
        std::string shown;
    };
    // The order matters, since each case starts from the value the one before left. The dead zone
    // moves by 5: two steps take 15 to 25, seven more would reach 60 but stop at 50, and twelve
    // down stop at 0.
    const Case cases[] = {
        {PadBoard::StickSensitivity, 1, 5, PadStickSensitivity, 15, "1.5"},
        {PadBoard::StickSensitivity, -1, 16, PadStickSensitivity, 1, "0.1"},  // held at its bound
        {PadBoard::DeadZone, 1, 2, PadDeadZone, 25, "25%"},
        {PadBoard::DeadZone, 1, 7, PadDeadZone, 50, "50%"},
        {PadBoard::DeadZone, -1, 12, PadDeadZone, 0, "0%"},
        {PadBoard::Curve, -1, 10, PadCurve, 10, "1.0"},
        {PadBoard::Curve, 1, 32, PadCurve, 40, "4.0"},
        {PadBoard::Gyro, 1, 1, GyroOn, 1, on},
        {PadBoard::Gyro, -1, 1, GyroOn, 0, off},
        {PadBoard::GyroSensitivity, 1, 3, GyroSensitivity, 13, "1.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " by " << c.dir << " x" << c.times);
        for (int i = 0; i < c.times; ++i) b->change(c.row, c.dir);
        // Read straight after the steps with the board still open, so each change must reach the
        // store without a closing action.
        EXPECT_EQ(store->getValue(c.key), c.stored);
        EXPECT_EQ(b->getValueLabel(c.row)->getString(), c.shown);
    }
}

TEST_F(PadBoardTest, APadWorksTheBoard) {
    UserData* store = UserData::getInstance();
    VirtualPad pad;
    ASSERT_TRUE(pad.attach());
    pump();
    PadBoard* b = PadBoard::create();
    ASSERT_NE(b, nullptr);
    b->runEnter();
    advance(0.5f);
    // Down to the gyro row, right switches it on; a flick of the left stick steps too.
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(b->getSelectedRow(), PadBoard::Gyro);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    EXPECT_EQ(store->getValue(GyroOn), 1);
    press(pad, SDL_CONTROLLER_BUTTON_DPAD_UP);
    // One row up from the gyro is the curve, still at its default 20. Pushing the stick fully left
    // and centring it again must count as a single step, giving 19.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, -1.f);
    pump();
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0.f);
    pump();
    EXPECT_EQ(store->getValue(PadCurve), 19);
    // B is back: the board goes.
    press(pad, SDL_CONTROLLER_BUTTON_B);
    advance(0.5f);
    EXPECT_EQ(dynamic_cast<PadBoard*>(topBoard()), nullptr);
}

}  // namespace
