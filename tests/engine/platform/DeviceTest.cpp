/*
 * Checks how the device layer picks a language and that vibrating leaves a log line. Locale text
 * maps to a language type, the environment supplies that text, and an override outranks the
 * environment. Environment and override are process-wide, so tests clear the variables before
 * relying on them.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/TempDir.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include <fstream>
#include <sstream>

using eng::Device;
using eng::LanguageType;

namespace {

// Removes the variables the lookup reads, so the locale of the machine running the tests cannot
// decide a result.
void clearLocaleEnv() {
    for (const char* n : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(n);
}

// Plain zh and unlisted regions count as simplified; TW, HK and Hant select traditional. The code
// must match as a whole, so "zhx" is not Chinese, and unsupported languages fall back to English.
TEST(DeviceTest, LanguageFromLocaleText) {
    struct Case {
        const char* locale;
        LanguageType expected;
    } cases[] = {
        {"zh_CN.UTF-8", LanguageType::CHINESE},
        {"zh", LanguageType::CHINESE},
        {"zh_SG", LanguageType::CHINESE},
        {"zh_Hans", LanguageType::CHINESE},
        {"zh_TW.UTF-8", LanguageType::CHINESE_TRADITIONAL},
        {"zh_HK", LanguageType::CHINESE_TRADITIONAL},
        {"zh-Hant", LanguageType::CHINESE_TRADITIONAL},
        {"zh_Hant_TW", LanguageType::CHINESE_TRADITIONAL},
        {"ja_JP.UTF-8", LanguageType::JAPANESE},
        {"ja", LanguageType::JAPANESE},
        {"en_US.UTF-8", LanguageType::ENGLISH},
        {"de_DE@euro", LanguageType::ENGLISH},
        {"C", LanguageType::ENGLISH},
        {"POSIX", LanguageType::ENGLISH},
        {"", LanguageType::ENGLISH},
        {"zhx", LanguageType::ENGLISH},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Device::languageFromLocale(c.locale), c.expected) << c.locale;
}

// The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. LANGUAGE is a colon list whose first non-empty
// entry counts: ":zh_TW:en" gives zh_TW, while ":" holds nothing and the search goes on. "C" is a
// real value, so it ends the search with English even when LANG is zh_CN.
TEST(DeviceTest, FirstNonEmptyVariableWins) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LanguageType expected;
    } cases[] = {
        {"ja:en", "zh_CN.UTF-8", nullptr, nullptr, LanguageType::JAPANESE},
        {":zh_TW:en", nullptr, nullptr, "en_US", LanguageType::CHINESE_TRADITIONAL},
        {"", "zh_CN.UTF-8", "ja_JP", "en_US", LanguageType::CHINESE},
        {nullptr, "", "ja_JP.UTF-8", "zh_CN", LanguageType::JAPANESE},
        {nullptr, nullptr, nullptr, "zh_HK.UTF-8", LanguageType::CHINESE_TRADITIONAL},
        {nullptr, "C", nullptr, "zh_CN", LanguageType::ENGLISH},
        {":", nullptr, nullptr, "ja", LanguageType::JAPANESE},
        {nullptr, nullptr, nullptr, nullptr, LanguageType::ENGLISH},
    };
    for (const auto& c : cases) {
        // Clearing for each row makes a null entry mean unset, not left over from the row before.
        clearLocaleEnv();
        if (c.language) setenv("LANGUAGE", c.language, 1);
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        if (c.lcMessages) setenv("LC_MESSAGES", c.lcMessages, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        EXPECT_EQ(Device::getCurrentLanguage(), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
            << (c.lang ? c.lang : "-");
    }
}

TEST(DeviceTest, OverrideBeatsTheEnvironmentUntilCleared) {
    clearLocaleEnv();
    setenv("LANG", "ja_JP.UTF-8", 1);
    struct Case {
        const char* code;
        LanguageType expected;
    } cases[] = {
        {"en", LanguageType::ENGLISH},
        {"zh", LanguageType::CHINESE},
        {"zh_TW", LanguageType::CHINESE_TRADITIONAL},
        {"ja", LanguageType::JAPANESE},
        {"", LanguageType::JAPANESE},  // cleared: back to LANG
    };
    for (const auto& c : cases) {
        Device::setLanguageOverride(c.code);
        EXPECT_EQ(Device::getCurrentLanguage(), c.expected) << c.code;
    }
    clearLocaleEnv();
    Device::setLanguageOverride("zh");
    // The numeric values are pinned as well as the names, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(Device::getCurrentLanguage()), 1);
    Device::setLanguageOverride("zh_TW");
    EXPECT_EQ(static_cast<int>(Device::getCurrentLanguage()), 19);
    Device::setLanguageOverride("ja");
    EXPECT_EQ(static_cast<int>(Device::getCurrentLanguage()), 9);
    // The override is static state and would otherwise carry over into later tests.
    Device::setLanguageOverride("");
}

TEST(DeviceTest, VibrateOnlyLogs) {
    TempDir dir;
    eng::setLogFile(dir / "log.txt");
    Device::vibrate(0.25f);
    eng::setLogFile("");
    std::ifstream in(dir / "log.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    // Searching for a part of the text leaves room for whatever the logger puts around the
    // message.
    EXPECT_NE(ss.str().find("vibrate 0.25 s"), std::string::npos) << ss.str();
}

}  // namespace
