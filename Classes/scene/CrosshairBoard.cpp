#include "scene/CrosshairBoard.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/ui/Menu.h"
#include "scene/GameSettingLayer.h"
#include "scene/games/AimNode.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/ScoreNode.h"
#include "view/FocusRing.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

const char* const kRowNames[CrosshairBoard::kRowCount] = {"颜色", "大小", "粗细", "间隙", "描边", "中心点", "界面透明度", "高对比度"};
const char* const kColourNames[CrosshairOptions::kColourCount] = {"原色", "绿色", "红色", "黄色", "青色", "品红", "橙色"};
constexpr float kRowHeight = 82.f;
constexpr float kFontSize = 42.f;

std::string text(const char* key) { return LanguageService::getInstance()->getText(key); }

std::string number(const char* format, int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

CrosshairBoard* CrosshairBoard::create() { return eng::createWith<CrosshairBoard>(&CrosshairBoard::init); }

Vec2 CrosshairBoard::rowPosition(int row) const {
    const eng::Size win = Director::getInstance()->getWinSize();
    const float top = win.height * 0.5f + (kRowCount - 1) * kRowHeight * 0.5f + 40;
    return Vec2(win.width * 0.1f, top - row * kRowHeight);
}

bool CrosshairBoard::init() {
    if (!KelDialog::init()) return false;
    backCloses = true;
    options = CrosshairOptions::load();
    const eng::Size win = Director::getInstance()->getWinSize();
    const Color4B textColor = GameSettingLayer::getTextColor();
    // The play field behind, so the preview looks as it will in a run.
    createGameBackground(true, true);

    RvLabel* title = RvLabel::create(text("准星与界面"), 60, eng::Size::ZERO, TextHAlignment::CENTER,
                                     TextVAlignment::CENTER, RvLabel::getLanguageFontName());
    if (title) {
        title->setTextColor(textColor);
        title->setPosition(win.width * 0.5f, win.height - 90);
        addChild(title, 1);
    }

    // The rows on a calm panel of the style's ground; the field shows beside them.
    const bool night = GlobalData::getInstance()->getNight();
    const Color4B ground = night ? Color4B(0, 0, 0, 215) : Color4B(244, 244, 244, 215);
    if (LayerColor* panel = LayerColor::create(ground, 940, kRowCount * kRowHeight + 60)) {
        panel->setPosition(rowPosition(kRowCount - 1) - Vec2(60, kRowHeight * 0.5f + 30));
        addChild(panel);
    }
    if (LayerColor* band = LayerColor::create(ground, win.width, 150)) {
        band->setPosition(0, win.height - 165);
        addChild(band);
    }

    highlight = LayerColor::create(Color4B(textColor.r, textColor.g, textColor.b, 50), 860, kRowHeight - 8);
    if (highlight) {
        addChild(highlight);
        // Up and Down pick the row, Left and Right step it: the focus ring shows the row.
        FocusRing::setMark(this, highlight);
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    for (int r = 0; r < kRowCount; ++r) {
        const Vec2 p = rowPosition(r);
        RvLabel* name = RvLabel::create(text(kRowNames[r]), kFontSize, eng::Size::ZERO, TextHAlignment::LEFT,
                                        TextVAlignment::CENTER, RvLabel::getLanguageFontName());
        if (name) {
            name->setTextColor(textColor);
            name->setAnchorPoint(Vec2(0, 0.5f));
            name->setPosition(p);
            addChild(name);
        }
        values[r] = RvLabel::create("", kFontSize, eng::Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                    RvLabel::getLanguageFontName());
        if (values[r]) {
            values[r]->setTextColor(textColor);
            values[r]->setPosition(p + Vec2(620, 0));
            addChild(values[r]);
        }
        for (int dir : {-1, 1}) {
            RvTextButton* b = RvTextButton::create(dir < 0 ? "<" : ">", [this, r, dir](Ref*) {
                select(r);
                change(r, dir);
            }, kFontSize, eng::Size(90, kRowHeight - 14));
            if (!b) continue;
            b->setPosition(p + Vec2(dir < 0 ? 460 : 780, 0));
            menu->addChild(b);
            (dir < 0 ? lessButtons : moreButtons)[r] = b;
        }
    }
    okButton = RvTextButton::create(text("确定"), [this](Ref*) { runLeave(); }, 35, eng::Size(299, 94));
    if (okButton) {
        okButton->setPosition(win.width * 0.5f, 90);
        menu->addChild(okButton);
    }
    refresh();
    return true;
}

void CrosshairBoard::onEnter() {
    KelDialog::onEnter();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, Event* event) {
        switch (code) {
            case KeyCode::KEY_UP_ARROW: select((selected + kRowCount - 1) % kRowCount); break;
            case KeyCode::KEY_DOWN_ARROW:
            case KeyCode::KEY_TAB: select((selected + 1) % kRowCount); break;
            case KeyCode::KEY_BACK_TAB: select((selected + kRowCount - 1) % kRowCount); break;
            case KeyCode::KEY_LEFT_ARROW: change(selected, -1); break;
            case KeyCode::KEY_RIGHT_ARROW: change(selected, 1); break;
            default: return;
        }
        // The board is modal: the screen below never sees its keys.
        if (event) event->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode code, Event* event) {
        if (code != KeyCode::KEY_ENTER) return;
        if (event) event->stopPropagation();
        RefPtr<KelDialog> self(this);
        runLeave();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void CrosshairBoard::select(int row) {
    if (row < 0 || row >= kRowCount) return;
    selected = row;
    refresh();
}

void CrosshairBoard::change(int row, int dir) {
    auto step = [dir](int& v, int by, int lo, int hi) { v = std::clamp(v + dir * by, lo, hi); };
    switch (row) {
        case Colour:
            options.colour = (options.colour + dir + CrosshairOptions::kColourCount) % CrosshairOptions::kColourCount;
            break;
        case Size:
            step(options.size, CrosshairOptions::kSizeStep, CrosshairOptions::kMinSize, CrosshairOptions::kMaxSize);
            break;
        case Thickness: step(options.thickness, 1, 0, CrosshairOptions::kMaxThickness); break;
        case Gap: step(options.gap, CrosshairOptions::kGapStep, 0, CrosshairOptions::kMaxGap); break;
        case Outline: options.outline = !options.outline; break;
        case Dot: options.dot = !options.dot; break;
        case HudOpacity:
            step(options.hudOpacity, CrosshairOptions::kHudOpacityStep, CrosshairOptions::kMinHudOpacity, 100);
            break;
        case HighContrast: options.highContrast = !options.highContrast; break;
        default: return;
    }
    options.save();
    refresh();
}

void CrosshairBoard::refresh() {
    auto onOff = [](bool b) { return text(b ? "开" : "关"); };
    const std::string shown[kRowCount] = {
        text(kColourNames[options.colour]),
        number("%d%%", options.size),
        options.thickness == 0 ? text("图片") : number("%d", options.thickness),
        number("%d", options.gap),
        onOff(options.outline),
        onOff(options.dot),
        number("%d%%", options.hudOpacity),
        onOff(options.highContrast),
    };
    for (int r = 0; r < kRowCount; ++r)
        if (values[r]) values[r]->setString(shown[r]);
    if (highlight) highlight->setPosition(rowPosition(selected) - Vec2(20, (kRowHeight - 8) * 0.5f));
    rebuildPreview();
}

void CrosshairBoard::rebuildPreview() {
    if (preview) preview->removeFromParent();
    const eng::Size win = Director::getInstance()->getWinSize();
    preview = Node::create();
    preview->setPosition(win.width * 0.75f, win.height * 0.5f);
    addChild(preview, 2);
    // The run's own HUD parts, made afresh so they read the options as a run does.
    if (ScoreNode* score = ScoreNode::create(nullptr)) {
        score->addScore(1250);
        score->setPosition(0, 300);
        preview->addChild(score);
    }
    if (DownTimeNode* clock = DownTimeNode::create(nullptr)) {
        clock->setPosition(300, 220);
        preview->addChild(clock);
    }
    previewAim = AimNode::create(nullptr);
    if (previewAim) preview->addChild(previewAim);
}
