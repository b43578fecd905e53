#pragma once
// Downloads one promotion picture and reports it on the main thread as a
// texture, decoded once. The engine's HTTP client does the transfer and
// writes the body into a temp file beside the target; the picture takes its
// final name only after it has decoded as a sane picture, and is removed
// otherwise.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace eng {
struct HttpResponse;
class Texture2D;
}  // namespace eng

class ImageDownloader : public eng::Ref {
public:
    // The decoded picture; it lives at least as long as the call.
    using Callback = std::function<void(eng::Texture2D* picture)>;

    // Largest body accepted and largest picture side kept: a phone screen
    // shows no more than this, and a bigger picture only costs memory.
    static constexpr size_t kMaxBodyBytes = 8u << 20;
    static constexpr int kMaxPictureSide = 2048;

    // Starts downloading url into path; onDone runs on the main thread once
    // the picture is written and checked. Null (nothing downloaded) unless
    // url is http(s) and path is non-empty.
    static ImageDownloader* create(const std::string& url, const std::string& path, Callback onDone);

    // Only plain http:// and https:// addresses are fetched.
    static bool isFetchableUrl(const std::string& url);
    // Width and height from a PNG or JPEG header without decoding; false
    // for anything else.
    static bool readPictureSize(const std::string& bytes, int& width, int& height);

    void onHttpRequestCompleted(const eng::HttpResponse& response);

private:
    ImageDownloader() = default;
    template <class T, class Init>
    friend T* eng::createAutoreleased(Init&& init);
    bool init(const std::string& url, const std::string& path, Callback onDone);
    // The picture in the file at partPath as a texture; null (logged) when it is not one.
    eng::Texture2D* decodePicture(const std::string& partPath) const;

    std::string url;
    std::string path;
    Callback onDone;
};
