/*
 * Reads the finished run from GameData and GlobalData once, turns it into a list of text lines and
 * lays these out above two buttons. The `training` flag given at creation decides whether the
 * title carries a verdict and where home() leads. The home button and the back key share home(),
 * so both leave the same way.
 */
#include "scene/PlainResultLayer.h"

#include <cstdio>

#include "RunSetup.h"
#include "SceneManager.h"
#include "core/Director.h"
#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "scene/games/GameData.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

PlainResultLayer* PlainResultLayer::create(bool training) {
    return createAutoreleased<PlainResultLayer>([=](PlainResultLayer* l) { return l->initWithTraining(training); });
}

// Meant to run once per object, as create() does: it appends to `lines`, and a second call would
// double them.
bool PlainResultLayer::initWithTraining(bool t) {
    if (!SceneBaseLayer::init()) return false;
    training = t;
    addGlobalBackground();
    LanguageService* text = LanguageService::getInstance();
    const GameData* d = GameData::getInstance();
    GlobalData* g = GlobalData::getInstance();
    const Size win = Director::getInstance()->getWinSize();

    std::string title = RunSetup::modeTitle(g->getEnemyModeType());
    if (training) {
        // The unlock is tested first, so a run that both raised the rank and reached the goal
        // shows only the unlock text. The main mode shows no verdict.
        const char* verdict = d->rankUp ? "新难度解锁!" : d->goalReached ? "挑战成功!" : "挑战失败!";
        title += "  " + text->getText(verdict);
    }
    lines.push_back(title);
    char buf[128];
    // Takes each figure as a double, so every format must be a floating-point one; "%.0f" prints
    // counts without decimals. The buffer is shared, but its text is copied into `lines` before
    // the next call.
    auto row = [&](const char* key, const char* format, double value) {
        std::snprintf(buf, sizeof buf, format, value);
        lines.push_back(text->getText(key) + ": " + buf);
    };
    row("分数", "%.0f", d->score);
    row("击杀数量", "%.0f", d->killCount);
    row("射击次数", "%.0f", d->shotCount);
    row("命中次数", "%.0f", d->hitCount);
    row("击空次数", "%.0f", d->missCount);
    // A run without shots shows 0%, as the division is made only for a positive count. The doubled
    // sign prints one percent sign.
    row("命中率", "%.0f%%", d->shotCount > 0 ? 100.0 * d->killCount / d->shotCount : 0.0);
    row("平均反应时间", "%.3f s", d->averageTime);
    row("Combo", "%.0f", d->comboCount);
    row("游戏时间", "%.0f s", d->playTime);

    const Color4B color = g->getNight() ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255);
    const float lineHeight = 70.f;
    // Centres the block around a point 40 above the middle. With ten lines in a window 1080 high,
    // top is 540 + 350 + 40 = 930.
    const float top = win.height * 0.5f + lineHeight * (lines.size() * 0.5f) + 40.f;
    for (size_t i = 0; i < lines.size(); ++i) {
        RvLabel* label = RvLabel::create(lines[i], i == 0 ? 60.f : 44.f, Size::ZERO, TextHAlignment::CENTER,
                                         TextVAlignment::TOP, RvLabel::getLanguageFontName());
        if (!label) continue;
        label->setTextColor(color);
        // Every line but the title drops a further 20, which widens only the gap under the title:
        // 930, then 840, 770 and so on down to 280, clear of the buttons at 110.
        label->setPosition(win.width * 0.5f, top - lineHeight * static_cast<float>(i) - (i ? 20.f : 0.f));
        addChild(label, 1);
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 2);
    againButton = RvTextButton::create(text->getText("再来一局"), [this](Ref*) { again(); }, 44, Size(360, 100));
    homeButton = RvTextButton::create(text->getText("返回主页"), [this](Ref*) { home(); }, 44, Size(360, 100));
    if (againButton) {
        againButton->setPosition(win.width * 0.5f - 220.f, 110.f);
        menu->addChild(againButton);
    }
    if (homeButton) {
        homeButton->setPosition(win.width * 0.5f + 220.f, 110.f);
        menu->addChild(homeButton);
    }
    return true;
}

// Music starts once the transition has ended, not while the layer is being built.
void PlainResultLayer::onEnterTransitionDidFinish() {
    SceneBaseLayer::onEnterTransitionDidFinish();
    playSceneBackgroundMusic(0);
}

// No new session is prepared here, so the next run uses the mode and rank still set.
void PlainResultLayer::again() { SceneManager::getInstance()->gotoScene(Game); }

void PlainResultLayer::home() { SceneManager::getInstance()->gotoScene(training ? TrainingMode : Home); }

void PlainResultLayer::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::KEY_BACK) home();
}
