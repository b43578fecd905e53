#pragma once
// Building blocks of the synthesized sounds: oscillators, noise, filters,
// envelopes and a small reverb, all deterministic (fixed seeds, no rand()).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen {
namespace synth {

inline constexpr int kRate = 44100;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr double kTwoPi = 6.283185307179586;

using Mono = std::vector<float>;

inline size_t samplesFor(double seconds) { return size_t(std::lround(seconds * kRate)); }
inline float midiHz(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }
inline float cents(float c) { return std::pow(2.f, c / 1200.f); }
inline float dbToGain(float db) { return std::pow(10.f, db / 20.f); }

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
void addReverb(Mono& m, float wet, float room, float damp);
// `seconds` of f(t), t in seconds.
Mono render(double seconds, const std::function<float(float t)>& f);
// Brings the peak to `peakDb`, removes DC and closes the end without a click.
void finish(Mono& m, float peakDb);

}  // namespace synth
}  // namespace assetgen
