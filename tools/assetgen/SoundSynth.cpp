#include "SoundSynth.h"

namespace assetgen {
namespace synth {

void addReverb(Mono& m, float wet, float room, float damp) {
    Reverb r(room, damp, 0);
    OnePole hp;
    hp.set(200.f);
    for (auto& s : m) s += wet * hp.highpass(r.tick(s));
}

Mono render(double seconds, const std::function<float(float t)>& f) {
    Mono m(samplesFor(seconds));
    for (size_t i = 0; i < m.size(); ++i) m[i] = f(float(i) / kRate);
    return m;
}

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

}  // namespace synth
}  // namespace assetgen
