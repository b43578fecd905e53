#pragma once
// Pixel size of a picture file without decoding it (PNG header only), for
// the data that is measured from pictures before any texture is loaded.
#include <string>
#include <vector>

class PictureSize {
public:
    // Width and height from the PNG signature and IHDR chunk; false when the
    // bytes are no PNG or the header is damaged.
    static bool readPngSize(const std::vector<unsigned char>& bytes, int& width, int& height);
    // The same for a file found through the search paths.
    static bool readFileSize(const std::string& fileName, int& width, int& height);
};
