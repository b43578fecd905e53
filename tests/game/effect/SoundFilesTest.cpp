// Checks the generated sound files the game names: present under res/music,
// in the expected container and codec, decodable by the engine's decoder,
// with durations and levels that fit their use, and music that loops cleanly.
#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/AudioDecoder.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Effect, Loop };

struct SoundFile {
    const char* name;
    AVCodecID codec;
    int channels;
    Kind kind;
    double minSeconds, maxSeconds;
};

void PrintTo(const SoundFile& f, std::ostream* os) { *os << f.name; }

constexpr AVCodecID kMp3 = AV_CODEC_ID_MP3;
constexpr AVCodecID kAac = AV_CODEC_ID_AAC;

const SoundFile kFiles[] = {
    {"music_menu.mp3", kMp3, 2, Kind::Loop, 30.0, 90.0},
    {"music_game.mp3", kMp3, 2, Kind::Loop, 30.0, 90.0},
    {"sound_button.mp3", kMp3, 1, Kind::Effect, 0.03, 0.25},
    {"sound_train.mp3", kMp3, 1, Kind::Effect, 0.2, 1.5},
    {"sound_TrainModeSelected.mp3", kMp3, 1, Kind::Effect, 0.05, 0.5},
    {"sound_startgame.mp3", kMp3, 1, Kind::Effect, 0.3, 2.0},
    {"sound_operation.mp3", kMp3, 1, Kind::Effect, 0.05, 0.5},
    {"sound_shoot.mp3", kMp3, 1, Kind::Effect, 0.1, 0.6},
    {"sound_hit.mp3", kMp3, 1, Kind::Effect, 0.1, 0.8},
    {"sound_miss.mp3", kMp3, 1, Kind::Effect, 0.1, 0.8},
    {"sound_attack.mp3", kMp3, 1, Kind::Effect, 0.2, 1.2},
    {"sound_loselife.mp3", kMp3, 1, Kind::Effect, 0.3, 2.0},
    {"sound_.mp3", kMp3, 1, Kind::Effect, 0.05, 0.5},
    {"sound_feverstart.mp3", kMp3, 1, Kind::Effect, 0.5, 2.5},
    // Repeated every 0.25 s while fever lasts: it must not outlast that.
    {"sound_fevering.mp3", kMp3, 1, Kind::Effect, 0.05, 0.25},
    {"sound_feverend.mp3", kMp3, 1, Kind::Effect, 0.3, 2.0},
    // Ticks while the result score counts, at most every 0.1 s.
    {"sound_updatescore01.mp3", kMp3, 1, Kind::Effect, 0.02, 0.1},
    {"sound_newrecord.mp3", kMp3, 1, Kind::Effect, 1.0, 4.0},
    {"sound_seal.mp3", kMp3, 1, Kind::Effect, 0.15, 1.0},
    {"sound_capture.mp3", kMp3, 1, Kind::Effect, 0.15, 1.0},
    // Started when six seconds are left: it covers them.
    {"sound_downtime.m4a", kAac, 1, Kind::Effect, 6.0, 8.0},
    {"sound_fire.mp3", kMp3, 1, Kind::Effect, 0.2, 1.5},
    // One per number of the ready countdown, 0.7 s apart.
    {"sound_readygame.mp3", kMp3, 1, Kind::Effect, 0.1, 0.7},
    {"sound_three.mp3", kMp3, 1, Kind::Effect, 0.2, 1.0},
    {"sound_two.mp3", kMp3, 1, Kind::Effect, 0.2, 1.0},
    {"sound_one.mp3", kMp3, 1, Kind::Effect, 0.2, 1.0},
};

std::string musicDir() {
    const char* env = std::getenv("VEYRANT_RES_ROOT");
    std::string root = env && *env ? env : VEYRANT_RES_ROOT;
    return (fs::path(root) / "res" / "music").string();
}

struct FormatCloser {
    void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};

float sampleAt(const eng::PcmBuffer& pcm, size_t frame, int channel) {
    return float(pcm.samples[frame * size_t(pcm.channels) + size_t(channel)]) / 32768.f;
}

double rms(const eng::PcmBuffer& pcm, size_t from, size_t to) {
    double sum = 0;
    size_t count = 0;
    for (size_t i = from; i < to; ++i)
        for (int c = 0; c < pcm.channels; ++c, ++count) sum += double(sampleAt(pcm, i, c)) * sampleAt(pcm, i, c);
    return count ? std::sqrt(sum / double(count)) : 0.0;
}

float peak(const eng::PcmBuffer& pcm, size_t from, size_t to) {
    float p = 0;
    for (size_t i = from; i < to; ++i)
        for (int c = 0; c < pcm.channels; ++c) p = std::max(p, std::fabs(sampleAt(pcm, i, c)));
    return p;
}

class SoundFileTest : public ::testing::TestWithParam<SoundFile> {
protected:
    // Very short MP3s probe with a low score; the warning says nothing about the file.
    static void SetUpTestSuite() { av_log_set_level(AV_LOG_ERROR); }

    std::string path() const { return (fs::path(musicDir()) / GetParam().name).string(); }

    std::shared_ptr<const eng::PcmBuffer> decode() const {
        std::string error;
        auto pcm = eng::decodeAudioFile(path(), 44100, &error);
        EXPECT_TRUE(pcm) << path() << ": " << error;
        return pcm;
    }
};

TEST_P(SoundFileTest, HasTheExpectedContainerAndCodec) {
    const SoundFile& f = GetParam();
    ASSERT_TRUE(fs::is_regular_file(path())) << path();
    AVFormatContext* raw = nullptr;
    ASSERT_EQ(avformat_open_input(&raw, path().c_str(), nullptr, nullptr), 0) << path();
    std::unique_ptr<AVFormatContext, FormatCloser> fmt(raw);
    ASSERT_GE(avformat_find_stream_info(fmt.get(), nullptr), 0);
    std::string container = fmt->iformat->name;
    if (f.codec == kMp3)
        EXPECT_EQ(container, "mp3");
    else {
        EXPECT_NE(container.find("m4a"), std::string::npos) << container;
        const AVDictionaryEntry* brand = av_dict_get(fmt->metadata, "major_brand", nullptr, 0);
        ASSERT_TRUE(brand);
        EXPECT_STREQ(brand->value, "M4A ");
    }
    int stream = av_find_best_stream(fmt.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    ASSERT_GE(stream, 0);
    const AVCodecParameters* par = fmt->streams[stream]->codecpar;
    EXPECT_EQ(par->codec_id, f.codec) << avcodec_get_name(par->codec_id);
    EXPECT_EQ(par->sample_rate, 44100);
    EXPECT_EQ(par->ch_layout.nb_channels, f.channels);
}

TEST_P(SoundFileTest, DecodesToAnAudibleUnclippedSoundOfFittingLength) {
    const SoundFile& f = GetParam();
    auto pcm = decode();
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, f.channels);
    EXPECT_GE(pcm->duration(), f.minSeconds);
    EXPECT_LE(pcm->duration(), f.maxSeconds);
    const size_t n = pcm->frames();
    ASSERT_GT(n, 0u);
    float p = peak(*pcm, 0, n);
    EXPECT_GT(p, 0.1f) << "too quiet";
    size_t clipped = 0;
    for (int16_t s : pcm->samples) clipped += (s >= 32767 || s <= -32768) ? 1 : 0;
    EXPECT_LE(clipped, pcm->samples.size() / 2000) << "clipped samples";
}

TEST_P(SoundFileTest, EffectsStartAtOnceAndEndInSilence) {
    const SoundFile& f = GetParam();
    if (f.kind != Kind::Effect) return;
    auto pcm = decode();
    ASSERT_TRUE(pcm);
    const size_t n = pcm->frames();
    const float p = peak(*pcm, 0, n);
    // Audible within 15 ms: the game plays effects on the event itself.
    size_t onset = 0;
    while (onset < n && std::fabs(sampleAt(*pcm, onset, 0)) < p * 0.05f) ++onset;
    EXPECT_LT(double(onset) / pcm->sampleRate, 0.015);
    // The last 5 ms are near silence, so no cut-off click.
    size_t tail = size_t(0.005 * pcm->sampleRate);
    ASSERT_GT(n, tail);
    EXPECT_LT(peak(*pcm, n - tail, n), p * 0.1f);
}

TEST_P(SoundFileTest, MusicLoopsWithoutAGapOrAClick) {
    const SoundFile& f = GetParam();
    if (f.kind != Kind::Loop) return;
    auto pcm = decode();
    ASSERT_TRUE(pcm);
    const size_t n = pcm->frames();
    const size_t half = size_t(0.5 * pcm->sampleRate);
    ASSERT_GT(n, 4 * half);
    // Both ends play at full level: no fade out or in around the loop point.
    double whole = rms(*pcm, 0, n);
    EXPECT_GT(rms(*pcm, 0, half), 0.3 * whole);
    EXPECT_GT(rms(*pcm, n - half, n), 0.3 * whole);
    // The step from the last frame to the first is no larger than the steps
    // the music itself makes near the loop point.
    for (int c = 0; c < pcm->channels; ++c) {
        std::vector<float> steps;
        for (size_t i = n - half; i + 1 < n; ++i) steps.push_back(std::fabs(sampleAt(*pcm, i + 1, c) - sampleAt(*pcm, i, c)));
        for (size_t i = 0; i + 1 < half; ++i) steps.push_back(std::fabs(sampleAt(*pcm, i + 1, c) - sampleAt(*pcm, i, c)));
        std::sort(steps.begin(), steps.end());
        float typicalLarge = steps[steps.size() * 99 / 100];
        float wrap = std::fabs(sampleAt(*pcm, 0, c) - sampleAt(*pcm, n - 1, c));
        EXPECT_LE(wrap, typicalLarge) << "channel " << c;
    }
}

INSTANTIATE_TEST_SUITE_P(GameSounds, SoundFileTest, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<SoundFile>& info) {
                             std::string s;
                             for (const char* p = info.param.name; *p; ++p)
                                 s += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return s;
                         });

}  // namespace
