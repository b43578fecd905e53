// What a player hears during a busy run: the whole game booted in-process,
// its own music and effects through the real mixer on the null output,
// measured frame by frame on the manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "boot/AppDelegate.h"
#include "devtools/RunSetup.h"
#include "scene/SceneManager.h"
#include "data/UserData.h"
#include "engine/audio/AudioEngine.h"
#include "scene/games/GameData.h"
#include "engine/core/Director.h"
#include "scene/games/GameLayerBase.h"
#include "support/AppHarness.h"

using namespace eng;

namespace {

TEST(RunMixTest, ABusyRunsMixStaysBelowFullScaleAndAsLoud) {
    AppHarness::Options o;
    o.render = false;
    o.seed = 5;
    AppHarness h(o);
    ASSERT_TRUE(h.boot(std::make_unique<AppDelegate>()));
    // Unmeasured, the null output makes no samples.
    AudioEngine::getInstance()->setOutputMeasured(true);
    h.advance(0.6);  // loading, then home
    ASSERT_EQ(SceneManager::getInstance()->getSceneType(), Home);
    UserData::getInstance()->setValue(GuideDone, 1);
    // The auto-player: a shot, a hit and often a remark or a combo every half second.
    GameData::getInstance()->autoPlay = true;
    RunSetup::prepare(Main, 6);
    SceneManager::getInstance()->gotoScene(Game);
    ASSERT_TRUE(h.waitFor([] { return GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene()) && GameLayerBase::findRunning(eng::Director::getInstance()->getRunningScene())->getRunStarted(); }, 8));
    AudioEngine* audio = AudioEngine::getInstance();
    audio->clearLog();

    // The null output measures each frame's peak; a frame at full scale
    // holds samples the mix had to cut.
    int frames = 0, clippedFrames = 0, loudFrames = 0;
    float loudest = 0;
    double peakSum = 0;
    while (SceneManager::getInstance()->getSceneType() == Game && frames < 90 * 60) {
        h.frames(1);
        ++frames;
        const float peak = std::max(audio->getLastOutputPeak(0), audio->getLastOutputPeak(1));
        if (peak >= 1.f) ++clippedFrames;
        if (peak >= 0.7f) ++loudFrames;
        loudest = std::max(loudest, peak);
        peakSum += peak;
    }
    GameData::getInstance()->autoPlay = false;
    ASSERT_NE(SceneManager::getInstance()->getSceneType(), Game) << "the run did not end";
    int effects = 0;
    for (const AudioRecord& r : audio->getLog())
        if (r.kind == AudioKind::Effect && r.event == AudioEvent::Started) ++effects;
    ASSERT_GE(effects, 200) << "not a busy run";

    EXPECT_EQ(clippedFrames, 0) << "of " << frames << " frames";
    // Still loud: the busy stretches sit close to full scale rather than
    // being turned down as a whole.
    EXPECT_GT(loudest, 0.85f);
    EXPECT_GT(loudFrames, frames / 10) << "of " << frames << " frames";
    EXPECT_GT(peakSum / frames, 0.35) << "mean frame peak";
    audio->setOutputMeasured(false);
}

}  // namespace
