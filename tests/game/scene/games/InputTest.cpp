// Aiming and firing in a run: shoot buttons, the split halves, the desktop's
// second trigger, the guide, tilt from readings and from the arrow keys, and
// input that comes at the wrong moment.
#include <functional>
#include <string>

#include "SessionFixture.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/GameAcceleration.h"
#include "scene/games/GuideNode.h"

using namespace eng;

namespace sessiontest {
namespace {

Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

void holdKey(AppHarness& h, int key, double seconds) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
    h.advance(seconds);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
    h.frames(1);
}

void windowEvent(int which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(which);
    SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
}

TEST_F(SessionTest, ShootButtonsFireWhileTouchIsOff) {
    store()->setValue(OperationType, 0);
    store()->setValue(GuideDone, 1);
    startRun(Main, 1);
    ASSERT_TRUE(untilStarted());
    GameOperation* op = run()->getGameOperation();
    ASSERT_EQ(op->getShootButtonCount(), 2);
    Node* button = op->getRightShootButton();
    ASSERT_NE(button, nullptr);
    const Vec2 at = worldOf(button);

    run()->getEnemyCreator()->removeAllEnemys();
    run()->onEnemyAttacked();
    ASSERT_FALSE(op->getEnableTouch());
    GameData* d = GameData::getInstance();
    const int shots = d->shotCount, misses = d->missCount;
    const Vec2 map = run()->getGameMap()->getPosition();
    h().tap(at);
    EXPECT_EQ(d->shotCount, shots + 1);
    EXPECT_EQ(d->missCount, misses + 1);
    // The finger on the button is the aiming finger too, but touch is off:
    // once the shake is over, a drag still does not aim.
    h().advance(0.85);
    ASSERT_TRUE(run()->getUnderAttack());
    const Vec2 shaken = run()->getGameMap()->getPosition();
    EXPECT_NEAR(shaken.distance(map), 0, 0.5);
    h().drag(at, at + Vec2(80, 0), 4);
    EXPECT_EQ(run()->getGameMap()->getPosition(), shaken);

    // After the run has stopped the button still fires (and counts).
    until([] { return run()->getGameStopped(); }, 3);
    ASSERT_TRUE(run()->getGameStopped());
    const int stoppedShots = d->shotCount;
    h().tap(at);
    EXPECT_EQ(d->shotCount, stoppedShots + 1);
}

TEST_F(SessionTest, AFingerOnAShootButtonAlsoAims) {
    store()->setValue(OperationType, 0);
    store()->setValue(GuideDone, 1);
    store()->setFloatValue(Sensitivity, 1.f);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    Node* button = run()->getGameOperation()->getRightShootButton();
    ASSERT_NE(button, nullptr);
    const Vec2 at = worldOf(button);
    const int shots = GameData::getInstance()->shotCount;
    const Vec2 map = run()->getGameMap()->getPosition();
    h().press(at);
    h().frames(1);
    h().moveTo(at + Vec2(0, 10));
    h().frames(1);
    h().release(at + Vec2(0, 10));
    h().frames(1);
    EXPECT_EQ(GameData::getInstance()->shotCount, shots + 1);
    EXPECT_NEAR((run()->getGameMap()->getPosition() - map).y, -12, 0.5);
}

TEST_F(SessionTest, SplitHalvesAimAndShoot) {
    store()->setValue(OperationType, 1);
    store()->setValue(ShootOnLeft, 0);
    store()->setValue(GuideDone, 1);
    store()->setFloatValue(Sensitivity, 2.f);
    startRun(JiChu, 1);
    GameOperation* op = run()->getGameOperation();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 left(win.width * 0.25f, win.height * 0.5f), right(win.width * 0.75f, win.height * 0.5f);
    GameData* d = GameData::getInstance();

    // Before the start a tap on the shooting half does nothing.
    h().tap(right);
    EXPECT_EQ(d->shotCount, 0);
    ASSERT_TRUE(untilStarted());
    EXPECT_EQ(op->getShootButtonCount(), 0);

    h().tap(right);
    EXPECT_EQ(d->shotCount, 1);
    // A drag that begins on the shooting half never aims.
    const Vec2 map = run()->getGameMap()->getPosition();
    h().drag(right, left, 5);
    EXPECT_EQ(run()->getGameMap()->getPosition(), map);
    h().drag(left, left + Vec2(50, 0), 5);
    EXPECT_NEAR((run()->getGameMap()->getPosition() - map).x, -50 * 2.f * 1.2f, 0.5);

    // Dragging with the left button and firing with the right button at once.
    const int shots = d->shotCount;
    h().press(left);
    h().frames(1);
    h().moveTo(left + Vec2(20, 0));
    h().frames(1);
    rightClick();
    h().key(SDLK_SPACE);
    h().moveTo(left + Vec2(40, 0));
    h().frames(1);
    h().release(left + Vec2(40, 0));
    h().frames(1);
    EXPECT_EQ(d->shotCount, shots + 2);
    EXPECT_NEAR((run()->getGameMap()->getPosition() - map).x, -90 * 2.f * 1.2f, 0.5);

    // With the sides swapped the left half shoots.
    store()->setValue(ShootOnLeft, 1);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    const int before = d->shotCount;
    h().tap(left);
    EXPECT_EQ(d->shotCount, before + 1);
    h().tap(right);
    EXPECT_EQ(d->shotCount, before + 1);
}

TEST_F(SessionTest, GuideSwallowsTheFirstTouch) {
    store()->setValue(OperationType, 1);
    store()->setValue(ShootOnLeft, 0);
    store()->setValue(GuideDone, 0);
    startRun(Main, 1);
    GameLayerBase* layer = run();
    ASSERT_NE(layer->getGuideNode(), nullptr);
    // Nothing else of the run is there yet and nothing starts while the guide shows.
    EXPECT_EQ(layer->getGameOperation(), nullptr);
    EXPECT_EQ(layer->getAimNode(), nullptr);
    h().advance(5);
    EXPECT_FALSE(layer->getRunStarted());

    const Size win = Director::getInstance()->getWinSize();
    const Vec2 shootHalf(win.width * 0.75f, win.height * 0.5f);
    h().tap(shootHalf);
    EXPECT_EQ(layer->getGuideNode(), nullptr);
    EXPECT_EQ(GameData::getInstance()->shotCount, 0);
    ASSERT_NE(layer->getGameOperation(), nullptr);
    ASSERT_NE(layer->getAimNode(), nullptr);
    ASSERT_TRUE(untilStarted());
    h().tap(shootHalf);
    EXPECT_EQ(GameData::getInstance()->shotCount, 1);
}

TEST_F(SessionTest, NoGuideForTheAutoPlayerTheSensitivityTestOrButtons) {
    store()->setValue(GuideDone, 0);
    store()->setValue(OperationType, 0);
    startRun(Main, 1);
    EXPECT_EQ(run()->getGuideNode(), nullptr);
    store()->setValue(OperationType, 1);
    startRun(Sensivity, 3);
    EXPECT_EQ(run()->getGuideNode(), nullptr);
    GameData::getInstance()->autoPlay = true;
    startRun(Main, 1);
    EXPECT_EQ(run()->getGuideNode(), nullptr);
}

TEST_F(SessionTest, TiltFromReadingsAndFromTheArrowKeys) {
    store()->setValue(GuideDone, 1);
    store()->setValue(TiltOn, 1);
    store()->setFloatValue(TiltSensitivity, 2.f);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    GameAcceleration* tilt = run()->getGameAcceleration();
    ASSERT_NE(tilt, nullptr);
    EXPECT_FLOAT_EQ(tilt->getSensitivity(), 2.f);
    GameMap* map = run()->getGameMap();

    // A fresh start: the first reading is the rest pose (here the arrow keys'
    // level reading, there being no sensor); a tilt moves the map by 20 x
    // sensitivity per reading against it.
    tilt->start();
    h().tilt(0.1f, 0.2f, -0.97f);
    EXPECT_TRUE(tilt->isStarted());
    const Vec2 rest = map->getPosition();
    h().tilt(0.1f, 0.2f, -0.97f);
    EXPECT_EQ(map->getPosition(), rest);
    h().tilt(0.2f, 0.15f, -0.97f);
    const Vec2 step = map->getPosition() - rest;
    EXPECT_NEAR(step.x, -0.1f * 20 * 2, 1e-3);
    EXPECT_NEAR(step.y, 0.05f * 20 * 2, 1e-3);

    // No sensor here: holding the right arrow tilts, so the map runs left
    // (the crosshair travels right across the field) and stops with the key.
    tilt->start();
    h().frames(2);
    const Vec2 before = map->getPosition();
    holdKey(h(), SDLK_RIGHT, 1.0);
    const Vec2 after = map->getPosition();
    EXPECT_LT(after.x, before.x - 50);
    EXPECT_NEAR(after.y, before.y, 1e-3);
    h().advance(0.5);  // the tilt eases back to rest
    const Vec2 settled = map->getPosition();
    h().advance(0.5);
    EXPECT_EQ(map->getPosition(), settled);

    // A gamepad's motion sensor (m/s², SDL's sign): its readings take over from the keys.
    auto padReading = [](float x, float y, float z) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERSENSORUPDATE;
        e.csensor.sensor = SDL_SENSOR_ACCEL;
        e.csensor.data[0] = x;
        e.csensor.data[1] = y;
        e.csensor.data[2] = z;
        SdlInput::getInstance()->handleEvent(e, Director::getInstance()->getOpenGLView());
    };
    tilt->start();
    padReading(0, 0, SDL_STANDARD_GRAVITY);
    h().frames(1);
    const Vec2 padRest = map->getPosition();
    padReading(-0.25f * SDL_STANDARD_GRAVITY, 0, 0.97f * SDL_STANDARD_GRAVITY);
    h().frames(1);
    EXPECT_NEAR((map->getPosition() - padRest).x, -0.25f * 20 * 2, 1e-3);
    h().advance(0.5);  // no new reading: the keys stay quiet, the map stays
    EXPECT_NEAR((map->getPosition() - padRest).x, -0.25f * 20 * 2, 1e-3);

    // Switched off in the settings: no tilt input in the next run.
    store()->setValue(TiltOn, 0);
    startRun(JiChu, 1);
    EXPECT_EQ(run()->getGameAcceleration(), nullptr);
}

// Shots, touches, tilt and the back key at every moment of a run.
TEST_F(SessionTest, InputAtAnyMomentOfARun) {
    store()->setValue(OperationType, 1);
    store()->setValue(GuideDone, 1);
    struct Moment {
        const char* what;
        std::function<void(SessionTest&)> reach;
        SceneType afterBack;
        // Escape opens the pause board, whose Leave then goes.
        bool pauses = true;
    };
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 left(win.width * 0.25f, win.height * 0.5f), right(win.width * 0.75f, win.height * 0.5f);
    const Moment moments[] = {
        // The screen takes no input while it animates in: the back key is lost, the run goes on.
        {"entry animation", [](SessionTest& t) { t.h().frames(3); }, Game, false},
        {"ready countdown", [](SessionTest& t) { t.h().advance(1.5); }, Home},
        {"running", [](SessionTest& t) { ASSERT_TRUE(t.untilStarted()); }, Home},
        {"attack landing",
         [](SessionTest& t) {
             ASSERT_TRUE(t.untilStarted());
             run()->onEnemyAttacked();
             t.h().advance(0.3);
         },
         Home},
        {"end mark",
         [](SessionTest& t) {
             ASSERT_TRUE(t.untilStarted());
             run()->onTimeOver();
             t.h().advance(1);
         },
         Home, false},
        {"exit animation after game over",
         [](SessionTest& t) {
             ASSERT_TRUE(t.untilStarted());
             run()->onTimeOver();
             t.until([] { return run()->getGameOver(); }, 3);
             ASSERT_TRUE(run()->getGameOver());
         },
         GameOver, false},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        startRun(Main, 1);
        m.reach(*this);
        if (HasFatalFailure()) return;
        h().tap(right);
        h().drag(left, left + Vec2(30, 10), 3);
        h().key(SDLK_SPACE);
        rightClick();
        h().tilt(0.3f, 0.1f, -0.9f);
        h().frames(2);
        if (m.pauses) {
            h().key(SDLK_ESCAPE);
            ASSERT_TRUE(run() && run()->getPaused());
            h().key(SDLK_UP);
            h().key(SDLK_RETURN);
        } else {
            h().key(SDLK_ESCAPE);
        }
        until([&] { return sceneType() == m.afterBack; }, 3);
        EXPECT_EQ(sceneType(), m.afterBack);
        h().advance(3);  // whatever was pending (marks, calls) finds no run to end
        EXPECT_EQ(sceneType(), m.afterBack);
        if (sceneType() != Home) {
            SceneManager::getInstance()->gotoScene(Home);
            h().frames(2);
        }
    }
}

TEST_F(SessionTest, BackgroundFreezesARun) {
    store()->setValue(GuideDone, 1);
    store()->setValue(OperationType, 1);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    h().advance(2.2);
    DownTimeNode* clock = run()->getDownTimeNode();
    const int left = clock->getCurrentTime();
    const size_t targets = run()->getEnemyCreator()->getEnemyNodes().size();
    windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_FALSE(Director::getInstance()->isAnimating());
    h().advance(5);
    EXPECT_EQ(clock->getCurrentTime(), left);
    EXPECT_EQ(run()->getEnemyCreator()->getEnemyNodes().size(), targets);
    // A tap or key while away changes nothing either.
    const Rect shootHalf = run()->getGameOperation()->getShootArea();
    const Vec2 inShootHalf(shootHalf.getMidX(), shootHalf.getMidY());
    h().tap(inShootHalf);
    h().key(SDLK_SPACE);
    EXPECT_EQ(GameData::getInstance()->shotCount, 0);
    windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(Director::getInstance()->isAnimating());
    // Back in front, the run waits on its pause board until resumed.
    ASSERT_TRUE(run()->getPaused());
    h().advance(2);
    EXPECT_EQ(clock->getCurrentTime(), left);
    h().key(SDLK_ESCAPE);
    ASSERT_FALSE(run()->getPaused());
    h().advance(1.05);
    EXPECT_EQ(clock->getCurrentTime(), left - 1);
    EXPECT_FALSE(run()->getGameStopped());
    h().tap(inShootHalf);
    EXPECT_EQ(GameData::getInstance()->shotCount, 1);
}

}  // namespace
}  // namespace sessiontest
