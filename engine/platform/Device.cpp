/*
 * Chooses the game's language from an override or the locale environment, and answers vibration
 * requests with a log line. A non-empty override wins; otherwise the first usable variable
 * decides, and either text goes through languageFromLocale.
 */
#include "engine/platform/Device.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "engine/base/Log.h"

namespace eng {

namespace {
std::mutex g_overrideMutex;
std::string g_override;

std::string lower(std::string s) {
    // tolower is undefined for negative values, hence the cast for bytes above 127.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

LanguageType Device::languageFromLocale(const std::string& locale) {
    // "zh_TW.UTF-8@x" -> "zh_tw"; '-' separators ("zh-Hant") count like '_'.
    std::string s = lower(locale.substr(0, locale.find_first_of(".@")));
    for (auto& c : s)
        if (c == '-') c = '_';
    std::string lang = s.substr(0, s.find('_'));
    if (lang == "zh") {
        // Keeps the underscore that the markers start with: "zh_hant_hk" leaves "_hant_hk".
        std::string rest = s.size() > 2 ? s.substr(2) : "";
        for (const char* trad : {"_tw", "_hk", "_mo", "_hant"})
            if (rest.find(trad) != std::string::npos) return LanguageType::CHINESE_TRADITIONAL;
        return LanguageType::CHINESE;
    }
    if (lang == "ja") return LanguageType::JAPANESE;
    return LanguageType::ENGLISH;  // includes "C", "POSIX" and anything unknown
}

LanguageType Device::getCurrentLanguage() {
    {
        std::lock_guard<std::mutex> lock(g_overrideMutex);
        if (!g_override.empty()) return languageFromLocale(g_override);
    }
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (!v || !*v) continue;
        std::string value = v;
        if (std::string(name) == "LANGUAGE") {
            // A priority list "fr:de:en": the first non-empty entry counts.
            size_t start = 0;
            std::string first;
            // For ":de" the first pass yields an empty entry and moves start to 1, the second
            // yields "de". A value of colons only falls through to the next variable.
            while (start <= value.size() && first.empty()) {
                size_t colon = value.find(':', start);
                if (colon == std::string::npos) colon = value.size();
                first = value.substr(start, colon - start);
                start = colon + 1;
            }
            if (first.empty()) continue;
            value = first;
        }
        // The first usable variable settles it even when its language is unknown: LC_ALL=fr gives
        // English although LANG=ja is set.
        return languageFromLocale(value);
    }
    return LanguageType::ENGLISH;
}

void Device::setLanguageOverride(const std::string& code) {
    std::lock_guard<std::mutex> lock(g_overrideMutex);
    g_override = code;
}

void Device::vibrate(float seconds) {
    log("Device: vibrate %.2f s (no vibrator on the desktop)", static_cast<double>(seconds));
}

}  // namespace eng
