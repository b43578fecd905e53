// The share board on the real renderer by day and night, in English and
// Chinese. With VEYRANT_SHARE_SHOTS set to a folder, the frames are saved
// there as PNGs for a look by eye.
#include <cstdlib>
#include <string>

#include "SharingFixture.h"
#include "engine/core/Layer.h"
#include "scene/AskShareBoard.h"
#include "support/Looks.h"

using namespace eng;

namespace {

Rect around(const Vec2& p, float half) { return Rect(p.x - half, p.y - half, 2 * half, 2 * half); }
bool blue(const Color4B& c) { return c.b > c.r + 80 && c.b > 120; }
bool red(const Color4B& c) { return c.r > c.b + 80 && c.r > 120; }

class SharePixelsTest : public gametest::LookTest<sharetest::SharingTest> {
protected:
    void SetUp() override {
        LookTest::SetUp();
        if (HasFatalFailure()) return;
        const Color4B bg = look().night ? Color4B(0, 0, 0, 255) : Color4B(244, 244, 244, 255);
        scene->addChild(LayerColor::create(bg), -100);
        // A card in the middle of the result screen, 600 x 300.
        card = LayerColor::create(Color4B(40, 90, 230, 255), 600, 300);
        card->setPosition(660, 390);
        scene->addChild(card, -50);
        step();
    }
    void save(Image* img, const std::string& name) {
        const char* dir = std::getenv("VEYRANT_SHARE_SHOTS");
        if (dir && img) img->saveToFile(std::string(dir) + "/" + name + ".png");
    }
    LayerColor* card = nullptr;
};

TEST_P(SharePixelsTest, ShareBoardPixels) {
    const std::string shotName = "share_" + look().tag();
    AskShareBoard* b = AskShareBoard::create(true);
    ASSERT_NE(b, nullptr);
    b->runEnter();
    advance(0.25f);
    Image* flash = frame();
    EXPECT_GT(gametest::measure(flash, around(Vec2(960, 540), 200), gametest::isBright).coverage, 0.95);
    advance(1.5f);
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    save(img, shotName);
    // The card, captured and halved, in the thumbnail around (960, 690).
    EXPECT_GT(gametest::measure(img, around(Vec2(960, 690), 60), blue).coverage, 0.9);
    // Beside the thumbnail the screen is dimmed.
    const auto dim = gametest::measure(img, around(Vec2(200, 540), 40));
    EXPECT_LT(dim.r + dim.g + dim.b, 3 * 70.0);
    // The buttons row and the headline draw over the dim layer.
    EXPECT_GT(gametest::measure(img, Rect(560, 215, 800, 110), gametest::isBright).coverage, 0.02);
    EXPECT_GT(gametest::measure(img, Rect(460, 1000, 1000, 60), gametest::isBright).coverage, 0.02);
    b->runLeave();
    step();

    // A second board reads the new screenshot, not the cached picture.
    card->setColor(Color3B(230, 40, 40));
    AskShareBoard* again = AskShareBoard::create(false);
    ASSERT_NE(again, nullptr);
    again->runEnter();
    advance(1.8f);
    Image* second = frame();
    save(second, shotName + "_again");
    EXPECT_GT(gametest::measure(second, around(Vec2(960, 690), 60), red).coverage, 0.9);
}

INSTANTIATE_TEST_SUITE_P(Looks, SharePixelsTest, gametest::allLooks(), gametest::lookName);

}  // namespace
