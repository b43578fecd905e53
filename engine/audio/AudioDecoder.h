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

}  // namespace eng
