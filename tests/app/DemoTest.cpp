// The widgets demo through the game binary, headless, in both styles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/view/UiFixture.h"
#include "engine/render/Image.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The background figure serves twice: as the value the corner must match, and as the level a pixel
// must differ from to count as part of a widget.
struct StyleCase {
    const char* style;
    double background;  // the corner's mean brightness
};

class WidgetsDemoTest : public ::testing::TestWithParam<StyleCase> {};

TEST_P(WidgetsDemoTest, RunsHeadlessAndWritesItsScreenshot) {
    TempDir tmp("veyrant-demo");
    ASSERT_FALSE(tmp.path().empty());
    const std::string& dir = tmp.path();
    // The shell changes into the temporary folder first, so the relative names data, out and
    // log.txt all land there. The style is set for this one command and doesn't touch the test's
    // own environment.
    const std::string cmd = std::string("cd '") + dir + "' && VEYRANT_STYLE=" + GetParam().style + " '" +
                            VEYRANT_BINARY +
                            "' --headless --demo widgets --language en --seed 3 --data-dir data"
                            " --screenshot-at 1 --screenshot-dir out --seconds 2 > log.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // The file name carries the capture time with two decimals, so --screenshot-at 1 gives
    // at_1.00s.png. The run lasts two seconds, which leaves the one-second mark inside it.
    const std::string shot = dir + "/out/at_1.00s.png";
    ASSERT_TRUE(fs::exists(shot));
    eng::RefPtr<eng::Image> img(eng::Image::create());
    ASSERT_TRUE(img->initWithImageFile(shot));
    EXPECT_EQ(img->getWidth(), 1920);
    // The style's background in the bottom-right corner, widgets above it.
    auto corner = uitest::measure(img.get(), eng::Rect(1800, 20, 100, 60));
    EXPECT_NEAR((corner.r + corner.g + corner.b) / 3, GetParam().background, 8);
    // Counts pixels whose brightness is more than 60 away from the background: below 184 for day
    // (244), above 60 for night (0).
    auto row = uitest::measure(img.get(), eng::Rect(400, 560, 1100, 90), [&](const eng::Color4B& c) {
        return std::abs((c.r + c.g + c.b) / 3.0 - GetParam().background) > 60;
    });
    EXPECT_GT(row.coverage, 0.2);
}

// The style's name becomes the test's suffix, so a failure reads day or night instead of an index.
INSTANTIATE_TEST_SUITE_P(Styles, WidgetsDemoTest, ::testing::Values(StyleCase{"day", 244}, StyleCase{"night", 0}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return std::string(info.param.style); });

}  // namespace
