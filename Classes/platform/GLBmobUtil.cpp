#include "platform/GLBmobUtil.h"

#include <json/json.h>

#include <memory>
#include <sstream>

#include "engine/base/Log.h"
#include "data/GameDataHelper.h"
#include "data/LanguageService.h"
#include "platform/GameController.h"
#include "platform/PlatformUtil.h"
#include "util/LogicUtil.h"

int gStartTime = 0;

namespace {

std::unique_ptr<BmobConfig>& pendingConfig() {
    static std::unique_ptr<BmobConfig> config;
    return config;
}

BmobConfig& activeConfig() {
    static BmobConfig config;
    return config;
}

const char* eventPrefix() { return LanguageService::getInstance()->isChinese() ? "zadidovod" : "vozudored"; }

std::string readText(const Json::Value& root, const char* key) {
    const Json::Value& v = root[key];
    if (v.isString()) return v.asString();
    if (!v.isNull()) eng::log("*Bmob reply: \"%s\" is not a text, read as empty", key);
    return "";
}

int readInt(const Json::Value& root, const char* key) {
    const Json::Value& v = root[key];
    if (v.isInt()) return v.asInt();
    if (!v.isNull()) eng::log("*Bmob reply: \"%s\" is not an int, read as 0", key);
    return 0;
}

}  // namespace

GLBmobUtil* GLBmobUtil::getInstance() {
    static GLBmobUtil* instance = new GLBmobUtil();
    return instance;
}

void GLBmobUtil::setConfig(const BmobConfig& config) {
    pendingConfig() = std::make_unique<BmobConfig>(config);
    activeConfig() = config;
    BmobSDKInit::setBaseUrl(config.baseUrl);
    BmobSDKInit::initialize(config.appId, config.restKey);
}

GLBmobUtil::GLBmobUtil() {
    if (!pendingConfig()) setConfig(BmobConfig::fromEnvironment());
}

void GLBmobUtil::getServerData() {
    gStartTime = LogicUtil::getMicroSecond();
    const std::string problem = activeConfig().problem();
    if (!problem.empty()) {
        eng::log("*Bmob configuration unusable: %s", problem.c_str());
        onGetError(-1, "backend not configured");
        return;
    }
    BmobQuery::create("ReGameInfo")->getObject(activeConfig().objectId, this);
}

void GLBmobUtil::onGetSucess(const void* data) {
    eng::log("*Bmob onGetSucess");
    const std::string text = data ? static_cast<const char*>(data) : "";
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    Json::Value root;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(builder, in, &root, &errors) || !root.isObject()) {
        eng::log("*Bmob reply is not a JSON object; the configuration in force stays");
        onGetError(-2, "malformed reply");
        return;
    }
    const int adInterval = readInt(root, "ad_interval");
    const int musicEnabled = readInt(root, "music_enabled");
    GameController::getInstance()->resetGameInfos(
        readInt(root, "fullpage_turn"), readInt(root, "no_fullpage_turn"), readInt(root, "comment_turn"),
        readText(root, "banner_percent"), readText(root, "fullpage_percent"), readInt(root, "opentimes_showbanner"),
        readText(root, "video_percent"));

    const int64_t elapsedMs = static_cast<int64_t>(LogicUtil::getMicroSecond()) - static_cast<int64_t>(gStartTime);
    const int64_t seconds = elapsedMs > 0 ? elapsedMs / 1000 : 0;
    const std::string prefix = eventPrefix();
    PlatformUtil::getInstance()->eventNew(prefix + "_data_time_" + (seconds >= 10 ? "10+" : std::to_string(seconds)));
    PlatformUtil::getInstance()->eventNew(prefix + "_data_success");

    GameDataHelper::getInstance()->setValue(AdIntervalMs, adInterval);
    GameDataHelper::getInstance()->setValue(MusicAllowed, musicEnabled != 0 ? 1 : 0);
}

void GLBmobUtil::onGetError(int, const void* data) {
    eng::log("*Bmob onGetError:%s", data ? static_cast<const char*>(data) : "");
    PlatformUtil::getInstance()->eventNew(std::string(eventPrefix()) + "_data_error");
}
