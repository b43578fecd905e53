#include "scene/PadBoard.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "data/PadAim.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/ui/Menu.h"
#include "scene/GameSettingLayer.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

const char* const kRowNames[PadBoard::kRowCount] = {"摇杆灵敏度", "死区", "响应曲线", "陀螺仪", "陀螺仪灵敏度"};
constexpr float kRowHeight = 90.f;
constexpr float kFontSize = 42.f;

// Where each row keeps its value, its step and its bounds (in stored units).
struct RowSetting {
    UserDataType key;
    int step, lo, hi;
};
const RowSetting kSettings[PadBoard::kRowCount] = {
    {PadStickSensitivity, 1, 1, 100},
    {PadDeadZone, 5, 0, 50},
    {PadCurve, 1, 5, 40},
    {GyroOn, 1, 0, 1},
    {GyroSensitivity, 1, 1, 100},
};

std::string text(const char* key) { return LanguageService::getInstance()->getText(key); }

std::string tenths(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return buf;
}

}  // namespace

PadBoard* PadBoard::create() { return eng::createWith<PadBoard>(&PadBoard::init); }

Vec2 PadBoard::rowPosition(int row) const {
    const eng::Size win = Director::getInstance()->getWinSize();
    const float top = win.height * 0.5f + (kRowCount - 1) * kRowHeight * 0.5f + 40;
    return Vec2(win.width * 0.5f - 430, top - row * kRowHeight);
}

bool PadBoard::init() {
    if (!KelDialog::init()) return false;
    backCloses = true;
    const eng::Size win = Director::getInstance()->getWinSize();
    const Color4B textColor = GameSettingLayer::getTextColor();
    createGameBackground(true, true);

    const bool night = GlobalData::getInstance()->getNight();
    const Color4B ground = night ? Color4B(0, 0, 0, 215) : Color4B(244, 244, 244, 215);
    if (LayerColor* band = LayerColor::create(ground, win.width, 150)) {
        band->setPosition(0, win.height - 165);
        addChild(band);
    }
    RvLabel* title = RvLabel::create(text("手柄与陀螺仪"), 60, eng::Size::ZERO, TextHAlignment::CENTER,
                                     TextVAlignment::CENTER, RvLabel::getLanguageFontName());
    if (title) {
        title->setTextColor(textColor);
        title->setPosition(win.width * 0.5f, win.height - 90);
        addChild(title, 1);
    }
    if (LayerColor* panel = LayerColor::create(ground, 980, kRowCount * kRowHeight + 60)) {
        panel->setPosition(rowPosition(kRowCount - 1) - Vec2(60, kRowHeight * 0.5f + 30));
        addChild(panel);
    }
    highlight = LayerColor::create(Color4B(textColor.r, textColor.g, textColor.b, 50), 900, kRowHeight - 8);
    if (highlight) addChild(highlight);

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
            values[r]->setPosition(p + Vec2(680, 0));
            addChild(values[r]);
        }
        for (int dir : {-1, 1}) {
            RvTextButton* b = RvTextButton::create(dir < 0 ? "<" : ">", [this, r, dir](Ref*) {
                select(r);
                change(r, dir);
            }, kFontSize, eng::Size(90, kRowHeight - 14));
            if (!b) continue;
            b->setPosition(p + Vec2(dir < 0 ? 530 : 830, 0));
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

void PadBoard::onEnter() {
    KelDialog::onEnter();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, Event* event) {
        switch (code) {
            case KeyCode::KEY_UP_ARROW: select((selected + kRowCount - 1) % kRowCount); break;
            case KeyCode::KEY_DOWN_ARROW:
            case KeyCode::KEY_TAB: select((selected + 1) % kRowCount); break;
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

void PadBoard::select(int row) {
    if (row < 0 || row >= kRowCount) return;
    selected = row;
    refresh();
}

void PadBoard::change(int row, int dir) {
    if (row < 0 || row >= kRowCount) return;
    const RowSetting& s = kSettings[row];
    UserData* store = UserData::getInstance();
    // A stored value out of range (an older or hand-edited file) steps from its bound.
    const int now = std::clamp(store->getValue(s.key), s.lo, s.hi);
    store->setValue(s.key, row == Gyro ? 1 - now : std::clamp(now + dir * s.step, s.lo, s.hi));
    refresh();
}

void PadBoard::refresh() {
    UserData* store = UserData::getInstance();
    char zone[16];
    std::snprintf(zone, sizeof zone, "%d%%",
                  static_cast<int>(padaim::deadZone(store->getValue(PadDeadZone)) * 100 + 0.5f));
    const std::string shown[kRowCount] = {
        tenths(padaim::stickSensitivity(store->getValue(PadStickSensitivity))),
        zone,
        tenths(padaim::curve(store->getValue(PadCurve))),
        text(store->getValue(GyroOn) != 0 ? "开" : "关"),
        tenths(padaim::gyroSensitivity(store->getValue(::GyroSensitivity))),
    };
    for (int r = 0; r < kRowCount; ++r)
        if (values[r]) values[r]->setString(shown[r]);
    if (highlight) highlight->setPosition(rowPosition(selected) - Vec2(20, (kRowHeight - 8) * 0.5f));
}
