#pragma once
// Synthesizes the game's music loops and sound effects and encodes them
// (MP3 through lame, AAC in M4A through ffmpeg) into <outRoot>/res/music.
#include <string>

namespace assetgen {

// Returns 0 on success; on failure prints the reason to stderr and returns
// non-zero. Output is the same on every run (fixed seeds).
int generateSounds(const std::string& outRoot);

}  // namespace assetgen
