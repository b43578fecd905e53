#include "boot/GameBoot.h"

#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "effect/MusicManager.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "platform/Host.h"
#include "platform/PlatformUtil.h"
#include "view/UiHooks.h"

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

namespace {

static_assert(static_cast<int>(EffectType::None) == UiHooks::kSilent &&
                  static_cast<int>(EffectType::Button) == UiHooks::kButtonSound,
              "the widgets' sound numbers are the sound table's");

// The widgets' click sound and text language come from the game's services.
void installUiHooks() {
    UiHooks::setClickSound(
        [](int sound) { MusicManager::getInstance()->playEffect(static_cast<EffectType>(sound), false); });
    UiHooks::setLanguage([] {
        const LanguageService* lang = LanguageService::getInstance();
        if (lang->isChinese()) return UiHooks::Language::Chinese;
        if (lang->isEnglish()) return UiHooks::Language::English;
        return UiHooks::Language::Other;
    });
}

}  // namespace

void bootGame(const BootOptions& options) {
    installUiHooks();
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
