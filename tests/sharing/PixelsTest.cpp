// The share board on the real renderer by day and night, in English and
// Chinese. With VEYRANT_SHARE_SHOTS set to a folder, the frames are saved
// there as PNGs for a look by eye.
#include <cstdlib>
#include <string>

#include "SharingFixture.h"
#include "engine/core/Layer.h"
#include "platform/AskShareBoard.h"

using namespace eng;

namespace {

Rect around(const Vec2& p, float half) { return Rect(p.x - half, p.y - half, 2 * half, 2 * half); }
bool blue(const Color4B& c) { return c.b > c.r + 80 && c.b > 120; }
bool red(const Color4B& c) { return c.r > c.b + 80 && c.r > 120; }

template <typename Base, bool Night>
class SharePixels : public Base {
protected:
    bool night() const override { return Night; }
    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        const Color4B bg = Night ? Color4B(0, 0, 0, 255) : Color4B(244, 244, 244, 255);
        this->scene->addChild(LayerColor::create(bg), -100);
        // A card in the middle of the result screen, 600 x 300.
        card = LayerColor::create(Color4B(40, 90, 230, 255), 600, 300);
        card->setPosition(660, 390);
        this->scene->addChild(card, -50);
        this->step();
    }
    void save(Image* img, const std::string& name) {
        const char* dir = std::getenv("VEYRANT_SHARE_SHOTS");
        if (dir && img) img->saveToFile(std::string(dir) + "/" + name + ".png");
    }
    void run(const std::string& shotName) {
        AskShareBoard* b = AskShareBoard::create(true);
        ASSERT_NE(b, nullptr);
        b->runEnter();
        this->advance(0.25f);
        Image* flash = this->frame();
        EXPECT_GT(gametest::measure(flash, around(Vec2(960, 540), 200), gametest::isBright).coverage, 0.95);
        this->advance(1.5f);
        Image* img = this->frame();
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
        this->step();

        // A second board reads the new screenshot, not the cached picture.
        card->setColor(Color3B(230, 40, 40));
        AskShareBoard* again = AskShareBoard::create(false);
        ASSERT_NE(again, nullptr);
        again->runEnter();
        this->advance(1.8f);
        Image* second = this->frame();
        save(second, shotName + "_again");
        EXPECT_GT(gametest::measure(second, around(Vec2(960, 690), 60), red).coverage, 0.9);
    }
    LayerColor* card = nullptr;
};

using DayEnglish = SharePixels<sharetest::SharingTest, false>;
using NightEnglish = SharePixels<sharetest::SharingTest, true>;
using DayChinese = SharePixels<sharetest::ChineseSharingTest, false>;
using NightChinese = SharePixels<sharetest::ChineseSharingTest, true>;

TEST_F(DayEnglish, ShareBoardPixels) { run("share_day_en"); }
TEST_F(NightEnglish, ShareBoardPixels) { run("share_night_en"); }
TEST_F(DayChinese, ShareBoardPixels) { run("share_day_zh"); }
TEST_F(NightChinese, ShareBoardPixels) { run("share_night_zh"); }

}  // namespace
