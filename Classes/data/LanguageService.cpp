/*
 * Keeps one translation table per language number, keyed by the Chinese text, and searches the
 * table of the language picked at construction. load fills the tables; before that, or for a key
 * it did not bring, getText gives "" unless the language is Chinese.
 */
#include "data/LanguageService.h"

#include "data/XMLParser.h"
#include "engine/platform/Device.h"
#include "util/RvStringUtil.h"

namespace {
const char* const kEscape = "\\n";
}  // namespace

LanguageService::LanguageService()
    : currentLanguageType(languageFromDeviceNumber(static_cast<int>(eng::Device::getCurrentLanguage()))) {}

int LanguageService::languageFromDeviceNumber(int deviceLanguage) {
    return (deviceLanguage == 1 || deviceLanguage == 9 || deviceLanguage == 19) ? deviceLanguage : 0;
}

void LanguageService::load() {
    static const std::pair<const char*, int> kColumns[] = {{"en", 0}, {"jp", 9}, {"cn_tr", 19}};
    // Makes the three tables exist even when the file yields no rows.
    for (const auto& column : kColumns) tables[column.second];
    for (const XMLParser::Row& row : XMLParser::praseXml01("language.xml", {"cn", "en", "jp", "cn_tr"})) {
        const std::string& key = row.at("cn");
        // A later row with the same key replaces the earlier one.
        for (const auto& column : kColumns) tables[column.second][key] = row.at(column.first);
    }
}

bool LanguageService::compareString(const std::string& key, const std::string& storedKey) const {
    return key == RvStringUtil::replaceString(storedKey, kEscape, "\n");
}

// Scans instead of using find, because stored keys spell a line break as a backslash and an n
// while key holds the real break.
std::string LanguageService::getText(const std::string& key) {
    if (key.empty() || isChinese()) return key;
    const std::map<std::string, std::string>& table = tables[currentLanguageType];
    // Key order decides between stored keys that only differ in escapes.
    for (const auto& entry : table)
        if (compareString(key, entry.first)) return RvStringUtil::replaceString(entry.second, kEscape, "\n");
    return "";
}
