#include "SoundEffects.h"

namespace assetgen {
namespace effects {

using namespace synth;

// A gunshot: a crack, a falling noise body, a thump and a short room.
static Mono gunshot(uint64_t seed, float length, float bodyTau, float thumpHz, float roomWet) {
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
static void brassNote(Mono& m, size_t start, float midi, float len, float gain, float phase) {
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

}  // namespace effects
}  // namespace assetgen
