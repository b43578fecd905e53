#pragma once
// Device facts the game asks for.
#include <string>

namespace eng {

// Numbers the language service expects.
enum class LanguageType : int {
    ENGLISH = 0,
    CHINESE = 1,
    JAPANESE = 9,
    CHINESE_TRADITIONAL = 19,
};

class Device {
public:
    // From --language if given, else LANGUAGE, LC_ALL, LC_MESSAGES, LANG.
    static LanguageType getCurrentLanguage();
    // "en", "zh", "ja", "zh_TW" or "" to clear the override.
    static void setLanguageOverride(const std::string& code);
    // Parses a locale text such as "zh_CN.UTF-8" or "zh_Hant"; English when unknown.
    static LanguageType languageFromLocale(const std::string& locale);
    static void vibrate(float seconds);
};

}  // namespace eng
