/*
 * Checks the table of screen factories on its own, then the router inside the booted game. The
 * registry tests build a local SceneRegistry and need no running app; a refused call has to return
 * false or null, leave the table as it was and write one matching log line. The ScreensTest cases
 * run on the fixture's app, where each goto is followed by harness frames before the current type,
 * the previous type and the scene's child are read.
 */
#include "game/scene/ScreensFixture.h"

#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "devtools/RunSetup.h"
#include "engine/base/Log.h"
#include "engine/core/Layer.h"
#include "scene/GameOverLayer.h"
#include "scene/HomeLayer.h"
#include "scene/LoadingScene.h"
#include "scene/SceneRegistry.h"
#include "scene/SceneRouter.h"
#include "scene/TestLayer.h"
#include "scene/TrainingGameOverLayer.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameLayerBase.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

using namespace eng;
using screens::ScreensTest;

namespace {

// Lines logged while the object lives go to a file of its own.
class LogCapture {
public:
    // The folder member is built before this body runs, so the path is usable here; the destructor
    // body runs while the folder still exists.
    LogCapture() { setLogFile(path()); }
    ~LogCapture() { setLogFile(""); }
    int lines(const std::string& text) const { return testsupport::countLogLines(path(), text); }

private:
    std::string path() const { return folder / "log.txt"; }
    TempDir folder;
};

Layer* makeLayer() { return Layer::create(); }

TEST(SceneRegistryTest, RefusesBadRegistrationsWithALogLine) {
    struct Case {
        const char* what;
        SceneType type;
        SceneRegistry::Factory factory;
        const char* logged;
    };
    const Case cases[] = {
        {"past the last type", static_cast<SceneType>(kSceneTypeCount), &makeLayer, "scene type 7 is not a screen"},
        {"negative type", static_cast<SceneType>(-1), &makeLayer, "scene type -1 is not a screen"},
        {"no factory", Home, nullptr, "no factory given for scene type 2"},
        {"second factory for a type", ::Test, &makeLayer, "scene type 0 is already registered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneRegistry registry;
        // The leading colons matter: inside a test body the plain name Test finds gtest's base
        // class, not the scene type. This one valid entry makes the expected size 1 after a
        // refusal.
        ASSERT_TRUE(registry.add(::Test, &makeLayer));
        LogCapture log;
        EXPECT_FALSE(registry.add(c.type, c.factory));
        EXPECT_EQ(log.lines(c.logged), 1);
        EXPECT_EQ(registry.size(), 1);
        // Home is a valid type, so this shows that a null factory leaves no entry behind.
        EXPECT_FALSE(registry.has(Home));
    }
}

TEST(SceneRegistryTest, MakesNothingForATypeWithoutAScreen) {
    SceneRegistry registry;
    ASSERT_TRUE(registry.add(Home, &makeLayer));
    // Game is a real type that was merely not registered; the other two lie just outside the range
    // 0 to 6.
    for (SceneType type : {Game, static_cast<SceneType>(kSceneTypeCount), static_cast<SceneType>(-1)}) {
        SCOPED_TRACE(static_cast<int>(type));
        LogCapture log;
        EXPECT_FALSE(registry.has(type));
        EXPECT_EQ(registry.make(type), nullptr);
        // One line covers both calls above: asking has() must not log this message a second time.
        EXPECT_EQ(log.lines("scene type " + std::to_string(static_cast<int>(type)) + " has no registered screen"), 1);
    }
}

TEST(SceneRegistryTest, TheGameRegistersEveryTypeOnce) {
    SceneRegistry registry;
    registerScreens(registry);
    EXPECT_EQ(registry.size(), kSceneTypeCount);
    // A set drops duplicates, so two types sharing a name would leave fewer than seven entries.
    std::set<std::string> names;
    for (SceneType type : kSceneTypes) {
        EXPECT_TRUE(registry.has(type)) << SceneManager::sceneTypeName(type);
        names.insert(SceneManager::sceneTypeName(type));
    }
    EXPECT_EQ(names.size(), static_cast<size_t>(kSceneTypeCount));
    EXPECT_EQ(names.count("unknown"), 0u);
    // A second registration of the whole game changes nothing.
    LogCapture log;
    registerScreens(registry);
    EXPECT_EQ(registry.size(), kSceneTypeCount);
    EXPECT_EQ(log.lines("is already registered"), kSceneTypeCount);
}

TEST_F(ScreensTest, EachTypeShowsItsOwnScreenUnderItsName) {
    struct Case {
        SceneType type;
        std::function<bool(Node*)> isScreen;
    };
    const Case cases[] = {
        {::Test, [](Node* n) { return dynamic_cast<TestLayer*>(n) != nullptr; }},
        {Loading, [](Node* n) { return dynamic_cast<LoadingScene*>(n) != nullptr; }},
        {Home, [](Node* n) { return dynamic_cast<HomeLayer*>(n) != nullptr; }},
        {Game, [](Node* n) { return dynamic_cast<GameLayerBase*>(n) != nullptr; }},
        {GameOver, [](Node* n) { return dynamic_cast<GameOverLayer*>(n) != nullptr; }},
        {TrainingGameOver, [](Node* n) { return dynamic_cast<TrainingGameOverLayer*>(n) != nullptr; }},
        {TrainingMode, [](Node* n) { return dynamic_cast<TrainingModeLayer*>(n) != nullptr; }},
    };
    // A scene type added without a row here stops the test, so the table stays complete.
    ASSERT_EQ(std::size(cases), static_cast<size_t>(kSceneTypeCount));
    RunSetup::prepare(Main, 0);
    SceneRouter* router = sceneRouter();
    // The fixture drives SceneManager and this test the router; they must be one object for the
    // type checks to mean anything.
    ASSERT_EQ(router, SceneManager::getInstance());
    for (const Case& c : cases) {
        SCOPED_TRACE(SceneManager::sceneTypeName(c.type));
        // Read before the switch: the first pass starts from Home, where SetUp left the game, and
        // each later one from the row above.
        const SceneType before = router->getSceneType();
        router->gotoScene(c.type);
        harness->frames(1);
        EXPECT_EQ(router->getSceneType(), c.type);
        EXPECT_EQ(router->getPreSceneType(), before);
        Scene* scene = harness->scene();
        ASSERT_NE(scene, nullptr);
        EXPECT_EQ(scene->getName(), SceneManager::sceneTypeName(c.type));
        // The scene holds its screen as the only child, which makes front() the node to test.
        ASSERT_EQ(scene->getChildren().size(), 1u);
        EXPECT_TRUE(c.isScreen(scene->getChildren().front()));
    }
}

TEST_F(ScreensTest, ATypeWithoutAScreenIsRefusedAndTheScreenStays) {
    SceneRouter* router = sceneRouter();
    router->gotoScene(TrainingMode);
    harness->frames(1);
    Scene* shown = harness->scene();
    ASSERT_NE(shown, nullptr);
    // Seven is one past the last type; the cast lets all three values through, so they must be
    // caught at run time.
    for (int type : {kSceneTypeCount, -1, 100}) {
        SCOPED_TRACE(type);
        LogCapture log;
        router->gotoScene(static_cast<SceneType>(type));
        harness->frames(2);
        EXPECT_EQ(log.lines("scene type " + std::to_string(type) + " has no registered screen"), 1);
        EXPECT_EQ(log.lines("no screen for scene type " + std::to_string(type)), 1);
        EXPECT_EQ(router->getSceneType(), TrainingMode);
        EXPECT_EQ(router->getPreSceneType(), Home);
        EXPECT_EQ(harness->scene(), shown);
        EXPECT_NE(screen<TrainingModeLayer>(), nullptr);
    }
    // The router still switches afterwards.
    router->gotoScene(Home);
    harness->frames(1);
    EXPECT_EQ(router->getSceneType(), Home);
    EXPECT_NE(screen<HomeLayer>(), nullptr);
}

}  // namespace
