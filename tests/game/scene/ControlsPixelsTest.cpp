// The settings and both editors on the real renderer, by day and night, in
// English and Chinese. With VEYRANT_CONTROLS_SHOTS set to a folder, each
// frame is saved there as a PNG for a look by eye.
#include <cstdlib>
#include <string>

#include "ControlsFixture.h"
#include "data/UserData.h"
#include "scene/GameSettingLayer.h"
#include "scene/OperationSelector.h"
#include "scene/SettingOption01.h"
#include "scene/SettingOption02.h"
#include "support/Looks.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

using gametest::measure;

bool dark(const Color4B& c) { return c.r + c.g + c.b < 3 * 60; }
bool light(const Color4B& c) { return c.r + c.g + c.b > 3 * 200; }

class ControlsPixelsTest : public gametest::LookTest<controlstest::ControlsTest> {
protected:
    Image* shot(const std::string& name) {
        Image* img = frame();
        if (const char* dir = std::getenv("VEYRANT_CONTROLS_SHOTS"))
            if (img) img->saveToFile(std::string(dir) + "/" + name + ".png");
        return img;
    }
    // Text in the style's colour: dark by day, light by night.
    bool textLike(const Color4B& c) const { return look().night ? light(c) : dark(c); }
    bool backgroundLike(const Color4B& c) const { return look().night ? dark(c) : light(c); }
};

TEST_P(ControlsPixelsTest, BoardAndEditorsAreDrawn) {
    const std::string tag = look().tag();
    GameSettingLayer* d = GameSettingLayer::create();
    ASSERT_NE(d, nullptr);
    d->runEnter();
    step();
    Image* img = shot("controls_" + tag);
    ASSERT_NE(img, nullptr);
    // The plain background where nothing stands, at the bottom right.
    EXPECT_GT(measure(img, Rect(1450, 40, 400, 150), [this](const Color4B& c) { return backgroundLike(c); }).coverage,
              0.95);
    // Each card carries its title in the style's text colour.
    OperationSelector* sel = d->getOperationSelector();
    for (int s = 0; s < 2; ++s) {
        const Vec2 t = sel->getTitleLabel(s)->getPosition();
        EXPECT_GT(measure(img, Rect(t.x, t.y - 25, 200, 50), [this](const Color4B& c) { return textLike(c); })
                      .coverage,
                  0.02)
            << s;
    }
    // Only the framed scheme's custom-layout button shows.
    const Vec2 b1 = sel->getCustomButton(1)->getPosition();
    const Vec2 b0 = sel->getCustomButton(0)->getPosition();
    const double under1 = measure(img, Rect(b1.x - 140, b1.y - 40, 280, 80), [this](const Color4B& c) {
                              return !backgroundLike(c);
                          }).coverage;
    const double under0 = measure(img, Rect(b0.x - 140, b0.y - 40, 280, 80), [this](const Color4B& c) {
                              return !backgroundLike(c);
                          }).coverage;
    EXPECT_GT(under1, 0.5);
    EXPECT_LT(under0, 0.05);

    SettingOption01* free = SettingOption01::create();
    free->runEnter();
    step();
    img = shot("controls_free_" + tag);
    ASSERT_NE(img, nullptr);
    // The shoot buttons cover their places; between them the background.
    EXPECT_GT(measure(img, Rect(400, 390, 60, 60), [this](const Color4B& c) { return !backgroundLike(c); }).coverage,
              0.5);
    EXPECT_GT(measure(img, Rect(800, 300, 300, 200), [this](const Color4B& c) { return backgroundLike(c); }).coverage,
              0.95);
    // The instructions in the text colour.
    EXPECT_GT(measure(img, Rect(360, 800, 1200, 160), [this](const Color4B& c) { return textLike(c); }).coverage,
              0.01);
    free->runLeave();
    step();

    UserData::getInstance()->setValue(ShootOnLeft, 1);
    SettingOption02* split = SettingOption02::create();
    split->runEnter();
    step();
    img = shot("controls_split_" + tag);
    ASSERT_NE(img, nullptr);
    // The divider in the text colour at the centre.
    EXPECT_GT(measure(img, Rect(959, 400, 2, 280), [this](const Color4B& c) { return textLike(c); }).coverage,
              0.8);
    EXPECT_GT(measure(img, Rect(880, 880, 160, 40), [this](const Color4B& c) { return textLike(c); }).coverage,
              0.02);
    // The swap caption under its button reads on both styles.
    EXPECT_GT(measure(img, Rect(860, 60, 200, 40), [this](const Color4B& c) { return textLike(c); }).coverage,
              0.05);
}

INSTANTIATE_TEST_SUITE_P(Looks, ControlsPixelsTest, gametest::allLooks(), gametest::lookName);

}  // namespace
