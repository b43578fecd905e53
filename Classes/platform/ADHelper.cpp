/*
 * Takes a promotion request, has its picture downloaded and passes it to an ADLayer on the scene
 * that asked. Control runs from startRequestImage through the download callback to onImageReady,
 * then readyShowADLayer and, one scheduled call later, showADLayer. Every request gets its own
 * number, which the callbacks compare with currentRequest so that a late picture cannot replace a
 * newer one. If the scene has changed by then, the picture is dropped and inappPrepare is set
 * instead.
 */
#include "platform/ADHelper.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "platform/ADLayer.h"
#include "engine/platform/FileUtils.h"
#include "platform/ImageDownloader.h"
#include "engine/render/Texture2D.h"

namespace {
// Process-wide, so a completion from before a reset never matches.
std::atomic<uint64_t> nextRequest{1};
}  // namespace

// Out of line: the members hold types the header only names.
ADHelper::ADHelper() = default;

bool ADHelper::isSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    // Two dots in a row are refused anywhere in the name, so "a..png" fails while "ad_01.png"
    // passes. A slash already failed the character check.
    return name.find("..") == std::string::npos;
}

std::string ADHelper::downloadsFolder() {
    std::string dir = eng::FileUtils::getInstance()->getWritablePath();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "downloads/";
}

void ADHelper::startRequestImage(const std::string& url, const std::string& imageName, const std::string& app,
                                 bool tap) {
    // The counted reference keeps the scene alive, so its address cannot be reused by a new scene
    // before the later comparisons.
    requestingScene = eng::Director::getInstance()->getRunningScene();
    // A newer request replaces whatever an older download would have shown.
    currentRequest = nextRequest++;
    // This comes before the refusals below, so even a request that is turned down discards the
    // previous picture and makes a download still under way count as old.
    picture = nullptr;

    imageUrl = url;
    const std::string dir = downloadsFolder();
    const bool safeName = isSafeFileName(imageName);
    imagePath = safeName ? dir + imageName : std::string();
    eng::log("@imagepath:%s imageName:%s", imagePath.c_str(), imageName.c_str());
    promotedApp = app;

    if (app.empty()) return;
    if (!safeName) {
        eng::log("*promotion refused: unusable picture file name");
        return;
    }
    tapToOpen = tap;
    if (!ImageDownloader::isFetchableUrl(imageUrl)) {
        eng::log("*promotion refused: the picture address is not http or https");
        return;
    }
    // The error_code form reports failure instead of throwing, and a folder that already exists is
    // no error.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        eng::log("*promotion refused: cannot make the downloads folder: %s", ec.message().c_str());
        return;
    }
    // Copied by value, so the callback keeps this number when currentRequest moves on: if 8 is
    // current when the picture for 7 arrives, onImageReady ignores it.
    const uint64_t request = currentRequest;
    ImageDownloader::create(imageUrl, imagePath, [request](eng::Texture2D* tex) {
        ADHelper::getInstance()->onImageReady(request, tex);
    });
}

void ADHelper::onImageReady(uint64_t request, eng::Texture2D* tex) {
    if (request != currentRequest) {
        eng::log("*promotion picture of an older request ignored");
        return;
    }
    // A null picture is not filtered out here; ADLayer finds it missing and closes itself.
    picture = tex;
    readyShowADLayer();
}

void ADHelper::readyShowADLayer() {
    eng::Director* d = eng::Director::getInstance();
    if (!requestingScene || !requestingScene->isRunning() || d->getRunningScene() != requestingScene) {
        // The requesting screen is gone; its scheduled calls would never run.
        inappPrepare = true;
        picture = nullptr;
        return;
    }
    const uint64_t request = currentRequest;
    requestingScene->scheduleOnce(
        [this, request](float) {
            // A new request or a scene change can come between scheduling and this call, so both
            // are checked again.
            if (request != currentRequest) return;
            if (eng::Director::getInstance()->getRunningScene() == requestingScene) showADLayer();
            else {
                inappPrepare = true;
                picture = nullptr;
            }
        },
        static_cast<float>(d->getAnimationInterval()), "ADHelper__readyShowADLayer");
}

void ADHelper::showADLayer() {
    inappPrepare = false;
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return;
    // ADLayer::init reads the picture from this object, so the layer must be created before the
    // picture is cleared.
    if (ADLayer* layer = ADLayer::create()) running->addChild(layer, 10000);
    // The layer holds the picture now; it goes with the layer.
    picture = nullptr;
}
