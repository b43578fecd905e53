// Home's icon buttons name themselves on a desktop: the mouse pointer resting
// on one shows its name after a short delay, in the player's language.
#include "game/scene/ScreensFixture.h"

#include <SDL.h>

#include <functional>
#include <string>

#include "data/UserData.h"
#include "engine/core/GLView.h"
#include "engine/render/Image.h"
#include "engine/runtime/SdlInput.h"
#include "scene/HomeLayer.h"
#include "support/PixelCheck.h"
#include "view/HoverTips.h"
#include "scene/KelDialog.h"
#include "view/RvCheckBox.h"
#include "view/RvScaleButton.h"

using namespace eng;
using screens::ScreensTest;

namespace {

Vec2 worldOf(Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

// The tip's box in world space.
Rect tipBox(HoverTips* tips) {
    Node* tip = tips->getShownTip();
    const Vec2 corner = tips->convertToWorldSpace(tip->getPosition());
    return Rect(corner, tip->getContentSize());
}

class HomeTipsTest : public ScreensTest, public ::testing::WithParamInterface<bool> {
protected:
    bool chinese() const { return GetParam(); }
    AppHarness::Options options() const override {
        AppHarness::Options o = ScreensTest::options();
        o.language = chinese() ? "zh" : "en";
        o.render = true;
        return o;
    }
    HomeLayer* home() const { return screen<HomeLayer>(); }
    HoverTips* tips() const { return home()->getTips(); }
    // A spot on home with no button.
    Vec2 nowhere() const {
        const Size win = Director::getInstance()->getWinSize();
        return Vec2(win.width / 2, win.height / 2 + 30);
    }
};

TEST_P(HomeTipsTest, APointerRestingOnAButtonShowsItsNameBesideIt) {
    SettingMenu* strip = home()->getSettingMenu();
    struct Case {
        const char* what;
        std::function<MenuItem*()> button;
        const char* english;
        const char* chinese;
    };
    auto named = [this](const char* image) { return [this, image]() -> MenuItem* { return home()->getButton(image); }; };
    const Case cases[] = {
        {"play", named("btn_playmode.png"), "Play", "开始游戏"},
        {"training", named("btn_trainmode.png"), "Training", "训练模式"},
        {"controls", named("btn_operation.png"), "Controls", "操作设置"},
        {"chart", named("btn_chart.png"), "Performance Chart", "成绩记录"},
        {"sensitivity", named("btn_sensivity.png"), "Sensitivity Test", "测试灵敏度"},
        {"settings", named("btn_setting.png"), "Settings", "设置"},
        {"rate", named("btn_rate.png"), "Rate the Game", "评分"},
        {"share", named("btn_share.png"), "Share the Game", "分享游戏"},
        {"credits", named("btn_info.png"), "Credits", "制作人员"},
        // The strip's toggles once it is open.
        {"music", [strip] { return strip->getMusicToggle(); }, "Music", "音乐"},
        {"sound", [strip] { return strip->getSoundToggle(); }, "Sound Effects", "音效"},
        {"vibration", [strip] { return strip->getShakeToggle(); }, "Vibration", "振动"},
        {"night", [strip] { return strip->getNightToggle(); }, "Night Style", "夜间模式"},
    };
    const Size win = Director::getInstance()->getWinSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "music") {
            tapNode(home()->getButton("btn_setting.png"));
            harness->advance(0.5);
            ASSERT_TRUE(strip->getShowing());
        }
        MenuItem* button = c.button();
        ASSERT_NE(button, nullptr);
        harness->hover(worldOf(button));
        harness->advance(0.3);
        EXPECT_EQ(tips()->getShownTip(), nullptr) << "too soon";
        harness->advance(0.3);
        ASSERT_NE(tips()->getShownTip(), nullptr);
        EXPECT_EQ(tips()->getShownText(), chinese() ? c.chinese : c.english);
        // Whole inside the window, beside the button rather than over its middle.
        const Rect box = tipBox(tips());
        EXPECT_GE(box.getMinX(), 0.f);
        EXPECT_GE(box.getMinY(), 0.f);
        EXPECT_LE(box.getMaxX(), win.width);
        EXPECT_LE(box.getMaxY(), win.height);
        EXPECT_FALSE(box.containsPoint(worldOf(button)));
        // Moving within the button keeps it; leaving the button takes it away at once.
        harness->hover(worldOf(button) + Vec2(5, 5));
        EXPECT_NE(tips()->getShownTip(), nullptr);
        harness->hover(nowhere());
        EXPECT_EQ(tips()->getShownTip(), nullptr);
    }
    // The strip closed again, its toggles have no tips.
    tapNode(home()->getButton("btn_setting.png"));
    harness->hover(worldOf(strip->getMusicToggle()));
    harness->advance(1.0);
    EXPECT_EQ(tips()->getShownTip(), nullptr);
}

// Drawn in both styles: the pill in the style's colour, the text on it.
TEST_P(HomeTipsTest, TheTipIsDrawnInBothStyles) {
    for (int pass = 0; pass < 2; ++pass) {
        const bool night = GlobalData::getInstance()->getNight();
        SCOPED_TRACE(night ? "night" : "day");
        harness->hover(nowhere());
        harness->hover(worldOf(home()->getButton("btn_chart.png")));
        harness->advance(1.0);
        ASSERT_NE(tips()->getShownTip(), nullptr);
        const Rect box = tipBox(tips());
        // The band just inside the pill's top edge, clear of the text.
        const Rect band(box.getMidX() - box.size.width / 4, box.getMaxY() - 6, box.size.width / 2, 3);
        Image* shot = harness->screenshot();
        ASSERT_NE(shot, nullptr);
        const pixels::Region fill = pixels::measure(shot, band);
        if (night)
            EXPECT_GT(fill.r, 200);
        else
            EXPECT_LT(fill.r, 70);
        const pixels::Region text = pixels::measure(shot, Rect(box.origin + Vec2(10, 8), box.size - Size(20, 16)),
                                                    [night](const Color4B& c) { return night ? c.r < 100 : c.r > 180; });
        EXPECT_GT(text.coverage, 0.03) << "no text on the pill";
        // The other style, as the strip's night toggle switches it.
        UserData::getInstance()->setValue(Night, night ? 0 : 1);
        SceneManager::getInstance()->resetSearchPaths();
        SceneManager::getInstance()->gotoScene(SceneType::Home);
        harness->advance(1.0);
        ASSERT_NE(home(), nullptr);
    }
}

// No tip without a resting pointer: not for a finger, not after a press,
// not under a board, not once the pointer has left the window.
TEST_P(HomeTipsTest, OnlyARestingPointerShowsATip) {
    RvScaleButton* chart = home()->getButton("btn_chart.png");
    // A finger held on the button.
    GLView* view = Director::getInstance()->getOpenGLView();
    const Rect vp = view->getViewportRect();
    const Vec2 at = worldOf(chart);
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 7;
    e.tfinger.x = (vp.origin.x + at.x * view->getScaleX()) / view->getFrameSize().width;
    e.tfinger.y = 1.f - (vp.origin.y + at.y * view->getScaleY()) / view->getFrameSize().height;
    SdlInput::getInstance()->handleEvent(e, view);
    harness->advance(1.0);
    EXPECT_EQ(tips()->getShownTip(), nullptr);
    e.type = SDL_FINGERUP;
    e.tfinger.x = 0.99f;  // lifted off the button: nothing opens
    e.tfinger.y = 0.5f;
    SdlInput::getInstance()->handleEvent(e, view);
    harness->frames(1);

    // The pointer leaves the window.
    harness->hover(at);
    harness->advance(0.6);
    ASSERT_NE(tips()->getShownTip(), nullptr);
    SDL_Event leave{};
    leave.type = SDL_WINDOWEVENT;
    leave.window.event = SDL_WINDOWEVENT_LEAVE;
    SdlInput::getInstance()->handleEvent(leave, view);
    EXPECT_EQ(tips()->getShownTip(), nullptr);

    // A press takes the tip away; the board it opens keeps home's buttons from hovering.
    harness->hover(at);
    harness->advance(0.6);
    ASSERT_NE(tips()->getShownTip(), nullptr);
    tapNode(chart);
    EXPECT_EQ(tips()->getShownTip(), nullptr);
    ASSERT_NE(KelDialog::topOn(harness->scene()), nullptr);
    harness->hover(worldOf(home()->getButton("btn_trainmode.png")));
    harness->advance(1.0);
    EXPECT_EQ(tips()->getShownTip(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, HomeTipsTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Chinese" : "English"; });

}  // namespace
