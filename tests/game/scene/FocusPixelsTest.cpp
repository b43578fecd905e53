// The focus ring as drawn, in the four looks: a bright line with a dark edge
// round the focused button once a key is used, gone again after a click.
#include "game/scene/ScreensFixture.h"

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/render/Image.h"
#include "scene/GameSettingLayer.h"
#include "scene/HomeLayer.h"
#include "support/Looks.h"
#include "support/PixelCheck.h"
#include "view/FocusRing.h"
#include "view/RvScaleButton.h"

using namespace eng;
using screens::ScreensTest;

namespace {

// The ring's bright line.
bool ringLine(const Color4B& c) {
    const Color4F l = FocusRing::lineColour();
    auto near = [](float want, uint8_t got) { return std::abs(static_cast<int>(want * 255) - got) < 40; };
    return near(l.r, c.r) && near(l.g, c.g) && near(l.b, c.b);
}

class FocusPixelsTest : public ScreensTest, public ::testing::WithParamInterface<gametest::Look> {
protected:
    const gametest::Look& look() const { return GetParam(); }
    AppHarness::Options options() const override {
        AppHarness::Options o = ScreensTest::options();
        o.language = look().chinese ? "zh" : "en";
        o.render = true;
        return o;
    }
    void SetUp() override {
        // The style asked for at boot, as a player's stored choice would be.
        setenv("VEYRANT_STYLE", look().night ? "night" : "day", 1);
        ScreensTest::SetUp();
    }
    void TearDown() override {
        ScreensTest::TearDown();
        unsetenv("VEYRANT_STYLE");
    }

    Image* shot(const std::string& name) {
        harness->frames(1);
        Image* img = harness->screenshot();
        if (const char* dir = std::getenv("VEYRANT_FOCUS_SHOTS"))
            if (img) img->saveToFile(std::string(dir) + "/focus_" + name + "_" + look().tag() + ".png");
        return img;
    }
    // The share of ring-coloured pixels along the four sides of `r`.
    static double onSides(Image* img, const Rect& r) {
        const float w = 2 * FocusRing::kLineWidth;
        const Rect sides[4] = {Rect(r.getMinX() + 8, r.getMaxY() - w / 2, r.size.width - 16, w),
                               Rect(r.getMinX() + 8, r.getMinY() - w / 2, r.size.width - 16, w),
                               Rect(r.getMinX() - w / 2, r.getMinY() + 8, w, r.size.height - 16),
                               Rect(r.getMaxX() - w / 2, r.getMinY() + 8, w, r.size.height - 16)};
        double sum = 0;
        for (const Rect& s : sides) sum += pixels::measure(img, s, ringLine).coverage;
        return sum / 4;
    }

    // Before a key, with the ring, after a click: the ring reads on this look's ground and leaves no trace.
    void checkRing(const std::string& name, const std::function<void()> showRing) {
        Image* before = shot(name + "_none");
        ASSERT_NE(before, nullptr);
        RefPtr<Image> keepBefore(before);
        showRing();
        const Rect r = FocusRing::getInstance()->getRingRect();
        ASSERT_GT(r.size.width, 0);
        Image* with = shot(name + "_ring");
        ASSERT_NE(with, nullptr);
        RefPtr<Image> keepWith(with);
        const double none = onSides(before, r), ring = onSides(with, r);
        EXPECT_GT(ring, 0.6) << name;
        EXPECT_LT(none, 0.2) << name;
        // A dark edge just outside the line, whatever the ground.
        const float out = (FocusRing::kLineWidth + FocusRing::kEdgeWidth) / 2;
        const pixels::Region edge = pixels::measure(with, Rect(r.getMidX() - 40, r.getMaxY() + out, 80, 1));
        EXPECT_LT(edge.r + edge.g + edge.b, 3 * 80.0) << name;

        const Size win = Director::getInstance()->getWinSize();
        harness->tap(Vec2(win.width / 2, win.height / 2 + 30));
        Image* after = shot(name + "_clicked");
        ASSERT_NE(after, nullptr);
        EXPECT_NEAR(onSides(after, r), none, 0.05) << name;
    }
};

TEST_P(FocusPixelsTest, TheRingReadsOnHomeAndOnTheControlsBoard) {
    harness->advance(2);
    checkRing("home", [this] { harness->key(SDLK_TAB); });
    // The controls board opened by keys; its first button carries the ring.
    HomeLayer* home = harness->find<HomeLayer>();
    ASSERT_NE(home, nullptr);
    harness->key(SDLK_TAB);
    Node* controls = home->getButton("btn_operation.png");
    for (int i = 0; i < 20 && FocusRing::getInstance()->getFocused() != controls; ++i)
        harness->key(SDLK_TAB);
    harness->key(SDLK_RETURN);
    ASSERT_NE(harness->find<GameSettingLayer>(), nullptr);
    FocusRing::getInstance()->hide();
    harness->advance(1);
    checkRing("controls", [this] { harness->key(SDLK_DOWN); });
}

INSTANTIATE_TEST_SUITE_P(Looks, FocusPixelsTest, gametest::allLooks(), gametest::lookName);

}  // namespace
