/*
 * Turns PNG or JPEG bytes into a tightly packed RGBA buffer, and writes such a buffer back out as
 * a picture file. Loading goes from a name to a full path, to the raw bytes, to
 * initWithImageData(), which checks signature, chunk layout and stated size before SDL_image gets
 * the data. The decoded surface is converted to one pixel layout and copied without row padding,
 * so pixel lookups and saving can count on rows of exactly width * 4 bytes. Failures come back as
 * false, and the members keep their old values when a load fails.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace eng {

static void initDecoders() {
    static bool done = false;
    if (done) return;
    // Set before the attempt, so missing decoders are logged once and not tried again; the load or
    // save that needs them then fails on its own.
    done = true;
    int want = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init returns a mask of the decoders that are ready, so both wanted bits have to be
    // present in it.
    if ((IMG_Init(want) & want) != want) log("Image: SDL_image decoders missing: %s", IMG_GetError());
}

Image* Image::create() {
    return createAutoreleased<Image>();
}

Image* Image::createWithFile(const std::string& name) {
    return createAutoreleased<Image>([&](Image* i) { return i->initWithImageFile(name); });
}

bool Image::initWithImageFile(const std::string& name) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(name);
    if (full.empty()) {
        log("Image: picture '%s' not found", name.c_str());
        return false;
    }
    std::vector<unsigned char> bytes = fu->getDataFromFile(full);
    if (bytes.empty()) {
        log("Image: picture '%s' is empty or unreadable", full.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        log("Image: picture '%s' cannot be decoded", full.c_str());
        return false;
    }
    // Set last, so a failed load does not leave the path of a picture whose pixels were never
    // stored.
    _filePath = full;
    return true;
}

namespace {

// Every chunk up to IEND lies inside the data. libpng skips a chunk it does
// not want by reading its whole stated length, which from memory that ends
// early means reading (and checksumming) up to 2 GB of nothing.
unsigned byteAt(const unsigned char* data, size_t i) { return data[i]; }

// Walks the chunks behind the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte
// type, the data and a 4-byte checksum, so it takes 12 + length bytes: an IHDR of length 13 at
// offset 8 puts the next chunk at 33. Data that ends before an IEND chunk gives false.
bool pngChunksFit(const unsigned char* data, size_t size) {
    size_t i = 8;
    while (i + 12 <= size) {
        const size_t length = (size_t(data[i]) << 24) | (size_t(data[i + 1]) << 16) | (size_t(data[i + 2]) << 8) |
                              size_t(data[i + 3]);
        // The loop condition guarantees i + 12 <= size, so this subtraction cannot wrap, whereas i
        // + 12 + length could where size_t has 32 bits.
        if (length > size - i - 12) return false;
        const bool end = std::memcmp(data + i + 4, "IEND", 4) == 0;
        i += 12 + length;
        if (end) return true;
    }
    return false;
}

}  // namespace

bool Image::readPictureSize(const unsigned char* data, size_t size, int& width, int& height) {
    static const char png[] = "\x89PNG\r\n\x1a\n";
    // 24 bytes reach to the end of the height: signature 0-7, chunk length 8-11, type 12-15, width
    // 16-19, height 20-23.
    if (size >= 24 && std::memcmp(data, png, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        auto be32 = [&](size_t i) {
            return (byteAt(data, i) << 24) | (byteAt(data, i + 1) << 16) | (byteAt(data, i + 2) << 8) | byteAt(data, i + 3);
        };
        const unsigned w = be32(16), h = be32(20);
        // Larger values would turn negative in the int results.
        if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (size >= 4 && byteAt(data, 0) == 0xFF && byteAt(data, 1) == 0xD8) {
        size_t i = 2;
        // Steps from one JPEG segment to the next until a frame header turns up; each pass needs
        // two marker bytes and two length bytes.
        while (i + 4 <= size) {
            if (byteAt(data, i) != 0xFF) return false;
            const unsigned marker = byteAt(data, i + 1);
            // A marker may be preceded by extra 0xFF fill bytes, so one byte is skipped and the
            // next is looked at again.
            if (marker == 0xFF) { ++i; continue; }
            // These markers stand alone with no length field, so the two bytes after them must not
            // be read as one.
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { i += 2; continue; }
            const size_t len = (byteAt(data, i + 2) << 8) | byteAt(data, i + 3);
            // The length counts its own two bytes, so a smaller value is malformed.
            if (len < 2) return false;
            // C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
            // coding conditions).
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > size) return false;
                // After marker, length and one precision byte come height, then width: 04 38 07 80
                // means 1080 high and 1920 wide.
                height = static_cast<int>((byteAt(data, i + 5) << 8) | byteAt(data, i + 6));
                width = static_cast<int>((byteAt(data, i + 7) << 8) | byteAt(data, i + 8));
                return true;
            }
            i += 2 + len;
        }
    }
    return false;
}

bool Image::initWithImageData(const unsigned char* data, size_t size) {
    if (!data || size == 0) return false;
    // Only the two formats the game ships: SDL_image would otherwise try every
    // decoder it has (TGA has no signature at all) on bytes from anywhere.
    const bool png = size >= 8 && std::memcmp(data, "\x89PNG\r\n\x1a\n", 8) == 0;
    const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    if (!png && !jpeg) {
        log("Image: not a PNG or JPEG picture");
        return false;
    }
    // SDL_RWFromConstMem takes the size as an int.
    if (size > static_cast<size_t>(INT_MAX)) return false;
    if (png && !pngChunksFit(data, size)) {
        log("Image: PNG data is cut short or a chunk runs past its end");
        return false;
    }
    // Judged from the header, before the decoder allocates a single row.
    int w = 0, h = 0;
    // When no size can be read, w and h stay 0 and the log shows 0x0. At the limit a picture needs
    // 8192 * 8192 * 4 bytes, which is 256 MiB.
    if (!readPictureSize(data, size, w, h) || w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
        log("Image: picture size %dx%d is not one to decode", w, h);
        return false;
    }
    initDecoders();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    SDL_Surface* s = png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!s) {
        log("Image: decode failed: %s", IMG_GetError());
        return false;
    }
    // RGBA32 means the bytes lie as R, G, B, A in memory on either endianness, which is the order
    // getPixel() reads.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        log("Image: conversion failed: %s", SDL_GetError());
        return false;
    }
    _width = rgba->w;
    _height = rgba->h;
    _data.resize(static_cast<size_t>(_width) * _height * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may be larger than width * 4.
    for (int y = 0; y < _height; ++y)
        std::memcpy(&_data[static_cast<size_t>(y) * _width * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(_width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::initWithRawData(const unsigned char* rgba, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    _width = width;
    _height = height;
    // Zero-filled first, so a null `rgba` gives a fully transparent picture of the requested size.
    _data.assign(static_cast<size_t>(width) * height * 4, 0);
    if (rgba) std::memcpy(_data.data(), rgba, _data.size());
    return true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return Color4B(0, 0, 0, 0);
    const unsigned char* p = &_data[(static_cast<size_t>(y) * _width + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

Image::Format Image::formatForPath(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    auto ends = [&](const char* e) {
        size_t n = std::strlen(e);
        return lower.size() >= n && lower.compare(lower.size() - n, n, e) == 0;
    };
    if (ends(".jpg") || ends(".jpeg")) return Format::JPEG;
    if (ends(".png")) return Format::PNG;
    return Format::UNKNOWN;
}

bool Image::saveToFile(const std::string& path) const {
    Format f = formatForPath(path);
    // An unknown extension still gets PNG content under the path as given; nothing is appended to
    // the name.
    return saveToFile(path, f == Format::UNKNOWN ? Format::PNG : f);
}

bool Image::saveToFile(const std::string& path, Format format) const {
    if (isEmpty()) {
        log("Image: nothing to save to '%s'", path.c_str());
        return false;
    }
    initDecoders();
    // The surface borrows _data instead of copying it, so freeing it later leaves the pixels
    // alone. SDL wants a non-const pointer, hence the cast.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(_data.data()), _width, _height, 32,
                                                        _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log("Image: cannot wrap pixels: %s", SDL_GetError());
        return false;
    }
    int rc;
    if (format == Format::JPEG) {
        // JPEG stores no alpha, so the pixels go through a three-byte format first. If that
        // conversion fails, rc becomes -1 and the shared error path below reports it.
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
        rc = rgb ? IMG_SaveJPG(rgb, path.c_str(), 90) : -1;
        if (rgb) SDL_FreeSurface(rgb);
    } else {
        rc = IMG_SavePNG(s, path.c_str());
    }
    SDL_FreeSurface(s);
    if (rc != 0) {
        log("Image: cannot save '%s': %s", path.c_str(), IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
