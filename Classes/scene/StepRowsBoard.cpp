/*
 * Lays out a modal board of setting rows and turns arrow clicks and keys into row selection and
 * value steps. A derived board calls buildRows once its dialog is initialised, then supplies
 * change and refresh, which hold the actual values; this class keeps just the widgets and the
 * selected row. Selecting a row calls refresh, so the derived refresh is the place to set the
 * value texts and call placeHighlight. Labels and arrows sit in vectors indexed by row, where a
 * null entry marks a widget that could not be made.
 */
#include "scene/StepRowsBoard.h"

#include <string>

#include "data/GlobalData.h"
#include "data/LanguageService.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Layer.h"
#include "engine/ui/Menu.h"
#include "scene/GameSettingLayer.h"
#include "view/FocusRing.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {
constexpr float kFontSize = 42.f;

std::string text(const char* key) { return LanguageService::getInstance()->getText(key); }
}  // namespace

Vec2 StepRowsBoard::rowPosition(int row) const {
    const eng::Size win = Director::getInstance()->getWinSize();
    // Centres the block of rows 40 above the window's middle. Three rows of height 100 in a window
    // 1080 high get top = 540 + 100 + 40 = 680, so their centres lie at 680, 580 and 480.
    const float top = win.height * 0.5f + static_cast<float>(rowCount() - 1) * layout.rowHeight * 0.5f + 40;
    return Vec2(win.width * layout.leftFraction + layout.leftOffset, top - static_cast<float>(row) * layout.rowHeight);
}

bool StepRowsBoard::buildRows(const char* titleKey, const std::vector<const char*>& rowNameKeys, const Layout& l) {
    // The layout and the values vector must be set before anything is placed: rowPosition reads
    // the one, and rowCount is the size of the other.
    layout = l;
    const size_t rows = rowNameKeys.size();
    values.assign(rows, nullptr);
    lessButtons.assign(rows, nullptr);
    moreButtons.assign(rows, nullptr);
    backCloses = true;
    const eng::Size win = Director::getInstance()->getWinSize();
    const Color4B textColor = GameSettingLayer::getTextColor();
    // The play field behind, so what the rows change looks as it will in a run.
    createGameBackground(true, true);

    RvLabel* title = RvLabel::create(text(titleKey), 60, eng::Size::ZERO, TextHAlignment::CENTER,
                                     TextVAlignment::CENTER, RvLabel::getLanguageFontName());
    if (title) {
        title->setTextColor(textColor);
        title->setPosition(win.width * 0.5f, win.height - 90);
        addChild(title, 1);
    }
    // The rows on a calm panel of the style's ground, and a band under the title.
    const bool night = GlobalData::getInstance()->getNight();
    const Color4B ground = night ? Color4B(0, 0, 0, 215) : Color4B(244, 244, 244, 215);
    if (LayerColor* panel = LayerColor::create(ground, l.panelWidth, static_cast<float>(rows) * l.rowHeight + 60)) {
        // Measured from the last row, the lowest one, leaving 30 spare above and below the rows.
        // Three rows of height 100 give a panel 360 high; with the last row at 480 it runs from
        // 400 to 760.
        panel->setPosition(rowPosition(rowCount() - 1) - Vec2(60, l.rowHeight * 0.5f + 30));
        addChild(panel);
    }
    if (LayerColor* band = LayerColor::create(ground, win.width, 150)) {
        band->setPosition(0, win.height - 165);
        addChild(band);
    }
    highlight = LayerColor::create(Color4B(textColor.r, textColor.g, textColor.b, 50), l.highlightWidth, l.rowHeight - 8);
    if (highlight) {
        addChild(highlight);
        // Up and Down pick the row, Left and Right step it: the focus ring shows the row.
        FocusRing::setMark(this, highlight);
    }

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    for (int r = 0; r < rowCount(); ++r) {
        const Vec2 p = rowPosition(r);
        RvLabel* name = RvLabel::create(text(rowNameKeys[static_cast<size_t>(r)]), kFontSize, eng::Size::ZERO,
                                        TextHAlignment::LEFT, TextVAlignment::CENTER, RvLabel::getLanguageFontName());
        if (name) {
            name->setTextColor(textColor);
            name->setAnchorPoint(Vec2(0, 0.5f));
            name->setPosition(p);
            addChild(name);
        }
        // Left empty here: buildRows does not call refresh, so the derived board has to do it
        // before values show.
        RvLabel* value = RvLabel::create("", kFontSize, eng::Size::ZERO, TextHAlignment::CENTER,
                                         TextVAlignment::CENTER, RvLabel::getLanguageFontName());
        if (value) {
            value->setTextColor(textColor);
            value->setPosition(p + Vec2(l.valueX, 0));
            addChild(value);
        }
        values[static_cast<size_t>(r)] = value;
        for (int dir : {-1, 1}) {
            RvTextButton* b = RvTextButton::create(dir < 0 ? "<" : ">", [this, r, dir](Ref*) {
                // Selecting first moves the highlight to the clicked row, even if the keys had
                // left it on another one.
                select(r);
                change(r, dir);
            }, kFontSize, eng::Size(90, l.rowHeight - 14));
            // The slot keeps the null set by assign, so getArrow can return null for this row.
            if (!b) continue;
            b->setPosition(p + Vec2(dir < 0 ? l.lessX : l.moreX, 0));
            menu->addChild(b);
            (dir < 0 ? lessButtons : moreButtons)[static_cast<size_t>(r)] = b;
        }
    }
    okButton = RvTextButton::create(text("确定"), [this](Ref*) { runLeave(); }, 35, eng::Size(299, 94));
    if (okButton) {
        okButton->setPosition(win.width * 0.5f, 90);
        menu->addChild(okButton);
    }
    return true;
}

void StepRowsBoard::onEnter() {
    KelDialog::onEnter();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode code, Event* event) {
        const int n = rowCount();
        // Guards the modulo below, since % 0 is undefined.
        if (n == 0) return;
        switch (code) {
            // Adding n before the modulo keeps the result from going negative: from row 0 of 4, (0
            // + 4 - 1) % 4 gives 3, the last row.
            case KeyCode::KEY_UP_ARROW: select((selected + n - 1) % n); break;
            case KeyCode::KEY_DOWN_ARROW:
            case KeyCode::KEY_TAB: select((selected + 1) % n); break;
            case KeyCode::KEY_BACK_TAB: select((selected + n - 1) % n); break;
            case KeyCode::KEY_LEFT_ARROW: change(selected, -1); break;
            case KeyCode::KEY_RIGHT_ARROW: change(selected, 1); break;
            // Other keys return before stopPropagation and so stay available to further listeners.
            default: return;
        }
        // The board is modal: the screen below never sees its keys.
        if (event) event->stopPropagation();
    };
    keys->onKeyReleased = [this](KeyCode code, Event* event) {
        if (code != KeyCode::KEY_ENTER) return;
        if (event) event->stopPropagation();
        // Holds a reference so the board outlives runLeave even if leaving drops its last other
        // owner.
        RefPtr<KelDialog> self(this);
        runLeave();
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
}

void StepRowsBoard::select(int row) {
    // An index outside the rows leaves the selection as it was, and refresh is not called.
    if (row < 0 || row >= rowCount()) return;
    selected = row;
    refresh();
}

void StepRowsBoard::setValueText(int row, const std::string& shown) {
    if (row < 0 || row >= rowCount()) return;
    if (RvLabel* l = values[static_cast<size_t>(row)]) l->setString(shown);
}

void StepRowsBoard::placeHighlight() {
    // The bar is 8 lower than a row, so half its own height is taken off to centre it: for rows of
    // 100, it starts 46 below the row's centre.
    if (highlight) highlight->setPosition(rowPosition(selected) - Vec2(20, (layout.rowHeight - 8) * 0.5f));
}
