#pragma once
// Downloads one promotion picture into a file and reports completion on the
// main thread. The engine's HTTP client does the transfer and the writing on
// its worker; the file only appears (renamed from a temp file) after a
// complete 2xx reply, and is kept only when it decodes as a sane picture.
#include <cstddef>
#include <functional>
#include <string>

#include "engine/base/Ref.h"

namespace eng {
struct HttpResponse;
}

class ImageDownloader : public eng::Ref {
public:
    using Callback = std::function<void()>;

    // Largest body accepted and largest picture side kept.
    static constexpr size_t kMaxBodyBytes = 8u << 20;
    static constexpr int kMaxPictureSide = 4096;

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
    ENG_CREATE_FRIEND;
    bool init(const std::string& url, const std::string& path, Callback onDone);
    bool checkPicture() const;

    std::string url;
    std::string path;
    Callback onDone;
};
