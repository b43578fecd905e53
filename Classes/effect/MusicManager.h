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

// Effect numbers 1..25; see getEffectFileName for the files.
using EffectType = int;

class MusicManager {
public:
    static MusicManager* getInstance();
    // Drops the instance; the next getInstance() makes a new one (see resetGameState).
    static void destroyInstance();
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
    static std::unique_ptr<MusicManager> instance;

    bool musicOpen = true;
    bool effectOpen = true;
    MusicType currentMusicType = MusicNone;
};
