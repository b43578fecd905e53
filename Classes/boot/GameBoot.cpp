#include "boot/GameBoot.h"

#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "platform/Host.h"
#include "platform/PlatformUtil.h"

std::vector<std::string> gameSearchPaths(bool night, bool chinese) {
    return {night ? "res/style/style_night" : "res/style/style_day",
            "res", "fonts", "res/helper", "res/global", "res/home", "res/game", "res/plist", "res/setting",
            "res/gameover", "res/train", "res/music", "res/effect", "res/game/bonus", "res/game/combo",
            "res/game/effect", "res/game/ui", "res/game/enemy", "res/game/fever",
            chinese ? "res/language/cn" : "res/language/en"};
}

void applySearchPaths(bool night, bool chinese) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    files->setSearchPaths(gameSearchPaths(night, chinese));
    files->purgeCachedEntries();
    eng::TextureCache::getInstance()->removeAllTextures();
    eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
}

std::string missingResourceFolder() {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    std::string root = files->getResourceRoot();
    if (!root.empty() && root.back() != '/') root += '/';
    for (const char* folder : {"res", "fonts"}) {
        const std::string path = root + folder;
        if (!files->isDirectoryExist(path)) return path;
    }
    return "";
}

std::string missingResourceMessage(const std::string& folder) {
    return "The resource folder " + folder +
           " is missing. The pictures, sounds and fonts are generated at build time: build them with "
           "'make run', or 'cmake --build <build folder> --target assets', or start the game with "
           "--res-dir (or VEYRANT_RES_ROOT) naming a folder that holds res/ and fonts/.";
}

void bootGame(const BootOptions& options) {
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!options.resRoot.empty()) files->setResourceRoot(options.resRoot);
    if (!options.language.empty()) eng::Device::setLanguageOverride(options.language);
    // A requested language picks its folder even when the language service
    // was fixed earlier in this process; otherwise the service decides.
    const bool chinese =
        options.language.empty() ? LanguageService::getInstance()->isChinese() : options.language == "zh";
    // The platform bridge counts the launch; it must exist before the user
    // store's upgrade asks whether this is the first launch.
    PlatformUtil::getInstance();
    const bool night = options.night ? *options.night : UserData::getInstance()->getValue(Night) != 0;
    applySearchPaths(night, chinese);
    GlobalData::getInstance()->setNight(night);
    if (options.host) PlatformUtil::getInstance()->setHost(options.host());
}
