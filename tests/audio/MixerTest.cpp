// The mixer's sums, sample by sample: unpitched voices copy their frames,
// pitched ones blend neighbours, across chunk and buffer ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

using namespace eng;

namespace {

// Neighbouring frames and the two channels hold different values, so an off-by-one frame or
// swapped channels would show. Mono starts at -15000, then -14003, and wraps at frame 31 to
// -14093.
std::shared_ptr<const PcmBuffer> ramp(int channels, int frames) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = channels;
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) pcm->samples.push_back(static_cast<int16_t>((f * 997 + c * 5001) % 30000 - 15000));
    return pcm;
}

// What one voice adds at output frame `i`, worked out from its definition.
void expected(const PcmBuffer& pcm, const AudioMixer::Params& p, int i, float* l, float* r) {
    const size_t total = pcm.frames();
    // Multiplied afresh for each frame rather than summed. The pitches used, such as 1.5 and 0.75,
    // are exact in binary, so both ways reach the same position.
    double pos = i * static_cast<double>(p.pitch);
    *l = *r = 0;
    if (pos >= double(total)) {
        if (!p.loop) return;
        // At pitch 1.5 and 1000 frames, output frame 667 lies at 1000.5 and wraps to 0.5, halfway
        // between frames 0 and 1.
        pos = std::fmod(pos, double(total));
    }
    const size_t i0 = size_t(pos);
    size_t i1 = i0 + 1;
    // The last frame blends with the first when looping, otherwise with itself, so a voice played
    // once does not fade towards silence.
    if (i1 >= total) i1 = p.loop ? 0 : i0;
    const float t = float(pos - double(i0));
    const int ch = pcm.channels;
    // Mono feeds its one channel to both sides.
    const auto at = [&](size_t f, int c) { return static_cast<float>(pcm.samples[f * ch + (ch == 1 ? 0 : c)]); };
    const float g = p.gain / 32768.f;
    // Pan -0.5 keeps the left side whole and halves the right.
    const float gl = g * (p.pan > 0 ? 1.f - p.pan : 1.f), gr = g * (p.pan < 0 ? 1.f + p.pan : 1.f);
    *l = (at(i0, 0) + (at(i1, 0) - at(i0, 0)) * t) * gl;
    *r = (at(i0, 1) + (at(i1, 1) - at(i0, 1)) * t) * gr;
}

TEST(Mixer, VoicesAddTheirFramesAcrossChunkAndBufferEnds) {
    struct Case {
        const char* what;
        int channels;
        AudioMixer::Params params;
    };
    const Case cases[] = {
        {"mono, once", 1, {false, 1.f, 0.f, 1.f}},
        {"stereo, once, panned left", 2, {false, 1.f, -0.5f, 0.8f}},
        {"mono, looping, panned right", 1, {true, 1.f, 0.25f, 1.f}},
        {"stereo, looping", 2, {true, 1.f, 0.f, 0.5f}},
        {"stereo, looping, pitched up", 2, {true, 1.5f, 0.f, 1.f}},
        {"mono, once, pitched down", 1, {false, 0.75f, 0.f, 1.f}},
    };
    const int frames = 1000;
    for (const Case& c : cases) {
        auto pcm = ramp(c.channels, frames);
        AudioMixer mixer;
        mixer.addEffect(1, pcm, c.params);
        // Chunks of odd sizes: the buffer's end falls inside one.
        std::vector<float> out;
        // These add up to 2000 frames, twice the buffer. Its end at 1000 falls in the fourth
        // chunk, which covers 834 to 1250.
        const int chunks[] = {1, 333, 500, 417, 749};
        for (int n : chunks) {
            std::vector<float> part(2 * size_t(n));
            mixer.mix(part.data(), n);
            out.insert(out.end(), part.begin(), part.end());
        }
        for (int i = 0; i < static_cast<int>(out.size() / 2); ++i) {
            float l, r;
            expected(*pcm, c.params, i, &l, &r);
            // Compared for exact equality, so reordering the float operations in `expected` or in
            // the mixer can break this by a rounding step.
            ASSERT_EQ(out[2 * size_t(i)], l) << c.what << ", frame " << i;
            ASSERT_EQ(out[2 * size_t(i) + 1], r) << c.what << ", frame " << i;
        }
        std::vector<unsigned> done;
        unsigned music = 0;
        mixer.takeFinished(&done, &music);
        // Even at pitch 0.75 the voice has reached position 1500 of 1000, so voices played once
        // must be done and looping ones must not.
        EXPECT_EQ(done.size(), c.params.loop ? 0u : 1u) << c.what;
    }
}

}  // namespace
