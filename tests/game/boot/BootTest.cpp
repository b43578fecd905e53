// The game's one boot: folders with the style first and the language last,
// the style from the store unless one is asked for, the host it is given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/DataFixture.h"
#include "boot/GameBoot.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileUtils.h"
#include "platform/DesktopHost.h"
#include "platform/PlatformUtil.h"

namespace {

// One row of the table: what the store holds, what the boot is asked for, and the folder that must
// win. The row {1, 0, day} has night stored but day asked for, so the request must beat the store.
struct StyleCase {
    int stored;                // Night as stored (-1: nothing stored)
    int asked;                 // -1: not asked, else 0 day / 1 night
    const char* styleFolder;
};

class BootStyleTest : public datatest::DataTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(BootStyleTest, StyleFolderComesFirstAndMatchesTheStyleInUse) {
    const StyleCase& c = GetParam();
    // For -1 nothing is written, so the setting's own default decides.
    if (c.stored >= 0) UserData::getInstance()->setValue(Night, c.stored);
    BootOptions boot;
    // Left unset when nothing is asked, which makes the boot fall back to the stored setting.
    if (c.asked >= 0) boot.night = c.asked == 1;
    bootGame(boot);
    const std::vector<std::string>& paths = eng::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), c.styleFolder);
    EXPECT_EQ(GlobalData::getInstance()->getNight(), std::string(c.styleFolder) == "res/style/style_night");
}

// Night is the default of the stored setting.
INSTANTIATE_TEST_SUITE_P(Boot, BootStyleTest,
                         ::testing::Values(StyleCase{-1, -1, "res/style/style_night"},
                                           StyleCase{0, -1, "res/style/style_day"},
                                           StyleCase{1, -1, "res/style/style_night"},
                                           StyleCase{1, 0, "res/style/style_day"},
                                           StyleCase{0, 1, "res/style/style_night"}));

class BootTest : public datatest::DataTest {};

TEST_F(BootTest, AskedLanguagePicksItsFolderAndTheDeviceLanguage) {
    for (const char* lang : {"zh", "en"}) {
        BootOptions boot;
        boot.language = lang;
        // The style is fixed so that only the language differs between the two rounds.
        boot.night = false;
        bootGame(boot);
        const std::vector<std::string>& paths = eng::FileUtils::getInstance()->getSearchPaths();
        ASSERT_FALSE(paths.empty());
        // The language code and the folder name differ for Chinese: "zh" must end in the "cn"
        // folder.
        EXPECT_EQ(paths.back(), std::string(lang) == "zh" ? "res/language/cn" : "res/language/en") << lang;
        EXPECT_EQ(eng::Device::getCurrentLanguage(),
                  std::string(lang) == "zh" ? eng::LanguageType::CHINESE : eng::LanguageType::ENGLISH)
            << lang;
    }
}

TEST_F(BootTest, ResourceRootAndHostAreTakenWhenGiven) {
    // Kept because the boot below replaces the root, and the end of the test puts it back.
    const std::string before = eng::FileUtils::getInstance()->getResourceRoot();
    Host* made = nullptr;
    BootOptions boot;
    boot.night = true;
    boot.resRoot = res.path();
    // The raw pointer is noted before ownership passes to the boot, so the test can later compare
    // identities without owning the host.
    boot.host = [&made]() -> std::unique_ptr<Host> {
        auto h = std::make_unique<DesktopHost>("");
        made = h.get();
        return h;
    };
    bootGame(boot);
    // rfind from position 0 can only match at the start, so this is a prefix test and accepts a
    // root with something appended, such as a slash.
    EXPECT_EQ(eng::FileUtils::getInstance()->getResourceRoot().rfind(res.path(), 0), 0u);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(PlatformUtil::getInstance()->getHost(), made);

    // Without a root or a host the earlier ones stay.
    BootOptions again;
    again.night = true;
    bootGame(again);
    EXPECT_EQ(eng::FileUtils::getInstance()->getResourceRoot().rfind(res.path(), 0), 0u);
    EXPECT_EQ(PlatformUtil::getInstance()->getHost(), made);
    eng::FileUtils::getInstance()->setResourceRoot(before);
    // Drops the instance that holds the test's host, so a later test in this process does not
    // start with it.
    PlatformUtil::destroyInstance();
}

}  // namespace
