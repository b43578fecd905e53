// A run played with a game controller (SDL's virtual joystick), recorded the
// way --record records a session, plays back through --replay's driver to
// the same figures and the same aim, with no pad attached.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "boot/AppDelegate.h"
#include "data/UserData.h"
#include "devtools/ReplayDriver.h"
#include "engine/core/Director.h"
#include "engine/core/InputTap.h"
#include "run/Replay.h"
#include "scene/games/GameData.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameMap.h"
#include "support/AppHarness.h"
#include "support/TempDir.h"
#include "support/VirtualPad.h"

using namespace eng;

namespace {

// The game with the recorder or the player around it, as the binary has it.
// `settings` go into the store first, so the recording starts from them.
class ReplayedApp : public AppDelegate {
public:
    explicit ReplayedApp(std::function<void()> settings = nullptr) : _settings(std::move(settings)) {}
    bool applicationDidFinishLaunching() override {
        if (_settings) _settings();
        ReplayDriver::getInstance()->launching(getOptions());
        return AppDelegate::applicationDidFinishLaunching();
    }

private:
    std::function<void()> _settings;
};

struct Figures {
    int shots = 0, hits = 0, kills = 0, misses = 0, score = 0;
    Vec2 map;
    bool operator==(const Figures& o) const {
        return shots == o.shots && hits == o.hits && kills == o.kills && misses == o.misses && score == o.score &&
               map == o.map;
    }
};

GameLayerBase* run() { return GameLayerBase::findRunning(Director::getInstance()->getRunningScene()); }

Figures figures() {
    Figures f;
    const GameData* d = GameData::getInstance();
    f.shots = d->shotCount;
    f.hits = d->hitCount;
    f.kills = d->killCount;
    f.misses = d->missCount;
    f.score = d->score;
    if (run() && run()->getGameMap()) f.map = run()->getGameMap()->getPosition();
    return f;
}

std::ostream& operator<<(std::ostream& os, const Figures& f) {
    return os << "shots " << f.shots << " hits " << f.hits << " kills " << f.kills << " misses " << f.misses
              << " score " << f.score << " map " << f.map.x << "," << f.map.y;
}

TEST(PadReplayTest, APadRunPlaysBackToItsFigures) {
    const TempDir dir("veyrant-pad-replay");
    const std::string file = dir / "pad.vreplay";
    ReplayDriver* driver = ReplayDriver::getInstance();
    driver->setVersion("pad-test");
    driver->setRecordPath(file);

    // Each session counts its frames from the first, as a fresh process does.
    InputTap::getInstance()->reset();
    Figures recorded;
    {
        TempDir data("veyrant-pad-data");
        AppHarness::Options o;
        o.render = false;
        o.seed = 13;
        o.dataDir = data.path();
        o.adjust = [](AppOptions& a) {
            a.mode = "JiChu";
            a.rank = 1;
        };
        AppHarness h(o);
        VirtualPad pad;
        // Button controls with the guide done; gyro aiming on.
        ASSERT_TRUE(h.boot(std::make_unique<ReplayedApp>([] {
            UserData::getInstance()->setValue(OperationType, 0);
            UserData::getInstance()->setValue(GuideDone, 1);
            UserData::getInstance()->setValue(GyroOn, 1);
        })));
        for (int i = 0; i < 600 && !(run() && run()->getRunStarted()); ++i) h.frames(1);
        ASSERT_TRUE(run() && run()->getRunStarted());
        ASSERT_TRUE(pad.attach());
        auto step = [&h](int n) {
            VirtualPad::pump();
            h.frames(n);
        };
        // Sweep the field with the stick and the gyroscope, firing as it goes;
        // the pad is pulled and plugged back half way.
        for (int i = 0; i < 24; ++i) {
            pad.axis(SDL_CONTROLLER_AXIS_RIGHTX, (i % 8) < 4 ? 0.7f : -0.7f);
            pad.axis(SDL_CONTROLLER_AXIS_RIGHTY, (i % 6) < 3 ? 0.4f : -0.4f);
            pad.gyro(0.2f * ((i % 5) - 2), 0.1f * ((i % 3) - 1), 0);
            pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, i % 2 ? 1.f : 0.f);
            if (i % 5 == 4) pad.button(SDL_CONTROLLER_BUTTON_A, i % 10 == 4);
            step(7);
            if (i == 12) {
                pad.detach();
                step(20);
                ASSERT_TRUE(pad.attach());
            }
        }
        pad.detach();
        step(10);
        recorded = figures();
        EXPECT_GT(recorded.shots, 10);
        ASSERT_TRUE(driver->finishing());
        h.shutdown();
        driver->finished();
    }

    std::string text, error;
    ASSERT_TRUE(replay::readFile(file, &text, &error)) << error;
    EXPECT_NE(text.find(" pad "), std::string::npos);
    EXPECT_NE(text.find(" gyro "), std::string::npos);
    replay::Recording rec;
    ASSERT_TRUE(replay::read(text, "pad-test", &rec, &error)) << error;

    driver->setRecordPath("");
    ASSERT_TRUE(driver->load(file, &error)) << error;
    InputTap::getInstance()->reset();
    {
        TempDir data("veyrant-pad-data");
        AppHarness::Options o;
        o.render = false;
        o.dataDir = data.path();
        bool applied = false;
        o.adjust = [driver, &applied, &error](AppOptions& a) { applied = driver->applyTo(a, &error); };
        AppHarness h(o);
        ASSERT_TRUE(h.boot(std::make_unique<ReplayedApp>()));
        ASSERT_TRUE(applied) << error;
        while (InputTap::getInstance()->getFrame() + 1 < rec.frames) h.frames(1);
        EXPECT_EQ(figures(), recorded);
        driver->finishing();
        h.shutdown();
        driver->finished();
    }
}

}  // namespace
