#include "platform/ADHelper.h"

#include <atomic>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "platform/ADLayer.h"
#include "engine/platform/FileUtils.h"
#include "platform/ImageDownloader.h"

namespace {
// Process-wide, so a completion from before a reset never matches.
std::atomic<uint64_t> nextRequest{1};
}  // namespace

ADHelper* ADHelper::instance = nullptr;

ADHelper* ADHelper::getInstance() {
    if (!instance) instance = new ADHelper();
    return instance;
}

void ADHelper::destroyInstance() {
    if (!instance) return;
    instance->release();
    instance = nullptr;
}

ADHelper::~ADHelper() {
    if (requestingScene) requestingScene->release();
}

bool ADHelper::isSafeFileName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return name.find("..") == std::string::npos;
}

void ADHelper::startRequestImage(const std::string& url, const std::string& imageName, const std::string& app,
                                 bool tap) {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (running) running->retain();
    if (requestingScene) requestingScene->release();
    requestingScene = running;
    // A newer request replaces whatever an older download would have shown.
    currentRequest = nextRequest++;

    imageUrl = url;
    std::string dir = eng::FileUtils::getInstance()->getWritablePath();
    if (!dir.empty() && dir.back() != '/') dir += '/';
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
    const uint64_t request = currentRequest;
    if (!ImageDownloader::create(imageUrl, imagePath, [request] { ADHelper::getInstance()->onImageReady(request); }))
        eng::log("*promotion refused: the picture address is not http or https");
}

void ADHelper::onImageReady(uint64_t request) {
    if (request != currentRequest) {
        eng::log("*promotion picture of an older request ignored");
        return;
    }
    readyShowADLayer();
}

void ADHelper::readyShowADLayer() {
    eng::Director* d = eng::Director::getInstance();
    if (!requestingScene || !requestingScene->isRunning() || d->getRunningScene() != requestingScene) {
        // The requesting screen is gone; its scheduled calls would never run.
        inappPrepare = true;
        return;
    }
    const uint64_t request = currentRequest;
    requestingScene->scheduleOnce(
        [this, request](float) {
            if (request != currentRequest) return;
            if (eng::Director::getInstance()->getRunningScene() == requestingScene) showADLayer();
            else inappPrepare = true;
        },
        static_cast<float>(d->getAnimationInterval()), "ADHelper__readyShowADLayer");
}

void ADHelper::showADLayer() {
    inappPrepare = false;
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running) return;
    if (ADLayer* layer = ADLayer::create()) running->addChild(layer, 10000);
}
