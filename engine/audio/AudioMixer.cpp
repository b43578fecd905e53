#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioEngine.h"

namespace eng {

namespace {
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f; }

// The gain falls towards what a peak needs within about a millisecond and
// comes back over some 40 ms: soon enough that a shot does not duck the music
// for long, slowly enough not to follow the waveform of a low note.
const double kAttack = 1.0 - std::exp(-1.0 / (0.001 * AudioEngine::kMixRate));
const double kRelease = 1.0 - std::exp(-1.0 / (0.04 * AudioEngine::kMixRate));

// Above the threshold, a curve that leaves the line with its slope and bends
// towards the ceiling, never past it.
float softKnee(float x) {
    constexpr float t = AudioMixer::kLimitThreshold, room = AudioMixer::kLimitCeiling - AudioMixer::kLimitThreshold;
    const float a = std::fabs(x);
    if (a <= t) return x;
    // Well past the knee tanh rounds to 1; the ceiling itself stays below full scale.
    const float y = t + room * std::tanh((a - t) / room);
    return std::copysign(y, x);
}
}  // namespace

// The fresh Voice starts at frame 0 and unpaused, whatever the previous track was doing. A track
// replaced here is not reported as finished. A null pcm leaves _hasMusic false, which keeps mix()
// from dereferencing it.
void AudioMixer::setMusic(std::shared_ptr<const PcmBuffer> pcm, bool loop, unsigned serial) {
    std::lock_guard<std::mutex> lock(_mutex);
    _music = Voice{};
    _music.pcm = std::move(pcm);
    _music.params.loop = loop;
    _hasMusic = _music.pcm != nullptr;
    _musicSerial = serial;
}

void AudioMixer::clearMusic() {
    std::lock_guard<std::mutex> lock(_mutex);
    _music = Voice{};
    _hasMusic = false;
    _musicSerial = 0;
}

// The flag lives in the voice, so the next setMusic() or clearMusic() resets it.
void AudioMixer::setMusicPaused(bool paused) {
    std::lock_guard<std::mutex> lock(_mutex);
    _music.paused = paused;
}

void AudioMixer::setMusicVolume(float v) {
    std::lock_guard<std::mutex> lock(_mutex);
    _musicVolume = clamp01(v);
}

// Parameters are cleaned before the lock is taken, which keeps the mixing thread's wait short.
// Reusing an id replaces its voice, which starts again from frame 0.
void AudioMixer::addEffect(unsigned id, std::shared_ptr<const PcmBuffer> pcm, const Params& p) {
    if (!pcm) return;
    Voice v;
    v.pcm = std::move(pcm);
    v.params = p;
    // The step must be positive, or the voice would never reach its end. A pitch of 0 or NaN
    // becomes 1, while 0.01 is raised to 0.125 and 20 is cut to 8.
    if (!std::isfinite(v.params.pitch) || v.params.pitch <= 0.f) v.params.pitch = 1.f;
    v.params.pitch = std::clamp(v.params.pitch, 0.125f, 8.f);
    v.params.pan = std::isfinite(p.pan) ? std::clamp(p.pan, -1.f, 1.f) : 0.f;
    v.params.gain = std::isfinite(p.gain) ? std::max(0.f, p.gain) : 0.f;
    std::lock_guard<std::mutex> lock(_mutex);
    _effects[id] = std::move(v);
}

bool AudioMixer::removeEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effects.erase(id) > 0;
}

void AudioMixer::removeAllEffects() {
    std::lock_guard<std::mutex> lock(_mutex);
    _effects.clear();
}

bool AudioMixer::setEffectPaused(unsigned id, bool paused) {
    std::lock_guard<std::mutex> lock(_mutex);
    auto it = _effects.find(id);
    if (it == _effects.end()) return false;
    it->second.paused = paused;
    return true;
}

bool AudioMixer::hasEffect(unsigned id) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effects.count(id) > 0;
}

size_t AudioMixer::effectCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _effects.size();
}

void AudioMixer::setEffectsVolume(float v) {
    std::lock_guard<std::mutex> lock(_mutex);
    _effectsVolume = clamp01(v);
}

template <bool kSamples>
bool AudioMixer::mixVoice(Voice& v, float volume, float* out, int frames) {
    const PcmBuffer& pcm = *v.pcm;
    const size_t total = pcm.frames();
    if (total == 0) return false;
    const int ch = pcm.channels;
    const int16_t* s = pcm.samples.data();
    const double step = v.params.pitch;
    // Linear balance: the centre keeps full level on both sides.
    const float pan = v.params.pan;
    const float g = volume * v.params.gain / 32768.f;
    const float gl = g * (pan > 0 ? 1.f - pan : 1.f);
    const float gr = g * (pan < 0 ? 1.f + pan : 1.f);
    double pos = v.position;
    if (step == 1.0 && pos >= 0 && pos == std::floor(pos)) {
        // Unpitched from a whole frame: every sample lands on a frame, so the
        // blend with the next one is by zero and the copy below is the same
        // sum, in runs up to the end of the buffer.
        for (int i = 0; i < frames;) {
            if (pos >= double(total)) {
                if (!v.params.loop) {
                    v.position = pos;
                    return false;
                }
                pos = std::fmod(pos, double(total));
            }
            const size_t i0 = size_t(pos);
            const int run = int(std::min<size_t>(size_t(frames - i), total - i0));
            if constexpr (kSamples) {
                float* o = out + 2 * size_t(i);
                if (ch == 1) {
                    for (int k = 0; k < run; ++k) {
                        const float x = s[i0 + size_t(k)];
                        o[2 * k] += x * gl;
                        o[2 * k + 1] += x * gr;
                    }
                } else {
                    const int16_t* f = s + 2 * i0;
                    for (int k = 0; k < run; ++k) {
                        o[2 * k] += float(f[2 * k]) * gl;
                        o[2 * k + 1] += float(f[2 * k + 1]) * gr;
                    }
                }
            }
            i += run;
            pos += double(run);
        }
    } else {
        for (int i = 0; i < frames; ++i) {
            if (pos >= double(total)) {
                if (!v.params.loop) {
                    v.position = pos;
                    return false;
                }
                pos = std::fmod(pos, double(total));
            }
            if constexpr (kSamples) {
                size_t i0 = size_t(pos);
                size_t i1 = i0 + 1;
                if (i1 >= total) i1 = v.params.loop ? 0 : i0;
                float t = float(pos - double(i0));
                float l, r;
                if (ch == 1) {
                    l = r = s[i0] + (s[i1] - s[i0]) * t;
                } else {
                    l = s[2 * i0] + (s[2 * i1] - s[2 * i0]) * t;
                    r = s[2 * i0 + 1] + (s[2 * i1 + 1] - s[2 * i0 + 1]) * t;
                }
                out[2 * i] += l * gl;
                out[2 * i + 1] += r * gr;
            }
            pos += step;
        }
    }
    if (pos >= double(total) && !v.params.loop) {
        v.position = pos;
        return false;
    }
    v.position = pos;
    return true;
}

void AudioMixer::mix(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + 2 * size_t(frames), 0.f);
    run<true>(out, frames);
}

void AudioMixer::advance(int frames) {
    if (frames > 0) run<false>(nullptr, frames);
}

template <bool kSamples>
void AudioMixer::run(float* out, int frames) {
    std::lock_guard<std::mutex> lock(_mutex);
    bool sounding = false;
    if (_hasMusic && !_music.paused) {
        sounding = true;
        if (!mixVoice<kSamples>(_music, _musicVolume, out, frames)) {
            _finishedMusic = _musicSerial;
            _music = Voice{};
            _hasMusic = false;
            _musicSerial = 0;
        }
    }
    for (auto it = _effects.begin(); it != _effects.end();) {
        Voice& v = it->second;
        if (v.paused) {
            ++it;
            continue;
        }
        sounding = true;
        if (!mixVoice<kSamples>(v, _effectsVolume, out, frames)) {
            _finishedEffects.push_back(it->first);
            it = _effects.erase(it);
        } else {
            ++it;
        }
    }
    if (sounding) {
        // Unheard, the limiter's gain is left where it was.
        if constexpr (kSamples) limit(out, frames);
    } else {
        _limitGain = 1.0;  // silence: nothing to come back from
    }
}

void AudioMixer::limit(float* out, int frames) {
    // In double: near 1 a float gain's release steps round away to nothing.
    double gain = _limitGain;
    constexpr float t = kLimitThreshold;
    for (int i = 0; i < frames; ++i) {
        if (gain == 1.0) {
            // At full gain a frame within the threshold leaves the gain at 1
            // and passes as it is: on to the next one that does not.
            while (i < frames && std::fabs(out[2 * size_t(i)]) <= t && std::fabs(out[2 * size_t(i) + 1]) <= t) ++i;
            if (i == frames) break;
        }
        float& l = out[2 * size_t(i)];
        float& r = out[2 * size_t(i) + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        const double want = peak > kLimitThreshold ? double(kLimitThreshold) / peak : 1.0;
        gain += (want - gain) * (want < gain ? kAttack : kRelease);
        // The release only nears 1; close enough (a thousandth of a dB) is
        // exactly 1, so a quiet mix passes bit for bit.
        if (gain > 0.9999) gain = 1.0;
        if (gain < 1.0) {
            l = float(l * gain);
            r = float(r * gain);
        }
        l = softKnee(l);
        r = softKnee(r);
    }
    _limitGain = gain;
}

// Ids are appended to what the caller's vector already holds. Both reports are cleared even when a
// pointer is null, and only the latest finished music serial is kept.
void AudioMixer::takeFinished(std::vector<unsigned>* effects, unsigned* musicSerial) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (effects) {
        effects->insert(effects->end(), _finishedEffects.begin(), _finishedEffects.end());
    }
    _finishedEffects.clear();
    if (musicSerial) *musicSerial = _finishedMusic;
    _finishedMusic = 0;
}

}  // namespace eng
