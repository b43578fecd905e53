#pragma once
// The game's store, texts and folders for targets that feed bytes through the
// game's own readers: one data folder per process (on tmpfs when there is one,
// so the store's syncs stay cheap), every singleton made afresh per input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

// Sets up the folders on first use, then drops every game singleton.
// Returns the writable folder (ends with '/').
const std::string& freshGame();

// Writes bytes to path (replacing it).
void writeFile(const std::string& path, const uint8_t* data, size_t size);

// The input cut at NUL bytes into at most maxPieces pieces (the last keeps the rest).
std::vector<std::string> pieces(const uint8_t* data, size_t size, size_t maxPieces);

}  // namespace fuzz
