// Mouse-look on the desktop: the captured pointer aims as a drag of the same
// distance would, the left button fires, and the capture follows the run
// (playing holds it; Escape, the pause board, the end and leaving free it).
#include <cstdio>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "data/MouseSensitivity.h"
#include "devtools/LookReport.h"
#include "engine/core/EventDispatcher.h"

using namespace eng;

namespace sessiontest {
namespace {

GLView* view() { return Director::getInstance()->getOpenGLView(); }

// The core event the runtime sends for a motion of the captured pointer.
void relative(const Vec2& d) {
    EventMouse ev(EventMouse::MouseEventType::RELATIVE);
    ev.setDelta(d);
    Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
}

void sdlRelative(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 400;
    e.motion.y = 300;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    SdlInput::getInstance()->handleEvent(e, view());
}

void sdlLeftDown() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.x = 400;
    e.button.y = 300;
    SdlInput::getInstance()->handleEvent(e, view());
}

class MouseLookTest : public SessionTest {
public:
    void startLooking(float sensitivity) {
        store()->setValue(OperationType, 0);
        store()->setValue(GuideDone, 1);
        store()->setValue(MouseLook, 1);
        store()->setFloatValue(Sensitivity, sensitivity);
        startRun(JiChu, 1);
        ASSERT_TRUE(untilStarted());
        run()->getEnemyCreator()->removeAllEnemys();
    }
    static Vec2 map() { return run()->getGameMap()->getPosition(); }
};

struct LookCase {
    float sensitivity;
    Vec2 distance;  // design points, y up; whole pixels so the drag itself is exact
    int steps;      // the motion comes in this many equal parts
};

TEST_F(MouseLookTest, MotionMovesTheMapAsADragOfTheSameDistance) {
    const std::vector<LookCase> cases = {
        {1.f, Vec2(40, 0), 1},       {3.f, Vec2(0, -25), 4},       {0.5f, Vec2(33, 17), 100},
        {7.5f, Vec2(-6, 3), 250}, {2.f, Vec2(7, -3), 3}, {0.1f, Vec2(90, -60), 1000},
    };
    startLooking(1.f);
    GameOperation* op = run()->getGameOperation();
    ASSERT_TRUE(view()->isPointerCaptured());
    for (const LookCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "sensitivity " << c.sensitivity << " distance " << c.distance.x << ","
                                        << c.distance.y << " in " << c.steps);
        op->setSensivityValue(c.sensitivity);
        // The drag, with the pointer free (a held pointer makes no touches).
        op->setPointerCaptured(false);
        const Vec2 beforeDrag = map();
        h().drag(centre(), centre() + c.distance, 4);
        const Vec2 dragged = map() - beforeDrag;
        ASSERT_GT(dragged.length(), 0.f);
        EXPECT_NEAR(dragged.x, -c.distance.x * c.sensitivity * GameOperation::kDragFactor, 0.01f);

        op->setPointerCaptured(true);
        const Vec2 beforeLook = map();
        const Vec2 part = c.distance * (1.f / static_cast<float>(c.steps));
        for (int i = 0; i < c.steps; ++i) relative(part);
        const Vec2 looked = map() - beforeLook;
        EXPECT_NEAR(looked.x, dragged.x, 0.01f + std::fabs(dragged.x) * 1e-4f);
        EXPECT_NEAR(looked.y, dragged.y, 0.01f + std::fabs(dragged.y) * 1e-4f);
    }
}

TEST_F(MouseLookTest, TheRuntimeTurnsCapturedMotionIntoLookAndTheLeftButtonIntoAShot) {
    startLooking(2.f);
    ASSERT_TRUE(view()->isPointerCaptured());
    GameData* d = GameData::getInstance();
    // Counts in window pixels become design points as a drag's positions do.
    const Vec2 a = view()->convertFromWindow(400, 300), b = view()->convertFromWindow(430, 290);
    const Vec2 before = map();
    sdlRelative(30, -10);
    const Vec2 moved = map() - before;
    EXPECT_NEAR(moved.x, -(b - a).x * 2.f * GameOperation::kDragFactor, 0.01f);
    EXPECT_NEAR(moved.y, -(b - a).y * 2.f * GameOperation::kDragFactor, 0.01f);

    const int shots = d->shotCount;
    const Vec2 aimed = map();
    sdlLeftDown();
    h().frames(1);
    EXPECT_EQ(d->shotCount, shots + 1);
    // No touch was made: nothing dragged, no button pressed.
    EXPECT_EQ(SdlInput::getInstance()->getActiveTouchCount(), 0u);
    EXPECT_EQ(map(), aimed);
}

TEST_F(MouseLookTest, EscapeFreesThePointerAndPausesResumingHoldsItAgain) {
    startLooking(1.f);
    ASSERT_TRUE(view()->isPointerCaptured());
    h().key(SDLK_ESCAPE);
    EXPECT_TRUE(run()->getPaused());
    EXPECT_FALSE(view()->isPointerCaptured());
    // Paused, motion does not aim.
    const Vec2 still = map();
    relative(Vec2(50, 0));
    EXPECT_EQ(map(), still);
    // Enter on the board's first choice, Resume.
    h().key(SDLK_RETURN);
    ASSERT_FALSE(run()->getPaused());
    EXPECT_TRUE(view()->isPointerCaptured());
    // Leaving the run frees it.
    leaveByKeys();
    until([] { return sceneType() != Game; }, 3);
    EXPECT_NE(sceneType(), Game);
    EXPECT_FALSE(view()->isPointerCaptured());
}

TEST_F(MouseLookTest, TheEndOfTheRunFreesThePointer) {
    startLooking(1.f);
    ASSERT_TRUE(view()->isPointerCaptured());
    until([] { return run()->getGameStopped(); }, 120);
    ASSERT_TRUE(run()->getGameStopped());
    EXPECT_FALSE(view()->isPointerCaptured());
    const Vec2 still = map();
    relative(Vec2(50, 0));
    EXPECT_EQ(map(), still);
}

TEST_F(MouseLookTest, OffByDefaultAndNeverForTheAutoPlayer) {
    store()->setValue(OperationType, 0);
    store()->setValue(GuideDone, 1);
    EXPECT_EQ(store()->getValue(MouseLook), 0);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    EXPECT_FALSE(run()->getGameOperation()->isMouseLook());
    EXPECT_FALSE(view()->isPointerCaptured());
    leaveByKeys();
    until([] { return sceneType() != Game; }, 3);

    store()->setValue(MouseLook, 1);
    GameData::getInstance()->autoPlay = true;
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    EXPECT_TRUE(run()->getGameOperation()->isMouseLook());
    EXPECT_FALSE(view()->isPointerCaptured());
}

// What a window run logs for whoever drives it from outside: the pointer's
// state, the field's offset and the targets from the crosshair, in window pixels.
TEST_F(MouseLookTest, TheLookReportSaysWhereTheFieldAndTheTargetsAre) {
    startLooking(2.f);
    const Vec2 offset(150, -60);  // world units, y up
    RefPtr<EnemyNode> target = targetAtCrosshair(offset);
    ASSERT_TRUE(target);
    auto px = [](const Vec2& d) { return view()->convertToWindow(d) - view()->convertToWindow(Vec2::ZERO); };
    auto pair = [](const Vec2& p, const char* format) {
        char buf[64];
        std::snprintf(buf, sizeof buf, format, double(p.x), double(p.y));
        return std::string(buf);
    };
    const std::string first = LookReport::describe(run(), view());
    EXPECT_EQ(first.rfind("look: captured=1 paused=0 field=0.0,0.0 sensitivity=2.00 ", 0), 0u) << first;
    EXPECT_NE(first.find("targets=" + pair(px(offset), "%.0f,%.0f")), std::string::npos) << first;

    // Half the way there by mouse: the field and the target move by what the
    // drag rule gives, in window pixels.
    const Vec2 before = map();
    relative(offset * (0.5f / (2.f * GameOperation::kDragFactor)));
    const Vec2 moved = map() - before;
    const std::string after = LookReport::describe(run(), view());
    EXPECT_NE(after.find("field=" + pair(px(moved), "%.1f,%.1f")), std::string::npos) << after;
    EXPECT_NE(after.find("targets=" + pair(px(offset * 0.5f), "%.0f,%.0f")), std::string::npos) << after;

    h().key(SDLK_ESCAPE);
    EXPECT_EQ(LookReport::describe(run(), view()).rfind("look: captured=0 paused=1 ", 0), 0u);
    // Without mouse-look there is nothing to say. Leave is up from Resume.
    h().key(SDLK_UP);
    h().key(SDLK_RETURN);
    until([] { return sceneType() != Game; }, 3);
    store()->setValue(MouseLook, 0);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    EXPECT_EQ(LookReport::describe(run(), view()), "");
}

struct CmCase {
    float cm, dpi, width;
};

TEST(MouseSensitivityTest, CmPerWidthAndSensitivityRoundTrip) {
    const std::vector<CmCase> cases = {
        {10, 800, 1920}, {25.4f, 400, 1280}, {3.5f, 1600, 1920}, {60, 3200, 1280}, {17, 1000, 2560},
        // tenths as players carry them
        {34.6f, 800, 1920}, {0.5f, 400, 1280}, {12.3f, 1600, 2560}, {49.9f, 3200, 1920},
    };
    for (const CmCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cm << " cm at " << c.dpi << " dpi over " << c.width);
        const float s = mousesens::sensitivityForCm(c.cm, c.dpi, c.width);
        ASSERT_GT(s, 0.f);
        // cm of travel gives this many counts; moved by the drag's rule they cross the width.
        const float counts = c.cm / 2.54f * c.dpi;
        EXPECT_NEAR(counts * s * GameOperation::kDragFactor, c.width, c.width * 1e-5f);
        EXPECT_NEAR(mousesens::cmForSensitivity(s, c.dpi, c.width), c.cm, c.cm * 1e-5f);
    }
    // An inch at 400 dpi over 480 pixels: 400 counts x s x 1.2 = 480 gives 1.
    EXPECT_NEAR(mousesens::sensitivityForCm(2.54f, 400, 480), 1.f, 1e-6f);
    EXPECT_FLOAT_EQ(mousesens::sensitivityForCm(0, 800, 1920), 0.f);
    EXPECT_FLOAT_EQ(mousesens::sensitivityForCm(10, -1, 1920), 0.f);
    EXPECT_FLOAT_EQ(mousesens::cmForSensitivity(NAN, 800, 1920), 0.f);
}

}  // namespace
}  // namespace sessiontest
