// Effect instances on the real mixer with the null output, timed by the manual clock.
#include <set>

#include "AudioFixture.h"

using namespace audiotest;
using eng::AudioEngine;
using eng::AudioEvent;

namespace {

using EffectTest = AudioEngineTest;

TEST_F(EffectTest, IdsAreUniqueNeverZeroNorTheOffValueAndStoppable) {
    std::string blip = file("blip05s.wav");
    std::set<unsigned> ids;
    for (int i = 0; i < 20; ++i) {
        // The effects loop so that none can end by itself and the stops below are what ends them.
        unsigned id = audio->playEffect(blip, true);
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, AudioEngine::kInvalidId);
        EXPECT_TRUE(ids.insert(id).second);
        EXPECT_TRUE(audio->isEffectPlaying(id));
    }
    for (unsigned id : ids) {
        audio->stopEffect(id);
        EXPECT_FALSE(audio->isEffectPlaying(id));
        // The id is passed so that a stop recorded for another instance of the same file does not
        // count.
        EXPECT_EQ(count(blip, AudioEvent::Stopped, id), 1);
    }
    audio->stopEffect(*ids.begin());  // already stopped: nothing more is recorded
    EXPECT_EQ(count(blip, AudioEvent::Stopped), 20);
}

TEST_F(EffectTest, FourOverlappingInstancesOneStoppedTheOthersFinishOnTime) {
    std::string blip = file("blip05s.wav");  // 0.5 s = 30 frames
    unsigned ids[4];
    for (unsigned& id : ids) {
        id = audio->playEffect(blip);
        // The starts fall on frames 0, 6, 12 and 18, and the loop leaves the clock at frame 24, so
        // even the first instance has 6 of its 30 frames left.
        step(6);  // 0.1 s apart
    }
    for (unsigned id : ids) EXPECT_TRUE(audio->isEffectPlaying(id));
    audio->stopEffect(ids[1]);
    EXPECT_FALSE(audio->isEffectPlaying(ids[1]));
    for (int k : {0, 2, 3}) EXPECT_TRUE(audio->isEffectPlaying(ids[k]));
    // One tone alone peaks at about 0.125, so this holds however many of the instances are heard.
    EXPECT_GT(audio->getLastOutputPeak(0), 0.1f);

    // The last instance started at frame 18 and is due at frame 48; this takes the clock to frame
    // 84.
    step(60);
    for (unsigned id : ids) EXPECT_FALSE(audio->isEffectPlaying(id));
    // A stopped instance gets no Finished record, even once its natural end has passed.
    EXPECT_EQ(count(blip, AudioEvent::Finished, ids[1]), 0);
    for (int k : {0, 2, 3}) {
        EXPECT_EQ(count(blip, AudioEvent::Finished, ids[k]), 1);
        // If both records were missing, the difference would be 0 and the check below would fail.
        double started = -1, finished = -1;
        for (const auto& r : audio->getLog()) {
            if (r.id != ids[k]) continue;
            if (r.event == AudioEvent::Started) started = r.time;
            if (r.event == AudioEvent::Finished) finished = r.time;
        }
        // The clock moves a whole frame at a time, so the recorded times can be off by about a
        // frame; 1.5 frames covers that.
        EXPECT_NEAR(finished - started, 0.5, 1.5 / 60);
    }
    EXPECT_EQ(audio->getLastOutputPeak(0), 0.f);
}

struct PitchCase {
    float pitch;
    // Expected playing time, the file's 0.5 s divided by the pitch.
    double seconds;
};
// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class EffectPitchTest : public AudioEngineTest, public ::testing::WithParamInterface<PitchCase> {};

TEST_P(EffectPitchTest, NonLoopingEffectFinishesAfterItsDurationOverPitch) {
    const PitchCase& c = GetParam();
    unsigned id = audio->playEffect(file("blip05s.wav"), false, c.pitch);
    int frames = 0;
    // The cap of 600 frames is 10 s, ten times the longest case, so an effect that does not end
    // fails the test instead of hanging it.
    while (audio->isEffectPlaying(id) && frames < 600) {
        step(1);
        ++frames;
    }
    EXPECT_NEAR(frames, c.seconds * 60, 1.0);
}
// Test names may not hold a decimal point, so the pitch is written in percent: 0.5 becomes
// pitch_x50pct.
INSTANTIATE_TEST_SUITE_P(Rates, EffectPitchTest,
                         ::testing::Values(PitchCase{1.f, 0.5}, PitchCase{2.f, 0.25}, PitchCase{0.5f, 1.0}),
                         [](const auto& info) { return "pitch_x" + std::to_string(int(info.param.pitch * 100)) + "pct"; });

TEST_F(EffectTest, LoopingEffectGoesOnUntilStopped) {
    std::string blip = file("blip05s.wav");
    unsigned id = audio->playEffect(blip, true);
    // 120 frames are 2 s, four times the length of the file.
    step(120);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    EXPECT_GT(audio->getLastOutputPeak(0), 0.1f);
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(id));
    // The peak describes output already mixed, so a frame has to be mixed after the stop before
    // silence can show.
    step(1);
    EXPECT_EQ(audio->getLastOutputPeak(0), 0.f);
    EXPECT_EQ(count(blip, AudioEvent::Stopped, id), 1);
    EXPECT_EQ(count(blip, AudioEvent::Finished, id), 0);
}

struct LevelCase {
    float pan, gain, volume;
    float left, right;  // expected peaks as a share of the source's level
};
class EffectLevelTest : public AudioEngineTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EffectLevelTest, PanGainAndVolumeShapeTheMix) {
    const LevelCase& c = GetParam();
    audio->setEffectsVolume(c.volume);
    unsigned id = audio->playEffect(file("blip05s.wav"), true, 1.f, c.pan, c.gain);
    // A single frame holds over 14 cycles of the 880 Hz tone, enough for the sampled peak to come
    // within 0.002 of the true one.
    step(3);
    // This holds for volume 0 as well: a muted effect still counts as playing.
    EXPECT_TRUE(audio->isEffectPlaying(id));
    EXPECT_NEAR(audio->getLastOutputPeak(0), c.left * kMonoLevel, 0.002f);
    EXPECT_NEAR(audio->getLastOutputPeak(1), c.right * kMonoLevel, 0.002f);
}
// Panning lowers the far side and leaves the near one at full level: pan 0.5 gives left 1 - 0.5 =
// 0.5 and right 1. Gain and effects volume scale both sides alike.
INSTANTIATE_TEST_SUITE_P(Levels, EffectLevelTest,
                         ::testing::Values(LevelCase{0, 1, 1, 1, 1}, LevelCase{-1, 1, 1, 1, 0},
                                           LevelCase{1, 1, 1, 0, 1}, LevelCase{0.5f, 1, 1, 0.5f, 1},
                                           LevelCase{0, 0.5f, 1, 0.5f, 0.5f}, LevelCase{0, 1, 0.5f, 0.5f, 0.5f},
                                           LevelCase{0, 1, 0, 0, 0}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(EffectTest, PausedEffectHoldsItsPlaceUntilResumed) {
    std::string blip = file("blip05s.wav");
    unsigned id = audio->playEffect(blip);
    // Half of the effect's 30 frames are used up here.
    step(15);
    audio->pauseEffect(id);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    // The pause is far longer than the 15 frames left, so an effect that kept running underneath
    // would be over by the time it is resumed.
    step(120);
    EXPECT_EQ(audio->getLastOutputPeak(0), 0.f);
    audio->resumeEffect(id);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    // 15 + 14 = 29 frames played, one short of the end; the two frames after that carry it past
    // 30.
    step(14);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    step(2);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_EQ(count(blip, AudioEvent::Paused, id), 1);
    EXPECT_EQ(count(blip, AudioEvent::Resumed, id), 1);
    EXPECT_EQ(count(blip, AudioEvent::Finished, id), 1);
}

TEST_F(EffectTest, RelativeNamesResolveThroughTheSearchPaths) {
    // Called to have the file made; the test then uses the bare name.
    file("blip05s.wav");
    eng::FileUtils::getInstance()->addSearchPath(tempDir(), true);
    audio->preloadEffect("blip05s.wav");
    EXPECT_TRUE(audio->isEffectLoaded("blip05s.wav"));
    unsigned id = audio->playEffect("blip05s.wav");
    EXPECT_TRUE(audio->isEffectPlaying(id));
    audio->unloadEffect("blip05s.wav");
    EXPECT_FALSE(audio->isEffectLoaded("blip05s.wav"));
    EXPECT_TRUE(audio->isEffectPlaying(id));  // a playing instance keeps its samples
    // One frame more than the effect's 30.
    step(31);
    EXPECT_FALSE(audio->isEffectPlaying(id));
}

struct BadCase {
    const char* what;
    // A function and not a string, so the path is worked out, and the garbage file written, when
    // the test runs and not when the cases are registered.
    std::string (*path)();
    const char* logText;
};
class EffectBadFileTest : public AudioEngineTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(EffectBadFileTest, LogsOnceAndPlaysSilence) {
    const BadCase& c = GetParam();
    std::string path = c.path();
    audio->preloadEffect(path);
    unsigned a = audio->playEffect(path);
    unsigned b = audio->playEffect(path, true);
    // A play that fails still gives out its own non-zero id, which can be queried and stopped like
    // any other.
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    step(10);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_FALSE(audio->isEffectPlaying(b));
    EXPECT_EQ(audio->getLastOutputPeak(0), 0.f);
    // Each of the two plays leaves a Failed record, while the preload leaves none.
    EXPECT_EQ(count(path, AudioEvent::Failed), 2);
    audio->stopEffect(a);
    eng::setLogFile("");
    // Three calls met the bad file, yet the log holds a single line about it.
    EXPECT_EQ(logLinesContaining(c.logText), 1);
    // A good effect still plays beside it.
    unsigned good = audio->playEffect(file("blip05s.wav"));
    EXPECT_TRUE(audio->isEffectPlaying(good));
}
INSTANTIATE_TEST_SUITE_P(
    Files, EffectBadFileTest,
    ::testing::Values(BadCase{"missing", [] { return tempDir() + "/no-such-sound.mp3"; }, "not found"},
                      BadCase{"garbage", [] { return garbageFile(); }, "cannot decode"},
                      BadCase{"empty_name", [] { return std::string(); }, "not found"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
