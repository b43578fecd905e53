// Background music state on the null output: replace, pause, resume, stop.
#include "AudioFixture.h"

using namespace audiotest;
using eng::AudioEvent;

namespace {

using MusicTest = AudioEngineTest;

// A track counts as playing from the moment it is asked for, even though Started is logged only
// once its decoding is done. A caller can therefore poll isBackgroundMusicPlaying() right after
// the request without taking a slow load for a failure.
TEST_F(MusicTest, ReportsPlayingWhileItDecodesThenStarts) {
    std::string a = file("music_a.mp3");
    audio->playBackgroundMusic(a, true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->finishPendingLoads();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(count(a, AudioEvent::Started), 1);
    step(3);
    EXPECT_NEAR(audio->getLastOutputPeak(0), kStereoLevel, 0.005f);
}

// Runs one engine through a table of operations in order. Each row starts from the state the row
// before it left, so rows can't be reordered or dropped on their own.
TEST_F(MusicTest, ReplacePauseResumeStopStates) {
    std::string a = file("music_a.mp3"), b = file("music_b.m4a");
    struct Op {
        const char* what;
        // A plain function pointer, so the lambdas in the table can't capture; the two paths are
        // passed in as arguments instead.
        void (*run)(eng::AudioEngine*, const std::string&, const std::string&);
        bool playing;
        const char* lastFile;  // "a" or "b"
        AudioEvent lastEvent;
    };
    const Op ops[] = {
        {"play a", [](auto* e, auto& a, auto&) { e->playBackgroundMusic(a, true); }, true, "a", AudioEvent::Started},
        {"replace by b", [](auto* e, auto&, auto& b) { e->playBackgroundMusic(b, true); }, true, "b", AudioEvent::Started},
        {"pause", [](auto* e, auto&, auto&) { e->pauseBackgroundMusic(); }, false, "b", AudioEvent::Paused},
        {"pause again", [](auto* e, auto&, auto&) { e->pauseBackgroundMusic(); }, false, "b", AudioEvent::Paused},
        {"resume", [](auto* e, auto&, auto&) { e->resumeBackgroundMusic(); }, true, "b", AudioEvent::Resumed},
        {"stop", [](auto* e, auto&, auto&) { e->stopBackgroundMusic(); }, false, "b", AudioEvent::Stopped},
        {"resume after stop", [](auto* e, auto&, auto&) { e->resumeBackgroundMusic(); }, false, "b", AudioEvent::Stopped},
        {"play a again", [](auto* e, auto& a, auto&) { e->playBackgroundMusic(a, true); }, true, "a", AudioEvent::Started},
    };
    for (const Op& op : ops) {
        SCOPED_TRACE(op.what);
        op.run(audio, a, b);
        // A track just asked for has to be decoded before the steps below can produce any sound
        // from it.
        audio->finishPendingLoads();
        step(2);
        EXPECT_EQ(audio->isBackgroundMusicPlaying(), op.playing);
        // Has to be an ASSERT: the lines after it dereference last().
        ASSERT_NE(last(), nullptr);
        EXPECT_EQ(last()->kind, eng::AudioKind::Music);
        EXPECT_EQ(last()->file, std::string(op.lastFile) == "a" ? a : b);
        // "pause again" and "resume after stop" must log nothing new, so they expect the event
        // left by an earlier row.
        EXPECT_EQ(last()->event, op.lastEvent);
        EXPECT_EQ(audio->getLastOutputPeak(0) > 0.05f, op.playing);
    }
    // Replacing a logged the old track stopped before the new one started.
    const auto& log = audio->getLog();
    // Index of the first matching log entry, or -1 when there is none.
    auto at = [&](const std::string& f, AudioEvent ev) {
        for (size_t i = 0; i < log.size(); ++i)
            if (log[i].file == f && log[i].event == ev) return int(i);
        return -1;
    };
    // Checked first because a missing entry gives -1, which would let the order check below pass
    // for the wrong reason.
    EXPECT_GE(at(a, AudioEvent::Stopped), 0);
    EXPECT_LT(at(a, AudioEvent::Stopped), at(b, AudioEvent::Started));
    EXPECT_EQ(count(a, AudioEvent::Stopped), 1);
    // Catches a second Paused entry from "pause again", which the last-event check in the loop
    // can't tell from the first.
    EXPECT_EQ(count(b, AudioEvent::Paused), 1);
}

TEST_F(MusicTest, StopKeepsTheTrackLoadedUnlessReleased) {
    std::string a = file("music_a.mp3");
    audio->playBackgroundMusic(a, true);
    audio->finishPendingLoads();
    audio->stopBackgroundMusic(false);
    // No finishPendingLoads() follows, so the second Started can come only from a track that is
    // still loaded.
    audio->playBackgroundMusic(a, true);  // from the cache: starts at once
    EXPECT_EQ(count(a, AudioEvent::Started), 2);
    audio->stopBackgroundMusic(true);
    audio->playBackgroundMusic(a, true);  // decoded again first
    // Still 2: after the release the track has to be decoded again, and it reports playing in the
    // meantime. The third Started arrives with finishPendingLoads().
    EXPECT_EQ(count(a, AudioEvent::Started), 2);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->finishPendingLoads();
    EXPECT_EQ(count(a, AudioEvent::Started), 3);
}

TEST_F(MusicTest, ReplacedWhileDecodingOnlyTheNewTrackStarts) {
    std::string a = file("music_a.mp3"), b = file("music_b.m4a");
    audio->playBackgroundMusic(a, true);
    audio->playBackgroundMusic(b, true);
    audio->finishPendingLoads();
    step(2);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(count(a, AudioEvent::Started), 0);
    // a never started, so replacing it logs no Stopped either. Below, b is replaced while it is
    // sounding and does log one.
    EXPECT_EQ(count(a, AudioEvent::Stopped), 0);
    EXPECT_EQ(count(b, AudioEvent::Started), 1);
    // a was decoded all the same and is kept: asking for it starts it at once.
    audio->playBackgroundMusic(a, true);
    EXPECT_EQ(count(a, AudioEvent::Started), 1);
    EXPECT_EQ(count(b, AudioEvent::Stopped), 1);
}

TEST_F(MusicTest, PausedWhileDecodingStartsPaused) {
    std::string a = file("music_a.mp3");
    audio->playBackgroundMusic(a, true);
    // The pause arrives before there is anything to pause. It has to be remembered, or the track
    // would start by itself when decoding ends.
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->finishPendingLoads();
    step(2);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getLastOutputPeak(0), 0.f);
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

// One run of the loop test: how the track is played, and whether it should still be playing after
// its end.
struct LoopCase {
    bool loop;
    bool playingAfter;
};
class MusicLoopTest : public AudioEngineTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(MusicLoopTest, OneShotTrackFinishesLoopingTrackGoesOn) {
    std::string b = file("music_b.m4a");  // 1 s
    audio->playBackgroundMusic(b, GetParam().loop);
    audio->finishPendingLoads();
    // Both cases must still be playing after 57 steps. The 123 that follow make 180 in all, which
    // takes the one-shot track past its end.
    step(57);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    step(63 + 60);
    EXPECT_EQ(audio->isBackgroundMusicPlaying(), GetParam().playingAfter);
    // Going round again is not a finish: the looping track logs no Finished at all, the one-shot
    // track exactly one.
    EXPECT_EQ(count(b, AudioEvent::Finished), GetParam().playingAfter ? 0 : 1);
    EXPECT_EQ(audio->getLastOutputPeak(0) > 0.05f, GetParam().playingAfter);
}
INSTANTIATE_TEST_SUITE_P(Loop, MusicLoopTest, ::testing::Values(LoopCase{true, true}, LoopCase{false, false}),
                         [](const auto& info) { return std::string(info.param.loop ? "looping" : "once"); });

TEST_F(MusicTest, VolumeScalesTheMusic) {
    // Set before any track exists, so the volume must be kept by the engine and applied to the
    // track that starts later.
    audio->setBackgroundMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.3f);
    audio->playBackgroundMusic(file("music_a.mp3"), true);
    audio->finishPendingLoads();
    step(3);
    EXPECT_NEAR(audio->getLastOutputPeak(0), 0.3f * kStereoLevel, 0.003f);
    // Out of range on purpose: 7 is clamped to 1.
    audio->setBackgroundMusicVolume(7.f);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.f);
}

// A missing file fails inside playBackgroundMusic() itself, so no finishPendingLoads() is needed
// before asking.
TEST_F(MusicTest, MissingTrackIsNotPlayingAndLogsOnce) {
    std::string missing = tempDir() + "/no-such-track.mp3";
    for (int attempt = 0; attempt < 6; ++attempt) {  // the game's retries
        audio->playBackgroundMusic(missing, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        step(30);
    }
    EXPECT_EQ(count(missing, AudioEvent::Failed), 6);
    EXPECT_EQ(audio->getLastOutputPeak(0), 0.f);
    eng::setLogFile("");
    // Six attempts give six Failed events but a single line in the log file, so retries don't
    // flood it.
    EXPECT_EQ(logLinesContaining("not found"), 1);
}

// The file exists here, so the failure shows only when decoding runs. That is why each attempt
// finishes the pending loads before checking.
TEST_F(MusicTest, GarbageTrackIsNotPlayingOnceDecodingFailsAndLogsOnce) {
    std::string bad = garbageFile();
    for (int attempt = 0; attempt < 3; ++attempt) {
        audio->playBackgroundMusic(bad, true);
        audio->finishPendingLoads();
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());
        step(30);
    }
    EXPECT_EQ(count(bad, AudioEvent::Failed), 3);
    eng::setLogFile("");
    EXPECT_EQ(logLinesContaining("cannot decode"), 1);
    // A good track still plays afterwards, replacing the failed one.
    audio->playBackgroundMusic(file("music_a.mp3"), true);
    audio->finishPendingLoads();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(MusicTest, EndStopsEverythingAndTheEngineWorksAgainAfterwards) {
    std::string a = file("music_a.mp3"), blip = file("blip05s.wav");
    audio->playBackgroundMusic(a, true);
    unsigned id = audio->playEffect(blip, true);
    audio->end();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_FALSE(audio->isEffectPlaying(id));
    // Counted by id as well as by file, so the entry must belong to the very effect started above.
    EXPECT_EQ(count(blip, AudioEvent::Stopped, id), 1);
    // No set-up call comes between end() and this: asking for a track is enough to get the engine
    // going again.
    audio->playBackgroundMusic(a, true);
    audio->finishPendingLoads();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->isEffectPlaying(audio->playEffect(blip)));
}

}  // namespace
