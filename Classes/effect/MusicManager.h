#pragma once
// All game sound: one looping music track and short effects, behind the
// player's two switches, which are kept in the user store.
#include <memory>
#include <string>

enum MusicType {
    MusicMenu = 0,
    MusicGame = 1,
    MusicNone = 2,
};

#include <cstdint>
#include "util/Singleton.h"

// The sound effects by number (the numbers are what buttons and stored
// layouts carry); getEffectFileName names their files. 11 and 16 name the
// same placeholder file. Numbers outside 1..25 play the empty name.
enum class EffectType : int32_t {
    None = 0,  // a button's "no sound"
    Button = 1,
    Train = 2,
    TrainModeSelected = 3,
    StartGame = 4,
    Operation = 5,
    Shoot = 6,
    Hit = 7,
    Miss = 8,
    Attack = 9,
    LoseLife = 10,
    Placeholder11 = 11,
    FeverStart = 12,
    Fevering = 13,
    FeverEnd = 14,
    UpdateScore = 15,
    Placeholder16 = 16,
    NewRecord = 17,
    Seal = 18,
    Capture = 19,
    DownTime = 20,
    Fire = 21,
    ReadyGame = 22,
    Three = 23,
    Two = 24,
    One = 25,
};

class MusicManager : public Singleton<MusicManager> {
public:
    virtual ~MusicManager() = default;

    virtual bool getMusicOpen() const { return musicOpen; }
    virtual bool getEffectOpen() const { return effectOpen; }
    virtual MusicType getCurrentMusicType() const { return currentMusicType; }

    static const char* getMusicFileName(MusicType type);
    static const char* getEffectFileName(EffectType type);

    void playBackgroundMusic(MusicType type, bool loop);
    // The engine's id of the started effect, or (unsigned)-1 when effects are off.
    unsigned playEffect(EffectType type, bool loop = false);
    void stopEffect(unsigned id);

    void changeMusicState(bool on);
    void changeEffectState(bool on);

    void pauseMusic();
    void resumeMusic();
    void stopMusic();
    bool isBGMusicPlaying();

    void preloadEffects();

private:
    MusicManager();
    friend class Singleton<MusicManager>;

    bool musicOpen = true;
    bool effectOpen = true;
    MusicType currentMusicType = MusicNone;
};
