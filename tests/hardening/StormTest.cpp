// A short seeded input storm on every screen the storm reaches from home:
// the game never crashes, keeps one running scene, and its store stays whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "boot/AppDelegate.h"
#include "devtools/RunSetup.h"
#include "scene/SceneManager.h"
#include "engine/core/Director.h"
#include "hardening/Processes.h"
#include "support/AppHarness.h"
#include "support/Storm.h"
#include "support/TempDir.h"

namespace {

TEST(StormTest, RandomInputOfEveryKindLeavesOneRunningSceneAndAWholeStore) {
    const char* env = std::getenv("VEYRANT_STORM_EVENTS");
    const int events = env && *env ? std::atoi(env) : 1200;
    AppHarness::Options o;
    o.seed = 5;
    AppHarness h(o);
    ASSERT_TRUE(h.boot(std::make_unique<AppDelegate>()));
    h.advance(3);  // past the loading screen
    testsupport::Storm storm(h, 20270102);
    // The storm moves on to another screen now and then, as far as it has
    // not got there itself: home, the drills, a drill's run, a main run.
    struct Stop {
        SceneType screen;
        EnemyModeType mode;
    };
    const Stop stops[] = {{Home, Main}, {TrainingMode, Main}, {Game, Yidong}, {Game, Main}, {Game, Boss},
                          {Game, ZenMode}};
    for (int i = 0; i < events; ++i) {
        if (i % 200 == 0) {
            storm.settle();
            const Stop& s = stops[(i / 200) % (sizeof stops / sizeof stops[0])];
            if (s.screen == Game) RunSetup::prepare(s.mode, 6);
            SceneManager::getInstance()->gotoScene(s.screen);
            h.advance(4);  // past the ready countdown
        }
        ASSERT_TRUE(storm.step()) << "after " << storm.counts().summary();
    }
    std::printf("storm: %s\n", storm.counts().summary().c_str());
    // The player's store, read with SQLite itself while the game still runs.
    const TempDir scratch("veyrant-storm");
    const hardening::StoreState s = hardening::readState(h.dataDir(), scratch.path());
    EXPECT_EQ(s.integrity, "ok");
}

}  // namespace
