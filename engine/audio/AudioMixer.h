#pragma once
// The mix of one music voice and any number of effect voices into
// interleaved stereo float. Thread-safe: the audio device's callback mixes
// while the main thread starts and stops voices.
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace eng {

class AudioMixer {
public:
    struct Params {
        bool loop = false;
        float pitch = 1.f;  // playback rate; 2 plays an octave up in half the time
        float pan = 0.f;    // -1 left .. 1 right
        float gain = 1.f;
    };

    // Music: one voice, started from its first frame; `serial` tells which
    // track a finish report belongs to.
    void setMusic(std::shared_ptr<const PcmBuffer> pcm, bool loop, unsigned serial);
    void clearMusic();
    void setMusicPaused(bool paused);
    void setMusicVolume(float v);

    void addEffect(unsigned id, std::shared_ptr<const PcmBuffer> pcm, const Params& p);
    bool removeEffect(unsigned id);
    void removeAllEffects();
    bool setEffectPaused(unsigned id, bool paused);
    bool hasEffect(unsigned id) const;
    size_t effectCount() const;
    void setEffectsVolume(float v);

    // Fills `frames` stereo frames (2 * frames floats), advancing every voice.
    void mix(float* out, int frames);

    // Voices that reached their end since the last call: effect ids, and the
    // serial of the music track (0 when it did not finish).
    void takeFinished(std::vector<unsigned>* effects, unsigned* musicSerial);

private:
    struct Voice {
        std::shared_ptr<const PcmBuffer> pcm;
        Params params;
        double position = 0;  // in source frames, fractional with pitch
        bool paused = false;
    };
    // Adds the voice into out; false when a non-looping voice ran out.
    static bool mixVoice(Voice& v, float volume, float* out, int frames);

    mutable std::mutex _mutex;
    Voice _music;
    bool _hasMusic = false;
    unsigned _musicSerial = 0;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
    std::unordered_map<unsigned, Voice> _effects;
    std::vector<unsigned> _finishedEffects;
    unsigned _finishedMusic = 0;
};

}  // namespace eng
