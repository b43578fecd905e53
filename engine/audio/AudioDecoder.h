#pragma once
// Whole-file decoding to interleaved 16-bit PCM at the mixer's rate, through
// FFmpeg (MP3, AAC in M4A, WAV, OGG and whatever else libavformat reads).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct PcmBuffer {
    std::vector<int16_t> samples;  // interleaved
    int channels = 2;              // 1 (mono sources) or 2
    int sampleRate = 44100;

    size_t frames() const { return channels > 0 ? samples.size() / channels : 0; }
    double duration() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0.0; }
};

// Decodes the file at `path` (a real path, not resolved through the search
// paths). Returns null on failure with the reason in *error. Mono stays mono,
// everything else becomes stereo. Setting *abort makes it give up early.
std::shared_ptr<const PcmBuffer> decodeAudioFile(const std::string& path, int outRate,
                                                 std::string* error = nullptr,
                                                 const std::atomic<bool>* abort = nullptr);

// The same decoding a few packets at a time, for a caller that must not
// block (the browser's main thread decodes music between frames).
class AudioFileDecoder {
public:
    AudioFileDecoder();
    ~AudioFileDecoder();
    AudioFileDecoder(const AudioFileDecoder&) = delete;
    AudioFileDecoder& operator=(const AudioFileDecoder&) = delete;
    // False with the reason in *error when the file cannot be decoded at all.
    bool open(const std::string& path, int outRate, std::string* error = nullptr);
    // Decodes up to `packets` packets; true once the file is done (or failed).
    bool decodeSome(int packets);
    // The whole track (decoding what is left first); null with *error on failure.
    std::shared_ptr<const PcmBuffer> finish(std::string* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace eng
