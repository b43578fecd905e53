// The game keeps its run log itself: each run that ends adds one line with
// the figures the result screen got and the input it was played with; a run
// left before its end adds none.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "game/scene/StoredFixture.h"

#include "data/GlobalData.h"
#include "data/PadAim.h"
#include "data/UserData.h"
#include "data/RunLog.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "scene/HomeLayer.h"
#include "scene/TrainingModeLayer.h"
#include "scene/games/GameLayerBase.h"
#include "support/VirtualPad.h"
#include "view/RvScaleButton.h"

using namespace eng;
using stored::StoredTest;

namespace {

class RunLogKeeperTest : public StoredTest {
protected:
    std::vector<RunRecord> kept() const {
        std::vector<RunRecord> runs;
        RunLog::read(data / "runs.jsonl", [&](const RunRecord& r) { runs.push_back(r); });
        return runs;
    }
    GameLayerBase* running() const { return GameLayerBase::findRunning(Director::getInstance()->getRunningScene()); }
    // The first drill of the selection, played by the auto-player to its result.
    void playDrill() {
        autoPlay(true);
        tapNode(screen<HomeLayer>()->getButton("btn_trainmode.png"));
        ASSERT_TRUE(waitFor([this] { return screen<TrainingModeLayer>() != nullptr; }, 1.0));
        tapNode(screen<TrainingModeLayer>()->getPlayButton());
        ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::TrainingGameOver; }, 40.0));
    }
};

TEST_F(RunLogKeeperTest, EachEndedRunIsOneLineWithItsFiguresAndInput) {
    UserData* u = UserData::getInstance();
    u->setValue(OperationType, 0);
    u->setFloatValue(Sensitivity, 4.5f);
    const int rank = u->getEnemyModeRank(JiChu);
    playDrill();
    const GameData* d = GameData::getInstance();
    std::vector<RunRecord> runs = kept();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].mode, "JiChu");
    EXPECT_EQ(runs[0].rank, rank);
    EXPECT_EQ(runs[0].input, "buttons");
    EXPECT_FLOAT_EQ(runs[0].sensitivity, 4.5f);
    // Started from home, not from the command line: no seed replays it.
    EXPECT_FALSE(runs[0].seed);
    EXPECT_EQ(runs[0].score, d->score);
    EXPECT_EQ(runs[0].kills, d->killCount);
    EXPECT_EQ(runs[0].shots, d->shotCount);
    EXPECT_EQ(runs[0].hits, d->hitCount);
    EXPECT_EQ(runs[0].misses, d->missCount);
    EXPECT_EQ(runs[0].combos, d->comboCount);
    EXPECT_EQ(runs[0].playTime, d->playTime);
    EXPECT_NEAR(runs[0].averageTime, d->averageTime, 0.0005);
    ASSERT_GT(d->killCount, 0);
    ASSERT_EQ(runs[0].reactionTimes.size(), static_cast<size_t>(d->killCount));
    for (size_t i = 0; i < runs[0].reactionTimes.size(); ++i)
        EXPECT_NEAR(runs[0].reactionTimes[i], d->reactionTimes[i], 0.0005) << i;

    // A main run left by the back key is no run of the log.
    restart();
    autoPlay(true);
    tapNode(screen<HomeLayer>()->getButton("btn_playmode.png"));
    ASSERT_TRUE(waitFor([this] { return running() && running()->getRunStarted(); }, 6.0));
    harness->advance(10);
    // The back key opens the pause board; its Leave (up from Resume, Enter) goes.
    back();
    harness->key(SDLK_UP);
    harness->key(SDLK_RETURN);
    ASSERT_TRUE(waitFor([] { return sceneType() == SceneType::Home; }, 3.0));
    EXPECT_EQ(kept().size(), 1u);

    // Tilting: the tilt's sensitivity; the line goes after the first.
    restart();
    u = UserData::getInstance();
    u->setValue(TiltOn, 1);
    u->setFloatValue(TiltSensitivity, 7.f);
    playDrill();
    runs = kept();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].input, "buttons");
    EXPECT_EQ(runs[1].input, "tilt");
    EXPECT_FLOAT_EQ(runs[1].sensitivity, 7.f);
    EXPECT_EQ(runs[1].kills, GameData::getInstance()->killCount);
}

// The desktop's schemes name themselves, with their own sensitivity, and
// mouse-look its cm of travel and DPI; the phone's schemes carry neither.
TEST_F(RunLogKeeperTest, DesktopSchemesAreNamedWithTheirSensitivityAndMouseLookWithItsTravel) {
    struct Case {
        const char* input;
        bool mouseLook, pad;
        float sensitivity;
    };
    const Case cases[] = {
        {"mouse-look", true, false, 4.5f},
        {"mouse-look", true, true, 4.5f},  // the mouse wins over a pad lying by
        {"pad", false, true, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.input) + (c.pad ? " with a pad" : ""));
        std::remove((data / "runs.jsonl").c_str());
        restart();
        UserData* u = UserData::getInstance();
        u->setValue(OperationType, 0);
        u->setFloatValue(Sensitivity, 4.5f);
        u->setValue(MouseLook, c.mouseLook ? 1 : 0);
        u->setValue(MouseDpi, 1600);
        u->setValue(MouseCmTenthsPerWidth, 346);
        u->setValue(PadStickSensitivity, 25);
        VirtualPad pad;
        if (c.pad) {
            ASSERT_TRUE(pad.attach());
            VirtualPad::pump();
            harness->frames(1);
        }
        playDrill();
        const std::vector<RunRecord> runs = kept();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].input, c.input);
        EXPECT_FLOAT_EQ(runs[0].sensitivity, c.sensitivity);
        EXPECT_EQ(runs[0].cmPerWidth.has_value(), c.mouseLook);
        EXPECT_EQ(runs[0].dpi.has_value(), c.mouseLook);
        if (c.mouseLook) {
            EXPECT_FLOAT_EQ(*runs[0].cmPerWidth, 34.6f);
            EXPECT_EQ(*runs[0].dpi, 1600);
        }
        // The line reads back whole with its travel.
        const std::optional<RunRecord> again = RunLog::fromJson(RunLog::toJson(runs[0]), nullptr);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->cmPerWidth, runs[0].cmPerWidth);
        EXPECT_EQ(again->dpi, runs[0].dpi);
    }
}

}  // namespace
