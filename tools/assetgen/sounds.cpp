// The game's audio, synthesized sample by sample: oscillators, envelopes,
// noise, state-variable filters, a small reverb and delay, and a step
// sequencer for the two music loops. Each sound is written as 16-bit WAV to a
// temporary folder and encoded by Debian's command-line encoders.
#include "sounds.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace assetgen {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr double kTwoPi = 6.283185307179586;

using Mono = std::vector<float>;

size_t samplesFor(double seconds) { return size_t(std::lround(seconds * kRate)); }
float midiHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }
float cents(float c) { return std::pow(2.f, c / 1200.f); }
float dbToGain(float db) { return std::pow(10.f, db / 20.f); }

// xorshift64*: the same numbers on every platform and library, unlike rand().
class Rng {
public:
    explicit Rng(uint64_t seed) : _s(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    uint32_t next() {
        _s ^= _s >> 12;
        _s ^= _s << 25;
        _s ^= _s >> 27;
        return uint32_t((_s * 2685821657736338717ull) >> 32);
    }
    float uni() { return float(next() >> 8) * (1.0f / 16777216.0f); }  // [0, 1)
    float bi() { return uni() * 2.f - 1.f; }                            // [-1, 1)

private:
    uint64_t _s;
};

// ---- oscillators --------------------------------------------------------

// Band-limited step correction; keeps saws and squares free of aliasing hiss.
inline float polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return float(t + t - t * t - 1.0);
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return float(t * t + t + t + 1.0);
    }
    return 0.f;
}

struct Saw {
    double p = 0;
    explicit Saw(double phase = 0) : p(phase) {}
    float tick(double hz) {
        double dt = hz / kRate;
        float v = float(2.0 * p - 1.0) - polyBlep(p, dt);
        p += dt;
        if (p >= 1.0) p -= 1.0;
        return v;
    }
};

struct Pulse {
    double p = 0;
    explicit Pulse(double phase = 0) : p(phase) {}
    float tick(double hz, double width = 0.5) {
        double dt = hz / kRate;
        float v = p < width ? 1.f : -1.f;
        v += polyBlep(p, dt);
        double q = p - width;
        if (q < 0) q += 1.0;
        v -= polyBlep(q, dt);
        p += dt;
        if (p >= 1.0) p -= 1.0;
        return v;
    }
};

struct Sine {
    double p = 0;
    explicit Sine(double phase = 0) : p(phase) {}
    float tick(double hz) {
        float v = float(std::sin(kTwoPi * p));
        p += hz / kRate;
        if (p >= 1.0) p -= 1.0;
        return v;
    }
};

struct Tri {
    double p = 0;
    float tick(double hz) {
        float v = float(p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p);
        p += hz / kRate;
        if (p >= 1.0) p -= 1.0;
        return v;
    }
};

// ---- filters --------------------------------------------------------------

// Topology-preserving state-variable filter: stable under fast cutoff sweeps.
struct Svf {
    float ic1 = 0, ic2 = 0;
    float g = 0, k = 1, a1 = 0, a2 = 0, a3 = 0;
    float lp = 0, bp = 0, hp = 0;  // bp has unity gain at its peak

    void set(float cutoff, float q) {
        cutoff = std::clamp(cutoff, 10.f, 0.45f * kRate);
        g = std::tan(kPi * cutoff / kRate);
        k = 1.f / std::max(q, 0.05f);
        a1 = 1.f / (1.f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    void tick(float x) {
        float v3 = x - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.f * v1 - ic1;
        ic2 = 2.f * v2 - ic2;
        lp = v2;
        bp = k * v1;
        hp = x - k * v1 - v2;
    }
    float lowpass(float x, float cutoff, float q) { set(cutoff, q); tick(x); return lp; }
    float highpass(float x, float cutoff, float q) { set(cutoff, q); tick(x); return hp; }
    float bandpass(float x, float cutoff, float q) { set(cutoff, q); tick(x); return bp; }
};

struct OnePole {
    float y = 0, a = 1;
    void set(float cutoff) { a = 1.f - std::exp(-2.f * kPi * cutoff / kRate); }
    float lowpass(float x) { return y += a * (x - y); }
    float highpass(float x) { return x - lowpass(x); }
};

// ---- envelopes ------------------------------------------------------------

inline float decay(float t, float tau) { return std::exp(-t / tau); }
// Linear attack, then exponential decay.
inline float attackDecay(float t, float attack, float tau) {
    return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}
// Attack, hold at 1 until `gate`, then exponential release.
inline float gateEnv(float t, float attack, float gate, float release) {
    float a = t < attack ? t / attack : 1.f;
    return t < gate ? a : a * std::exp(-(t - gate) / release);
}
inline float softClip(float x, float drive) { return std::tanh(x * drive) / std::tanh(drive); }

// ---- space ----------------------------------------------------------------

// Freeverb-style reverb: parallel damped combs into series allpasses.
class Reverb {
public:
    Reverb(float room, float damp, int spread) : _feedback(room * 0.28f + 0.7f), _damp(damp) {
        static const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static const int allpasses[] = {556, 441, 341, 225};
        for (int c : combs) _combs.push_back(Comb{Mono(size_t(c + spread), 0.f)});
        for (int a : allpasses) _allpasses.push_back(Allpass{Mono(size_t(a + spread), 0.f)});
    }
    float tick(float x) {
        x *= 0.015f;
        float out = 0;
        for (auto& c : _combs) {
            float y = c.buf[c.i];
            c.store = y * (1.f - _damp) + c.store * _damp;
            c.buf[c.i] = x + c.store * _feedback;
            if (++c.i == c.buf.size()) c.i = 0;
            out += y;
        }
        for (auto& a : _allpasses) {
            float b = a.buf[a.i];
            float y = b - out;
            a.buf[a.i] = out + b * 0.5f;
            if (++a.i == a.buf.size()) a.i = 0;
            out = y;
        }
        return out;
    }

private:
    struct Comb {
        Mono buf;
        size_t i = 0;
        float store = 0;
    };
    struct Allpass {
        Mono buf;
        size_t i = 0;
    };
    std::vector<Comb> _combs;
    std::vector<Allpass> _allpasses;
    float _feedback, _damp;
};

// Adds a reverb tail to a one-shot sound (the buffer must already hold room for it).
void addReverb(Mono& m, float wet, float room, float damp) {
    Reverb r(room, damp, 0);
    OnePole hp;
    hp.set(200.f);
    for (auto& s : m) s += wet * hp.highpass(r.tick(s));
}

// ---- one-shot effects -----------------------------------------------------

Mono render(double seconds, const std::function<float(float t)>& f) {
    Mono m(samplesFor(seconds));
    for (size_t i = 0; i < m.size(); ++i) m[i] = f(float(i) / kRate);
    return m;
}

// Brings the peak to `peakDb`, removes DC and closes the end without a click.
void finish(Mono& m, float peakDb) {
    // A 25 Hz high-pass keeps DC and rumble out without touching the thumps.
    Svf dc;
    dc.set(25.f, 0.7f);
    float peak = 0;
    for (auto& s : m) {
        dc.tick(s);
        s = dc.hp;
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > 0) {
        float g = dbToGain(peakDb) / peak;
        for (auto& s : m) s *= g;
    }
    // Raised-cosine fade over the end, long enough to close a reverb tail softly.
    size_t fade = std::min(m.size() / 4, samplesFor(0.06));
    for (size_t i = 0; i < fade; ++i) m[m.size() - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * float(i) / float(fade));
}

// A gunshot: a crack, a falling noise body, a thump and a short room.
Mono gunshot(uint64_t seed, float length, float bodyTau, float thumpHz, float roomWet) {
    Rng rng(seed);
    Svf body, crack, room;
    Sine thump;
    Mono m = render(length, [&](float t) {
        float n = rng.bi();
        float c = crack.highpass(n, 2500.f, 0.7f) * decay(t, 0.0025f) * 1.4f;
        float cutoff = 300.f + 6500.f * decay(t, 0.035f);
        float b = body.lowpass(n, cutoff, 0.9f) * attackDecay(t, 0.0008f, bodyTau);
        float hz = thumpHz * 0.3f + thumpHz * decay(t, 0.025f);
        float th = thump.tick(hz) * attackDecay(t, 0.001f, bodyTau * 1.6f) * 0.9f;
        float r = room.lowpass(n, 1800.f, 0.7f) * attackDecay(t, 0.01f, bodyTau * 3.f) * 0.25f;
        return softClip(c + b + th + r, 1.8f);
    });
    if (roomWet > 0) addReverb(m, roomWet, 0.6f, 0.5f);
    return m;
}

Mono shootSound() {
    Mono m = gunshot(601, 0.32f, 0.04f, 170.f, 0.f);
    finish(m, -2.5f);
    return m;
}

Mono fireSound() {
    Mono m = gunshot(2101, 0.9f, 0.075f, 120.f, 1.1f);
    finish(m, -2.5f);
    return m;
}

// Target destroyed: a crunchy impact and a bright two-partial ding.
Mono hitSound() {
    Rng rng(701);
    Svf crunch;
    Sine d1, d2, d3, pop;
    Mono m = render(0.5, [&](float t) {
        float bend = 1.f + 0.03f * decay(t, 0.01f);
        float ding = d1.tick(1568.f * bend) * attackDecay(t, 0.001f, 0.16f) +
                     0.6f * d2.tick(2349.f * bend) * attackDecay(t, 0.001f, 0.10f) +
                     0.3f * d3.tick(3136.f * bend) * attackDecay(t, 0.001f, 0.06f);
        float c = crunch.bandpass(rng.bi(), 1400.f + 2000.f * decay(t, 0.02f), 0.9f) * decay(t, 0.025f) * 1.3f;
        float p = pop.tick(60.f + 90.f * decay(t, 0.015f)) * attackDecay(t, 0.001f, 0.04f) * 0.8f;
        return softClip(0.55f * ding + c + p, 1.3f);
    });
    addReverb(m, 0.6f, 0.4f, 0.6f);
    finish(m, -1.f);
    return m;
}

// A shot that found nothing: a dull whoosh into a soft thud.
Mono missSound() {
    Rng rng(801);
    Svf band;
    Sine thud;
    Mono m = render(0.32, [&](float t) {
        float w = band.bandpass(rng.bi(), 300.f + 1100.f * decay(t, 0.06f), 1.4f) * attackDecay(t, 0.012f, 0.06f);
        float th = thud.tick(90.f - 30.f * t) * attackDecay(t, 0.004f, 0.05f) * 0.5f;
        return w + th;
    });
    finish(m, -3.f);
    return m;
}

// A target strikes the player: a distorted falling zap over a low boom.
Mono attackSound() {
    Rng rng(901);
    Saw saw;
    Pulse sq;
    Svf tone, hit;
    Sine boom, ring;
    Mono m = render(0.65, [&](float t) {
        float hz = 110.f + 780.f * decay(t, 0.08f);
        float z = (saw.tick(hz) + 0.6f * sq.tick(hz * 0.501f, 0.3)) * ring.tick(hz * 1.41f);
        z = tone.lowpass(z, 900.f + 5000.f * decay(t, 0.12f), 1.2f) * attackDecay(t, 0.002f, 0.18f);
        float n = hit.lowpass(rng.bi(), 3000.f, 0.7f) * decay(t, 0.03f);
        float b = boom.tick(48.f + 40.f * decay(t, 0.05f)) * attackDecay(t, 0.002f, 0.22f);
        return softClip(0.8f * z + 0.7f * n + 0.9f * b, 2.2f);
    });
    finish(m, -1.f);
    return m;
}

// A lost life: three falling, wobbling tones, the last one long.
Mono loseLifeSound() {
    struct Note { float start, len, midi; };
    const Note notes[] = {{0.f, 0.16f, 64.f}, {0.17f, 0.16f, 60.f}, {0.34f, 0.6f, 57.f}};
    Mono m(samplesFor(1.3));
    for (const Note& n : notes) {
        Pulse sq;
        Svf lp;
        size_t s0 = samplesFor(n.start);
        size_t len = samplesFor(n.len + 0.15f);
        for (size_t i = 0; i < len && s0 + i < m.size(); ++i) {
            float t = float(i) / kRate;
            float hz = midiHz(n.midi) * (1.f - 0.06f * t / n.len) * (1.f + 0.012f * std::sin(2.f * kPi * 7.f * t));
            float v = lp.lowpass(sq.tick(hz, 0.35), 1800.f * decay(t, 0.4f) + 400.f, 1.1f);
            m[s0 + i] += v * gateEnv(t, 0.006f, n.len, 0.05f);
        }
    }
    addReverb(m, 0.5f, 0.5f, 0.5f);
    finish(m, -2.f);
    return m;
}

// UI click: a short tick with a little body.
Mono buttonSound() {
    Rng rng(101);
    Svf hp;
    Sine hi, lo;
    Mono m = render(0.09, [&](float t) {
        float click = hp.highpass(rng.bi(), 3000.f, 0.7f) * decay(t, 0.0015f) * 0.6f;
        float tone = hi.tick(2200.f - 400.f * t * 10.f) * attackDecay(t, 0.0005f, 0.012f) +
                     0.7f * lo.tick(900.f) * attackDecay(t, 0.0008f, 0.02f);
        return click + tone;
    });
    finish(m, -3.f);
    return m;
}

// Entering training: an upward swoosh resolving into a two-note chime.
Mono trainSound() {
    Rng rng(201);
    Svf sweep;
    Mono m = render(0.8, [&](float t) {
        float sw = 0;
        if (t < 0.35f) {
            float u = t / 0.35f;
            sw = sweep.bandpass(rng.bi(), 400.f + 2600.f * u * u, 2.f) * attackDecay(t, 0.012f, 0.12f) * 1.2f;
        }
        return sw;
    });
    const float chime[] = {88.f, 95.f};  // E6, B6
    for (int k = 0; k < 2; ++k) {
        size_t s0 = samplesFor(0.22 + 0.09 * k);
        float f = midiHz(chime[k]);
        for (size_t i = 0; s0 + i < m.size(); ++i) {
            float t = float(i) / kRate;
            float mod = 1.2f * decay(t, 0.08f) * std::sin(2.f * kPi * f * 3.5f * t);
            m[s0 + i] += 0.45f * std::sin(2.f * kPi * f * t + mod) * attackDecay(t, 0.002f, 0.22f);
        }
    }
    addReverb(m, 0.8f, 0.6f, 0.4f);
    finish(m, -2.f);
    return m;
}

// The training carousel snapping onto a drill: a wooden tock and a glassy blip.
Mono trainModeSelectedSound() {
    Sine w1, w2, g;
    Mono m = render(0.22, [&](float t) {
        float tock = w1.tick(620.f - 120.f * decay(t, 0.01f)) * attackDecay(t, 0.0008f, 0.03f) +
                     0.5f * w2.tick(1240.f) * attackDecay(t, 0.0005f, 0.015f);
        float blip = t > 0.02f ? g.tick(1320.f) * attackDecay(t - 0.02f, 0.002f, 0.05f) * 0.45f : 0.f;
        return tock + blip;
    });
    finish(m, -3.f);
    return m;
}

// Play button: a rising synth sweep into a bright major stab.
Mono startGameSound() {
    Rng rng(401);
    Saw riser(0.3);
    Svf riserLp, noiseBp;
    Mono m = render(1.1, [&](float t) {
        float r = 0;
        if (t < 0.26f) {
            float u = t / 0.26f;
            float hz = midiHz(57.f + 12.f * u);
            r = riserLp.lowpass(riser.tick(hz), 600.f + 5000.f * u, 1.5f) * (0.3f + 0.5f * u);
        }
        float wh = noiseBp.bandpass(rng.bi(), 800.f + 6000.f * std::min(t / 0.26f, 1.f), 1.2f) *
                   (t < 0.26f ? t / 0.26f : decay(t - 0.26f, 0.08f)) * 0.35f;
        return r + wh;
    });
    const float chord[] = {69.f, 73.f, 76.f, 81.f};  // A major
    size_t s0 = samplesFor(0.26);
    for (int k = 0; k < 4; ++k) {
        Saw a(0.1 * k), b(0.5 + 0.1 * k);
        Svf lp;
        float f = midiHz(chord[k]);
        for (size_t i = 0; s0 + i < m.size(); ++i) {
            float t = float(i) / kRate;
            float v = 0.5f * (a.tick(f * cents(-7.f)) + b.tick(f * cents(7.f)));
            v = lp.lowpass(v, 1200.f + 7000.f * decay(t, 0.12f), 1.f);
            m[s0 + i] += 0.35f * v * attackDecay(t, 0.003f, 0.25f);
        }
    }
    addReverb(m, 0.9f, 0.7f, 0.4f);
    finish(m, -1.f);
    return m;
}

// Choosing a control layout: a two-step confirm blip.
Mono operationSound() {
    Pulse a, b;
    Svf lpA, lpB;
    Mono m = render(0.4, [&](float t) {
        float v = lpA.lowpass(a.tick(880.0, 0.25), 3000.f, 0.8f) * attackDecay(t, 0.002f, 0.04f);
        if (t > 0.07f) {
            float u = t - 0.07f;
            v += lpB.lowpass(b.tick(1320.0, 0.25), 3500.f, 0.8f) * attackDecay(u, 0.002f, 0.06f);
        }
        return 0.5f * v;
    });
    addReverb(m, 0.4f, 0.4f, 0.5f);
    finish(m, -4.f);
    return m;
}

// The neutral cue of the two table entries without a fixed use.
Mono plainCueSound() {
    Sine a, b;
    Mono m = render(0.16, [&](float t) {
        return a.tick(1046.5) * attackDecay(t, 0.002f, 0.04f) + 0.3f * b.tick(2093.0) * attackDecay(t, 0.002f, 0.02f);
    });
    finish(m, -6.f);
    return m;
}

// Fever starts: a noise riser and an upward sweep into a shimmering E major chord.
Mono feverStartSound() {
    Rng rng(1201);
    Saw s1(0.0), s2(0.37);
    Svf sweepLp, noiseHp;
    Mono m = render(1.5, [&](float t) {
        float v = 0;
        if (t < 0.45f) {
            float u = t / 0.45f;
            float hz = 200.f * std::pow(8.f, u);
            v = sweepLp.lowpass(0.5f * (s1.tick(hz) + s2.tick(hz * 1.01f)), 500.f + 8000.f * u, 2.f) * (0.2f + 0.6f * u);
            v += noiseHp.highpass(rng.bi(), 2000.f + 6000.f * u, 0.8f) * u * 0.35f;
        }
        return v;
    });
    const float chord[] = {76.f, 80.f, 83.f, 88.f};
    size_t s0 = samplesFor(0.45);
    for (int k = 0; k < 4; ++k) {
        Saw a(0.13 * k), b(0.61 + 0.07 * k);
        Svf lp;
        float f = midiHz(chord[k]);
        for (size_t i = 0; s0 + i < m.size(); ++i) {
            float t = float(i) / kRate;
            float trem = 0.75f + 0.25f * std::sin(2.f * kPi * 12.f * t + k);
            float v = 0.5f * (a.tick(f * cents(-9.f)) + b.tick(f * cents(9.f)));
            v = lp.lowpass(v, 2000.f + 6000.f * decay(t, 0.2f), 1.f);
            m[s0 + i] += 0.3f * v * trem * attackDecay(t, 0.004f, 0.35f);
        }
    }
    addReverb(m, 1.0f, 0.75f, 0.35f);
    finish(m, -1.f);
    return m;
}

// Repeated every 0.25 s during fever, so it must end within that: a quick sparkle pulse.
Mono feveringSound() {
    Rng rng(1301);
    Tri a, b;
    Svf hp;
    Mono m = render(0.22, [&](float t) {
        float v = a.tick(midiHz(88.f)) * attackDecay(t, 0.002f, 0.03f);
        if (t > 0.045f) v += 0.8f * b.tick(midiHz(95.f)) * attackDecay(t - 0.045f, 0.002f, 0.035f);
        v += hp.highpass(rng.bi(), 7000.f, 0.7f) * decay(t, 0.01f) * 0.3f;
        return v;
    });
    finish(m, -8.f);
    return m;
}

// Fever ends: a power-down sweep with the filter closing.
Mono feverEndSound() {
    Saw s1(0.0), s2(0.5);
    Svf lp;
    Sine sub;
    Mono m = render(0.95, [&](float t) {
        float u = std::min(t / 0.7f, 1.f);
        float hz = 1600.f * std::pow(1.f / 10.f, u);
        float v = 0.5f * (s1.tick(hz) + s2.tick(hz * 0.995f));
        v = lp.lowpass(v, 6000.f * (1.f - u) + 250.f, 2.2f);
        v += 0.4f * sub.tick(hz * 0.5f);
        return v * gateEnv(t, 0.005f, 0.55f, 0.12f);
    });
    addReverb(m, 0.5f, 0.5f, 0.5f);
    finish(m, -2.f);
    return m;
}

// The counting tick of the result rows; sounds at most ten times a second.
Mono updateScoreSound() {
    Sine a;
    Mono m = render(0.06, [&](float t) { return a.tick(2637.0) * attackDecay(t, 0.0005f, 0.012f); });
    finish(m, -6.f);
    return m;
}

// A brass-like chord voice: detuned saws with a filter that opens like a blown note.
void brassNote(Mono& m, size_t start, float midi, float len, float gain, float phase) {
    Saw a(phase), b(phase + 0.33), c(phase + 0.71);
    Svf lp;
    float f = midiHz(midi);
    size_t n = samplesFor(len + 0.3f);
    for (size_t i = 0; i < n && start + i < m.size(); ++i) {
        float t = float(i) / kRate;
        float vib = 1.f + 0.004f * std::sin(2.f * kPi * 5.5f * t) * std::min(t / 0.3f, 1.f);
        float v = (a.tick(f * vib) + b.tick(f * vib * cents(6.f)) + c.tick(f * vib * cents(-6.f))) / 3.f;
        float open = std::min(t / 0.05f, 1.f);
        v = lp.lowpass(v, 500.f + 3500.f * open * (0.7f + 0.3f * decay(t, 0.3f)), 0.9f);
        m[start + i] += gain * v * gateEnv(t, 0.02f, len, 0.12f);
    }
}

// New rank or record: a rising three-note call and a held C major chord over a timpani hit.
Mono newRecordSound() {
    Mono m(samplesFor(2.6));
    brassNote(m, samplesFor(0.00), 67.f, 0.11f, 0.5f, 0.0);
    brassNote(m, samplesFor(0.13), 72.f, 0.11f, 0.5f, 0.2);
    brassNote(m, samplesFor(0.26), 76.f, 0.11f, 0.5f, 0.4);
    const float chord[] = {60.f, 64.f, 67.f, 72.f, 76.f, 79.f};
    for (int k = 0; k < 6; ++k) brassNote(m, samplesFor(0.40), chord[k], 1.35f, 0.3f, 0.1 * k);
    Rng rng(1701);
    Sine timp;
    Svf cymbal;
    size_t s0 = samplesFor(0.40);
    for (size_t i = 0; s0 + i < m.size(); ++i) {
        float t = float(i) / kRate;
        m[s0 + i] += 0.5f * timp.tick(70.f + 30.f * decay(t, 0.03f)) * attackDecay(t, 0.002f, 0.35f);
        m[s0 + i] += 0.12f * cymbal.highpass(rng.bi(), 6000.f, 0.7f) * attackDecay(t, 0.002f, 0.6f);
    }
    addReverb(m, 1.0f, 0.8f, 0.35f);
    finish(m, -1.f);
    return m;
}

// The new-record stamp: a heavy thump with a paper slap and a wooden knock.
Mono sealSound() {
    Rng rng(1801);
    Sine body;
    Svf slap, wood;
    Mono m = render(0.5, [&](float t) {
        float b = body.tick(45.f + 70.f * decay(t, 0.02f)) * attackDecay(t, 0.001f, 0.09f);
        float n = rng.bi();
        float s = slap.lowpass(n, 2200.f, 0.7f) * decay(t, 0.02f) * 0.9f;
        float w = wood.bandpass(n, 320.f, 6.f) * attackDecay(t, 0.001f, 0.04f) * 1.6f;
        return softClip(b + s + w, 1.6f);
    });
    addReverb(m, 0.35f, 0.4f, 0.6f);
    finish(m, -1.f);
    return m;
}

// Camera shutter: two mechanical clacks with a short whir between them.
Mono captureSound() {
    Rng rng(1901);
    Mono m(samplesFor(0.45));
    auto clack = [&](size_t s0, float pitch, float level) {
        Svf hp, res, mech;
        for (size_t i = 0; s0 + i < m.size() && i < samplesFor(0.12); ++i) {
            float t = float(i) / kRate;
            float n = rng.bi();
            float v = hp.highpass(n, 4000.f, 0.7f) * decay(t, 0.002f) * 0.8f;
            v += res.bandpass(n, 2500.f * pitch, 8.f) * attackDecay(t, 0.0005f, 0.008f) * 2.5f;
            v += mech.bandpass(n, 700.f * pitch, 5.f) * attackDecay(t, 0.001f, 0.02f) * 2.f;
            m[s0 + i] += level * v;
        }
    };
    clack(0, 1.f, 1.f);
    Svf whir;
    size_t w0 = samplesFor(0.02);
    for (size_t i = 0; w0 + i < m.size() && i < samplesFor(0.09); ++i) {
        float t = float(i) / kRate;
        m[w0 + i] += whir.bandpass(rng.bi(), 4200.f, 3.f) * std::sin(kPi * t / 0.09f) * 0.25f;
    }
    clack(samplesFor(0.12), 0.8f, 0.8f);
    addReverb(m, 0.25f, 0.3f, 0.6f);
    finish(m, -2.f);
    return m;
}

// The last six seconds of the countdown: a tick every second, rising in pitch,
// then a two-tone horn at zero. The game starts four copies at once, so the
// peak stays low enough for their sum not to clip.
Mono downTimeSound() {
    Mono m(samplesFor(6.75));
    Rng rng(2001);
    for (int k = 0; k < 6; ++k) {
        size_t s0 = samplesFor(double(k));
        float f = midiHz(81.f + k);  // A5 upwards
        Svf clickHp;
        for (size_t i = 0; i < samplesFor(0.25); ++i) {
            float t = float(i) / kRate;
            float v = std::sin(2.f * kPi * f * t) * attackDecay(t, 0.002f, 0.06f) +
                      0.35f * std::sin(4.f * kPi * f * t) * attackDecay(t, 0.001f, 0.03f) +
                      clickHp.highpass(rng.bi(), 5000.f, 0.7f) * decay(t, 0.002f) * 0.4f;
            m[s0 + i] += v;
        }
    }
    Pulse hi, lo;
    Svf lp;
    size_t s0 = samplesFor(6.0);
    for (size_t i = 0; s0 + i < m.size(); ++i) {
        float t = float(i) / kRate;
        float v = 0.5f * (hi.tick(880.0, 0.5) + lo.tick(440.0 * 1.003, 0.5));
        m[s0 + i] += 0.8f * lp.lowpass(v, 2500.f, 0.8f) * gateEnv(t, 0.005f, 0.45f, 0.08f);
    }
    finish(m, -12.5f);
    return m;
}

// Each number of the ready countdown.
Mono readySound() {
    Sine a, b;
    Tri c;
    Mono m = render(0.32, [&](float t) {
        float env = gateEnv(t, 0.003f, 0.13f, 0.05f);
        return env * (a.tick(880.0) + 0.25f * b.tick(1760.0) + 0.2f * c.tick(880.0));
    });
    addReverb(m, 0.3f, 0.4f, 0.5f);
    finish(m, -3.f);
    return m;
}

// Tonal number cues, rising from three to one: a bell on a soft voice-like tone.
Mono numberCue(float midi) {
    float f = midiHz(midi);
    Saw voice(0.2);
    Svf formant1, formant2;
    Mono m = render(0.5, [&](float t) {
        float mod = 1.4f * decay(t, 0.12f) * std::sin(2.f * kPi * f * 2.f * t);
        float bell = std::sin(2.f * kPi * f * t + mod) * attackDecay(t, 0.002f, 0.18f);
        float v = voice.tick(f * 0.5f * (1.f + 0.004f * std::sin(2.f * kPi * 6.f * t)));
        float x = formant1.bandpass(v, 700.f, 5.f) + 0.6f * formant2.bandpass(v, 1200.f, 6.f);
        return 0.7f * bell + 0.5f * x * gateEnv(t, 0.02f, 0.22f, 0.06f);
    });
    addReverb(m, 0.4f, 0.5f, 0.5f);
    finish(m, -2.f);
    return m;
}

// ---- music ------------------------------------------------------------------

struct Stereo {
    Mono l, r;
    explicit Stereo(size_t n) : l(n, 0.f), r(n, 0.f) {}
    size_t size() const { return l.size(); }
};

// Equal-power pan, -1 left .. 1 right.
std::pair<float, float> panGains(float pan) {
    float a = (std::clamp(pan, -1.f, 1.f) + 1.f) * kPi * 0.25f;
    return {std::cos(a), std::sin(a)};
}

// Writes one voice into a loop bus; whatever runs past the loop's end wraps to
// its start, so the loop point needs no fade.
template <class F>
void addVoice(Stereo& bus, size_t start, size_t len, float pan, F&& f) {
    auto [gl, gr] = panGains(pan);
    size_t n = bus.size();
    for (size_t k = 0; k < len; ++k) {
        float v = f(float(k) / kRate);
        size_t i = (start + k) % n;
        bus.l[i] += v * gl;
        bus.r[i] += v * gr;
    }
}

// Runs a stateful stereo process twice around the loop and keeps the second
// lap, so its state at the loop's end matches the state at its start.
template <class P>
void processLoop(const Stereo& in, Stereo& out, P& proc) {
    float l = 0, r = 0;
    for (size_t i = 0; i < in.size(); ++i) proc(in.l[i], in.r[i], l, r);
    for (size_t i = 0; i < in.size(); ++i) {
        proc(in.l[i], in.r[i], l, r);
        out.l[i] += l;
        out.r[i] += r;
    }
}

void addReverbLoop(const Stereo& send, Stereo& out, float wet, float room, float damp) {
    Reverb rl(room, damp, 0), rr(room, damp, 23);
    OnePole hl, hr;
    hl.set(180.f);
    hr.set(180.f);
    auto proc = [&](float il, float ir, float& ol, float& orr) {
        float m = 0.5f * (il + ir);
        ol = wet * hl.highpass(rl.tick(m));
        orr = wet * hr.highpass(rr.tick(m));
    };
    processLoop(send, out, proc);
}

void addPingPongLoop(const Stereo& send, Stereo& out, size_t delay, float feedback, float wet) {
    Mono bl(delay, 0.f), br(delay, 0.f);
    size_t i = 0;
    OnePole lpl, lpr;
    lpl.set(3500.f);
    lpr.set(3500.f);
    auto proc = [&](float il, float ir, float& ol, float& orr) {
        float dl = bl[i], dr = br[i];
        ol = wet * dl;
        orr = wet * dr;
        bl[i] = 0.5f * (il + ir) + feedback * lpr.lowpass(dr);
        br[i] = feedback * lpl.lowpass(dl);
        if (++i == delay) i = 0;
    };
    processLoop(send, out, proc);
}

void mixInto(Stereo& dst, const Stereo& src, float gain) {
    for (size_t i = 0; i < dst.size(); ++i) {
        dst.l[i] += gain * src.l[i];
        dst.r[i] += gain * src.r[i];
    }
}

// Drum voices shared by both loops.
float kickVoice(float t, float punch, float body, Sine& osc, Svf& click, Rng& rng) {
    float hz = 45.f + punch * decay(t, 0.032f);
    float v = osc.tick(hz) * attackDecay(t, 0.0015f, body);
    v += click.highpass(rng.bi(), 3000.f, 0.7f) * decay(t, 0.0025f) * 0.25f * (punch / 110.f);
    return softClip(v, 1.6f);
}

float hatVoice(float t, float tau, Svf& hp, Rng& rng) {
    return hp.highpass(rng.bi(), 7500.f, 0.8f) * attackDecay(t, 0.0008f, tau);
}

float clapVoice(float t, Svf& bp, Svf& hp, Rng& rng) {
    float env = 0;
    for (float d : {0.f, 0.011f, 0.022f})
        if (t >= d) env = std::max(env, decay(t - d, 0.004f));
    if (t >= 0.03f) env = std::max(env, 0.7f * decay(t - 0.03f, 0.09f));
    float n = bp.bandpass(rng.bi(), 1250.f, 1.1f);
    return hp.highpass(n, 500.f, 0.7f) * env;
}

float snareVoice(float t, Sine& a, Sine& b, Svf& hp, Rng& rng) {
    float tone = (a.tick(185.f) + 0.6f * b.tick(330.f)) * attackDecay(t, 0.001f, 0.05f);
    float n = hp.highpass(rng.bi(), 1800.f, 0.7f) * attackDecay(t, 0.001f, 0.14f);
    return 0.6f * tone + n;
}

// A cymbal wash from inharmonic square partials and noise.
float crashVoice(float t, Pulse* partials, Svf& hp, Rng& rng) {
    static const float freqs[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
    float m = 0;
    for (int k = 0; k < 6; ++k) m += partials[k].tick(freqs[k] * 4.f);
    float v = 0.4f * m / 6.f + 0.6f * rng.bi();
    return hp.highpass(v, 5000.f, 0.7f) * attackDecay(t, 0.002f, 0.9f);
}

struct Chord {
    float bass;                 // MIDI note of the bass
    std::vector<float> tones;   // pad voicing, MIDI notes
};

struct MelodyNote {
    int bar, step, length;  // in sixteenth steps
    float midi;
};

// Calm electronic loop: A minor, 90 BPM, 12 bars (32 s), warm pad, e-piano
// arpeggio, bell melody, soft kick and shaker. E major in the last bar leads
// back into the first bar's A minor.
Stereo menuMusic() {
    const size_t step = 7350;  // a sixteenth at 90 BPM
    const int bars = 12;
    const size_t bar = 16 * step;
    const size_t n = bars * bar;
    const std::vector<Chord> chords = {
        {45, {60, 64, 67, 71}},  // Am9
        {41, {57, 60, 64, 67}},  // Fmaj9
        {48, {55, 60, 62, 64}},  // Cadd9
        {43, {59, 62, 64, 67}},  // G6
        {38, {53, 57, 60, 64}},  // Dm9
        {40, {57, 59, 64, 69}},  // Esus4
    };
    auto chordAt = [&](int b) -> const Chord& { return chords[size_t(b / 2)]; };
    const Chord e7{40, {56, 59, 62, 64}};

    Stereo pad(n), keys(n), bell(n), bass(n), drums(n);

    // Pad: three detuned saws per tone; the filter drifts once around the loop.
    for (int b = 0; b < bars; b += 2) {
        for (int half = 0; half < 2; ++half) {
            const Chord& c = (b == 10 && half == 1) ? e7 : chordAt(b);
            size_t start = size_t(b) * bar + size_t(half) * bar;
            float gate = float(bar) / kRate;
            for (size_t ti = 0; ti < c.tones.size(); ++ti) {
                for (int d = -1; d <= 1; ++d) {
                    Saw osc(0.17 * double(ti) + 0.31 * (d + 1));
                    Svf lp;
                    float f = midiHz(c.tones[ti]) * cents(8.f * float(d));
                    size_t len = bar + samplesFor(1.6);
                    size_t pos = start;
                    int counter = 0;
                    addVoice(pad, start, len, 0.55f * float(d), [&](float t) {
                        if (counter++ % 32 == 0) {
                            float loopPhase = float(pos % n) / float(n);
                            lp.set(700.f + 450.f * std::sin(2.f * kPi * loopPhase) + 300.f * decay(t, 0.8f), 0.8f);
                        }
                        pos += 1;
                        lp.tick(osc.tick(f));
                        return 0.09f * lp.lp * gateEnv(t, 0.5f, gate, 0.7f);
                    });
                }
            }
        }
    }

    // E-piano arpeggio in eighths over the chord tones an octave up.
    const int pattern[8] = {0, 2, 1, 3, 2, 4, 3, 1};
    for (int b = 0; b < bars; ++b) {
        const Chord& c = (b == 11) ? e7 : chordAt(b);
        std::vector<float> tones = c.tones;
        tones.push_back(c.tones[0] + 12.f);
        for (int e = 0; e < 8; ++e) {
            float f = midiHz(tones[size_t(pattern[e])] + 12.f);
            float vel = (e % 2 == 0) ? 1.f : 0.75f;
            size_t start = size_t(b) * bar + size_t(e) * 2 * step;
            float pan = (e % 2 == 0) ? -0.3f : 0.3f;
            addVoice(keys, start, samplesFor(1.2), pan, [&](float t) {
                float index = 1.8f * decay(t, 0.18f) + 0.25f;
                float mod = index * std::sin(2.f * kPi * f * t);
                float tine = 0.15f * std::sin(2.f * kPi * f * 7.f * t) * decay(t, 0.03f);
                return 0.16f * vel * (std::sin(2.f * kPi * f * t + mod) + tine) * attackDecay(t, 0.002f, 0.45f);
            });
        }
    }

    // Bell melody from the third bar on.
    const std::vector<MelodyNote> melody = {
        {2, 0, 6, 76}, {2, 6, 2, 74}, {2, 8, 8, 72},
        {3, 0, 8, 69}, {3, 8, 4, 72}, {3, 12, 4, 74},
        {4, 0, 12, 76}, {4, 12, 4, 79},
        {5, 0, 8, 76}, {5, 8, 8, 74},
        {6, 0, 6, 74}, {6, 6, 2, 76}, {6, 8, 4, 74}, {6, 12, 4, 71},
        {7, 0, 12, 67},
        {8, 0, 8, 77}, {8, 8, 4, 76}, {8, 12, 4, 74},
        {9, 0, 8, 72}, {9, 8, 8, 69},
        {10, 0, 8, 71}, {10, 8, 8, 76},
        {11, 0, 8, 68}, {11, 8, 6, 71},
    };
    for (const MelodyNote& mn : melody) {
        float f = midiHz(mn.midi);
        float gate = float(size_t(mn.length) * step) / kRate;
        size_t start = size_t(mn.bar) * bar + size_t(mn.step) * step;
        addVoice(bell, start, size_t(mn.length) * step + samplesFor(1.5), 0.1f, [&](float t) {
            float mod = 1.1f * decay(t, 0.4f) * std::sin(2.f * kPi * f * 3.5f * t);
            float v = std::sin(2.f * kPi * f * t + mod) + 0.25f * std::sin(4.f * kPi * f * t);
            return 0.17f * v * attackDecay(t, 0.004f, 1.1f) * gateEnv(t, 0.001f, gate, 0.35f);
        });
    }

    // Sub bass: the root held through the bar with a pickup an octave up.
    for (int b = 0; b < bars; ++b) {
        const Chord& c = (b == 11) ? e7 : chordAt(b);
        struct Hit { int step, len; float off; };
        for (Hit h : {Hit{0, 10, 0.f}, Hit{10, 4, 0.f}, Hit{14, 2, 12.f}}) {
            float f = midiHz(c.bass + h.off);
            float gate = float(size_t(h.len) * step) / kRate;
            Sine s;
            addVoice(bass, size_t(b) * bar + size_t(h.step) * step, size_t(h.len) * step + samplesFor(0.3), 0.f,
                     [&](float t) {
                         float v = s.tick(f);
                         return 0.2f * softClip(v, 1.3f) * gateEnv(t, 0.015f, gate * 0.92f, 0.06f);
                     });
        }
    }

    // Soft drums: kick on one and the and-of-three, clap on two and four, shaker in sixteenths.
    Rng rng(5001);
    for (int b = 0; b < bars; ++b) {
        for (int s = 0; s < 16; ++s) {
            size_t start = size_t(b) * bar + size_t(s) * step;
            if (s == 0 || s == 10) {
                Sine osc;
                Svf click;
                addVoice(drums, start, samplesFor(0.4), 0.f,
                         [&](float t) { return 0.38f * kickVoice(t, 60.f, 0.22f, osc, click, rng); });
            }
            if (s == 4 || s == 12) {
                Svf bp, hp;
                addVoice(drums, start, samplesFor(0.3), 0.1f,
                         [&](float t) { return 0.16f * clapVoice(t, bp, hp, rng); });
            }
            bool roll = (b == bars - 1 && s >= 12);
            float vel = (s % 4 == 2) ? 1.f : (s % 2 == 0 ? 0.55f : 0.35f);
            if (roll) vel = 0.6f + 0.1f * float(s - 12);
            Svf bp;
            addVoice(drums, start, samplesFor(0.12), -0.35f, [&](float t) {
                return 0.14f * vel * bp.bandpass(rng.bi(), 6500.f, 0.9f) * attackDecay(t, 0.006f, 0.035f);
            });
        }
    }

    Stereo out(n), send(n), echo(n);
    mixInto(out, pad, 1.f);
    mixInto(out, keys, 1.f);
    mixInto(out, bell, 1.f);
    mixInto(out, bass, 1.f);
    mixInto(out, drums, 1.f);
    mixInto(echo, keys, 0.5f);
    mixInto(echo, bell, 0.6f);
    addPingPongLoop(echo, out, 3 * step, 0.42f, 0.55f);
    mixInto(send, pad, 0.6f);
    mixInto(send, keys, 0.5f);
    mixInto(send, bell, 0.7f);
    mixInto(send, drums, 0.25f);
    addReverbLoop(send, out, 0.9f, 0.85f, 0.45f);
    return out;
}

// Driving loop: E minor, 126 BPM, 20 bars (about 38 s): four-on-the-floor kick,
// galloping saw bass, pumping chords, a sixteenth arpeggio and a lead in the
// second half. The last bar's B major leads back into the first bar's E minor.
Stereo gameMusic() {
    const size_t step = 5250;  // a sixteenth at 126 BPM
    const int bars = 20;
    const size_t bar = 16 * step;
    const size_t beat = 4 * step;
    const size_t n = bars * bar;
    const Chord em{40, {52, 55, 59, 64}}, c{36, {52, 55, 60, 64}}, g{43, {50, 55, 59, 62}},
        d{38, {50, 54, 57, 62}}, am{45, {52, 57, 60, 64}}, b7{47, {51, 54, 59, 63}};
    const std::vector<const Chord*> prog = {&em, &c, &g, &d, &em, &c, &g, &d, &em, &c,
                                            &g,  &d, &am, &c, &d, &b7, &em, &c, &am, &b7};

    Stereo kick(n), perc(n), bass(n), chords(n), arp(n), lead(n);
    Rng rng(6001);

    for (int b = 0; b < bars; ++b) {
        for (int s = 0; s < 16; ++s) {
            size_t start = size_t(b) * bar + size_t(s) * step;
            if (s % 4 == 0) {
                Sine osc;
                Svf click;
                addVoice(kick, start, samplesFor(0.42), 0.f,
                         [&](float t) { return 0.62f * kickVoice(t, 120.f, 0.19f, osc, click, rng); });
            }
            if ((s == 4 || s == 12) && b >= 2) {
                Svf bp, hp;
                Sine a, bb;
                Svf shp;
                addVoice(perc, start, samplesFor(0.35), 0.05f, [&](float t) {
                    return 0.32f * clapVoice(t, bp, hp, rng) + 0.18f * snareVoice(t, a, bb, shp, rng);
                });
            }
            // Fills into the second half and into the loop's start.
            bool fill = (b == 11 && s >= 12) || (b == 19 && s >= 8);
            if (fill && s != 12) {
                Sine a, bb;
                Svf shp;
                float vel = 0.5f + 0.5f * float(s - 8) / 8.f;
                addVoice(perc, start, samplesFor(0.2), -0.1f,
                         [&](float t) { return 0.2f * vel * snareVoice(t, a, bb, shp, rng); });
            }
            Svf hp;
            if (s % 4 == 2) {
                addVoice(perc, start, samplesFor(0.3), 0.3f,
                         [&](float t) { return 0.18f * hatVoice(t, 0.09f, hp, rng); });
            } else {
                float vel = (s % 2 == 0) ? 0.7f : 1.f;
                addVoice(perc, start, samplesFor(0.08), -0.3f,
                         [&](float t) { return 0.12f * vel * hatVoice(t, 0.018f, hp, rng); });
            }
        }
        if (b % 4 == 0) {
            Pulse partials[6];
            Svf hp;
            addVoice(perc, size_t(b) * bar, samplesFor(2.4), 0.2f,
                     [&](float t) { return 0.12f * crashVoice(t, partials, hp, rng); });
        }
    }

    // Galloping bass between the kicks, the third hit an octave up.
    for (int b = 0; b < bars; ++b) {
        const Chord& ch = *prog[size_t(b)];
        for (int s = 0; s < 16; ++s) {
            int pos = s % 4;
            if (pos == 0) continue;
            float note = ch.bass + (pos == 3 && (s / 4) % 2 == 1 ? 12.f : 0.f);
            float f = midiHz(note);
            Saw saw(0.1 * s);
            Pulse sq(0.3);
            Sine sub;
            Svf lp;
            float gate = float(step) * 0.8f / kRate;
            addVoice(bass, size_t(b) * bar + size_t(s) * step, step + samplesFor(0.05), 0.f, [&](float t) {
                float v = 0.6f * saw.tick(f) + 0.4f * sq.tick(f * 0.5, 0.5);
                v = lp.lowpass(v, 220.f + 1800.f * decay(t, 0.05f), 2.f);
                v = softClip(v + 0.6f * sub.tick(f), 1.5f);
                return 0.22f * v * gateEnv(t, 0.002f, gate, 0.015f);
            });
        }
    }

    // Sustained chords from the fifth bar on, five detuned saws per tone.
    for (int b = 4; b < bars; ++b) {
        const Chord& ch = *prog[size_t(b)];
        float gate = float(bar) / kRate;
        for (size_t ti = 0; ti < ch.tones.size(); ++ti) {
            for (int dv = -2; dv <= 2; ++dv) {
                Saw osc(0.13 * double(ti) + 0.19 * (dv + 2));
                Svf lp;
                lp.set(2400.f, 0.7f);
                float f = midiHz(ch.tones[ti] + 12.f) * cents(7.f * float(dv));
                addVoice(chords, size_t(b) * bar, bar + samplesFor(0.25), 0.3f * float(dv), [&](float t) {
                    lp.tick(osc.tick(f));
                    return 0.05f * lp.lp * gateEnv(t, 0.01f, gate, 0.06f);
                });
            }
        }
    }

    // Sixteenth arpeggio in the busy sections.
    const int pattern[16] = {0, 1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 4, 2};
    for (int b = 4; b < bars; ++b) {
        if (b >= 12 && b < 16) continue;  // the lead alone carries these bars
        const Chord& ch = *prog[size_t(b)];
        std::vector<float> tones = ch.tones;
        tones.push_back(ch.tones[1] + 12.f);
        tones.push_back(ch.tones[2] + 12.f);
        for (int s = 0; s < 16; ++s) {
            float f = midiHz(tones[size_t(pattern[s])] + 12.f);
            Saw saw(0.2);
            Pulse sq(0.6);
            Svf lp;
            float pan = (s % 2 == 0) ? -0.4f : 0.4f;
            addVoice(arp, size_t(b) * bar + size_t(s) * step, samplesFor(0.3), pan, [&](float t) {
                float v = 0.5f * saw.tick(f) + 0.5f * sq.tick(f, 0.25);
                v = lp.lowpass(v, 700.f + 4200.f * decay(t, 0.05f), 1.3f);
                return 0.13f * v * attackDecay(t, 0.002f, 0.12f);
            });
        }
    }

    // Lead melody over the last eight bars.
    const std::vector<MelodyNote> melody = {
        {12, 0, 3, 69}, {12, 3, 3, 72}, {12, 6, 2, 76}, {12, 8, 4, 74}, {12, 12, 4, 72},
        {13, 0, 3, 76}, {13, 3, 3, 79}, {13, 6, 2, 76}, {13, 8, 3, 74}, {13, 11, 2, 72}, {13, 13, 3, 74},
        {14, 0, 6, 78}, {14, 6, 2, 76}, {14, 8, 4, 74}, {14, 12, 4, 69},
        {15, 0, 6, 75}, {15, 6, 2, 78}, {15, 8, 4, 83}, {15, 12, 2, 81}, {15, 14, 2, 78},
        {16, 0, 3, 79}, {16, 3, 3, 78}, {16, 6, 2, 76}, {16, 8, 4, 71}, {16, 12, 4, 76},
        {17, 0, 3, 79}, {17, 3, 3, 76}, {17, 6, 2, 72}, {17, 8, 4, 76}, {17, 12, 4, 79},
        {18, 0, 6, 81}, {18, 6, 2, 79}, {18, 8, 3, 76}, {18, 11, 2, 72}, {18, 13, 3, 76},
        {19, 0, 6, 75}, {19, 6, 4, 78}, {19, 10, 6, 71},
    };
    for (const MelodyNote& mn : melody) {
        float f = midiHz(mn.midi);
        float gate = float(size_t(mn.length) * step) / kRate * 0.92f;
        Saw s1(0.0), s2(0.45);
        Pulse sq(0.2);
        Svf lp;
        addVoice(lead, size_t(mn.bar) * bar + size_t(mn.step) * step, size_t(mn.length) * step + samplesFor(0.2),
                 0.f, [&](float t) {
                     float vib = 1.f + 0.0035f * std::sin(2.f * kPi * 5.5f * t) * std::min(std::max(t - 0.12f, 0.f) / 0.1f, 1.f);
                     float v = 0.4f * s1.tick(f * vib * cents(-6.f)) + 0.4f * s2.tick(f * vib * cents(6.f)) +
                               0.3f * sq.tick(f * vib * 0.5, 0.5);
                     v = lp.lowpass(v, 1500.f + 3500.f * decay(t, 0.15f), 1.1f);
                     return 0.2f * v * gateEnv(t, 0.004f, gate, 0.05f);
                 });
    }

    // Kick-driven ducking on chords and arpeggio: the pump of dance music.
    for (size_t i = 0; i < n; ++i) {
        // Dips just before each kick and recovers after it, without a step.
        float tb = float(i % beat) / kRate;
        float toNext = float(beat - i % beat) / kRate;
        float shape = toNext < 0.004f ? 1.f - toNext / 0.004f : decay(tb, 0.09f);
        float duck = 1.f - 0.65f * shape;
        chords.l[i] *= duck;
        chords.r[i] *= duck;
        arp.l[i] *= duck;
        arp.r[i] *= duck;
    }

    Stereo out(n), send(n), echo(n);
    mixInto(out, kick, 1.f);
    mixInto(out, perc, 1.f);
    mixInto(out, bass, 1.f);
    mixInto(out, chords, 1.f);
    mixInto(out, arp, 1.f);
    mixInto(out, lead, 1.f);
    mixInto(echo, arp, 0.35f);
    mixInto(echo, lead, 0.45f);
    addPingPongLoop(echo, out, 3 * step, 0.38f, 0.5f);
    mixInto(send, perc, 0.2f);
    mixInto(send, chords, 0.4f);
    mixInto(send, lead, 0.35f);
    mixInto(send, arp, 0.2f);
    addReverbLoop(send, out, 0.7f, 0.75f, 0.5f);
    return out;
}

// DC removed, gentle saturation, then the peak brought to `peakDb`; all are
// the same at every sample, so the loop stays seamless.
void masterLoop(Stereo& s, float drive, float peakDb) {
    double meanL = 0, meanR = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        meanL += s.l[i];
        meanR += s.r[i];
    }
    meanL /= double(s.size());
    meanR /= double(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] -= float(meanL);
        s.r[i] -= float(meanR);
    }
    float peak = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] = std::tanh(s.l[i] * drive);
        s.r[i] = std::tanh(s.r[i] * drive);
        peak = std::max({peak, std::fabs(s.l[i]), std::fabs(s.r[i])});
    }
    if (peak <= 0) return;
    float g = dbToGain(peakDb) / peak;
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

// ---- files and encoders -----------------------------------------------------

struct Audio {
    int channels = 1;
    Mono l, r;  // r only for stereo
};

void putLe(std::ofstream& f, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) f.put(char((v >> (8 * i)) & 0xFF));
}

bool writeWav(const fs::path& path, const Audio& a) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    const uint32_t frames = uint32_t(a.l.size());
    const uint32_t ch = uint32_t(a.channels);
    const uint32_t dataBytes = frames * ch * 2;
    f.write("RIFF", 4);
    putLe(f, 36 + dataBytes, 4);
    f.write("WAVEfmt ", 8);
    putLe(f, 16, 4);
    putLe(f, 1, 2);  // PCM
    putLe(f, ch, 2);
    putLe(f, kRate, 4);
    putLe(f, kRate * ch * 2, 4);
    putLe(f, ch * 2, 2);
    putLe(f, 16, 2);
    f.write("data", 4);
    putLe(f, dataBytes, 4);
    std::vector<char> bytes;
    bytes.reserve(dataBytes);
    auto put16 = [&](float v) {
        int s = int(std::lround(std::clamp(v, -1.f, 1.f) * 32767.f));
        bytes.push_back(char(s & 0xFF));
        bytes.push_back(char((s >> 8) & 0xFF));
    };
    for (uint32_t i = 0; i < frames; ++i) {
        put16(a.l[i]);
        if (ch == 2) put16(a.r[i]);
    }
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

std::string findProgram(const std::string& name) {
    const char* env = std::getenv("PATH");
    std::string path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string dir = path.substr(start, end - start);
        if (!dir.empty()) {
            std::string candidate = dir + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

// Runs a program with an argument vector (no shell), stdin and stdout on /dev/null.
bool runProgram(const std::vector<std::string>& args, std::string* error) {
    std::string exe = findProgram(args[0]);
    if (exe.empty()) {
        *error = args[0] + " not found on PATH";
        return false;
    }
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int devnull = open("/dev/null", O_RDWR | O_CLOEXEC);
    pid_t pid = fork();
    if (pid < 0) {
        *error = std::string("fork: ") + std::strerror(errno);
        if (devnull >= 0) close(devnull);
        return false;
    }
    if (pid == 0) {
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
        }
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    if (devnull >= 0) close(devnull);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            *error = std::string("waitpid: ") + std::strerror(errno);
            return false;
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *error = args[0] + " failed (status " + std::to_string(status) + ")";
        return false;
    }
    return true;
}

enum class Codec { Mp3, AacM4a };

struct Job {
    std::string file;
    Codec codec;
    std::function<Audio()> make;
};

Audio mono(Mono m) {
    Audio a;
    a.channels = 1;
    a.l = std::move(m);
    return a;
}

Audio stereo(Stereo s) {
    Audio a;
    a.channels = 2;
    a.l = std::move(s.l);
    a.r = std::move(s.r);
    return a;
}

std::vector<Job> jobs() {
    // Music first: the longest jobs start earliest.
    return {
        {"music_game.mp3", Codec::Mp3, [] { Stereo s = gameMusic(); masterLoop(s, 1.1f, -5.5f); return stereo(std::move(s)); }},
        {"music_menu.mp3", Codec::Mp3, [] { Stereo s = menuMusic(); masterLoop(s, 1.0f, -1.5f); return stereo(std::move(s)); }},
        {"sound_button.mp3", Codec::Mp3, [] { return mono(buttonSound()); }},
        {"sound_train.mp3", Codec::Mp3, [] { return mono(trainSound()); }},
        {"sound_TrainModeSelected.mp3", Codec::Mp3, [] { return mono(trainModeSelectedSound()); }},
        {"sound_startgame.mp3", Codec::Mp3, [] { return mono(startGameSound()); }},
        {"sound_operation.mp3", Codec::Mp3, [] { return mono(operationSound()); }},
        {"sound_shoot.mp3", Codec::Mp3, [] { return mono(shootSound()); }},
        {"sound_hit.mp3", Codec::Mp3, [] { return mono(hitSound()); }},
        {"sound_miss.mp3", Codec::Mp3, [] { return mono(missSound()); }},
        {"sound_attack.mp3", Codec::Mp3, [] { return mono(attackSound()); }},
        {"sound_loselife.mp3", Codec::Mp3, [] { return mono(loseLifeSound()); }},
        {"sound_.mp3", Codec::Mp3, [] { return mono(plainCueSound()); }},
        {"sound_feverstart.mp3", Codec::Mp3, [] { return mono(feverStartSound()); }},
        {"sound_fevering.mp3", Codec::Mp3, [] { return mono(feveringSound()); }},
        {"sound_feverend.mp3", Codec::Mp3, [] { return mono(feverEndSound()); }},
        {"sound_updatescore01.mp3", Codec::Mp3, [] { return mono(updateScoreSound()); }},
        {"sound_newrecord.mp3", Codec::Mp3, [] { return mono(newRecordSound()); }},
        {"sound_seal.mp3", Codec::Mp3, [] { return mono(sealSound()); }},
        {"sound_capture.mp3", Codec::Mp3, [] { return mono(captureSound()); }},
        {"sound_downtime.m4a", Codec::AacM4a, [] { return mono(downTimeSound()); }},
        {"sound_fire.mp3", Codec::Mp3, [] { return mono(fireSound()); }},
        {"sound_readygame.mp3", Codec::Mp3, [] { return mono(readySound()); }},
        {"sound_three.mp3", Codec::Mp3, [] { return mono(numberCue(72.f)); }},
        {"sound_two.mp3", Codec::Mp3, [] { return mono(numberCue(76.f)); }},
        {"sound_one.mp3", Codec::Mp3, [] { return mono(numberCue(79.f)); }},
    };
}

std::vector<std::string> encoderArgs(const Job& job, const Audio& a, const std::string& wav, const std::string& out) {
    if (job.codec == Codec::Mp3) {
        // CBR with the LAME header, whose delay and padding fields let decoders
        // trim the encoder's silence: the loops stay sample-exact.
        const char* rate = a.channels == 2 ? "192" : "128";
        return {"lame", "--quiet", "--noreplaygain", "-q", "2", "--cbr", "-b", rate, "-m", a.channels == 2 ? "j" : "m",
                wav, out};
    }
    return {"ffmpeg", "-nostdin", "-hide_banner", "-loglevel", "error", "-y", "-i", wav, "-c:a", "aac", "-b:a", "128k",
            "-fflags", "+bitexact", "-flags:a", "+bitexact", "-movflags", "+faststart", out};
}

}  // namespace

int generateSounds(const std::string& outRoot) {
    std::error_code ec;
    const fs::path outDir = fs::path(outRoot) / "res" / "music";
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "sounds: cannot create %s: %s\n", outDir.c_str(), ec.message().c_str());
        return 1;
    }
    std::string tmpl = (fs::temp_directory_path(ec) / "veyrant-sounds-XXXXXX").string();
    std::vector<char> tmplBuf(tmpl.begin(), tmpl.end());
    tmplBuf.push_back('\0');
    if (!mkdtemp(tmplBuf.data())) {
        std::fprintf(stderr, "sounds: cannot create a temporary folder: %s\n", std::strerror(errno));
        return 1;
    }
    const fs::path tmpDir(tmplBuf.data());

    const std::vector<Job> all = jobs();
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    std::mutex logMutex;
    auto worker = [&] {
        for (size_t i = next++; i < all.size(); i = next++) {
            const Job& job = all[i];
            Audio a = job.make();
            fs::path wav = tmpDir / (fs::path(job.file).stem().string() + ".wav");
            fs::path out = outDir / job.file;
            std::string error;
            bool ok = writeWav(wav, a);
            if (!ok) error = "cannot write " + wav.string();
            if (ok) {
                fs::remove(out, ec);
                ok = runProgram(encoderArgs(job, a, wav.string(), out.string()), &error);
            }
            fs::remove(wav, ec);
            if (!ok) {
                fs::remove(out, ec);
                failures++;
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "sounds: %s: %s\n", job.file.c_str(), error.c_str());
            }
        }
    };
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 2u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    fs::remove_all(tmpDir, ec);
    return failures.load() == 0 ? 0 : 1;
}

}  // namespace assetgen
