// The mixer's sums, sample by sample: unpitched voices copy their frames,
// pitched ones blend neighbours, across chunk and buffer ends; sums too loud
// for the output are limited below full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioMixer.h"

using namespace eng;

namespace {

// Makes samples that give away a wrong frame or channel: neighbours in a channel differ by 997
// until the value wraps, and the second channel is shifted by 5001. Frame 0 holds -15000 and
// -9999, frame 1 starts with -14003. All values lie from -15000 to 14999, so they fit 16 bits.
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
    // The position is a product and not a running sum. The pitches compared with it, 1, 1.5 and
    // 0.75, are exact in binary, so adding them up step by step gives the same positions and exact
    // comparison is possible.
    double pos = i * static_cast<double>(p.pitch);
    *l = *r = 0;
    if (pos >= double(total)) {
        // A voice that plays once adds nothing after its end, so the zeros set above stand.
        if (!p.loop) return;
        // At pitch 1.5, output frame 700 is at 1050 in a buffer of 1000 frames and wraps to 50.
        pos = std::fmod(pos, double(total));
    }
    const size_t i0 = size_t(pos);
    size_t i1 = i0 + 1;
    // The last frame has no right neighbour: a loop blends it into frame 0, a voice that plays
    // once blends it with itself and so holds its value.
    if (i1 >= total) i1 = p.loop ? 0 : i0;
    // At pitch 1 this is 0, which turns the blend below into a plain copy.
    const float t = float(pos - double(i0));
    const int ch = pcm.channels;
    // A mono buffer feeds its one channel to both sides.
    const auto at = [&](size_t f, int c) { return static_cast<float>(pcm.samples[f * ch + (ch == 1 ? 0 : c)]); };
    const float g = p.gain / 32768.f;
    // Pan lowers the side it moves away from. With pan -0.5 and gain 0.8 the left keeps 0.8 and
    // the right gets 0.4.
    const float gl = g * (p.pan > 0 ? 1.f - p.pan : 1.f), gr = g * (p.pan < 0 ? 1.f + p.pan : 1.f);
    *l = (at(i0, 0) + (at(i1, 0) - at(i0, 0)) * t) * gl;
    *r = (at(i0, 1) + (at(i1, 1) - at(i0, 1)) * t) * gr;
}

TEST(MixerTest, VoicesAddTheirFramesAcrossChunkAndBufferEnds) {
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
        // The sizes add up to 2000 frames, twice the buffer. The chunks end at 1, 334, 834, 1251
        // and 2000, so at pitch 1 the end at frame 1000 falls inside the fourth.
        const int chunks[] = {1, 333, 500, 417, 749};
        for (int n : chunks) {
            // Output is interleaved stereo, two floats a frame, whatever the source's channel
            // count.
            std::vector<float> part(2 * size_t(n));
            mixer.mix(part.data(), n);
            out.insert(out.end(), part.begin(), part.end());
        }
        for (int i = 0; i < static_cast<int>(out.size() / 2); ++i) {
            float l, r;
            expected(*pcm, c.params, i, &l, &r);
            // ASSERT stops at the first wrong sample, which names the frame where the sums part,
            // instead of reporting thousands.
            ASSERT_EQ(out[2 * size_t(i)], l) << c.what << ", frame " << i;
            ASSERT_EQ(out[2 * size_t(i) + 1], r) << c.what << ", frame " << i;
        }
        std::vector<unsigned> done;
        unsigned music = 0;
        // Asked once after all the chunks, so an end reached in an earlier mix call must be kept
        // until it is taken.
        mixer.takeFinished(&done, &music);
        EXPECT_EQ(done.size(), c.params.loop ? 0u : 1u) << c.what;
    }
}

// Every channel gets the same sine, starting at phase 0. Scaling by 32767 keeps levels up to 1
// within 16 bits.
std::shared_ptr<const PcmBuffer> tone(int channels, float level, float hz, double seconds) {
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->channels = channels;
    const int frames = int(seconds * 44100);
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            pcm->samples.push_back(int16_t(std::lround(level * 32767 * std::sin(2 * M_PI * hz * f / 44100))));
    return pcm;
}

TEST(MixerTest, LoudSumsStayBelowFullScaleKeepTheirLevelAndLetGo) {
    constexpr int kRate = 44100;
    struct Voice {
        int startFrame;
        std::shared_ptr<const PcmBuffer> pcm;
        AudioMixer::Params params;
    };
    struct Case {
        const char* what;
        bool quietIsMusic;  // the voice that plays on after the loud half second
        std::vector<Voice> loud;
    };
    const auto loudTone = tone(1, 0.9f, 440, 0.5);
    // 0.2 s holds 44 whole cycles of 220 Hz, and 22 of the 110 Hz music, so both loop without a
    // jump at the seam.
    const auto quiet = tone(2, 0.25f, 220, 0.2);
    const auto music = tone(2, 0.6f, 110, 0.2);
    // Unlimited, four tones of 0.9 would reach 3.6, and the music with the shot could reach 0.6 +
    // 0.95 = 1.55. The loud voices of every case are over by half a second.
    const Case cases[] = {
        {"four loud tones at once", false,
         {{0, loudTone, {}}, {0, loudTone, {}}, {0, loudTone, {}}, {0, loudTone, {}}}},
        {"one tone at four times its gain", false, {{0, tone(1, 0.5f, 330, 0.5), {false, 1.f, 0.f, 4.f}}}},
        {"three tones panned hard left", false,
         {{0, loudTone, {false, 1.f, -1.f, 1.f}}, {0, loudTone, {false, 1.f, -1.f, 1.f}},
          {0, tone(1, 0.9f, 550, 0.5), {false, 1.f, -1.f, 1.f}}}},
        {"loud music, then a sudden shot", true, {{kRate / 4, tone(1, 0.95f, 1200, 0.25), {}}}},
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        const AudioMixer::Params looping{true, 1.f, 0.f, 1.f};
        const PcmBuffer& quietPcm = c.quietIsMusic ? *music : *quiet;
        if (c.quietIsMusic)
            mixer.setMusic(music, true, 1);
        else
            mixer.addEffect(100, quiet, looping);
        // Odd chunks, cut where a voice starts.
        std::vector<float> out;
        const int total = 3 * kRate / 2;
        unsigned id = 1;
        for (int done = 0, k = 0; done < total; ++k) {
            // The chunk lengths cycle through 97, 408, 719, 1030 and 1341 frames.
            int n = std::min(total - done, 97 + 311 * (k % 5));
            for (const Voice& v : c.loud) {
                if (v.startFrame == done) mixer.addEffect(id++, v.pcm, v.params);
                // A voice is added when done equals its start frame exactly, so the chunk must end
                // there; a chunk running past it would leave the voice out altogether.
                if (v.startFrame > done) n = std::min(n, v.startFrame - done);
            }
            std::vector<float> part(2 * size_t(n));
            mixer.mix(part.data(), n);
            out.insert(out.end(), part.begin(), part.end());
            done += n;
        }

        int clipped = 0;
        float highest = 0;
        for (float x : out) {
            clipped += std::fabs(x) >= 1.f ? 1 : 0;
            highest = std::max(highest, std::fabs(x));
        }
        EXPECT_EQ(clipped, 0) << c.what;
        // The ceiling is a bound on each sample of either channel, also at the sudden onset of a
        // loud voice.
        EXPECT_LE(highest, AudioMixer::kLimitCeiling) << c.what;
        // The end of the loud stretch is held near the limit, not turned down as a whole.
        float held = 0;
        // Looks at 0.4 to 0.5 s, the last tenth of a second with loud voices; the factor 2 turns
        // frames into interleaved samples.
        for (size_t i = 2 * size_t(kRate * 4 / 10); i < 2 * size_t(kRate / 2); ++i) held = std::max(held, std::fabs(out[i]));
        EXPECT_GT(held, 0.85f) << c.what;
        // Half a second after the loud voices end, the quiet one passes bit for bit.
        for (int i = kRate; i < total; ++i) {
            float l, r;
            // The quiet voice has been looping since frame 0, so the output frame serves directly
            // as its play position. Any gain still lowered by the limiter would break the
            // equality.
            expected(quietPcm, looping, i, &l, &r);
            ASSERT_EQ(out[2 * size_t(i)], l) << c.what << ", frame " << i;
            ASSERT_EQ(out[2 * size_t(i) + 1], r) << c.what << ", frame " << i;
        }
    }
}

}  // namespace

namespace {

TEST(MixerTest, AdvancingWithoutSamplesEndsEveryVoiceWhereMixingDoes) {
    // Pitches whose steps do not add up to whole frames, odd lengths, loops,
    // a pause: the voices end in the same call and order either way.
    struct Case {
        const char* what;
        float pitch;
        bool loop;
        int frames;
    };
    const Case cases[] = {
        {"unpitched mono", 1.f, false, 1001}, {"pitched up", 1.37f, false, 997},  {"pitched down", 0.61f, false, 503},
        {"unpitched loop", 1.f, true, 211},   {"pitched loop", 1.9f, true, 389},  {"eighth speed", 0.125f, false, 64},
    };
    struct Finish {
        // The index of the call in which the voices ended, so a shift by one call makes the
        // records differ.
        int call;
        std::vector<unsigned> effects;
        unsigned music;
        bool operator==(const Finish& o) const { return call == o.call && effects == o.effects && music == o.music; }
    };
    auto play = [&](bool withSamples) {
        AudioMixer mixer;
        // The music is given the non-zero id 77 because 0 in Finish means that no music ended.
        mixer.setMusic(ramp(2, 7919), false, 77);
        unsigned id = 1;
        for (const Case& c : cases) {
            // Odd ids get stereo buffers and even ids mono ones.
            mixer.addEffect(id, ramp(1 + int(id % 2), c.frames), {c.loop, c.pitch, 0.f, 1.f});
            ++id;
        }
        std::vector<Finish> finishes;
        std::vector<float> out;
        // A frame a call at first, so that a voice ending a frame early or
        // late shows; then longer calls across the buffers' ends.
        for (int call = 0; call < 3000; ++call) {
            // The 1200 single frames cover the ends of all four effects that play once, the latest
            // near frame 1001. The other 1800 calls add 7200 frames, 8400 in all, which passes the
            // music's end at 7919.
            const int n = call < 1200 ? 1 : 1 + call % 7;
            // Voice 2 needs 997 / 1.37, about 728 frames; a pause of 100 one-frame calls moves its
            // end to about call 828.
            if (call == 200) mixer.setEffectPaused(2, true);
            if (call == 300) mixer.setEffectPaused(2, false);
            if (withSamples) {
                out.assign(2 * size_t(n), 0.f);
                mixer.mix(out.data(), n);
            } else {
                mixer.advance(n);
            }
            Finish f{call, {}, 0};
            mixer.takeFinished(&f.effects, &f.music);
            if (!f.effects.empty() || f.music) finishes.push_back(f);
        }
        return std::make_pair(finishes, mixer.effectCount());
    };
    const auto mixed = play(true), advanced = play(false);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(mixed.first.empty());
    EXPECT_TRUE(mixed.first == advanced.first);
    EXPECT_EQ(mixed.second, advanced.second) << "the loops play on";
    // The two looping voices are still held by the mixer, and the four that ended are not.
    EXPECT_EQ(mixed.second, 2u);
    size_t ended = 0;
    for (const Finish& f : mixed.first) ended += f.effects.size() + (f.music ? 1 : 0);
    EXPECT_EQ(ended, 5u) << "four effects and the music";
}

}  // namespace
