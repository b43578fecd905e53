/*
 * Fetches a picture over HTTP and lets it take its final name only once it has proved usable. init
 * checks the address and sends the request, and onHttpRequestCompleted receives a temporary file.
 * decodePicture turns that file into a texture, after which the file is renamed and the callback
 * gets the same texture. On a failure the callback is not called; the log has the reason.
 */
#include "platform/ImageDownloader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/Url.h"
#include "engine/platform/FileUtils.h"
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

}  // namespace

ImageDownloader* ImageDownloader::create(const std::string& url, const std::string& path, Callback onDone) {
    return eng::createWith<ImageDownloader>(&ImageDownloader::init, url, path, std::move(onDone));
}

bool ImageDownloader::isFetchableUrl(const std::string& url) {
    const bool http = startsWithNoCase(url, "http://") && url.size() > 7;
    const bool https = startsWithNoCase(url, "https://") && url.size() > 8;
    if (!http && !https) return false;
    // Spaces and control characters are refused. Without the cast, bytes above 127 could be
    // negative and be refused with them.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    // libcurl must read it as that scheme with a host, or the request is not the one checked.
    const std::optional<eng::UrlParts> parts = eng::parseUrl(url);
    return parts && (parts->scheme == "http" || parts->scheme == "https");
}

bool ImageDownloader::readPictureSize(const std::string& b, int& width, int& height) {
    return eng::Image::readPictureSize(reinterpret_cast<const unsigned char*>(b.data()), b.size(), width, height);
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
    // Also bounds the memory used later, as decodePicture reads the whole file into a string.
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
        // An empty error text means that the server did answer, so the status is the useful thing
        // to log.
        if (response.error.empty())
            eng::log("*promotion picture not downloaded: status %ld", response.status);
        else
            eng::log("*promotion picture not downloaded: %s", response.error.c_str());
        return;
    }
    const std::string& part = response.filePath;
    eng::RefPtr<eng::Texture2D> picture(decodePicture(part));
    if (!picture) {
        // The temporary file is this class's to clear up, and it would otherwise stay behind after
        // each bad picture.
        std::remove(part.c_str());
        return;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        // errno is read before the remove below, which could overwrite it.
        eng::log("*promotion picture cannot be stored: %s", std::strerror(errno));
        std::remove(part.c_str());
        return;
    }
    // Called last, so the file is already under its final name. The RefPtr above keeps the texture
    // alive during the call.
    if (onDone) onDone(picture);
}

eng::Texture2D* ImageDownloader::decodePicture(const std::string& part) const {
    const std::string bytes = eng::FileUtils::getInstance()->getStringFromFile(part);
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
    // The decoded size must equal the one in the header, or the limit just checked would say
    // nothing about the real picture.
    if (!img || !img->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) ||
        img->getWidth() != w || img->getHeight() != h) {
        eng::log("*promotion picture cannot be decoded");
        return nullptr;
    }
    // Not held here; the caller puts it into a RefPtr at once.
    eng::Texture2D* picture = eng::Texture2D::createWithImage(img);
    if (!picture) eng::log("*promotion picture cannot be made a texture");
    return picture;
}
