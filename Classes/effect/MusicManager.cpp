/*
 * Turns music and effect numbers into file names and hands them to the audio engine, behind two
 * switches read from UserData on construction and written back when they change. Music needs both
 * its switch and the MusicAllowed game value; effects need only their own switch. The last
 * requested track is remembered even when it may not start, which is how switching music on knows
 * what to play. Pausing, resuming and stopping go straight to the engine without consulting the
 * switches.
 */
#include "effect/MusicManager.h"

#include "engine/audio/AudioEngine.h"
#include "data/GameDataHelper.h"
#include "data/UserData.h"

namespace {
eng::AudioEngine* audio() { return eng::AudioEngine::getInstance(); }
}  // namespace

MusicManager::MusicManager() {
    UserData* data = UserData::getInstance();
    musicOpen = data->getValue(MusicOn) != 0;
    effectOpen = data->getValue(EffectOn) != 0;
}

const char* MusicManager::getMusicFileName(MusicType type) {
    switch (type) {
        case MusicMenu: return "music_menu.mp3";
        case MusicGame: return "music_game.mp3";
        default: return "";
    }
}

const char* MusicManager::getEffectFileName(EffectType type) {
    static const char* const kFiles[] = {
        "sound_button.mp3",      "sound_train.mp3",       "sound_TrainModeSelected.mp3",
        "sound_startgame.mp3",   "sound_operation.mp3",   "sound_shoot.mp3",
        "sound_hit.mp3",         "sound_miss.mp3",        "sound_attack.mp3",
        "sound_loselife.mp3",    "sound_.mp3",            "sound_feverstart.mp3",
        "sound_fevering.mp3",    "sound_feverend.mp3",    "sound_updatescore01.mp3",
        "sound_.mp3",            "sound_newrecord.mp3",   "sound_seal.mp3",
        "sound_capture.mp3",     "sound_downtime.m4a",    "sound_fire.mp3",
        "sound_readygame.mp3",   "sound_three.mp3",       "sound_two.mp3",
        "sound_one.mp3",
    };
    const int n = static_cast<int>(type);
    // Effect numbers start at one and the table at zero, so Button (1) reads kFiles[0] and One
    // (25) reads kFiles[24]. Callers may cast any int to EffectType, so the range has to be
    // checked before indexing.
    if (n < 1 || n > 25) return "";
    return kFiles[n - 1];
}

void MusicManager::playBackgroundMusic(MusicType type, bool loop) {
    // Recorded before the checks: if the game track is requested while music is off, a later
    // changeMusicState(true) starts that track.
    currentMusicType = type;
    if (!musicOpen || GameDataHelper::getInstance()->getValue(MusicAllowed) == 0) return;
    audio()->playBackgroundMusic(getMusicFileName(type), loop);
    // The menu music sits under the interface sounds; the game music is full volume.
    audio()->setBackgroundMusicVolume(type == MusicGame ? 1.0f : 0.3f);
}

unsigned MusicManager::playEffect(EffectType type, bool loop) {
    if (!effectOpen) return eng::AudioEngine::kInvalidId;
    return audio()->playEffect(getEffectFileName(type), loop, 1.0f, 0.0f, 1.0f);
}

void MusicManager::stopEffect(unsigned id) { audio()->stopEffect(id); }

void MusicManager::changeMusicState(bool on) {
    // An unchanged switch must not restart the running track or write the store again.
    if (on == musicOpen) return;
    musicOpen = on;
    UserData::getInstance()->setValue(MusicOn, on ? 1 : 0);
    // musicOpen is already true here, otherwise playBackgroundMusic would refuse. The track loops
    // whatever the earlier request asked for, and MusicAllowed can still keep it silent.
    if (on)
        playBackgroundMusic(currentMusicType, true);
    else
        audio()->stopBackgroundMusic(false);
}

void MusicManager::changeEffectState(bool on) {
    if (on == effectOpen) return;
    // Only later playEffect calls are affected; effects already started are not stopped here.
    effectOpen = on;
    UserData::getInstance()->setValue(EffectOn, on ? 1 : 0);
}

void MusicManager::pauseMusic() { audio()->pauseBackgroundMusic(); }
void MusicManager::resumeMusic() { audio()->resumeBackgroundMusic(); }
void MusicManager::stopMusic() { audio()->stopBackgroundMusic(false); }
bool MusicManager::isBGMusicPlaying() { return audio()->isBackgroundMusicPlaying(); }

void MusicManager::preloadEffects() {
    for (int n = static_cast<int>(EffectType::Button); n <= static_cast<int>(EffectType::One); ++n)
        audio()->preloadEffect(getEffectFileName(static_cast<EffectType>(n)));
}
