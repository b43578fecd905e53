// Real FFmpeg decoding of generated files to PCM at the mixer's rate.
#include <cmath>
#include <cstdlib>

#include "AudioFixture.h"
#include "engine/audio/AudioDecoder.h"

using namespace audiotest;
using eng::AudioEngine;

namespace {

struct DecodeCase {
    const char* name;
    double seconds;
    int channels;
    double tolerance;  // seconds: codec frames of priming and padding
    float level;       // peak as a share of full scale
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, DecodesToPcmOfTheSourceDurationAndPitch) {
    const DecodeCase& c = GetParam();
    std::string error;
    auto pcm = AudioEngine::decodeFile(file(c.name), &error);
    ASSERT_TRUE(pcm) << error;
    EXPECT_EQ(pcm->sampleRate, AudioEngine::kMixRate);
    EXPECT_EQ(pcm->channels, c.channels);
    EXPECT_NEAR(pcm->duration(), c.seconds, c.tolerance);

    // The middle of the file is still the 440 Hz sine at its level:
    // about 880 zero crossings a second.
    size_t n = pcm->frames();
    size_t from = n / 4, to = 3 * n / 4;
    int crossings = 0, peak = 0;
    for (size_t i = from + 1; i < to; ++i) {
        int a = pcm->samples[(i - 1) * pcm->channels], b = pcm->samples[i * pcm->channels];
        if ((a < 0) != (b < 0)) ++crossings;
        peak = std::max(peak, std::abs(b));
    }
    double seconds = double(to - from) / pcm->sampleRate;
    EXPECT_NEAR(crossings / seconds, 880.0, 20.0);
    EXPECT_NEAR(peak / 32768.0, c.level, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Formats, DecodeTest,
                         ::testing::Values(DecodeCase{"sine1s_mono.wav", 1.0, 1, 1.0 / 44100, kMonoLevel},
                                           DecodeCase{"sine075s_48k_stereo.wav", 0.75, 2, 2.0 / 44100, kStereoLevel},
                                           DecodeCase{"sine1s_lame.mp3", 1.0, 1, 2 * 1152.0 / 44100, kMonoLevel},
                                           DecodeCase{"sine2s_stereo.mp3", 2.0, 2, 2 * 1152.0 / 44100, kStereoLevel},
                                           DecodeCase{"sine1s.m4a", 1.0, 2, 2 * 1024.0 / 44100, kStereoLevel},
                                           DecodeCase{"sine1s.ogg", 1.0, 2, 2 * 1024.0 / 44100, kStereoLevel}),
                         [](const auto& info) {
                             std::string s = info.param.name;
                             for (char& ch : s)
                                 if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return s;
                         });

// Decoding a few packets at a time (the browser's main thread) gives the
// same samples as decoding the file at once, for every format.
TEST_P(DecodeTest, DecodingInSmallStepsGivesTheSameSamples) {
    const DecodeCase& c = GetParam();
    std::string error;
    auto whole = eng::decodeAudioFile(file(c.name), AudioEngine::kMixRate, &error);
    ASSERT_TRUE(whole) << error;
    eng::AudioFileDecoder decoder;
    ASSERT_TRUE(decoder.open(file(c.name), AudioEngine::kMixRate, &error)) << error;
    int steps = 1;
    while (!decoder.decodeSome(3)) ++steps;
    auto stepped = decoder.finish(&error);
    ASSERT_TRUE(stepped) << error;
    EXPECT_GT(steps, 2) << "the file decoded in one go";
    EXPECT_EQ(stepped->channels, whole->channels);
    EXPECT_EQ(stepped->sampleRate, whole->sampleRate);
    EXPECT_EQ(stepped->samples, whole->samples);
}

TEST(DecodeFailuresTest, MissingGarbageAndEmptyFilesGiveNoBufferAndAReason) {
    std::string empty = tempDir() + "/empty.wav";
    fs::create_directories(tempDir());
    { std::ofstream touch(empty); }
    for (const std::string& path : {tempDir() + "/nothing-here.mp3", garbageFile(), empty, std::string()}) {
        std::string error;
        EXPECT_EQ(AudioEngine::decodeFile(path, &error), nullptr) << path;
        EXPECT_FALSE(error.empty()) << path;
        // Step by step, the same refusal: at opening or once the steps are done.
        eng::AudioFileDecoder decoder;
        std::string stepError;
        if (decoder.open(path, AudioEngine::kMixRate, &stepError)) {
            while (!decoder.decodeSome(3)) {
            }
            EXPECT_EQ(decoder.finish(&stepError), nullptr) << path;
        }
        EXPECT_FALSE(stepError.empty()) << path;
    }
}

}  // namespace
