/*
 * Applies the game's rules to adverts, rating prompts, sharing and promotions before a request
 * goes to the Host object as a numbered handlerMsg or a named call. The host's answers come back
 * through methods such as videoADFinished, which turn them into notifications and analytics
 * events. Between request and answer the video's type waits in RvGLDataUtil, while launch, day and
 * rating counts live in GameDataHelper. The ready... methods make the choices and the plain
 * show... methods only send the message.
 */
#include "platform/PlatformUtil.h"

#include <algorithm>

#include "view/GameNotifications.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "data/GameDataHelper.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "platform/ADHelper.h"
#include "platform/ADTimeChecker.h"
#include "platform/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "platform/GLBmobUtil.h"
#include "platform/GameController.h"
#include "platform/JniHost.h"
#include "platform/PlatformGlobalData.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "util/LogicUtil.h"
#include "view/GrayDialog.h"

namespace {

constexpr int kMaxServerRequestsPerDay = 3;

// A function-local static exists from its first use, so a component can connect a requester before
// PlatformUtil itself is created.
PlatformUtil::PromotionRequester& promotionRequester() {
    static PlatformUtil::PromotionRequester requester;
    return requester;
}

// The type is a plain int underneath and can lie outside the table; nullptr then tells the caller
// to send no event.
const char* videoRequestEvent(int type) {
    static const char* names[] = {"观看视频_继续", "观看视频_金币", "观看视频_角色", "观看视频_解锁游戏"};
    return type >= 0 && type <= 3 ? names[type] : nullptr;
}

const char* videoWatchedEvent(int type) {
    static const char* names[] = {"成功观看视频_继续", "成功观看视频_金币", "成功观看视频_角色",
                                  "成功观看视频_解锁游戏"};
    return type >= 0 && type <= 3 ? names[type] : nullptr;
}

// Covers the same range 0..3 as videoWatchedEvent, which lets videoADFinished check one of the two
// results for both.
const char* videoNotification(int type) {
    static const char* const names[] = {
        GameNotification::VideoCompletedForContinue, GameNotification::VideoCompletedForCoins,
        GameNotification::VideoCompletedForCharacter, GameNotification::VideoCompletedForUnlockGame};
    return type >= 0 && type <= 3 ? names[type] : nullptr;
}

eng::Image::Format getFormat(const std::string& name) {
    const std::string png = ".png";
    // The length is compared first because size() - 4 would wrap around for a shorter name and
    // make compare throw. The match is case-sensitive: "a.png" gives PNG, "a.PNG" gives JPEG.
    bool isPng = name.size() >= png.size() && name.compare(name.size() - png.size(), png.size(), png) == 0;
    return isPng ? eng::Image::Format::PNG : eng::Image::Format::JPEG;
}

}  // namespace

PlatformUtil::PlatformUtil() {
#ifdef __ANDROID__
    host = std::make_unique<JniHost>();
#else
    host = std::make_unique<DesktopHost>();
#endif
    // Counted once per construction, so showadLayer reads 1 during the first launch.
    GameDataHelper::getInstance()->addValue(LaunchCount, 1);
    ADTimeChecker::getInstance();
    // The instance is looked up when an event arrives, not here, where it is still being
    // constructed.
    GlobalData::setEventReporter([](const std::string& name) { PlatformUtil::getInstance()->eventNew(name); });
    // The house promotion answers the host's requests unless something else was connected.
    if (!promotionRequester())
        promotionRequester() = [](const std::string& url, const std::string& name, const std::string& app, bool tap) {
            ADHelper::getInstance()->startRequestImage(url, name, app, tap);
        };
}

// Takes ownership and destroys the former host, so pointers taken from getHost() earlier become
// invalid. The other methods call through host without a check, so it must not be null.
void PlatformUtil::setHost(std::unique_ptr<Host> h) { host = std::move(h); }

void PlatformUtil::setPromotionRequester(PromotionRequester requester) {
    promotionRequester() = std::move(requester);
}

// Checks characters only: the empty text and ",," both pass, and adWeightsProblem judges the
// places between the commas.
bool PlatformUtil::isValidPercentStr(const std::string& text) {
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == ',')) return false;
    return true;
}

std::string PlatformUtil::adWeightsProblem(const std::string& text) {
    if (!isValidPercentStr(text)) return "not digits and commas";
    if (text.empty()) return "";
    int count = 0;
    int total = 0;
    size_t start = 0;
    // The comparison is <= so that a trailing comma is noticed: for "50," the second round starts
    // at 3, the text's length, and finds an empty piece. "50,30,20" gives three pieces and a total
    // of 100, which passes.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        // An empty place would shift the later weights onto other sources.
        if (piece.empty()) return "an empty place";
        if (++count > kAdSources)
            return std::to_string(std::count(text.begin(), text.end(), ',') + 1) + " sources, at most " +
                   std::to_string(kAdSources);
        // Leading zeros aside, more than three digits is past any weight allowed.
        const size_t first = piece.find_first_not_of('0');
        // "0050" is cut to "50", and a piece of zeros alone becomes "0". The length test below
        // comes before std::stoi, which would throw on a number too long for an int.
        const std::string digits = first == std::string::npos ? "0" : piece.substr(first);
        if (digits.size() > 3 || std::stoi(digits) > kMaxAdWeightTotal)
            return "a weight over " + std::to_string(kMaxAdWeightTotal);
        total += std::stoi(digits);
        start = end + 1;
    }
    if (total > kMaxAdWeightTotal)
        return "weights add up to " + std::to_string(total) + ", over " + std::to_string(kMaxAdWeightTotal);
    return "";
}

int PlatformUtil::drawAdSource(const std::vector<int>& weights) {
    // Only the first sources exist: drawing among all and redrawing until one
    // of them comes up could take billions of tries.
    std::vector<int> sources;
    for (size_t i = 0; i < weights.size() && i < static_cast<size_t>(kAdSources); ++i)
        sources.push_back(std::max(weights[i], 0));
    return LogicUtil::getIndexFromWeights(sources);
}

void PlatformUtil::readyGetSeverData() {
    // The flag is set only after a request got through, so a call turned away by the daily limit
    // leaves it clear and a later call checks the limit again.
    if (serverDataRequested) return;
    GameDataHelper* store = GameDataHelper::getInstance();
    const std::string today = LogicUtil::getCurrentDay();
    if (today == store->getStringValue(ServerDataDay)) {
        // The first request of a day stores 1 and the next two raise it to 2 and 3; the fourth
        // finds 3 and stops here.
        if (store->getValue(ServerDataRequestCount) >= kMaxServerRequestsPerDay) {
            eng::log("*请求超过%d次了", kMaxServerRequestsPerDay);
            return;
        }
        store->addValue(ServerDataRequestCount, 1);
    } else {
        store->setStringValue(ServerDataDay, today);
        store->setValue(ServerDataRequestCount, 1);
    }
    getSeverData();
    serverDataRequested = true;
}

void PlatformUtil::getSeverData() {
    if (!LanguageService::getInstance()->isChinese()) return;
    GLBmobUtil::getInstance()->getServerData();
}

void PlatformUtil::readyShowBanner() {
    setShowingBanner(true);
    if (!LanguageService::getInstance()->isChinese() || isIpad()) {
        // Source 0 is fixed for these players and no weights are consulted.
        bannerAdIndex = 0;
    } else if (bannerAdIndex == -1) {
        bannerAdIndex = drawAdSource(GameController::getInstance()->getBannerWeights());
    }
    showBanner(static_cast<RvADType>(bannerAdIndex));
}

// The source is carried in the message number: 100 to 102 for banners, and 200 to 202 for
// interstitials in showInterstitial.
bool PlatformUtil::showBanner(RvADType type) { return host->handlerMsg(100 + static_cast<int>(type)); }

void PlatformUtil::readyRemoveBanner() {
    setShowingBanner(false);
    removeBanner();
}

bool PlatformUtil::removeBanner() { return host->handlerMsg(4); }

void PlatformUtil::checkRecoverBanner() {
    if (!bannerToRecover) return;
    bannerToRecover = false;
    readyShowBanner();
}

// True means an interstitial was requested, not that the host showed it. The time is recorded now
// and again in onInterstitialFinished, so the time spent looking at the advert does not count
// towards the next pause.
bool PlatformUtil::checkFullpageAD() {
    if (!ADTimeChecker::getInstance()->isTimeForAD()) return false;
    readyShowInterstitial();
    ADTimeChecker::getInstance()->recordTime();
    return true;
}

bool PlatformUtil::readyShowInterstitial() {
    showInterstitial(drawAdSource(GameController::getInstance()->getInterstitialWeights()));
    return true;
}

bool PlatformUtil::showInterstitial(int type) { return host->handlerMsg(200 + type); }

void PlatformUtil::onInterstitialFinished() {
    checkRecoverBanner();
    ADTimeChecker::getInstance()->recordTime();
}

void PlatformUtil::readyShowVideoAD(RvVideoType type) {
    // Must be stored before the video is requested, because the host's answer carries no type and
    // videoADFinished reads it from here.
    RvGLDataUtil::getInstance()->setVideoType(type);
    drawAdSource(GameController::getInstance()->getVideoWeights());
    showVideoAD();
    if (const char* name = videoRequestEvent(type)) eventNew(name);
}

bool PlatformUtil::showVideoAD() { return host->handlerMsg(8); }

void PlatformUtil::videoADFinished() {
    GrayDialog::hide();
    const int type = RvGLDataUtil::getInstance()->getVideoType();
    // For ForCoins, 1, this sends "成功观看视频_金币" and posts VideoCompletedForCoins. A type outside
    // 0..3 does neither, and the dialog is still hidden.
    if (const char* name = videoWatchedEvent(type)) {
        eventNew(name);
        eng::NotificationCenter::getInstance()->postNotification(videoNotification(type));
    }
    checkRecoverBanner();
}

// No completion notification is posted, so whoever waits for the reward hears nothing of a skipped
// video.
void PlatformUtil::videoADSkipped() {
    GrayDialog::hide();
    checkRecoverBanner();
}

void PlatformUtil::videoADFailed() {
    GrayDialog::hide();
    // One notification serves all video types; the stored type is not consulted.
    eng::NotificationCenter::getInstance()->postNotification(GameNotification::VideoFailedGlobal);
}

bool PlatformUtil::checkEvaluate() {
    GameDataHelper* store = GameDataHelper::getInstance();
    // The count is raised before it is read, so the first check is 1 and the seventh is the first
    // to ask.
    store->addValue(EvaluateCount, 1);
    return askForEvaluateIfDue(store->getValue(EvaluateCount));
}

bool PlatformUtil::askForEvaluateIfDue(int count) {
    // The count must already include the current check: 7 and 14 ask, 8 does not, and 0 would ask
    // too.
    if (count % 7 != 0) return false;
    askForEvaluate();
    return true;
}

bool PlatformUtil::askForEvaluate() { return host->handlerMsg(2); }
bool PlatformUtil::evaluate() { return host->evaluate(); }
bool PlatformUtil::onHomeReady() { return host->onHomeReady(); }
bool PlatformUtil::quitGame() { return host->handlerMsg(3); }
bool PlatformUtil::gotoAlbum() { return host->handlerMsg(5); }
bool PlatformUtil::showLeaderBoard(int n) { return host->handlerMsg(10 + n); }
bool PlatformUtil::eventNew(const std::string& name) { return host->event(name); }

// The host interface takes an int, so callers must keep the score within its range; the same holds
// for the overload with a board.
bool PlatformUtil::reportScore(long long score) { return host->reportScore(static_cast<int>(score)); }

bool PlatformUtil::reportScore(const std::string& boardId, long long value) {
    return host->reportScore(boardId, static_cast<int>(value));
}

bool PlatformUtil::showapp(const std::string& app) { return host->showappInStore(app); }

bool PlatformUtil::share(const std::string& text, const std::string& imagePath, bool flag, int target) {
    return host->share(text, imagePath, flag ? 1 : 0, target);
}

std::string PlatformUtil::captrueRunningScene() {
    eng::Director* director = eng::Director::getInstance();
    eng::Scene* scene = director->getRunningScene();
    // One design point per pixel, so the whole scene fits whatever the window.
    eng::Size size = director->getWinSize();
    eng::RenderTexture* target = eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    if (!target) return "";
    // Drawing has to happen between begin and end, and the picture is complete only after end, so
    // saving comes last. Without a running scene the cleared picture is still saved.
    target->beginWithClear(0, 0, 0, 0);
    if (scene) target->visitNode(scene, eng::AffineTransform::IDENTITY);
    target->end();
    // The name is fixed, so a new capture replaces the one before it.
    if (!target->saveToFile("capture.jpg", eng::Image::Format::JPEG)) return "";
    return target->getLastSavedPath();
}

void PlatformUtil::shareWithFilepath(const std::string& text, const std::string& file) {
    std::string path = file;
    // Only this bundled picture is redrawn into the writable folder to give it a file path of its
    // own; another path, such as one from captrueRunningScene, is passed on as it is.
    if (file == "share_logo.jpg") {
        eng::Sprite* logo = eng::Sprite::create(file);
        if (logo) {
            eng::Size size = logo->getContentSize();
            // Anchor and position put the sprite's corner on the texture's origin, so a texture of
            // the sprite's size holds the whole picture.
            logo->setAnchorPoint(eng::Vec2(0, 0));
            logo->setPosition(0, 0);
            eng::RenderTexture* target =
                eng::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
            if (target) {
                target->begin();
                target->visitNode(logo, eng::AffineTransform::IDENTITY);
                target->end();
                if (target->saveToFile(file, getFormat(file))) path = target->getLastSavedPath();
            }
        }
        // The path still equals the bare name if loading, creating the texture or saving failed.
        // The share goes ahead with that name.
        if (path == file) eng::log("*share: could not write %s to the writable folder", file.c_str());
    }
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    // The delayed share needs a scene to run its action, so without one it is sent at once.
    if (!scene) {
        share(text, path, false, 0);
        return;
    }
    scene->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::CallFunc::create([text, path] {
             PlatformUtil::getInstance()->share(text, path, false, 0);
         })}));
}

void PlatformUtil::showadLayer(const std::string& imageUrl, const std::string& imageName, const std::string& app,
                               bool tapToOpen) {
    if (GameDataHelper::getInstance()->getValue(LaunchCount) == 1) return;
    // Stored before the requester is called, so a requester that reads PlatformGlobalData finds
    // this promotion and not the last one.
    PlatformGlobalData::getInstance()->setPromotion({imageUrl, imageName, app, tapToOpen});
    if (promotionRequester()) promotionRequester()(imageUrl, imageName, app, tapToOpen);
    else eng::log("*house promotion offered but no promotion component is connected");
}
