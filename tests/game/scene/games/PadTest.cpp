// Playing a run with a game controller (SDL's virtual joystick, mapped by
// SDL's own controller layer): the right stick moves the field at a speed,
// the right trigger and A fire, B and Start pause, the D-pad and A work the
// pause board, the gyroscope aims when switched on, and a pad pulled or
// plugged mid-run leaves the run as it was.
#include <vector>

#include "SessionFixture.h"
#include "data/PadAim.h"
#include "scene/PauseBoard.h"
#include "scene/KelDialog.h"
#include "support/VirtualPad.h"

using namespace eng;

namespace sessiontest {
namespace {

class PadRunTest : public SessionTest {
public:
    void SetUp() override {
        SessionTest::SetUp();
        ASSERT_TRUE(pad.attach());
        step();
    }
    // SDL's queue into the input, then one frame.
    void step(int frames = 1) {
        VirtualPad::pump();
        h().frames(frames);
    }
    void start(EnemyModeType mode) {
        store()->setValue(OperationType, 0);
        store()->setValue(GuideDone, 1);
        startRun(mode, 1);
        ASSERT_TRUE(untilStarted());
        run()->getEnemyCreator()->removeAllEnemys();
    }
    void press(int button) {
        pad.button(button, true);
        step();
        pad.button(button, false);
        step();
    }
    static Vec2 map() { return run()->getGameMap()->getPosition(); }
    static PauseBoard* board() {
        return dynamic_cast<PauseBoard*>(KelDialog::topOn(Director::getInstance()->getRunningScene()));
    }

    VirtualPad pad;
};

TEST_F(PadRunTest, TheRightStickMovesTheFieldAtItsSpeed) {
    store()->setValue(PadDeadZone, 20);
    store()->setValue(PadCurve, 10);
    store()->setValue(PadStickSensitivity, 20);
    start(JiChu);
    struct Case {
        float x, y;  // SDL's stick, y down
        Vec2 speed;  // the aim's, design points a second, y up
    };
    const float full = padaim::kMaxStickSpeed * 2.f;
    const Case cases[] = {
        {0.1f, 0.f, Vec2(0, 0)},  // inside the dead zone
        {0.6f, 0.f, Vec2(0.5f * full, 0)},
        {0.f, -1.f, Vec2(0, full)},
        {-1.f, 0.f, Vec2(-full, 0)},
        {0.f, 0.6f, Vec2(0, -0.5f * full)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, c.x);
        pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, c.y);
        VirtualPad::pump();
        const Vec2 before = map();
        h().frames(6);
        const Vec2 moved = map() - before;
        // The field moves against the aim, as under a dragging finger.
        EXPECT_NEAR(moved.x, -c.speed.x * 0.1f, 0.5f);
        EXPECT_NEAR(moved.y, -c.speed.y * 0.1f, 0.5f);
    }
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, 0);
    step();
    const Vec2 still = map();
    h().frames(10);
    EXPECT_EQ(map(), still);
}

TEST_F(PadRunTest, StickGyroAndDragAddUp) {
    store()->setValue(PadDeadZone, 0);
    store()->setValue(PadCurve, 10);
    store()->setValue(GyroOn, 1);
    store()->setFloatValue(Sensitivity, 1.f);
    start(JiChu);
    const Vec2 before = map();
    // Over 6 frames: the stick at half right, the pad turning up at 0.5 rad/s,
    // and a finger dragging 30 points left.
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.5f);
    VirtualPad::pump();
    h().press(centre());
    for (int i = 1; i <= 6; ++i) {
        pad.gyro(0.5f, 0, 0);
        VirtualPad::pump();
        h().moveTo(centre() - Vec2(5.f * i, 0));
        h().frames(1);
    }
    h().release(centre() - Vec2(30, 0));
    const Vec2 moved = map() - before;
    const float stick = 0.5f * padaim::kMaxStickSpeed * 0.1f;
    const float drag = 30 * GameOperation::kDragFactor;
    const float gyro = 0.5f * padaim::kGyroPointsPerRadian * 0.1f;
    EXPECT_NEAR(moved.x, -stick + drag, 0.5f);
    EXPECT_NEAR(moved.y, -gyro, 0.5f);
}

TEST_F(PadRunTest, TheTriggerAndAFireAndKill) {
    start(JiChu);
    GameData* d = GameData::getInstance();
    const int shots = d->shotCount, kills = d->killCount;
    RefPtr<EnemyNode> target = targetAtCrosshair();
    ASSERT_TRUE(target);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    step(30);
    EXPECT_EQ(d->shotCount, shots + 1);  // held, it fires once
    EXPECT_GT(d->killCount, kills);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.4f);
    step();
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.9f);
    step();
    EXPECT_EQ(d->shotCount, shots + 1);  // not let go far enough
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
    step();
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    step();
    EXPECT_EQ(d->shotCount, shots + 2);
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(d->shotCount, shots + 3);
    EXPECT_FALSE(run()->getPaused());
}

TEST_F(PadRunTest, BAndStartPauseAndThePadWorksThePauseBoard) {
    start(JiChu);
    GameData* d = GameData::getInstance();
    press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_TRUE(run()->getPaused());
    ASSERT_NE(board(), nullptr);
    // Paused, the stick and the trigger do nothing.
    const int shots = d->shotCount;
    const Vec2 still = map();
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.f);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
    step(10);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.f);
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
    step();
    EXPECT_EQ(map(), still);
    EXPECT_EQ(d->shotCount, shots);
    // A takes the marked choice, Resume, and does not fire.
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_FALSE(run()->getPaused());
    EXPECT_EQ(d->shotCount, shots);

    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(run()->getPaused());
    press(SDL_CONTROLLER_BUTTON_START);
    EXPECT_FALSE(run()->getPaused());

    // The D-pad moves the mark: up from Resume is Leave.
    press(SDL_CONTROLLER_BUTTON_B);
    ASSERT_NE(board(), nullptr);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(board()->getMarked(), PauseBoard::Leave);
    press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(board()->getMarked(), PauseBoard::Resume);
    press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    press(SDL_CONTROLLER_BUTTON_A);
    until([] { return sceneType() != Game; }, 3);
    EXPECT_NE(sceneType(), Game);
}

TEST_F(PadRunTest, AStickLetGoWhilePausedDoesNotDriftAfterResume) {
    start(JiChu);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.f);
    step(3);
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_TRUE(run()->getPaused());
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 0.f);
    step(3);
    press(SDL_CONTROLLER_BUTTON_START);
    ASSERT_FALSE(run()->getPaused());
    const Vec2 resumed = map();
    h().frames(10);
    EXPECT_EQ(map(), resumed);
}

TEST_F(PadRunTest, AGyroscopePulledMidTurnStopsAtOnce) {
    store()->setValue(GyroOn, 1);
    start(JiChu);
    pad.gyro(0, 2.f, 0);
    step();
    pad.detach();
    VirtualPad::pump();
    const Vec2 at = map();
    h().frames(10);
    EXPECT_EQ(map(), at);
}

TEST_F(PadRunTest, PullingAndPluggingThePadMidRunLeavesTheRunAsItWas) {
    start(JiChu);
    GameOperation* op = run()->getGameOperation();
    // A finger holds a drag and the stick is pushed when the pad goes.
    h().press(centre());
    h().frames(1);
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.f);
    step(5);
    ASSERT_NE(op->getStick().x, 0.f);
    pad.detach();
    step();
    EXPECT_EQ(op->getStick(), Vec2(0, 0));
    const Vec2 at = map();
    h().frames(30);
    EXPECT_EQ(map(), at);  // no drift, no jump
    EXPECT_FALSE(run()->getPaused());
    EXPECT_FALSE(run()->getGameStopped());
    EXPECT_EQ(sceneType(), Game);
    // The finger still aims.
    h().moveTo(centre() + Vec2(10, 0));
    h().frames(1);
    EXPECT_LT(map().x, at.x);
    h().release(centre() + Vec2(10, 0));
    h().frames(1);

    ASSERT_TRUE(pad.attach());
    step();
    EXPECT_FALSE(run()->getPaused());
    const Vec2 back = map();
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, -1.f);
    step(6);
    EXPECT_GT(map().x, back.x);
    const int shots = GameData::getInstance()->shotCount;
    press(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(GameData::getInstance()->shotCount, shots + 1);
}

TEST_F(PadRunTest, TheGyroscopeAimsByTheAngleTurnedWhenSwitchedOn) {
    struct Case {
        int on;
        int tenths;
        float pitch, yaw;  // rad/s
        Vec2 aim;          // design points a second, y up
    };
    const float k = padaim::kGyroPointsPerRadian;
    const Case cases[] = {
        {0, 10, 1.f, 1.f, Vec2(0, 0)},  // off by default: readings do nothing
        {1, 10, 0.f, 0.5f, Vec2(-0.5f * k, 0)},
        {1, 25, -0.4f, 0.f, Vec2(0, -1.f * k)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "on " << c.on << " x" << c.tenths);
        if (run()) {
            leaveByKeys();
            until([] { return sceneType() != Game; }, 3);
        }
        store()->setValue(GyroOn, c.on);
        store()->setValue(GyroSensitivity, c.tenths);
        start(JiChu);
        EXPECT_EQ(run()->getGameOperation()->isGyroOn(), c.on != 0);
        const Vec2 before = map();
        // A reading a frame, as a paced gyroscope sends them.
        for (int i = 0; i < 12; ++i) {
            pad.gyro(c.pitch, c.yaw, 0.3f);
            step();
        }
        const Vec2 moved = map() - before;
        EXPECT_NEAR(moved.x, -c.aim.x * 0.2f, 0.5f);
        EXPECT_NEAR(moved.y, -c.aim.y * 0.2f, 0.5f);
        // A gyroscope that goes quiet stops moving it.
        const Vec2 quiet = map();
        h().frames(30);
        EXPECT_NEAR(map().distance(quiet), 0.f, std::fabs(c.aim.x + c.aim.y) * 0.1f + 0.01f);
    }
}

TEST_F(PadRunTest, AMainRunPlayedWithThePad) {
    start(Main);
    GameData* d = GameData::getInstance();
    for (int i = 0; i < 3; ++i) {
        RefPtr<EnemyNode> target = targetAtCrosshair();
        ASSERT_TRUE(target);
        pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1.f);
        step(2);
        pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0.f);
        step(20);
        if (i == 1) {
            pad.detach();
            step(30);
            ASSERT_TRUE(pad.attach());
            step();
        }
        EXPECT_FALSE(run()->getPaused());
        EXPECT_FALSE(run()->getGameStopped());
    }
    EXPECT_GT(d->killCount, 0);
    EXPECT_EQ(d->shotCount, 3);
    const Vec2 before = map();
    pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, 1.f);
    step(10);
    EXPECT_LT(map().x, before.x);
}

}  // namespace
}  // namespace sessiontest
