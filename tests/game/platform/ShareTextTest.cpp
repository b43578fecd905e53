// The share texts in both languages, the store links and the invitation
// share through the desktop host.
#include <filesystem>

#include "SharingFixture.h"
#include "platform/ShareText.h"

namespace {

// The two links differ in their path as well as their label, so an iOS link printed in the Android
// place would fail the comparisons.
const std::string kIos = "https://apps.example.org/ios/veyrant";
const std::string kAndroid = "https://apps.example.org/android/veyrant";
// Compared character for character: the space before the line break and the two spaces after
// "Android:" belong to the expected text. It must stay below kIos and kAndroid, because constants
// of one file are built in the order they are written.
const std::string kLinks = "iOS: " + kIos + " \nAndroid:  " + kAndroid;
const std::string kChineseInvite = "还在为自己是人体描边大师而苦恼么？来，试试这款射击训练游戏吧！";

class EnglishTextsTest : public sharetest::SharingTest {
protected:
    void SetUp() override {
        sharetest::SharingTest::SetUp();
        // Set again before each test, so the refusal test can take these two as the links already
        // in force.
        ShareText::setStoreLinks(kIos, kAndroid);
    }
};
class ChineseTextsTest : public sharetest::ChineseSharingTest {
protected:
    void SetUp() override {
        sharetest::ChineseSharingTest::SetUp();
        ShareText::setStoreLinks(kIos, kAndroid);
    }
};

TEST_F(EnglishTextsTest, TextsFollowTheTable) {
    EXPECT_EQ(ShareText::getStoreLinksText(), kLinks);
    struct Row {
        int score;
        std::string text;
    };
    // Zero and a negative score go into the sentence as they are; neither gets a wording of its
    // own.
    const Row rows[] = {
        {2340, "Just scored 2340 in #Veyrant! Think you can beat it?\n" + kLinks},
        {0, "Just scored 0 in #Veyrant! Think you can beat it?\n" + kLinks},
        {-5, "Just scored -5 in #Veyrant! Think you can beat it?\n" + kLinks},
    };
    for (const Row& r : rows) EXPECT_EQ(ShareText::getScoreShareText(r.score), r.text) << r.score;
    EXPECT_EQ(ShareText::getInviteText(), "I am playing \"Veyrant\", which can practice your AIM skills!\n" + kLinks);
}

TEST_F(EnglishTextsTest, LinksThatAreNotHttpsAreRefused) {
    const std::string bad[] = {"", "http://apps.example.org/x", "https://", "https://a b", "ftp://x"};
    for (const std::string& link : bad) {
        ShareText::setStoreLinks(link, link);
        // A refused link leaves the earlier one in place rather than clearing it.
        EXPECT_EQ(ShareText::getIosStoreLink(), kIos) << link;
        EXPECT_EQ(ShareText::getAndroidStoreLink(), kAndroid) << link;
    }
    // Five bad links, each given for both stores, make at least ten log lines.
    EXPECT_GE(logLinesContaining("is not an https link"), 10);
}

TEST_F(EnglishTextsTest, InvitationSharesTheLogoWithTheEnglishText) {
    ShareText::shareInvitation();
    EXPECT_TRUE(shares().empty()) << "the share waits 0.1 s";
    advance(0.2f);
    const auto calls = shares();
    // Stops the test here if the count is wrong, since the lines below index the first call.
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["text"].asString(), ShareText::getInviteText());
    EXPECT_EQ(calls[0]["image"].asString(), (std::filesystem::path(dataDir) / "share_logo.jpg").string());
    EXPECT_EQ(calls[0]["flag"].asInt(), 0);
    EXPECT_EQ(calls[0]["target"].asInt(), 0);
    EXPECT_FALSE(calls[0]["copiedTo"].asString().empty());
}

TEST_F(ChineseTextsTest, ChinesePlayersGetNoLinks) {
    // The fixture did set both links, so the empty text comes from the language and not from links
    // that were never given.
    EXPECT_EQ(ShareText::getScoreShareText(2340), "");
    EXPECT_EQ(ShareText::getInviteText(), kChineseInvite);
    ShareText::shareInvitation();
    advance(0.2f);
    const auto calls = shares();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0]["text"].asString(), kChineseInvite);
    EXPECT_EQ(calls[0]["text"].asString().find("https://"), std::string::npos);
    EXPECT_EQ(std::filesystem::path(calls[0]["image"].asString()).filename(), "share_logo.jpg");
    EXPECT_EQ(calls[0]["flag"].asInt(), 0);
    EXPECT_EQ(calls[0]["target"].asInt(), 0);
}

}  // namespace
