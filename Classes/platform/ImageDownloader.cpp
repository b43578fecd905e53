#include "platform/ImageDownloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace {

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

unsigned byteAt(const std::string& b, size_t i) { return static_cast<unsigned char>(b[i]); }

}  // namespace

ImageDownloader* ImageDownloader::create(const std::string& url, const std::string& path, Callback onDone) {
    return eng::createAutoreleased<ImageDownloader>(
        [&](ImageDownloader* d) { return d->init(url, path, std::move(onDone)); });
}

bool ImageDownloader::isFetchableUrl(const std::string& url) {
    const bool http = startsWithNoCase(url, "http://") && url.size() > 7;
    const bool https = startsWithNoCase(url, "https://") && url.size() > 8;
    if (!http && !https) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    // libcurl must read it as that scheme with a host, or the request is not the one checked.
    const std::optional<eng::UrlParts> parts = eng::parseUrl(url);
    return parts && (parts->scheme == "http" || parts->scheme == "https");
}

bool ImageDownloader::readPictureSize(const std::string& b, int& width, int& height) {
    static const char png[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 24 && b.compare(0, 8, png, 8) == 0 && b.compare(12, 4, "IHDR") == 0) {
        auto be32 = [&](size_t i) {
            return (byteAt(b, i) << 24) | (byteAt(b, i + 1) << 16) | (byteAt(b, i + 2) << 8) | byteAt(b, i + 3);
        };
        const unsigned w = be32(16), h = be32(20);
        if (w > 0x7fffffffu || h > 0x7fffffffu) return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (b.size() >= 4 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) {
        size_t i = 2;
        while (i + 4 <= b.size()) {
            if (byteAt(b, i) != 0xFF) return false;
            const unsigned marker = byteAt(b, i + 1);
            if (marker == 0xFF) { ++i; continue; }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { i += 2; continue; }
            const size_t len = (byteAt(b, i + 2) << 8) | byteAt(b, i + 3);
            if (len < 2) return false;
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > b.size()) return false;
                height = static_cast<int>((byteAt(b, i + 5) << 8) | byteAt(b, i + 6));
                width = static_cast<int>((byteAt(b, i + 7) << 8) | byteAt(b, i + 8));
                return true;
            }
            i += 2 + len;
        }
    }
    return false;
}

bool ImageDownloader::init(const std::string& u, const std::string& p, Callback done) {
    url = u;
    path = p;
    onDone = std::move(done);
    if (url.empty() || path.empty() || !isFetchableUrl(url)) return false;

    eng::HttpRequest req;
    req.url = url;
    req.toFile = path;
    // The picture is checked before it takes its name.
    req.callerCommits = true;
    req.maxBodyBytes = kMaxBodyBytes;
    req.redirects = eng::Redirects::HttpsOnly;
    // Held by the callback, so a cancelled request lets the downloader go too.
    eng::RefPtr<ImageDownloader> self(this);
    eng::HttpClient::getInstance()->send(std::move(req),
                                         [self](const eng::HttpResponse& r) { self->onHttpRequestCompleted(r); });
    return true;
}

void ImageDownloader::onHttpRequestCompleted(const eng::HttpResponse& response) {
    eng::log("@onHttpRequestCompleted");
    if (!response.ok()) {
        if (response.error.empty())
            eng::log("*promotion picture not downloaded: status %ld", response.status);
        else
            eng::log("*promotion picture not downloaded: %s", response.error.c_str());
        return;
    }
    const std::string& part = response.filePath;
    eng::RefPtr<eng::Texture2D> picture(decodePicture(part));
    if (!picture) {
        std::remove(part.c_str());
        return;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        eng::log("*promotion picture cannot be stored: %s", std::strerror(errno));
        std::remove(part.c_str());
        return;
    }
    if (onDone) onDone(picture);
}

eng::Texture2D* ImageDownloader::decodePicture(const std::string& part) const {
    std::string bytes;
    {
        std::ifstream in(part, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int w = 0, h = 0;
    if (!readPictureSize(bytes, w, h)) {
        eng::log("*promotion picture is not a PNG or JPEG picture");
        return nullptr;
    }
    // Judged from the header, before a single pixel is decoded.
    if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) {
        eng::log("*promotion picture has an unusable size %dx%d", w, h);
        return nullptr;
    }
    eng::RefPtr<eng::Image> img(eng::Image::create());
    if (!img || !img->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ||
        img->getWidth() != w || img->getHeight() != h) {
        eng::log("*promotion picture cannot be decoded");
        return nullptr;
    }
    eng::Texture2D* picture = eng::Texture2D::createWithImage(img);
    if (!picture) eng::log("*promotion picture cannot be made a texture");
    return picture;
}
