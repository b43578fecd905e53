// Picture bytes as the game loads pictures (PNG, JPEG) and as the promotion
// download sizes them up from the header before decoding.
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "fuzz/FuzzTarget.h"
#include "platform/ImageDownloader.h"

VEYRANT_FUZZ_TARGET(picture) {
    // Any size may come back (the download judges it); reading must be safe.
    int width = 0, height = 0;
    (void)ImageDownloader::readPictureSize(std::string(reinterpret_cast<const char*>(data), size), width, height);
    eng::RefPtr<eng::Image> image(eng::Image::create());
    if (image->initWithImageData(data, size)) {
        if (image->isEmpty()) fuzz::fail("a decoded picture without pixels");
        if (image->getDataLen() != size_t(image->getWidth()) * size_t(image->getHeight()) * 4)
            fuzz::fail("decoded pixels do not fill width x height");
        (void)image->getPixel(image->getWidth() - 1, image->getHeight() - 1);
    }
}
