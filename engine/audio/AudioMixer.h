#pragma once
// The mix of one music voice and any number of effect voices into
// interleaved stereo float. Thread-safe: the audio device's callback mixes
// while the main thread starts and stops voices.
//
// The sum goes through a limiter on its way out: below kLimitThreshold it
// passes unchanged; louder stretches are turned down smoothly (both channels
// alike) and a soft knee catches the first millisecond of a sudden peak, so
// no output sample goes past kLimitCeiling, let alone reaches full scale.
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

    // Levels as a share of full scale.
    static constexpr float kLimitThreshold = 0.891f;  // -1 dBFS
    static constexpr float kLimitCeiling = 0.966f;    // -0.3 dBFS

    // Fills `frames` stereo frames (2 * frames floats), advancing every voice.
    void mix(float* out, int frames);
    // Advances every voice by `frames` exactly as mix() would, ends and all,
    // without making their samples (for an output nobody listens to).
    void advance(int frames);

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
    // Adds the voice into out (kSamples: else only moves it on); false when a
    // non-looping voice ran out.
    template <bool kSamples>
    static bool mixVoice(Voice& v, float volume, float* out, int frames);
    template <bool kSamples>
    void run(float* out, int frames);
    // Turns the summed frames down where they would pass the threshold.
    void limit(float* out, int frames);

    mutable std::mutex _mutex;
    Voice _music;
    bool _hasMusic = false;
    unsigned _musicSerial = 0;
    float _musicVolume = 1.f;
    float _effectsVolume = 1.f;
    std::unordered_map<unsigned, Voice> _effects;
    std::vector<unsigned> _finishedEffects;
    unsigned _finishedMusic = 0;
    double _limitGain = 1.0;  // the limiter's current gain, carried across calls
};

}  // namespace eng
