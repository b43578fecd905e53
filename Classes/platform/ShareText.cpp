/*
 * Composes the messages sent with a share and keeps the two store links they embed. Each link sits
 * in a function-local static, filled on first use from the environment or a search page, and is
 * changed afterwards by setStoreLinks or resetStoreLinks. The message builders read the links at
 * call time, so an override shows up in texts built after it.
 */
#include "platform/ShareText.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/base/Log.h"
#include "data/LanguageService.h"
#include "platform/PlatformUtil.h"

const char* const ShareText::kGameName = "Veyrant";
const char* const ShareText::kInvitePicture = "share_logo.jpg";

namespace {
const char* const kDefaultIos = "https://apps.apple.com/search?term=Veyrant";
const char* const kDefaultAndroid = "https://play.google.com/store/search?q=Veyrant&c=apps";

bool isHttpsLink(const std::string& link) {
    // The match is case-sensitive, and the bare scheme of exactly 8 characters is refused because
    // no host follows it.
    if (link.compare(0, 8, "https://") != 0 || link.size() <= 8) return false;
    // A link with blanks or line breaks would break the text it sits in.
    for (char c : link)
        if (static_cast<unsigned char>(c) <= ' ') return false;
    return true;
}

std::string linkFromEnvironment(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    // An unset or empty variable falls back silently; one that is set but malformed is logged as
    // well.
    if (!v || !*v) return fallback;
    if (isHttpsLink(v)) return v;
    eng::log("*share: %s is not an https link, using %s", name, fallback);
    return fallback;
}

std::string& iosLink() {
    static std::string link = linkFromEnvironment("VEYRANT_IOS_STORE_LINK", kDefaultIos);
    return link;
}
std::string& androidLink() {
    static std::string link = linkFromEnvironment("VEYRANT_ANDROID_STORE_LINK", kDefaultAndroid);
    return link;
}

// printf-style formatting into a string of any length.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
    // The first pass writes nothing and returns the length. The buffer needs one byte more for the
    // terminator, which the returned string leaves out; an empty result and a formatting error
    // both give "".
    const int n = std::snprintf(nullptr, 0, pattern, args...);
    if (n <= 0) return "";
    std::vector<char> buffer(static_cast<size_t>(n) + 1);
    std::snprintf(buffer.data(), buffer.size(), pattern, args...);
    return std::string(buffer.data(), static_cast<size_t>(n));
}
}  // namespace

void ShareText::resetStoreLinks() {
    iosLink() = linkFromEnvironment("VEYRANT_IOS_STORE_LINK", kDefaultIos);
    androidLink() = linkFromEnvironment("VEYRANT_ANDROID_STORE_LINK", kDefaultAndroid);
}

std::string ShareText::getIosStoreLink() { return iosLink(); }
std::string ShareText::getAndroidStoreLink() { return androidLink(); }

void ShareText::setStoreLinks(const std::string& ios, const std::string& android) {
    // Each link is judged on its own, so a bad one does not stop the other from being replaced.
    if (isHttpsLink(ios))
        iosLink() = ios;
    else
        eng::log("*share: iOS store link '%s' is not an https link, keeping %s", ios.c_str(), iosLink().c_str());
    if (isHttpsLink(android))
        androidLink() = android;
    else
        eng::log("*share: Android store link '%s' is not an https link, keeping %s", android.c_str(),
                 androidLink().c_str());
}

std::string ShareText::getStoreLinksText() { return "iOS: " + iosLink() + " \nAndroid:  " + androidLink(); }

std::string ShareText::getScoreShareText(int score) {
    if (LanguageService::getInstance()->isChinese()) return "";
    // The temporary string behind c_str() lives until the whole return expression ends, so the
    // pointer stays valid through both passes in format.
    return format("Just scored %d in #%s! Think you can beat it?\n%s", score, kGameName,
                  getStoreLinksText().c_str());
}

std::string ShareText::getInviteText() {
    if (LanguageService::getInstance()->isChinese())
        return "还在为自己是人体描边大师而苦恼么？来，试试这款射击训练游戏吧！";
    return format("I am playing \"%s\", which can practice your AIM skills!\n%s", kGameName,
                  getStoreLinksText().c_str());
}

void ShareText::shareInvitation() { PlatformUtil::getInstance()->shareWithFilepath(getInviteText(), kInvitePicture); }
