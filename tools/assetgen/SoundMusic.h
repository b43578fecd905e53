#pragma once
// The two music loops (menu and game), rendered as seamless stereo loops.
#include "SoundSynth.h"

namespace assetgen {
namespace music {

struct Stereo {
    synth::Mono l, r;
    explicit Stereo(size_t n) : l(n, 0.f), r(n, 0.f) {}
    size_t size() const { return l.size(); }
};


Stereo menuMusic();
Stereo gameMusic();
// DC removed, gentle saturation, then the peak brought to `peakDb`; all are
// the same at every sample, so the loop stays seamless.
void masterLoop(Stereo& s, float drive, float peakDb);

}  // namespace music
}  // namespace assetgen
