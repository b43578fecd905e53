#pragma once
// The texts the game shares, and the invitation share of the home and
// training result screens.
#include <string>

class ShareText {
public:
    // The product's English name, embedded in the English texts.
    static const char* const kGameName;
    // The picture of the invitation share.
    static const char* const kInvitePicture;

    // "iOS: <link> \nAndroid:  <link>". The links come from
    // VEYRANT_IOS_STORE_LINK / VEYRANT_ANDROID_STORE_LINK when set (https only),
    // else from the stores' search pages for the game.
    static std::string getStoreLinksText();
    // Overrides both links (https only; anything else keeps the current link).
    static void setStoreLinks(const std::string& ios, const std::string& android);
    // Back to the links of the environment or the stores' search pages.
    static void resetStoreLinks();
    static std::string getIosStoreLink();
    static std::string getAndroidStoreLink();

    // The score message of the share board; empty for Chinese players, who
    // share the picture alone.
    static std::string getScoreShareText(int score);
    // The invitation of the home and training result screens.
    static std::string getInviteText();
    // Shares the invitation with "share_logo.jpg".
    static void shareInvitation();
};
