#pragma once
// Decoded picture: 8-bit RGBA with straight alpha, top row first.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace eng {

class Image : public Ref {
public:
    enum class Format { PNG, JPEG, UNKNOWN };

    static Image* create();
    // Through the search paths; null (logged) when missing or undecodable.
    static Image* createWithFile(const std::string& name);

    bool initWithImageFile(const std::string& name);
    // PNG or JPEG bytes, at most kMaxSide pixels a side.
    bool initWithImageData(const unsigned char* data, size_t size);
    // Width and height from a PNG or JPEG header without decoding; false
    // for anything else.
    static bool readPictureSize(const unsigned char* data, size_t size, int& width, int& height);
    // Larger than any texture the game makes; a header claiming more is a bomb.
    static constexpr int kMaxSide = 8192;
    // Straight-alpha RGBA, w * h * 4 bytes, top row first.
    bool initWithRawData(const unsigned char* rgba, int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _width == 0 || _height == 0; }
    const unsigned char* getData() const { return _data.data(); }
    unsigned char* getData() { return _data.data(); }
    size_t getDataLen() const { return _data.size(); }
    const std::string& getFilePath() const { return _filePath; }
    // (0, 0) is the top-left pixel; out of range gives transparent black.
    Color4B getPixel(int x, int y) const;

    // Format from the extension (".png", ".jpg", ".jpeg"; PNG otherwise).
    // JPEG has no alpha channel. Creates nothing but the file.
    bool saveToFile(const std::string& path) const;
    bool saveToFile(const std::string& path, Format format) const;
    static Format formatForPath(const std::string& path);

private:
    Image() = default;
    ENG_CREATE_FRIEND;
    int _width = 0, _height = 0;
    std::vector<unsigned char> _data;
    std::string _filePath;
};

}  // namespace eng
