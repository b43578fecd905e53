#include <gtest/gtest.h>

#include <vector>

#include "view/UiHooks.h"

namespace {

// The hooks as the UI kit sees them; the widgets' sounds and fonts through
// the installed game are covered with the buttons and the labels. A case
// leaves no hook behind; the next fixture's boot installs the game's.
class UiHooksTest : public ::testing::Test {
protected:
    void TearDown() override {
        UiHooks::setClickSound(nullptr);
        UiHooks::setLanguage(nullptr);
    }
};

TEST_F(UiHooksTest, WithoutTheGameClicksAreSilentAndTextsEnglish) {
    UiHooks::setClickSound(nullptr);
    UiHooks::setLanguage(nullptr);
    UiHooks::playClickSound(UiHooks::kButtonSound);  // nothing to call: no crash
    EXPECT_EQ(UiHooks::language(), UiHooks::Language::English);
}

TEST_F(UiHooksTest, ClicksReachTheInstalledPlayerExceptSilentOnes) {
    std::vector<int> played;
    UiHooks::setClickSound([&](int sound) { played.push_back(sound); });
    for (int sound : {UiHooks::kButtonSound, UiHooks::kSilent, 3}) UiHooks::playClickSound(sound);
    EXPECT_EQ(played, (std::vector<int>{UiHooks::kButtonSound, 3}));
}

TEST_F(UiHooksTest, TheLanguageIsAskedEachTime) {
    UiHooks::Language now = UiHooks::Language::Chinese;
    UiHooks::setLanguage([&] { return now; });
    EXPECT_EQ(UiHooks::language(), UiHooks::Language::Chinese);
    now = UiHooks::Language::Other;
    EXPECT_EQ(UiHooks::language(), UiHooks::Language::Other);
}

}  // namespace
