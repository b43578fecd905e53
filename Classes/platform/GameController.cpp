/*
 * Keeps the stored advert settings ready in memory and guesses whether a rating or share took
 * place. New settings are checked, written to the store and then loaded back by refreshGameInfos.
 * For the guess, readyForComment or readyForShare raises a counter, gotoBackground raises it
 * again, and backToForground reads it, posts the success notification and clears both counters.
 */
#include "platform/GameController.h"

#include <cstdint>

#include "view/GameNotifications.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"
#include "data/GameDataHelper.h"
#include "data/LanguageService.h"
#include "platform/PlatformUtil.h"
#include "util/LogicUtil.h"

GameController::GameController() {
    refreshGameInfos();
    clearCountDatas();
    auto* center = eng::NotificationCenter::getInstance();
    // The handlers capture this object, so they must not outlive it; the destructor takes them off
    // again.
    center->addObserver(this, [this](eng::Ref*) { gotoBackground(); }, GameNotification::EnterBackground);
    center->addObserver(this, [this](eng::Ref*) { backToForground(); }, GameNotification::EnterForeground);
}

GameController::~GameController() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

void GameController::resetGameInfos(int fullpageTurn, int noFullpageTurn, int commentTurnValue,
                                    const std::string& bannerText, const std::string& interstitialText,
                                    int bannerLaunchThreshold, const std::string& videoText) {
    GameDataHelper* store = GameDataHelper::getInstance();
    store->setValue(AdShowTurn, fullpageTurn);
    store->setValue(GameInfoExtra, noFullpageTurn);
    store->setValue(GameInfoReserved, commentTurnValue);
    store->setValue(BannerLaunchThreshold, bannerLaunchThreshold);
    const struct {
        GameDataHelperType key;
        const char* name;
        const std::string* text;
    } weights[] = {{BannerAdWeights, "banner", &bannerText},
                   {InterstitialAdWeights, "full-page", &interstitialText},
                   {VideoAdWeights, "video", &videoText}};
    for (const auto& w : weights) {
        // Each text is judged by itself: one that is refused keeps its stored value while the
        // other two can still be replaced.
        const std::string problem = PlatformUtil::adWeightsProblem(*w.text);
        if (problem.empty()) {
            store->setStringValue(w.key, *w.text);
        } else {
            eng::log("*%s ad weights refused (%s); the stored \"%s\" stay", w.name, problem.c_str(),
                     store->getStringValue(w.key).c_str());
        }
    }
    // Loaded back from the store, so the members match what was really accepted, including older
    // weights that stayed.
    refreshGameInfos();
}

void GameController::refreshGameInfos() {
    GameDataHelper* store = GameDataHelper::getInstance();
    commentTurn = store->getValue(GameInfoReserved);
    adShowTurn = store->getValue(AdShowTurn);
    // The launch count must exceed the threshold: with a threshold of 3 the third launch shows no
    // banner and the fourth does.
    showBannerForGame = store->getValue(BannerLaunchThreshold) < store->getValue(LaunchCount);
    // Emptied first, so that weights from an earlier load cannot remain among the new ones.
    bannerWeights.clear();
    interstitialWeights.clear();
    videoWeights.clear();
    LogicUtil::cutStringToIntVector(store->getStringValue(BannerAdWeights), bannerWeights, ",");
    LogicUtil::cutStringToIntVector(store->getStringValue(InterstitialAdWeights), interstitialWeights, ",");
    LogicUtil::cutStringToIntVector(store->getStringValue(VideoAdWeights), videoWeights, ",");
}

void GameController::shareSuccess() {
    const int type = RvGLDataUtil::getInstance()->getShareType();
    auto* center = eng::NotificationCenter::getInstance();
    if (type == ForRole) center->postNotification(GameNotification::SharedForRoleSuccess);
    else if (type == ForGame) center->postNotification(GameNotification::SharedForGameSuccess);
    // Reset so that one share is not announced twice; a further call finds NoShare and posts
    // nothing.
    RvGLDataUtil::getInstance()->setShareType(NoShare);
}

void GameController::commentSuccess() {
    eng::NotificationCenter::getInstance()->postNotification(GameNotification::CommentSuccess);
}

void GameController::readyForComment() { ++commentCount; }

void GameController::readyForShare(RvShareType type) {
    RvGLDataUtil::getInstance()->setShareType(type);
    // In Chinese the counter stays at 0, so coming back from the background does not confirm a
    // share. The type is still set, for a direct call of shareSuccess.
    if (!LanguageService::getInstance()->isChinese()) ++shareCount;
}

void GameController::clearCountDatas() {
    commentCount = 0;
    shareCount = 0;
}

void GameController::gotoBackground() {
    backgroundTime = LogicUtil::getMicroSecond();
    // Only a pending request moves on, from 1 to 2. A counter at 0 stays there, so an ordinary
    // trip to the background confirms nothing.
    if (commentCount > 0) ++commentCount;
    if (shareCount > 0) ++shareCount;
}

void GameController::backToForground() {
    const int64_t away = static_cast<int64_t>(LogicUtil::getMicroSecond()) - static_cast<int64_t>(backgroundTime);
    // A rating needs at least 5000 ms away: asked for (1), left (2) and back after 6000 ms posts
    // the success, back after 3000 ms does not. A share has no minimum time.
    if (commentCount >= 2 && away >= 5000) commentSuccess();
    if (shareCount >= 2) shareSuccess();
    // Cleared whatever the result, so a trip that was too short uses up the request.
    clearCountDatas();
}
