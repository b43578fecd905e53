// Music and effects through the real audio engine on its null output.
#include "game/data/DataFixture.h"
#include "engine/core/Scene.h"
#include "data/GameDataHelper.h"
#include "data/UserData.h"
#include "effect/MusicManager.h"
#include "effect/MusicPlayerNode.h"
#include "effect/RepeatSoundPlayer.h"

using datatest::DataTest;

namespace {

// One step at 60 frames a second, so frames(n) covers n / 60 seconds.
constexpr float kFrame = 1.f / 60.f;

// Runs the audio engine inside a scene of its own and judges by the engine's log: what counts is
// which files were asked for, not what could be heard.
class SoundTest : public DataTest {
protected:
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    eng::Scene* scene = nullptr;

    void SetUp() override {
        DataTest::SetUp();
        audio->setNullOutput(true);
        // The engine is a singleton, so its log is emptied to make the counts below cover this
        // test alone.
        audio->clearLog();
        scene = eng::Scene::create();
        eng::Director::getInstance()->runWithScene(scene);
        // One pass with zero time puts the new scene through the director before a test adds nodes
        // to it, and uses up none of the time the tests measure.
        eng::Director::getInstance()->mainLoop(0);
    }
    // Clock, director and audio engine are each moved on by the same step, in this order. Leaving
    // one out would let timers and playing sounds drift apart.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            eng::Clock::getInstance()->advance(kFrame);
            eng::Director::getInstance()->mainLoop(kFrame);
            audio->update(kFrame);
        }
    }
    // Times the game asked the engine to play this file (played or failed).
    int requests(eng::AudioKind kind, const std::string& file) {
        // Settles the loads still under way, so that a request made just before has its Started or
        // Failed entry when the log is counted.
        audio->finishPendingLoads();
        int n = 0;
        for (const auto& r : audio->getLog())
            if (r.kind == kind && r.file == file &&
                (r.event == eng::AudioEvent::Started || r.event == eng::AudioEvent::Failed))
                ++n;
        return n;
    }
    // Counts like requests(), but for music of whatever file, to show that an action led to no
    // request at all, not even for another track.
    int musicRequests() {
        audio->finishPendingLoads();
        int n = 0;
        for (const auto& r : audio->getLog())
            if (r.kind == eng::AudioKind::Music && (r.event == eng::AudioEvent::Started || r.event == eng::AudioEvent::Failed))
                ++n;
        return n;
    }
};

}  // namespace

TEST(MusicFilesTest, FileNames) {
    EXPECT_STREQ(MusicManager::getMusicFileName(MusicMenu), "music_menu.mp3");
    EXPECT_STREQ(MusicManager::getMusicFileName(MusicGame), "music_game.mp3");
    EXPECT_STREQ(MusicManager::getMusicFileName(MusicNone), "");
    // A number that is no known track gets the same name as MusicNone.
    EXPECT_STREQ(MusicManager::getMusicFileName(static_cast<MusicType>(7)), "");
    // Effects are looked up by number. 11 and 16 give a name with nothing between prefix and
    // ending, while 0, 26 and -3 give an empty one.
    const std::pair<int, const char*> effects[] = {
        {0, ""}, {1, "sound_button.mp3"}, {3, "sound_TrainModeSelected.mp3"}, {6, "sound_shoot.mp3"},
        {7, "sound_hit.mp3"}, {11, "sound_.mp3"}, {13, "sound_fevering.mp3"}, {16, "sound_.mp3"},
        {20, "sound_downtime.m4a"}, {25, "sound_one.mp3"}, {26, ""}, {-3, ""}};
    for (const auto& e : effects) EXPECT_STREQ(MusicManager::getEffectFileName(static_cast<EffectType>(e.first)), e.second) << e.first;
}

TEST_F(SoundTest, EffectsFollowTheirSwitch) {
    writeSound("sound_hit.mp3", 0.2);
    MusicManager* music = MusicManager::getInstance();
    EXPECT_TRUE(music->getEffectOpen());
    unsigned id = music->playEffect(EffectType::Hit);
    EXPECT_NE(id, eng::AudioEngine::kInvalidId);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    music->stopEffect(id);
    EXPECT_FALSE(audio->isEffectPlaying(id));

    music->changeEffectState(false);
    EXPECT_EQ(UserData::getInstance()->getValue(EffectOn), 0);
    // With the switch off, playEffect returns -1 as an unsigned number and does not reach the
    // engine: the count below stays at the 1 from the first call.
    EXPECT_EQ(music->playEffect(EffectType::Hit), static_cast<unsigned>(-1));
    EXPECT_EQ(requests(eng::AudioKind::Effect, "sound_hit.mp3"), 1);
    music->changeEffectState(true);
    EXPECT_EQ(UserData::getInstance()->getValue(EffectOn), 1);
    EXPECT_NE(music->playEffect(EffectType::Hit), eng::AudioEngine::kInvalidId);
    EXPECT_EQ(requests(eng::AudioKind::Effect, "sound_hit.mp3"), 2);
}

TEST_F(SoundTest, SwitchesStartFromTheUserStore) {
    // Written straight to the store before this test first fetches the manager, so the two
    // switches it reports must have been read from there.
    raw()->setIntegerForKey("UserDataKey30", 0);
    raw()->setIntegerForKey("UserDataKey31", 0);
    MusicManager* music = MusicManager::getInstance();
    EXPECT_FALSE(music->getMusicOpen());
    EXPECT_FALSE(music->getEffectOpen());
    EXPECT_EQ(music->getCurrentMusicType(), MusicNone);
    music->playBackgroundMusic(MusicMenu, true);
    EXPECT_EQ(music->getCurrentMusicType(), MusicMenu);  // remembered though nothing plays
    EXPECT_EQ(musicRequests(), 0);
}

TEST_F(SoundTest, MusicVolumeAndTheLastRequestedTrack) {
    writeSound("music_menu.mp3", 1.0);
    writeSound("music_game.mp3", 1.0);
    MusicManager* music = MusicManager::getInstance();
    music->playBackgroundMusic(MusicGame, true);
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    EXPECT_EQ(requests(eng::AudioKind::Music, "music_game.mp3"), 1);
    music->playBackgroundMusic(MusicMenu, true);
    // Volume belongs to the track: 1.0 for the game music, 0.3 for the menu music.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.3f);
    EXPECT_TRUE(music->isBGMusicPlaying());

    music->changeMusicState(false);
    EXPECT_FALSE(music->isBGMusicPlaying());
    EXPECT_EQ(UserData::getInstance()->getValue(MusicOn), 0);
    music->playBackgroundMusic(MusicGame, true);  // asked for while off
    // The request made while music is off is only remembered, so the count is still 1.
    EXPECT_EQ(requests(eng::AudioKind::Music, "music_game.mp3"), 1);
    // Switching on plays the track asked for last, not the one that was playing when music went
    // off. Its volume is set again too, from the menu's 0.3 to 1.0.
    music->changeMusicState(true);
    EXPECT_EQ(UserData::getInstance()->getValue(MusicOn), 1);
    EXPECT_EQ(requests(eng::AudioKind::Music, "music_game.mp3"), 2);  // restarted from the start
    EXPECT_TRUE(music->isBGMusicPlaying());
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 1.0f);

    // Already on: nothing restarts.
    int before = musicRequests();
    music->changeMusicState(true);
    EXPECT_EQ(musicRequests(), before);

    // isBGMusicPlaying() is false for paused music just as for stopped music; resuming makes it
    // true again.
    music->pauseMusic();
    EXPECT_FALSE(music->isBGMusicPlaying());
    music->resumeMusic();
    EXPECT_TRUE(music->isBGMusicPlaying());
    music->stopMusic();
    EXPECT_FALSE(music->isBGMusicPlaying());
}

TEST_F(SoundTest, MusicNotAllowedNeverPlaysAndThePlayerNodeGivesUp) {
    writeSound("music_menu.mp3", 1.0);
    // This permission lies in the game data, apart from the user's own music switch. It has to
    // hold back both the direct call and the node's repeated tries.
    GameDataHelper::getInstance()->setValue(MusicAllowed, 0);
    MusicManager::getInstance()->playBackgroundMusic(MusicMenu, true);
    MusicPlayerNode* node = MusicPlayerNode::create(MusicMenu);
    scene->addChild(node);
    frames(153);  // 2.55 s: checks at 0.1, 0.6, ... 2.1
    EXPECT_EQ(node->getParent(), scene);
    EXPECT_EQ(node->getUpdateTimes(), 5);
    // 153 + 6 frames are 2.65 s, just past the check at 2.6 s. After that sixth check the node
    // takes itself out of the scene.
    frames(6);  // 2.65 s: the sixth check
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // A check that does not find the track playing logs its number, so six checks leave six lines,
    // one of them with the number 6.
    EXPECT_EQ(logLinesContaining("*_updateTimes:"), 6);
    EXPECT_EQ(logLinesContaining("*_updateTimes:6"), 1);
    EXPECT_EQ(musicRequests(), 0);
}

TEST_F(SoundTest, PlayerNodeStopsOnceTheTrackPlays) {
    writeSound("music_menu.mp3", 1.0);
    scene->addChild(MusicPlayerNode::create(MusicMenu));
    frames(7);  // first check at 0.1 s starts the track
    EXPECT_EQ(requests(eng::AudioKind::Music, "music_menu.mp3"), 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // 37 frames are about 0.62 s, past the check at 0.6 s. That check removes the node and logs
    // nothing, which leaves one line from the first.
    frames(30);  // second check finds it playing
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(logLinesContaining("*_updateTimes:"), 1);
    EXPECT_EQ(requests(eng::AudioKind::Music, "music_menu.mp3"), 1);
}

TEST_F(SoundTest, PlayerNodeRetriesAMissingTrackSixTimes) {
    // No sound file is written here, so each try ends as Failed, which requests() counts as well.
    // 180 frames are 3 s, enough for the sixth check at 2.6 s.
    scene->addChild(MusicPlayerNode::create(MusicGame));
    frames(180);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(requests(eng::AudioKind::Music, "music_game.mp3"), 6);
}

TEST_F(SoundTest, RepeatSoundPlayerCounts) {
    writeSound("sound_fevering.mp3", 0.1);
    // A negative duration means no end: such a player is still in the scene after its frames. The
    // others run past their duration, to show that they leave by themselves.
    struct Case {
        float interval, duration;
        int frames;
        int plays;
        bool stillThere;
    };
    const Case cases[] = {
        {0.5f, -1.f, 132, 5, true},   // 2.2 s: at once, then 0.5, 1.0, 1.5, 2.0
        {0.4f, 1.0f, 90, 3, false},   // at once, 0.4, 0.8; gone at 1.0
        {0.3f, 1.0f, 90, 4, false},   // at once, 0.3, 0.6, 0.9
        {0.5f, 0.2f, 60, 1, false},   // shorter than one interval
        {0.f, -1.f, 60, 1, true},     // no positive interval: once, not every frame
        {-0.5f, -1.f, 60, 1, true},
        {0.f, 1.0f, 90, 1, false},
    };
    for (const Case& c : cases) {
        audio->clearLog();
        RepeatSoundPlayer* player = RepeatSoundPlayer::create(13, c.interval, c.duration, 0);
        // The scene lets go of a player whose time is up. This reference keeps the pointer valid
        // for the getParent() and stop() calls that come after.
        eng::RefPtr<RepeatSoundPlayer> keep(player);
        // With no parent given, the player attaches itself to the running scene.
        player->show(nullptr);
        EXPECT_EQ(player->getParent(), scene);
        frames(c.frames);
        EXPECT_EQ(requests(eng::AudioKind::Effect, "sound_fevering.mp3"), c.plays) << c.interval << " " << c.duration;
        EXPECT_EQ(player->getParent() != nullptr, c.stillThere) << c.interval << " " << c.duration;
        // stop() is also called on players that have already left. One more second then shows that
        // no further play follows and that the scene is empty for the next case.
        player->stop();
        frames(60);
        EXPECT_EQ(requests(eng::AudioKind::Effect, "sound_fevering.mp3"), c.plays) << "after stop";
        EXPECT_EQ(scene->getChildrenCount(), 0u);
    }
}

TEST_F(SoundTest, RepeatSoundPlayerIsSilentWithEffectsOff) {
    writeSound("sound_fevering.mp3", 0.1);
    MusicManager::getInstance()->changeEffectState(false);
    eng::Node* parent = eng::Node::create();
    scene->addChild(parent);
    RepeatSoundPlayer* player = RepeatSoundPlayer::create(13, 0.25f, -1.f, 1);
    player->show(parent);
    // Two seconds hold several intervals of 0.25 s. The player stays in place, yet no request
    // reaches the engine, not even a failed one.
    frames(120);
    EXPECT_EQ(player->getParent(), parent);
    EXPECT_EQ(requests(eng::AudioKind::Effect, "sound_fevering.mp3"), 0);
    parent->removeFromParent();  // goes with its parent
    frames(2);
}

TEST_F(SoundTest, PreloadLoadsEveryEffectFile) {
    writeSound("sound_button.mp3", 0.1);
    writeSound("sound_one.mp3", 0.1);
    // Only two of the effect files exist; the missing ones must not keep these from loading.
    MusicManager::getInstance()->preloadEffects();
    EXPECT_TRUE(audio->isEffectLoaded("sound_button.mp3"));
    EXPECT_TRUE(audio->isEffectLoaded("sound_one.mp3"));
    EXPECT_FALSE(audio->isEffectLoaded("sound_hit.mp3"));  // not installed
}
