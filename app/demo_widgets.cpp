// --demo widgets: the UI kit on one screen. Buttons roll the score, the
// check boxes toggle (the rank row is radio-style), the slider is held in a
// band, the target can be dragged or tapped, the text button opens a board.
// VEYRANT_STYLE=night starts in the night style; the night toggle or the
// space key switches style.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Demos.h"
#include "boot/GameBoot.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "effect/CircleFrame.h"
#include "effect/FirePlayer.h"
#include "effect/PassLevelEffect.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "scene/BaseLayer.h"
#include "engine/ui/Menu.h"
#include "util/GLShapeDrawer.h"
#include "scene/BaseBoard.h"
#include "view/GLMoveSprite.h"
#include "view/OstSlider.h"
#include "view/RvCheckBox.h"
#include "view/RvLabel.h"
#include "view/RvNumberLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// The style in force. It must be set before makeScene() runs, since the new layer takes its text
// colour and the night box's state from it.
bool g_night = false;

// The game's folders in the chosen style.
void applySearchPaths(bool night) {
    BootOptions boot;
    boot.night = night;
    bootGame(boot);
    // Comes after bootGame() so that the factor of 1 is the last one set.
    Director::getInstance()->setContentScaleFactor(1);
}

// Looks the Chinese text up in the language table, where it serves as the key; with no translation
// the key itself is shown.
std::string text(const std::string& chinese) {
    std::string t = LanguageService::getInstance()->getText(chinese);
    return t.empty() ? chinese : t;
}

// Declared early because switchStyle() calls it, while its body needs the complete WidgetsDemo
// class.
Scene* makeScene();

class WidgetsDemo : public SceneBaseLayer {
public:
    static WidgetsDemo* create() {
        return eng::createAutoreleased<WidgetsDemo>([&](WidgetsDemo* l) { return l->init(); });
    }

    bool init() override {
        if (!SceneBaseLayer::init()) return false;
        addGlobalBackground();
        const Size win = Director::getInstance()->getWinSize();
        // Light text for night, dark for day. Set before the build steps below, which colour their
        // labels and lines with it.
        ink = g_night ? Color4B(235, 235, 235, 255) : Color4B(51, 51, 51, 255);

        menu = Menu::create();
        // At zero, the buttons' positions can be given in the layer's own coordinates. The menu
        // must exist before the build steps that add buttons to it.
        menu->setPosition(Vec2::ZERO);
        addChild(menu, 5);
        createBackButton([](Ref*) { Director::getInstance()->end(); });

        addText("Veyrant UI kit", 64, Vec2(win.width / 2, win.height - 90));
        Sprite* rule = GLShapeDrawer::drawLine(Vec2(200, win.height - 160), Vec2(win.width - 200, win.height - 160), 2);
        rule->setColor(Color3B(ink));
        addChild(rule);

        buildScore(win);
        buildButtons(win);
        buildToggles();
        buildRanks(win);
        buildSlider(win);
        buildTarget(win);

        fire = FirePlayer::create();
        // Order 20 puts the fireworks above the other children added here, the highest of which is
        // the level effect at 15.
        addChild(fire, 20);
        fire->play(3);
        return true;
    }

    // The opening rolls wait for the scene transition to finish, so they are not spent while the
    // scene is still coming in. The second one aims at 38, which the label's factor of 0.01 shows
    // as 0.38.
    void onEnterTransitionDidFinish() override {
        SceneBaseLayer::onEnterTransitionDidFinish();
        score->changeNumberWithDuration(1234, 2.f, 0.f);
        reaction->changeNumberWithDuration(38, 1.5f, 0.2f);
    }

    void onKeyReleased(KeyCode code, Event*) override {
        if (code == KeyCode::KEY_SPACE) switchStyle();
        if (code == KeyCode::KEY_BACK) Director::getInstance()->end();
    }

private:
    RvLabel* addText(const std::string& s, float size, const Vec2& at) {
        RvLabel* l = RvLabel::create(s, size, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                                     RvLabel::getLanguageFontName());
        l->setTextColor(ink);
        l->setPosition(at);
        addChild(l, 2);
        return l;
    }

    void buildScore(const Size& win) {
        score = RvNumberLabel::create(0, 90, 1.f);
        score->setPrependString(text("分数") + ": ");
        score->setTextColor(ink);
        score->setPosition(win.width / 2, win.height - 250);
        // Set before the first roll starts, so the opening one can trigger the effect too.
        score->setStopChangeFunc([this] { addChild(PassLevelEffect::create(), 15); });
        addChild(score, 2);
        reaction = RvNumberLabel::create(0, 48, 0.01f);
        reaction->setPrependString(text("平均反应时间") + " ");
        reaction->setAppendString("s");
        reaction->setTextColor(ink);
        reaction->setPosition(win.width / 2, win.height - 335);
        addChild(reaction, 2);
    }

    void buildButtons(const Size& win) {
        const char* images[] = {"btn_setting.png", "btn_share.png", "btn_info.png", "btn_chart.png", "btn_rate.png"};
        for (int i = 0; i < 5; ++i) {
            // The index is captured by value because the callback runs long after the loop.
            // Buttons 0 to 3 add 100, 200, 300 and 400 to the score; the last one replays the
            // fireworks. The amounts add to the roll's target, so a tap on the first button during
            // the opening roll to 1234 heads for 1334.
            RvScaleButton* b = RvScaleButton::create(images[i], [this, i](Ref*) {
                if (i == 4) fire->play(3);
                else score->addNumberWithDuration(100 * (i + 1), 0.6f);
            });
            // Not setScale(): the press animation returns to initScale, so the button would
            // otherwise end up at full size.
            b->setInitScale(0.8f);
            b->setTagString(images[i]);
            // The five centres lie at -460, -290, -120, 50 and 220 from the middle, which leaves
            // the right end, at +460, to the text button.
            b->setPosition(win.width / 2 + (i - 2) * 170.f - 120, win.height - 480);
            menu->addChild(b);
        }
        RvTextButton* open = RvTextButton::create(text("确定"), [this](Ref*) { openBoard(); }, 44, Size(260, 96));
        open->setPosition(win.width / 2 + 460, win.height - 480);
        menu->addChild(open);
    }

    void buildToggles() {
        struct Toggle {
            const char* on;
            const char* off;
        };
        const Toggle toggles[] = {{"btn_music_on.png", "btn_music_off.png"},
                                  {"btn_sound_on.png", "btn_sound_off.png"},
                                  {"btn_shake_on.png", "btn_shake_off.png"},
                                  {"btn_night_on.png", "btn_night_off.png"}};
        for (int i = 0; i < 4; ++i) {
            RvCheckBox* box = RvCheckBox::create(toggles[i].on, toggles[i].off, toggles[i].off,
                                                 [this, i](RvCheckBox*, bool open) {
                                                     // Only the last box, the night one, acts on a tap;
                                                     // the other three just change picture.
                                                     if (i == 3 && open != g_night) scheduleStyleSwitch();
                                                 });
            // setStatus() does not call back, so showing the current style here does not set off a
            // switch.
            box->setStatus(i == 3 ? g_night : true);
            box->setPosition(200 + i * 150.f, 300);
            menu->addChild(box);
        }
        addText(text("切换"), 40, Vec2(425, 390));
    }

    void buildRanks(const Size& win) {
        for (int i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            RvCheckBox* box = RvCheckBox::create("tm_button_selected_" + n + ".png", "tm_button_normal_" + n + ".png",
                                                 "tm_button_normal_" + n + ".png",
                                                 [this](RvCheckBox* b, bool open) {
                                                     if (!open) return;
                                                     // Closes the other boxes through setStatus(), which
                                                     // does not call back, so this does not recurse. The
                                                     // list is read at tap time, when it holds all three
                                                     // boxes, although it is still being filled as the
                                                     // callbacks are made.
                                                     for (RvCheckBox* o : ranks)
                                                         if (o != b) o->setStatus(false);
                                                 });
            // An open box ignores taps, so together with the first one starting open there is one
            // open box at a time.
            box->setCanUnSelect(false);
            box->setStatus(i == 0);
            // A plain setScale() is enough here, since a check box has no press animation to
            // overwrite it.
            box->setScale(0.4f);
            box->setPosition(win.width - 650 + i * 235.f, 300);
            menu->addChild(box);
            ranks.push_back(box);
        }
        addText(text("基础"), 40, Vec2(win.width - 415, 390));
        SpriteBatchNode* dashes = GLShapeDrawer::drawVirtualLine(Vec2(160, 170), Vec2(win.width - 160, 170), true, 16);
        // The dashes are separate children of the batch node, so they are coloured one by one.
        for (Node* d : dashes->getChildren()) d->setColor(Color3B(ink));
        addChild(dashes, 1);
    }

    void buildSlider(const Size& win) {
        slider = OstSlider::create("sen_progress_bg.png", "sen_progress_normal.png", "sen_progress_pick.png", 10, 90);
        slider->setPosition(win.width / 2, 440);
        slider->setPercentage(0.5f);
        addChild(slider, 3);
        // Created before show() is first called, because the lambda writes into this label.
        sliderText = addText("", 40, Vec2(win.width / 2, 500));
        auto show = [this](float f) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%s %.2f", text("灵敏度").c_str(), f);
            sliderText->setString(buf);
        };
        // Called once by hand to fill the empty label with the starting value; from then on the
        // slider calls it.
        show(slider->getPercentage());
        slider->setSliderChangeFunc(show);
        slider->setSliderEndFunc(show);
    }

    void buildTarget(const Size& win) {
        target = GLMoveSprite::create("enemy_1.png");
        target->setScale(0.5f);
        target->setPosition(win.width / 2, 280);
        target->setTouchFunc([this] {
            CircleFrame* ring = CircleFrame::create();
            // Position and width are read when the target is tapped, so the ring appears where the
            // target was last dragged to.
            ring->setPosition(target->getPosition());
            ring->setRadius(target->getFactSize().width * 0.5f);
            addChild(ring, 4);
            ring->runScaleAction(0, 2.f);
        });
        target->setMoveEndfunc([] { log("widgets demo: target dropped"); });
        addChild(target, 4);
    }

    void openBoard() {
        BaseBoard* board = BaseBoard::create();
        board->getTitleLabel()->setString(text("近15次成绩"));
        board->setBackCloses(true);
        board->runEnter();
    }

    void scheduleStyleSwitch() {
        // Not from inside the check box's own callback: the scene is replaced.
        scheduleOnce([](float) { switchStyle(); }, 0.f, "switchStyle");
    }

    static void switchStyle() {
        // The flag and the search paths change before the scene is built: both styles use the same
        // picture names, and the paths decide which folder they come from.
        g_night = !g_night;
        applySearchPaths(g_night);
        Director::getInstance()->replaceScene(makeScene());
    }

    Color4B ink;
    // Plain pointers to nodes that the layer keeps alive as its children; the boxes in ranks
    // belong to the menu.
    Menu* menu = nullptr;
    RvNumberLabel* score = nullptr;
    RvNumberLabel* reaction = nullptr;
    FirePlayer* fire = nullptr;
    OstSlider* slider = nullptr;
    RvLabel* sliderText = nullptr;
    GLMoveSprite* target = nullptr;
    std::vector<RvCheckBox*> ranks;
};

Scene* makeScene() {
    Scene* scene = Scene::create();
    // If the layer fails to set up, the scene is returned empty.
    if (WidgetsDemo* layer = WidgetsDemo::create()) scene->addChild(layer);
    return scene;
}

Scene* startDemo() {
    const char* style = std::getenv("VEYRANT_STYLE");
    // The null test comes first because getenv() returns null for an unset variable. Anything but
    // the exact word "night" starts in the day style.
    g_night = style && std::string(style) == "night";
    // The language table is found through the search paths.
    applySearchPaths(g_night);
    LanguageService::getInstance()->load();
    return makeScene();
}

}  // namespace

// Runs during static initialisation and just stores the factory; startDemo() waits until the
// factory is called.
static DemoRegistrar reg("widgets", [] { return startDemo(); });
