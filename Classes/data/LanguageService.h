#pragma once
// Display language and the translations of the Chinese texts the code is written in.
#include <map>
#include <memory>
#include <string>
#include "util/Singleton.h"

class LanguageService : public Singleton<LanguageService> {
public:
    // Maps a device language number to the ones the game shows: 1, 9, 19, else 0.
    static int languageFromDeviceNumber(int deviceLanguage);

    // Reads "language.xml" into the tables; a missing or broken file leaves them empty.
    void load();
    // The translation of a Chinese key ("" when there is none); Chinese and
    // the empty key come back unchanged.
    std::string getText(const std::string& key);
    // `key` equals `storedKey` once the stored "\n" escapes are line breaks.
    bool compareString(const std::string& key, const std::string& storedKey) const;

    bool isChinese() const { return currentLanguageType == 1; }
    bool isEnglish() const { return currentLanguageType == 0; }
    bool isJanpanese() const { return currentLanguageType == 9; }
    int getCurrentLanguageType() const { return currentLanguageType; }

private:
    LanguageService();
    friend class Singleton<LanguageService>;

    int currentLanguageType = 0;
    // language number -> (Chinese key as stored -> translation as stored)
    std::map<int, std::map<std::string, std::string>> tables;
};
