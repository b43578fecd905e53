#pragma once
// Writing the samples out: 16-bit WAV, then Debian's command-line encoders
// (lame for MP3, ffmpeg for AAC in M4A).
#include <filesystem>
#include <string>
#include <vector>

#include "SoundSynth.h"

namespace assetgen {
namespace encode {

struct Audio {
    int channels = 1;
    synth::Mono l, r;  // r only for stereo
};

enum class Codec { Mp3, AacM4a };

bool writeWav(const std::filesystem::path& path, const Audio& a);
// Runs args[0] (found on PATH) with the rest as arguments; false with the
// reason in `error` when it cannot start or does not exit with 0.
bool runProgram(const std::vector<std::string>& args, std::string* error);
// The encoder's command line for one file.
std::vector<std::string> encoderArgs(Codec codec, const Audio& a, const std::string& wav, const std::string& out);

}  // namespace encode
}  // namespace assetgen
