// Start-up, routing, the design area for every window shape, the resource
// folders, and the window itself.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SessionFixture.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/platform/FileUtils.h"
#include "engine/runtime/GLViewSDL.h"
#include "engine/runtime/ViewFactory.h"
#include "scene/AchievementChart.h"
#include "scene/BaseLayer.h"
#include "scene/HomeLayer.h"
#include "devtools/ButtonReport.h"
#include "scene/TrainingGameOverLayer.h"
#include "view/RvScaleButton.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/ScoreNode.h"
#include "engine/ui/MenuItem.h"

using namespace eng;

namespace sessiontest {
namespace {

// A node's box in world space.
Rect worldBox(Node* n) {
    const Rect b = n->getBoundingBox();
    Node* p = n->getParent();
    if (!p) return b;
    const Vec2 a = p->convertToWorldSpace(b.origin);
    const Vec2 c = p->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
    return Rect(std::min(a.x, c.x), std::min(a.y, c.y), std::fabs(c.x - a.x), std::fabs(c.y - a.y));
}

void collectItems(Node* n, std::vector<MenuItem*>& out) {
    if (!n->isVisible()) return;
    if (auto* item = dynamic_cast<MenuItem*>(n)) out.push_back(item);
    for (Node* c : n->getChildren()) collectItems(c, out);
}

bool inside(const Rect& box, const Size& win) {
    return box.origin.x >= -0.5f && box.origin.y >= -0.5f && box.getMaxX() <= win.width + 0.5f &&
           box.getMaxY() <= win.height + 0.5f;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.origin.x < b.getMaxX() - 0.5f && b.origin.x < a.getMaxX() - 0.5f && a.origin.y < b.getMaxY() - 0.5f &&
           b.origin.y < a.getMaxY() - 0.5f;
}

struct Shape {
    const char* what;
    int width, height;
    float designWidth, designHeight;
};

class ShapeTest : public SessionTest, public ::testing::WithParamInterface<Shape> {
public:
    AppHarness::Options options() const override {
        AppHarness::Options o = SessionTest::options();
        o.width = GetParam().width;
        o.height = GetParam().height;
        return o;
    }
};

// The design area keeps the window's shape with at least 1920 x 1080; every
// button of the home screen and the run's displays lie whole inside it.
TEST_P(ShapeTest, WholeScreenShowsInEveryWindowShape) {
    const Size win = Director::getInstance()->getWinSize();
    EXPECT_NEAR(win.width, GetParam().designWidth, 0.5);
    EXPECT_NEAR(win.height, GetParam().designHeight, 0.5);
    EXPECT_EQ(Director::getInstance()->getOpenGLView()->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);

    std::vector<MenuItem*> items;
    collectItems(h().scene(), items);
    ASSERT_FALSE(items.empty());
    for (size_t i = 0; i < items.size(); ++i) {
        const Rect a = worldBox(items[i]);
        EXPECT_TRUE(inside(a, win)) << "home button " << i << " at " << a.origin.x << "," << a.origin.y;
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(overlap(a, worldBox(items[j]))) << "home buttons " << i << " and " << j;
    }

    store()->setValue(GuideDone, 1);
    store()->setValue(OperationType, 0);
    startRun(Main, 1);
    ASSERT_TRUE(untilStarted());
    EXPECT_NEAR(Director::getInstance()->getWinSize().width, GetParam().designWidth, 0.5);
    GameLayerBase* layer = run();
    std::vector<Node*> hud = {layer->getAimNode(), layer->getDownTimeNode(), layer->getScoreNode()};
    std::vector<MenuItem*> buttons;
    collectItems(layer, buttons);
    EXPECT_EQ(buttons.size(), 3u);  // back and the two shoot buttons
    for (MenuItem* b : buttons) hud.push_back(b);
    for (Node* n : hud) {
        ASSERT_NE(n, nullptr);
        EXPECT_TRUE(inside(worldBox(n), win)) << worldBox(n).origin.x << "," << worldBox(n).origin.y;
    }
    // The crosshair is at the centre of whatever shape.
    EXPECT_NEAR(layer->getAimNode()->getWorldPosition().x, win.width / 2, 0.5);
    EXPECT_NEAR(layer->getAimNode()->getWorldPosition().y, win.height / 2, 0.5);
}

INSTANTIATE_TEST_SUITE_P(Windows, ShapeTest,
                         ::testing::Values(Shape{"16:9 laptop", 1280, 720, 1920, 1080},
                                           Shape{"16:10 laptop", 1280, 800, 1920, 1200},
                                           Shape{"20:9 phone", 2400, 1080, 2400, 1080},
                                           Shape{"2:1 phone", 1440, 720, 2160, 1080},
                                           Shape{"4:3 tablet", 1024, 768, 1920, 1440},
                                           Shape{"full HD", 1920, 1080, 1920, 1080}));

TEST_F(SessionTest, SearchPathsFollowTheStyleAndTheLanguage) {
    const std::vector<std::string>& paths = FileUtils::getInstance()->getSearchPaths();
    ASSERT_GE(paths.size(), 3u);
    EXPECT_EQ(paths.back(), "res/language/en");
    EXPECT_EQ(paths[1], "res");

    store()->setValue(Night, 0);
    SceneManager::getInstance()->resetSearchPaths();
    SceneManager::getInstance()->gotoScene(Home);
    h().frames(2);
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), "res/style/style_day");
    auto* screen = dynamic_cast<BaseLayer*>(h().scene()->getChildren().front());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getBackgroundColorNode(), nullptr);
    EXPECT_EQ(screen->getBackgroundColorNode()->getColor(), Color3B(244, 244, 244));

    store()->setValue(Night, 1);
    SceneManager::getInstance()->resetSearchPaths();
    SceneManager::getInstance()->gotoScene(Home);
    h().frames(2);
    EXPECT_EQ(FileUtils::getInstance()->getSearchPaths().front(), "res/style/style_night");
    screen = dynamic_cast<BaseLayer*>(h().scene()->getChildren().front());
    EXPECT_EQ(screen->getBackgroundColorNode()->getColor(), Color3B(0, 0, 0));
    EXPECT_EQ(SceneManager::getInstance()->getPreSceneType(), Home);
}

TEST_F(SessionTest, RoutesBetweenScreens) {
    EXPECT_EQ(SceneManager::getInstance()->getPreSceneType(), Loading);
    EXPECT_EQ(SceneManager::getInstance()->getLayer(static_cast<SceneType>(7)), nullptr);
    EXPECT_EQ(SceneManager::getInstance()->getLayer(static_cast<SceneType>(-1)), nullptr);
    for (SceneType t : {::Test, TrainingMode, GameOver, TrainingGameOver, Home}) {
        SceneManager::getInstance()->gotoScene(t);
        h().frames(2);
        EXPECT_EQ(sceneType(), t);
        ASSERT_EQ(h().scene()->getChildren().size(), 1u);
    }
    // Escape quits from home only; every other screen goes back.
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
    SceneManager::getInstance()->gotoScene(::Test);
    h().frames(2);
    h().key(SDLK_ESCAPE);
    EXPECT_EQ(sceneType(), Home);
    SceneManager::getInstance()->gotoScene(TrainingMode);
    h().frames(2);
    h().key(SDLK_ESCAPE);
    EXPECT_EQ(sceneType(), Home);
    EXPECT_FALSE(Director::getInstance()->isEndRequested());
    // A main result still counting has no back button yet and ignores the key; home quits.
    SceneManager::getInstance()->gotoScene(GameOver);
    h().frames(2);
    h().key(SDLK_ESCAPE);
    EXPECT_EQ(sceneType(), GameOver);
    SceneManager::getInstance()->gotoScene(Home);
    h().frames(2);
    h().key(SDLK_ESCAPE);
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

TEST_F(SessionTest, ADrillRunEndsOnItsResultScreenWhoseReplayPlaysItAgain) {
    store()->setValue(GuideDone, 1);
    startRun(JiChu, 2);
    ASSERT_TRUE(untilStarted());
    GameData* d = GameData::getInstance();
    targetAtCrosshair();
    run()->getAimNode()->shoot();
    run()->onTimeOver();
    until([] { return sceneType() == TrainingGameOver; }, 4);
    ASSERT_EQ(sceneType(), TrainingGameOver);
    h().frames(2);
    EXPECT_EQ(d->killCount, 1);
    auto* result = dynamic_cast<TrainingGameOverLayer*>(h().scene()->getChildren().at(0));
    ASSERT_NE(result, nullptr);
    // One kill misses the goal: the second button replays the same drill at the same rank.
    ASSERT_EQ(result->getSecondButton()->getTagString(), "replay");
    result->getSecondButton()->activate();
    h().frames(1);
    EXPECT_EQ(sceneType(), Game);
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeType(), JiChu);
    EXPECT_EQ(GlobalData::getInstance()->getEnemyModeRank(), 2);
}

TEST(WindowSizeTest, FitsInsideTheDesktopAt16By9) {
    struct Case {
        int usableW, usableH, w, h;
    };
    for (const Case& c : {Case{1920, 1080, 1536, 864}, Case{2560, 1400, 1991, 1120}, Case{1920, 1200, 1536, 864},
                          Case{1366, 728, 1035, 582}, Case{1080, 1920, 864, 486}, Case{200, 100, 320, 180}}) {
        int w = 0, h = 0;
        GLViewSDL::fitToDesktop(c.usableW, c.usableH, w, h);
        EXPECT_EQ(w, c.w) << c.usableW << "x" << c.usableH;
        EXPECT_EQ(h, c.h) << c.usableW << "x" << c.usableH;
    }
}

// A real (offscreen-driver) window: titled Veyrant whatever the view is named,
// and sized to the desktop when no size was asked for.
TEST(WindowViewTest, TitleIsTheProductsAndDefaultSizeFitsTheDesktop) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppOptions o;
    o.fitWindowToDesktop = true;
    GLView* view = createGLViewForOptions(o);
    ASSERT_NE(view, nullptr);
    view->retain();
    auto* sdl = dynamic_cast<GLViewSDL*>(view);
    if (!sdl) {
        destroyRenderingForView(view);
        view->release();
        unsetenv("SDL_VIDEODRIVER");
        GTEST_SKIP() << "no SDL window view here";
    }
    view->setViewName("Tarnwick2018");
    EXPECT_EQ(view->getViewName(), "Tarnwick2018");
    EXPECT_STREQ(SDL_GetWindowTitle(sdl->getWindow()), "Veyrant");
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0) {
        int w = 0, h = 0;
        SDL_GetWindowSize(sdl->getWindow(), &w, &h);
        EXPECT_LE(w, usable.w * 0.8 + 1);
        EXPECT_LE(h, usable.h * 0.8 + 1);
        EXPECT_NEAR(static_cast<double>(w) / h, 16.0 / 9.0, 0.01);
    }
    destroyRenderingForView(view);
    view->release();
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
}  // namespace sessiontest

namespace sessiontest {
namespace {

// A run's exit animation turns input off; a switch made meanwhile (here
// from code) must still give the next screen its input.
TEST_F(SessionTest, AScreenReachedMidAnimationTakesInput) {
    store()->setValue(GuideDone, 1);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    run()->gameover(0);
    h().frames(2);
    ASSERT_FALSE(Director::getInstance()->getEventDispatcher()->isEnabled());
    SceneManager::getInstance()->gotoScene(Home);
    h().frames(2);
    h().key(SDLK_ESCAPE);
    EXPECT_TRUE(Director::getInstance()->isEndRequested());
}

}  // namespace
}  // namespace sessiontest

namespace sessiontest {
namespace {

// The window resized as a window view reports it: screens are rebuilt for
// the new shape; a run keeps its layout, drawn whole, until the next screen.
TEST_F(SessionTest, ResizedWindowRebuildsScreensAndKeepsARunWhole) {
    GLView* view = Director::getInstance()->getOpenGLView();
    ASSERT_TRUE(view->onFrameResized);
    view->setFrameSize(1280, 800);
    view->onFrameResized(1280, 800);
    h().frames(2);
    EXPECT_EQ(sceneType(), Home);
    EXPECT_EQ(SceneManager::getInstance()->getPreSceneType(), Loading);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1920, 1200));
    std::vector<MenuItem*> items;
    collectItems(h().scene(), items);
    ASSERT_FALSE(items.empty());
    for (MenuItem* i : items) EXPECT_TRUE(inside(worldBox(i), Size(1920, 1200)));

    store()->setValue(GuideDone, 1);
    startRun(JiChu, 1);
    ASSERT_TRUE(untilStarted());
    GameLayerBase* layer = run();
    view->setFrameSize(2400, 1080);
    view->onFrameResized(2400, 1080);
    h().frames(2);
    EXPECT_EQ(run(), layer);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1920, 1200));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);
    // The next screen takes the new shape.
    SceneManager::getInstance()->gotoScene(Home);
    h().frames(2);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(2400, 1080));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
}

}  // namespace
}  // namespace sessiontest

namespace sessiontest {
namespace {

// A board open over home when the window changes shape: home and the board
// stay, drawn whole, instead of home being built again with the board gone.
// Once it is closed (the back key stays with the board: the game goes on),
// the next change builds home in the new shape.
TEST_F(SessionTest, AResizeWithABoardOpenKeepsTheScreenAndTheBoard) {
    h().advance(1.5);
    eng::Scene* scene = h().scene();
    HomeLayer* home = nullptr;
    for (eng::Node* c : scene->getChildren())
        if (auto* l = dynamic_cast<HomeLayer*>(c)) home = l;
    ASSERT_NE(home, nullptr);
    RvScaleButton* chartButton = home->getButton("btn_chart.png");
    ASSERT_NE(chartButton, nullptr);
    h().tap(chartButton->getParent()->convertToWorldSpace(chartButton->getPosition()));
    h().frames(2);
    eng::RefPtr<AchievementChart> board;
    for (eng::Node* c : scene->getChildren())
        if (auto* b = dynamic_cast<AchievementChart*>(c)) board = b;
    ASSERT_TRUE(board);

    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(2400, 1080);
    view->onFrameResized(2400, 1080);
    h().frames(2);
    EXPECT_EQ(h().scene(), scene);
    EXPECT_EQ(board->getParent(), scene);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::SHOW_ALL);

    h().key(SDLK_ESCAPE);
    h().frames(2);
    EXPECT_EQ(board->getParent(), nullptr);
    EXPECT_FALSE(Director::getInstance()->isEndRequested());

    view->setFrameSize(1280, 800);
    view->onFrameResized(1280, 800);
    h().frames(2);
    EXPECT_NE(h().scene(), scene);
    EXPECT_EQ(sceneType(), Home);
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(1920, 1200));
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::EXACT_FIT);
}

}  // namespace
}  // namespace sessiontest

namespace sessiontest {
namespace {

// The button line a window logs: each button once, at the window pixel a
// click must land on to hit it; with a board open, only the board's buttons.
TEST_F(SessionTest, ButtonReportGivesWhereToClickEachButton) {
    GLView* view = Director::getInstance()->getOpenGLView();
    view->setFrameSize(960, 540);
    view->onFrameResized(960, 540);
    h().advance(1.5);
    eng::Scene* scene = h().scene();
    HomeLayer* home = nullptr;
    for (eng::Node* c : scene->getChildren())
        if (auto* l = dynamic_cast<HomeLayer*>(c)) home = l;
    ASSERT_NE(home, nullptr);
    const std::string line = ButtonReport::describe(scene, view);
    ASSERT_EQ(line.rfind("buttons on home (960x540):", 0), 0u) << line;
    for (const char* name : {"btn_playmode.png", "btn_trainmode.png", "btn_operation.png", "btn_chart.png",
                             "btn_sensivity.png", "btn_setting.png", "btn_rate.png", "btn_share.png", "btn_info.png"}) {
        RvScaleButton* b = home->getButton(name);
        ASSERT_NE(b, nullptr) << name;
        const size_t at = line.find(std::string(" ") + name + "@");
        ASSERT_NE(at, std::string::npos) << name << " missing from " << line;
        EXPECT_EQ(line.find(std::string(" ") + name + "@", at + 1), std::string::npos) << name << " twice";
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(line.c_str() + at + std::strlen(name) + 2, "%d,%d", &x, &y), 2);
        // The window pixel, back in design points, lies on the button.
        const eng::Vec2 design = view->convertFromWindow(static_cast<float>(x), static_cast<float>(y));
        EXPECT_TRUE(b->containsWorldPoint(design)) << name << " at " << x << "," << y;
    }
    // The settings strip's switches show up once it is open, named by their state.
    EXPECT_EQ(line.find("btn_music_"), std::string::npos);
    RvScaleButton* setting = home->getButton("btn_setting.png");
    h().tap(setting->getParent()->convertToWorldSpace(setting->getPosition()));
    h().frames(2);
    EXPECT_NE(ButtonReport::describe(scene, view).find(" btn_music_on.png@"), std::string::npos);

    RvScaleButton* chart = home->getButton("btn_chart.png");
    h().tap(chart->getParent()->convertToWorldSpace(chart->getPosition()));
    h().frames(2);
    const std::string withBoard = ButtonReport::describe(scene, view);
    EXPECT_NE(withBoard.find(" btn_back.png@"), std::string::npos) << withBoard;
    EXPECT_EQ(withBoard.find("btn_playmode.png"), std::string::npos) << withBoard;
}

}  // namespace
}  // namespace sessiontest
