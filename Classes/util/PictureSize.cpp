/*
 * Reads a PNG's width and height from its first 24 bytes; readFileSize loads the file's data and
 * leaves the checks to readPngSize.
 */
#include "util/PictureSize.h"

#include <cstdint>
#include <cstring>

#include "platform/FileUtils.h"

namespace {

// Each byte is widened before the shift, so a high top byte never shifts into the sign bit of an
// int.
uint32_t readBigEndian32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace

// The outputs are written only on success; on false the caller's values are untouched.
bool PictureSize::readPngSize(const std::vector<unsigned char>& bytes, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // signature, chunk length, "IHDR", width, height
    if (bytes.size() < 24) return false;
    if (std::memcmp(bytes.data(), kSignature, 8) != 0) return false;
    // The chunk length is at byte 8, its type at 12, the width at 16 and the height at 20; a
    // length under 8 could not hold both sides.
    if (readBigEndian32(bytes.data() + 8) < 8 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return false;
    uint32_t w = readBigEndian32(bytes.data() + 16);
    uint32_t h = readBigEndian32(bytes.data() + 20);
    // PNG caps both sides at 2^31 - 1; zero is invalid.
    if (w == 0 || h == 0 || w > 0x7fffffffu || h > 0x7fffffffu) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool PictureSize::readFileSize(const std::string& fileName, int& width, int& height) {
    return readPngSize(eng::FileUtils::getInstance()->getDataFromFile(fileName), width, height);
}
