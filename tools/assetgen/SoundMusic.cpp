/*
 * Renders two seamless stereo loops from note tables and masters them. Each part is a set of
 * voices that addVoice sums into the part's own bus, wrapping tails past the end back to the
 * start. The buses are then mixed dry, and weighted copies feed the echo and reverb, which run two
 * laps so that their tails wrap too. The builders return the raw mix; masterLoop is a separate
 * step that sets the final level in place. Noise comes from one generator per loop, so the order
 * in which voices are rendered is part of the result.
 */
#include "SoundMusic.h"

#include <utility>

namespace assetgen {
namespace music {

using namespace synth;

// Equal-power pan, -1 left .. 1 right.
static std::pair<float, float> panGains(float pan) {
    // Maps -1..1 to an angle of 0..pi/2, so the squared gains sum to 1: the centre gives about
    // 0.707 on both sides, hard left gives 1 and 0.
    float a = (std::clamp(pan, -1.f, 1.f) + 1.f) * kPi * 0.25f;
    return {std::cos(a), std::sin(a)};
}

// Writes one voice into a loop bus; whatever runs past the loop's end wraps to
// its start, so the loop point needs no fade.
template <class F>
static void addVoice(Stereo& bus, size_t start, size_t len, float pan, F&& f) {
    auto [gl, gr] = panGains(pan);
    size_t n = bus.size();
    for (size_t k = 0; k < len; ++k) {
        float v = f(float(k) / kRate);
        // f is called once per sample in time order, which lets captured oscillators and filters
        // advance by one sample per call. The modulo needs a bus that is not empty, and it also
        // handles a voice longer than the loop.
        size_t i = (start + k) % n;
        bus.l[i] += v * gl;
        bus.r[i] += v * gr;
    }
}

// Runs a stateful stereo process twice around the loop and keeps the second
// lap, so its state at the loop's end matches the state at its start.
template <class P>
static void processLoop(const Stereo& in, Stereo& out, P& proc) {
    float l = 0, r = 0;
    // The output of this lap is dropped; it only fills the delay lines and filters. One lap is
    // enough as long as the effect's tail fades within the loop's length.
    for (size_t i = 0; i < in.size(); ++i) proc(in.l[i], in.r[i], l, r);
    for (size_t i = 0; i < in.size(); ++i) {
        proc(in.l[i], in.r[i], l, r);
        out.l[i] += l;
        out.r[i] += r;
    }
}

static void addReverbLoop(const Stereo& send, Stereo& out, float wet, float room, float damp) {
    // Both sides get the same mono feed, so the differing last argument is what keeps left and
    // right from being identical.
    Reverb rl(room, damp, 0), rr(room, damp, 23);
    OnePole hl, hr;
    hl.set(180.f);
    hr.set(180.f);
    auto proc = [&](float il, float ir, float& ol, float& orr) {
        float m = 0.5f * (il + ir);
        // Only the wet signal is produced, since the dry buses are already in the output. The
        // high-pass at 180 Hz keeps low rumble out of the tail.
        ol = wet * hl.highpass(rl.tick(m));
        orr = wet * hr.highpass(rr.tick(m));
    };
    processLoop(send, out, proc);
}

static void addPingPongLoop(const Stereo& send, Stereo& out, size_t delay, float feedback, float wet) {
    Mono bl(delay, 0.f), br(delay, 0.f);
    size_t i = 0;
    OnePole lpl, lpr;
    lpl.set(3500.f);
    lpr.set(3500.f);
    auto proc = [&](float il, float ir, float& ol, float& orr) {
        // Reading the slot before overwriting it makes the delay exactly the length of the line.
        float dl = bl[i], dr = br[i];
        ol = wet * dl;
        orr = wet * dr;
        bl[i] = 0.5f * (il + ir) + feedback * lpr.lowpass(dr);
        br[i] = feedback * lpl.lowpass(dl);
        if (++i == delay) i = 0;
    };
    processLoop(send, out, proc);
}

static void mixInto(Stereo& dst, const Stereo& src, float gain) {
    for (size_t i = 0; i < dst.size(); ++i) {
        dst.l[i] += gain * src.l[i];
        dst.r[i] += gain * src.r[i];
    }
}

// Drum voices shared by both loops.
static float kickVoice(float t, float punch, float body, Sine& osc, Svf& click, Rng& rng) {
    // The pitch sinks towards 45 Hz from as much as punch Hz above it, so a punch of 120 starts
    // near 165 Hz. Punch also scales the noise click, which makes a harder kick snappier too.
    float hz = 45.f + punch * decay(t, 0.032f);
    float v = osc.tick(hz) * attackDecay(t, 0.0015f, body);
    v += click.highpass(rng.bi(), 3000.f, 0.7f) * decay(t, 0.0025f) * 0.25f * (punch / 110.f);
    return softClip(v, 1.6f);
}

static float hatVoice(float t, float tau, Svf& hp, Rng& rng) {
    return hp.highpass(rng.bi(), 7500.f, 0.8f) * attackDecay(t, 0.0008f, tau);
}

static float clapVoice(float t, Svf& bp, Svf& hp, Rng& rng) {
    float env = 0;
    // Three short bursts 11 ms apart imitate several hands, and a longer tail takes over at 30 ms.
    // Taking the maximum instead of the sum keeps overlapping bursts from piling up in level.
    for (float d : {0.f, 0.011f, 0.022f})
        if (t >= d) env = std::max(env, decay(t - d, 0.004f));
    if (t >= 0.03f) env = std::max(env, 0.7f * decay(t - 0.03f, 0.09f));
    float n = bp.bandpass(rng.bi(), 1250.f, 1.1f);
    return hp.highpass(n, 500.f, 0.7f) * env;
}

static float snareVoice(float t, Sine& a, Sine& b, Svf& hp, Rng& rng) {
    // The two tones fade faster than the noise, 0.05 against 0.14, so the hit begins with a body
    // and ends as a rattle.
    float tone = (a.tick(185.f) + 0.6f * b.tick(330.f)) * attackDecay(t, 0.001f, 0.05f);
    float n = hp.highpass(rng.bi(), 1800.f, 0.7f) * attackDecay(t, 0.001f, 0.14f);
    return 0.6f * tone + n;
}

// A cymbal wash from inharmonic square partials and noise.
static float crashVoice(float t, Pulse* partials, Svf& hp, Rng& rng) {
    static const float freqs[] = {205.3f, 304.4f, 369.6f, 522.7f, 540.0f, 800.0f};
    float m = 0;
    // partials must point to six oscillators, because each one keeps its own phase. The factor 4
    // lifts the table to about 821 to 3200 Hz.
    for (int k = 0; k < 6; ++k) m += partials[k].tick(freqs[k] * 4.f);
    float v = 0.4f * m / 6.f + 0.6f * rng.bi();
    return hp.highpass(v, 5000.f, 0.7f) * attackDecay(t, 0.002f, 0.9f);
}

// The arpeggios index the tones by position after appending octave copies, so a chord needs at
// least four tones here.
struct Chord {
    float bass;                 // MIDI note of the bass
    std::vector<float> tones;   // pad voicing, MIDI notes
};

// Bars and steps count from zero: {2, 0, 6, 76} is an E5 at the start of the third bar, lasting
// six sixteenths.
struct MelodyNote {
    int bar, step, length;  // in sixteenth steps
    float midi;
};

// Calm electronic loop: A minor, 90 BPM, 12 bars (32 s), warm pad, e-piano
// arpeggio, bell melody, soft kick and shaker. E major in the last bar leads
// back into the first bar's A minor.
Stereo menuMusic() {
    // 60 / 90 / 4 seconds at 44100 samples a second is exactly 7350. A whole number keeps every
    // part on the same grid, and another tempo or sample rate needs a new value.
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
    // Each chord lasts two bars, so the six entries cover the twelve bars; bar 7 gives index 3.
    auto chordAt = [&](int b) -> const Chord& { return chords[size_t(b / 2)]; };
    // Replaces the Esus4 in the last bar. The pad, the arpeggio and the bass each make this swap
    // themselves, so a change to the ending has to be made in all three.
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
                    // The extra 1.6 s leaves room for the release to ring into the next bar; for
                    // the last bar that tail lands at the start of the loop.
                    size_t len = bar + samplesFor(1.6);
                    size_t pos = start;
                    int counter = 0;
                    addVoice(pad, start, len, 0.55f * float(d), [&](float t) {
                        // The filter is retuned every 32 samples, about 0.7 ms, which is fine
                        // enough for a slow sweep. Its phase comes from the position in the loop
                        // and not from the note's time, so overlapping notes sweep together and a
                        // wrapped tail matches the first bar.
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
        // Adds the fifth tone that index 4 of the pattern needs. In the first bar that is 60 + 12,
        // and the octave added below makes it 84.
        tones.push_back(c.tones[0] + 12.f);
        for (int e = 0; e < 8; ++e) {
            float f = midiHz(tones[size_t(pattern[e])] + 12.f);
            float vel = (e % 2 == 0) ? 1.f : 0.75f;
            size_t start = size_t(b) * bar + size_t(e) * 2 * step;
            float pan = (e % 2 == 0) ? -0.3f : 0.3f;
            addVoice(keys, start, samplesFor(1.2), pan, [&](float t) {
                // The modulation index falls from about 2 towards 0.25, giving a bright strike
                // that mellows into a nearly plain sine.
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
            // A modulator at 3.5 times the note puts partials between the harmonics, which gives
            // the metallic bell colour. It fades sooner than the note itself, so the end sounds
            // purer.
            float mod = 1.1f * decay(t, 0.4f) * std::sin(2.f * kPi * f * 3.5f * t);
            float v = std::sin(2.f * kPi * f * t + mod) + 0.25f * std::sin(4.f * kPi * f * t);
            return 0.17f * v * attackDecay(t, 0.004f, 1.1f) * gateEnv(t, 0.001f, gate, 0.35f);
        });
    }

    // Sub bass: the root held through the bar with a pickup an octave up.
    for (int b = 0; b < bars; ++b) {
        const Chord& c = (b == 11) ? e7 : chordAt(b);
        struct Hit { int step, len; float off; };
        // The three hits fill the sixteen steps as 10 + 4 + 2. Their gates close at 92 percent of
        // the length, so repeated roots are heard as separate notes.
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
                // New oscillator and filter state for each hit makes it start the same way.
                // Capturing these locals by reference relies on addVoice finishing its calls
                // before it returns.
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
            // Accents the off-beat eighths, then the beats, then the odd sixteenths. The last four
            // steps of the loop replace this with a rise from 0.6 to 0.9.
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
    // Three sixteenths are 22050 samples, half a second, so the repeats fall between the
    // arpeggio's eighths. The bass goes to neither echo nor reverb, which keeps the low end tight.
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
    // 60 / 126 / 4 seconds at 44100 samples a second is exactly 5250.
    const size_t step = 5250;  // a sixteenth at 126 BPM
    const int bars = 20;
    const size_t bar = 16 * step;
    const size_t beat = 4 * step;
    const size_t n = bars * bar;
    const Chord em{40, {52, 55, 59, 64}}, c{36, {52, 55, 60, 64}}, g{43, {50, 55, 59, 62}},
        d{38, {50, 54, 57, 62}}, am{45, {52, 57, 60, 64}}, b7{47, {51, 54, 59, 63}};
    // One entry per bar, indexed by bar number, so its length must match bars. The pointers refer
    // to the local chords above.
    const std::vector<const Chord*> prog = {&em, &c, &g, &d, &em, &c, &g, &d, &em, &c,
                                            &g,  &d, &am, &c, &d, &b7, &em, &c, &am, &b7};

    // The parts stay on separate buses because they are treated differently later: chords and
    // arpeggio are ducked, and kick and bass go dry into the mix.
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
            // Step 12 already has the backbeat snare. Bar 11 therefore adds hits at 13 to 15, and
            // bar 19 at 8 to 11 and 13 to 15.
            if (fill && s != 12) {
                Sine a, bb;
                Svf shp;
                // Rises from 0.5 at step 8 to about 0.94 at step 15; the shorter fill enters at
                // step 13 with about 0.81.
                float vel = 0.5f + 0.5f * float(s - 8) / 8.f;
                addVoice(perc, start, samplesFor(0.2), -0.1f,
                         [&](float t) { return 0.2f * vel * snareVoice(t, a, bb, shp, rng); });
            }
            Svf hp;
            // The off-beat eighth gets a longer, open hat on the right. The other steps get short
            // closed hats on the left, louder on the odd sixteenths.
            if (s % 4 == 2) {
                addVoice(perc, start, samplesFor(0.3), 0.3f,
                         [&](float t) { return 0.18f * hatVoice(t, 0.09f, hp, rng); });
            } else {
                float vel = (s % 2 == 0) ? 0.7f : 1.f;
                addVoice(perc, start, samplesFor(0.08), -0.3f,
                         [&](float t) { return 0.12f * vel * hatVoice(t, 0.018f, hp, rng); });
            }
        }
        // A crash marks every fourth bar. It lasts 2.4 s against a bar of about 1.9 s, so it rings
        // into the next one.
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
            // The octave jump comes only in the second and fourth beats, at steps 7 and 15: over E
            // minor the note goes from 40 to 52 there.
            float note = ch.bass + (pos == 3 && (s / 4) % 2 == 1 ? 12.f : 0.f);
            float f = midiHz(note);
            Saw saw(0.1 * s);
            Pulse sq(0.3);
            Sine sub;
            Svf lp;
            float gate = float(step) * 0.8f / kRate;
            addVoice(bass, size_t(b) * bar + size_t(s) * step, step + samplesFor(0.05), 0.f, [&](float t) {
                // The square runs an octave below the saw. The sine joins after the filter, so the
                // closing cutoff does not thin out the fundamental.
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
                // The five saws spread from -14 to +14 cents and from -0.6 to 0.6 in pan, so the
                // detuning is also heard as width.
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
        // The copies begin with the second tone because the top tone of these voicings is already
        // the first one an octave up. E minor becomes 52, 55, 59, 64, 67, 71, and the pattern
        // reaches index 5.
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
        // Closing at 92 percent leaves a small gap, so repeated or adjacent notes are articulated.
        float gate = float(size_t(mn.length) * step) / kRate * 0.92f;
        Saw s1(0.0), s2(0.45);
        Pulse sq(0.2);
        Svf lp;
        addVoice(lead, size_t(mn.bar) * bar + size_t(mn.step) * step, size_t(mn.length) * step + samplesFor(0.2),
                 0.f, [&](float t) {
                     // The vibrato, about 6 cents either way, fades in between 0.12 and 0.22 s.
                     // Short notes stay almost straight and only held ones waver.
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
        // A shape of 1 leaves a gain of 0.35. Over the last 4 ms before a kick the shape ramps up,
        // for instance 0.5 and a gain of 0.675 at 2 ms; a sudden drop on the beat would click.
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
    // At this tempo three sixteenths are 15750 samples, about 0.36 s.
    addPingPongLoop(echo, out, 3 * step, 0.38f, 0.5f);
    mixInto(send, perc, 0.2f);
    mixInto(send, chords, 0.4f);
    mixInto(send, lead, 0.35f);
    mixInto(send, arp, 0.2f);
    addReverbLoop(send, out, 0.7f, 0.75f, 0.5f);
    return out;
}

// Removes the constant offset, saturates, then scales so that the louder channel's peak lands at
// peakDb. No step carries state from one sample to the next, so the loop point stays seamless.
void masterLoop(Stereo& s, float drive, float peakDb) {
    double meanL = 0, meanR = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        meanL += s.l[i];
        meanR += s.r[i];
    }
    meanL /= double(s.size());
    meanR /= double(s.size());
    // The offset goes first, because tanh would otherwise squash one half of the wave more than
    // the other.
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] -= float(meanL);
        s.r[i] -= float(meanR);
    }
    float peak = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // A higher drive raises quiet parts more than loud ones: with a drive of 2, 0.1 becomes
        // about 0.197 and 1.0 about 0.964.
        s.l[i] = std::tanh(s.l[i] * drive);
        s.r[i] = std::tanh(s.r[i] * drive);
        peak = std::max({peak, std::fabs(s.l[i]), std::fabs(s.r[i])});
    }
    // Silence or an empty loop leaves the peak at 0, and the gain below would divide by it.
    if (peak <= 0) return;
    // One gain for both channels preserves the stereo balance.
    float g = dbToGain(peakDb) / peak;
    for (size_t i = 0; i < s.size(); ++i) {
        s.l[i] *= g;
        s.r[i] *= g;
    }
}

}  // namespace music
}  // namespace assetgen
