/*
 * Boots the whole app in-process through AppHarness and checks that the harness drives it
 * faithfully. The first test measures frames and game time around one advance, then hangs
 * listeners on the running scene and sends a drag, a key and a tilt through the harness to them.
 * The second boots with rendering off and Chinese chosen, and follows that language to the device,
 * the texts and the font. In both, boot() must succeed before time is advanced.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "boot/AppDelegate.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"
#include "data/LanguageService.h"
#include "engine/platform/Device.h"
#include "engine/render/Image.h"
#include "support/AppHarness.h"
#include "util/Util.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {

// The whole app boots in-process and takes input the way a player gives it.
TEST(AppHarnessTest, BootsAdvancesGameTimeAndDeliversInput) {
    AppHarness h;
    ASSERT_TRUE(h.boot(std::make_unique<AppDelegate>()));
    ASSERT_NE(h.scene(), nullptr);

    const int before = Util::getMicroSecond();
    const uint64_t frames = Director::getInstance()->getTotalFrames();
    h.advance(1.0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames() - frames, 60u);
    // getMicroSecond counts milliseconds, so one second moves it by about 1000; the tolerance of
    // 20 is a little over one frame of 16.7 ms.
    EXPECT_NEAR(Util::getMicroSecond() - before, 1000, 20);

    std::vector<Vec2> began, ended;
    std::vector<int> keys;
    auto* touch = EventListenerTouchOneByOne::create();
    touch->onTouchBegan = [&](Touch* t, Event*) {
        // Returning true claims the touch, so its end is delivered to this listener too.
        began.push_back(t->getLocation());
        return true;
    };
    touch->onTouchEnded = [&](Touch* t, Event*) { ended.push_back(t->getLocation()); };
    auto* kb = EventListenerKeyboard::create();
    kb->onKeyReleased = [&](KeyCode c, Event*) { keys.push_back(static_cast<int>(c)); };
    double tiltX = 0;
    auto* acc = EventListenerAcceleration::create([&](Acceleration* a, Event*) { tiltX = a->x; });
    EventDispatcher* ed = Director::getInstance()->getEventDispatcher();
    ed->addEventListenerWithSceneGraphPriority(touch, h.scene());
    ed->addEventListenerWithSceneGraphPriority(kb, h.scene());
    ed->addEventListenerWithSceneGraphPriority(acc, h.scene());

    h.drag(Vec2(100, 200), Vec2(700, 300));
    ASSERT_EQ(began.size(), 1u);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(began[0].x, 100, 1.5);
    EXPECT_NEAR(began[0].y, 200, 1.5);
    EXPECT_NEAR(ended[0].x, 700, 1.5);
    EXPECT_NEAR(ended[0].y, 300, 1.5);
    h.key(SDLK_ESCAPE);
    EXPECT_EQ(keys, std::vector<int>{6});
    h.tilt(0.25f, 0, -1);
    // 0.25 has an exact binary form, so passing through float and double loses nothing.
    EXPECT_FLOAT_EQ(tiltX, 0.25);

    Image* shot = h.screenshot();
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->getWidth(), 1920);
    EXPECT_EQ(shot->getHeight(), 1080);
}

TEST(AppHarnessTest, RunsWithoutRenderingInAnotherLanguage) {
    AppHarness::Options o;
    o.render = false;
    o.language = "zh";
    AppHarness h(o);
    ASSERT_TRUE(h.boot(std::make_unique<AppDelegate>()));
    h.advance(0.5);
    // Without rendering there is no picture to take, and the harness reports that with a null
    // pointer.
    EXPECT_EQ(h.screenshot(), nullptr);
    EXPECT_EQ(Device::getCurrentLanguage(), LanguageType::CHINESE);
    EXPECT_TRUE(LanguageService::getInstance()->isChinese());
    EXPECT_EQ(RvLabel::getLanguageFontName(), "cn_content.ttf");
}

}  // namespace
