/*
 * Asks the backend for one configuration row and merges it into the stored settings. getServerData
 * sends the query with this object as delegate. onGetSucess parses the reply, passes the advert
 * values to GameController and reports the time taken through PlatformUtil. A missing
 * configuration and a malformed reply are sent through onGetError as well, so every failure seen
 * here gives the same event and leaves the settings alone.
 */
#include "platform/GLBmobUtil.h"

#include <memory>
#include <optional>

#include "engine/base/Log.h"
#include "data/GameDataHelper.h"
#include "data/LanguageService.h"
#include "engine/json/JsonText.h"
#include "platform/GameController.h"
#include "platform/PlatformUtil.h"
#include "util/LogicUtil.h"

// Clock count at the latest getServerData call; a second request overwrites it, and the reported
// duration then runs from there.
int gStartTime = 0;

namespace {

// Created on first use, so setConfig works even during static initialisation. Null means that no
// configuration has been set yet.
std::unique_ptr<BmobConfig>& pendingConfig() {
    static std::unique_ptr<BmobConfig> config;
    return config;
}

BmobConfig& activeConfig() {
    static BmobConfig config;
    return config;
}

const char* eventPrefix() { return LanguageService::getInstance()->isChinese() ? "zadidovod" : "vozudored"; }

// A key the reply leaves out keeps the stored value: a row that lost a column
// must not zero the counters or turn the music off. A value of the wrong JSON
// type (or an int out of range) is not trusted either.
std::string readText(const Json::Value& root, const char* key, GameDataHelperType stored) {
    if (root.isMember(key)) {
        const Json::Value& v = root[key];
        if (v.isString()) return v.asString();
        eng::log("*Bmob reply: \"%s\" is not a text; the stored value stays", key);
    }
    return GameDataHelper::getInstance()->getStringValue(stored);
}

// Empty both for a missing key and for a bad value, which lets the caller tell "leave the setting
// alone" from a real 0.
std::optional<int> readInt(const Json::Value& root, const char* key) {
    if (!root.isMember(key)) return std::nullopt;
    if (std::optional<int> n = eng::json::asInt(root[key])) return n;
    eng::log("*Bmob reply: \"%s\" is not an int; the stored value stays", key);
    return std::nullopt;
}

int readInt(const Json::Value& root, const char* key, GameDataHelperType stored) {
    return readInt(root, key).value_or(GameDataHelper::getInstance()->getValue(stored));
}

}  // namespace

void GLBmobUtil::setConfig(const BmobConfig& config) {
    pendingConfig() = std::make_unique<BmobConfig>(config);
    activeConfig() = config;
    BmobSDKInit::setBaseUrl(config.baseUrl);
    BmobSDKInit::initialize(config.appId, config.restKey);
}

GLBmobUtil::GLBmobUtil() {
    // A configuration set earlier wins; the environment is read only when there is none.
    if (!pendingConfig()) setConfig(BmobConfig::fromEnvironment());
}

void GLBmobUtil::getServerData() {
    gStartTime = LogicUtil::getMicroSecond();
    const std::string problem = activeConfig().problem();
    if (!problem.empty()) {
        eng::log("*Bmob configuration unusable: %s", problem.c_str());
        // The query is not sent, and the caller sees the same outcome as for a failed request.
        onGetError(-1, "backend not configured");
        return;
    }
    BmobQuery::create("ReGameInfo")->getObject(activeConfig().objectId, this);
}

void GLBmobUtil::onGetSucess(const void* data) {
    eng::log("*Bmob onGetSucess");
    // A null reply becomes an empty text, since a string cannot be built from a null pointer.
    const std::string text = data ? static_cast<const char*>(data) : "";
    eng::json::ReadOptions options;
    options.allowComments = true;
    const eng::json::ReadResult reply = eng::json::parse(text, options);
    // The parse result is tested first, because value may only be followed after a successful
    // parse.
    if (!reply || !reply.value->isObject()) {
        eng::log("*Bmob reply is not a JSON object (%s); the configuration in force stays",
                 reply ? "another JSON value" : reply.error.c_str());
        onGetError(-2, "malformed reply");
        return;
    }
    const Json::Value& root = *reply.value;
    const std::optional<int> adInterval = readInt(root, "ad_interval");
    const std::optional<int> musicEnabled = readInt(root, "music_enabled");
    GameController::getInstance()->resetGameInfos(
        readInt(root, "fullpage_turn", AdShowTurn), readInt(root, "no_fullpage_turn", GameInfoExtra),
        readInt(root, "comment_turn", GameInfoReserved), readText(root, "banner_percent", BannerAdWeights),
        readText(root, "fullpage_percent", InterstitialAdWeights),
        readInt(root, "opentimes_showbanner", BannerLaunchThreshold), readText(root, "video_percent", VideoAdWeights));

    // Widened before subtracting, so the difference cannot overflow an int. 3400 ms gives the
    // ending "3", 12000 ms gives "10+", and a clock that went backwards gives "0".
    const int64_t elapsedMs = static_cast<int64_t>(LogicUtil::getMicroSecond()) - static_cast<int64_t>(gStartTime);
    const int64_t seconds = elapsedMs > 0 ? elapsedMs / 1000 : 0;
    const std::string prefix = eventPrefix();
    PlatformUtil::getInstance()->eventNew(prefix + "_data_time_" + (seconds >= 10 ? "10+" : std::to_string(seconds)));
    PlatformUtil::getInstance()->eventNew(prefix + "_data_success");

    // Written only if the reply had a usable value. The music setting is reduced to 0 or 1, so a 5
    // is stored as 1.
    if (adInterval) GameDataHelper::getInstance()->setValue(AdIntervalMs, *adInterval);
    if (musicEnabled) GameDataHelper::getInstance()->setValue(MusicAllowed, *musicEnabled != 0 ? 1 : 0);
}

// The code is not used; only the message is logged.
void GLBmobUtil::onGetError(int, const void* data) {
    eng::log("*Bmob onGetError:%s", data ? static_cast<const char*>(data) : "");
    PlatformUtil::getInstance()->eventNew(std::string(eventPrefix()) + "_data_error");
}
