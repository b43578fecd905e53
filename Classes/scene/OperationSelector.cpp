/*
 * Builds the panel for choosing a control scheme, with a card and an editor button for each, and
 * on platforms other than Android a row for mouse look. The state lives in UserData: a press
 * writes a value there, then refreshUI or refreshMouseLook reads it back and redraws. For the
 * mouse the travel in tenths of a centimetre leads; stepCm derives the whole centimetres and the
 * run's sensitivity from it. A DPI step also ends in stepCm, so the travel stays and the
 * sensitivity follows.
 */
#include "scene/OperationSelector.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/LanguageService.h"
#include "data/MouseSensitivity.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/core/InputTap.h"
#include "data/UserData.h"
#include "effect/MusicManager.h"
#include "engine/render/Scale9Sprite.h"
#include "scene/GameSettingLayer.h"
#include "scene/PadBoard.h"
#include "scene/SettingOption01.h"
#include "scene/SettingOption02.h"
#include "engine/ui/Menu.h"
#include "view/RvLabel.h"
#include "view/FocusRing.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {
const float kTitleMargin = 25;   // kept free right of a card's title
const int kDpis[] = {400, 800, 1000, 1200, 1600, 2400, 3200};
// The run takes sensitivities 0.1..10: about 0.5 to 50 cm at 800 DPI over 1920 pixels.
constexpr int kMinCmTenths = 5, kMaxCmTenths = 500, kCoarseTenths = 5;
// Widest the travel caption may be drawn; refreshMouseLook scales longer ones down to this.
constexpr float kCmTextWidth = 290;
constexpr float kMinSensitivity = 0.1f, kMaxSensitivity = 10.f;

// The field's width in window pixels: what one count of relative motion is measured in.
float fieldWidthPixels() {
    // Without a view the window size known to the director stands in, so the conversions still
    // have a width to work with.
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->getFrameSize().width : Director::getInstance()->getWinSize().width;
}

// Moves by entries from the one nearest to the value, so a stored number outside the table works
// too. From 900 DPI a step up gives 1000 and a step down 400, because the tie between 800 and 1000
// goes to the earlier entry.
template <size_t N>
int stepIn(const int (&table)[N], int value, int by) {
    // From the nearest entry, wrapping round.
    size_t at = 0;
    for (size_t i = 0; i < N; ++i)
        if (std::abs(table[i] - value) < std::abs(table[at] - value)) at = i;
    const int n = static_cast<int>(N);
    // The remainder of a negative number is negative in C++, hence the added n: one step down from
    // 400 is index -1, which becomes 6, or 3200. One step up from 3200 returns to 400.
    return table[((static_cast<int>(at) + by) % n + n) % n];
}

// The pattern is a translated text, so every translation must keep exactly one conversion, of the
// int kind here. Results longer than 95 bytes are cut.
std::string format(const std::string& pattern, int value) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern.c_str(), value);
    return buf;
}

// Separate from the int version because a %f conversion needs a double; callers divide by 10.0 to
// land here.
std::string format(const std::string& pattern, double value) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern.c_str(), value);
    return buf;
}

// May return null, which the callers check. The colour is taken at creation and does not follow a
// later change of style.
RvLabel* makeLabel(const std::string& text, float size) {
    RvLabel* l = RvLabel::create(text, size, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                                 RvLabel::getLanguageFontName());
    if (l) l->setTextColor(GameSettingLayer::getTextColor());
    return l;
}
}  // namespace

OperationSelector* OperationSelector::create() {
    return eng::createWith<OperationSelector>(&OperationSelector::init);
}

// Returns 0 or 1 and nothing else, which lets refreshUI use the result as an index. An unknown
// value is logged but left in the store.
int OperationSelector::getStoredScheme() {
    const int stored = UserData::getInstance()->getValue(OperationType);
    if (stored == 0 || stored == 1) return stored;
    log("OperationSelector: stored control scheme %d is unknown, using 1", stored);
    return 1;
}

bool OperationSelector::init() {
    if (!Node::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    LanguageService* lang = LanguageService::getInstance();
    // Read once for the titles and part names, so a later change shows only in a newly built
    // selector, such as the one GameSettingLayer::resetOptionSelector makes.
    const bool shootOnLeft = UserData::getInstance()->getValue(ShootOnLeft) != 0;

    // Indexed by scheme, not from left to right: scheme 0 stands on the right and scheme 1 on the
    // left.
    cardPositions = {Vec2(win.width / 2 + 50, win.height / 2), Vec2(win.width / 2 - 526, win.height / 2)};
    // Every scheme gets a null slot in advance, so a card that cannot be made leaves valid indexes
    // for refreshUI and the getters.
    customButtons.assign(kSchemeCount, nullptr);
    cards.assign(kSchemeCount, nullptr);
    titleLabels.assign(kSchemeCount, nullptr);
    partLabels.assign(kSchemeCount, {});

    Menu* cardMenu = Menu::create();
    cardMenu->setPosition(Vec2::ZERO);
    addChild(cardMenu);
    Menu* buttonMenu = Menu::create();
    buttonMenu->setPosition(Vec2::ZERO);
    addChild(buttonMenu);

    const std::string titles[kSchemeCount] = {
        "点击按扭射击", shootOnLeft ? "左侧射击，右侧瞄准" : "左侧瞄准，右侧射击"};
    const std::vector<std::string> parts[kSchemeCount] = {
        {"射击", "瞄准", "射击"},
        shootOnLeft ? std::vector<std::string>{"射击", "瞄准"} : std::vector<std::string>{"瞄准", "射击"}};
    // Offsets from the card's centre: the three names of scheme 0 fall at -122.5, 0 and 122.5, the
    // two of scheme 1 at -112.5 and 112.5.
    const Vec2 partStart[kSchemeCount] = {Vec2(-122.5f, -172), Vec2(-112.5f, -172)};
    const Vec2 partStep[kSchemeCount] = {Vec2(122.5f, 0), Vec2(225, 0)};

    for (int s = 0; s < kSchemeCount; ++s) {
        const Vec2 at = cardPositions[s];
        char picture[32];
        // The pictures count from 1, so scheme 0 uses set_option_1.png.
        std::snprintf(picture, sizeof picture, "set_option_%d.png", s + 1);
        MenuItemImage* card = MenuItemImage::create(picture, picture, [this, s](Ref*) { onCardPressed(s); });
        if (!card) {
            log("OperationSelector: card '%s' could not be made", picture);
            // Skips the whole scheme: its title, part names and editor button are not made either.
            continue;
        }
        card->setPosition(at);
        cardMenu->addChild(card);
        cards[s] = card;
        const Size cardSize = card->getContentSize();

        RvLabel* title = makeLabel(lang->getText(titles[s]), lang->isJanpanese() ? 35 : 40);
        if (title) {
            title->setAnchorPoint(Vec2(0, 0.5f));
            title->setPosition(at + Vec2(-cardSize.width / 2 + 100, cardSize.height / 2 - 45));
            // Long translations would run over the next card; shrink them to the card.
            const float room = cardSize.width - 100 - kTitleMargin;
            const float width = title->getContentSize().width;
            // On a card 540 wide the room is 415, so a title of 500 is scaled by 0.83. Shorter
            // titles keep their size.
            if (width > room && room > 0) title->setScale(room / width);
            addChild(title);
            titleLabels[s] = title;
        }
        for (size_t j = 0; j < parts[s].size(); ++j) {
            RvLabel* part = makeLabel(lang->getText(parts[s][j]), 40);
            if (!part) continue;
            part->setPosition(at + partStart[s] + partStep[s] * static_cast<float>(j));
            addChild(part);
            partLabels[s].push_back(part);
        }

        RvTextButton* custom =
            RvTextButton::create(lang->getText("自定义布局"), [this, s](Ref*) { openEditor(s); }, 35, Size(299, 94));
        if (custom) {
            custom->setPosition(at.x, at.y - 300);
            // Hidden until refreshUI, at the end of init, shows the one of the stored scheme.
            custom->setVisible(false);
            buttonMenu->addChild(custom);
            customButtons[s] = custom;
        }
    }

    selectionFrame = Scale9Sprite::create("frame.png");
    if (selectionFrame) {
        // If the first card is missing, a fixed size keeps the frame usable.
        selectionFrame->setPreferredSize(cards[0] ? cards[0]->getContentSize() : Size(540, 440));
        addChild(selectionFrame, 1);
    }
#ifndef __ANDROID__
    createMouseLook(buttonMenu);
#endif
    createPadButton(buttonMenu);
    refreshUI();
    return true;
}

void OperationSelector::createPadButton(Menu* menu) {
    const Size win = Director::getInstance()->getWinSize();
    padButton = RvTextButton::create(LanguageService::getInstance()->getText("手柄与陀螺仪"), [](Ref*) {
        if (PadBoard* board = PadBoard::create()) board->runEnter();
    }, 32, Size(380, 76));
    if (!padButton) return;
    padButton->setPosition(win.width / 2 + 730, 125);
    menu->addChild(padButton);
    // Sets the first state; from then on kControllerEvent brings the changes.
    refreshPadButton();
    // A pad plugged in or pulled while the board is up shows or hides it.
    auto* pads = EventListenerCustom::create(kControllerEvent, [this](EventCustom*) { refreshPadButton(); });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(pads, this);
}

void OperationSelector::refreshPadButton() {
    const InputTap* tap = InputTap::getInstance();
    // A gyro alone is enough to show the button, even with no controller connected.
    if (padButton) padButton->setVisible(tap->getControllerCount() > 0 || tap->hasGyro());
}

void OperationSelector::createMouseLook(Menu* menu) {
    // One line along the bottom, under the custom-layout buttons, kept left
    // of the free corner at the bottom right; the sensitivity it gives sits
    // under the travel.
    const Size win = Director::getInstance()->getWinSize();
    const float y = 125, mid = win.width / 2;
    mouseLookButton = RvTextButton::create("", [this](Ref*) { toggleMouseLook(); }, 32, Size(340, 76));
    if (mouseLookButton) {
        mouseLookButton->setPosition(mid - 680, y);
        menu->addChild(mouseLookButton);
    }
    // Places a minus and a plus button at equal distance from x, calling step with -1 or 1. The
    // step function is copied into each callback because the argument does not outlive this call.
    // If given, made receives the minus button at index 0 and the plus button at 1.
    auto buttons = [&](float x, float rowY, float half, const char* minus, const char* plus, float width,
                       const std::function<void(int)>& step, RvTextButton** made) {
        RvTextButton* pair[2] = {nullptr, nullptr};
        for (int d : {-1, 1}) {
            RvTextButton* b = RvTextButton::create(d < 0 ? minus : plus, [step, d](Ref*) { step(d); },
                                                   width > 70 ? 28 : 36, Size(width, 64));
            if (!b) continue;
            b->setPosition(x + d * half, rowY);
            menu->addChild(b);
            pair[d < 0 ? 0 : 1] = b;
            if (made) made[d > 0 ? 1 : 0] = b;
        }
        // With the keyboard the row is one stop, Left and Right step it.
        if (pair[0]) FocusRing::setStepper(pair[0], pair[0], pair[1]);
    };
    // Centred on its point, so a text of changing length stays in the middle between its two
    // buttons.
    auto label = [&](float x, float size) {
        RvLabel* l = makeLabel("", size);
        if (l) {
            l->setAnchorPoint(Vec2(0.5f, 0.5f));
            l->setPosition(x, y);
            addChild(l);
        }
        return l;
    };
    // A clear gap between the DPI's + and the travel's -.
    const float dpiX = mid - 350;
    dpiLabel = label(dpiX, 32);
    // The DPI buttons stand at mid - 470 and mid - 230, the travel's at mid - 123 and mid + 433.
    // With their widths of 70 and 64 that leaves 40 between the two pairs.
    buttons(dpiX, y, 120, "-", "+", 70, [this](int d) { stepDpi(d); }, nullptr);
    // Half cm outside, tenths next to the travel.
    const float cmX = mid + 155;
    cmLabel = label(cmX, 28);
    buttons(cmX, y, 278, "-", "+", 64, [this](int d) { stepCm(d); }, nullptr);
    // The tenths on the line below, either side of the sensitivity: Down
    // from the half-cm stop reaches them with the keys.
    buttons(cmX, y - 65, 196, "-0.1", "+0.1", 84, [this](int d) { stepCm(d, true); }, cmFineButtons);
    // Made without the label helper, which is tied to the upper line's y.
    sensitivityLabel = makeLabel("", 28);
    if (sensitivityLabel) {
        sensitivityLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        sensitivityLabel->setPosition(cmX, y - 65);
        addChild(sensitivityLabel);
    }
    // The captions were created empty; this fills them from the store.
    refreshMouseLook();
}

// Always gives a positive number, as the conversions between travel and sensitivity need one.
int OperationSelector::getMouseDpi() {
    const int dpi = UserData::getInstance()->getValue(MouseDpi);
    if (dpi > 0) return dpi;
    log("OperationSelector: stored mouse DPI %d is not usable, using 800", dpi);
    return 800;
}

// Takes the first usable source: the stored tenths, then the whole centimetres, then the travel
// worked out from the stored sensitivity. It writes nothing back, so a derived value is worked out
// anew on each call until a step stores it.
int OperationSelector::getMouseCmTenths() {
    UserData* store = UserData::getInstance();
    const int tenths = store->getValue(MouseCmTenthsPerWidth);
    if (tenths > 0) return tenths;
    if (tenths < 0) log("OperationSelector: stored mouse travel %d tenths of a cm is not usable", tenths);
    const int cm = store->getValue(MouseCmPerWidth);
    // Capped before multiplying: 35 cm gives 350 tenths, 60 cm gives 500.
    if (cm > 0) return std::min(cm, kMaxCmTenths / 10) * 10;
    const float fromSensitivity = mousesens::cmForSensitivity(store->getFloatValue(Sensitivity),
                                                              static_cast<float>(getMouseDpi()), fieldWidthPixels());
    // Rounded to the nearest tenth, so 34.56 cm becomes 346, then kept within 5 to 500.
    return std::clamp(static_cast<int>(std::lround(fromSensitivity * 10)), kMinCmTenths, kMaxCmTenths);
}

void OperationSelector::toggleMouseLook() {
    UserData* store = UserData::getInstance();
    store->setValue(MouseLook, store->getValue(MouseLook) != 0 ? 0 : 1);
    MusicManager::getInstance()->playEffect(EffectType::Operation);
    refreshMouseLook();
}

void OperationSelector::stepDpi(int by) {
    // Read before the DPI changes: with no travel stored it is derived using the DPI, and reading
    // it afterwards would give a different distance.
    const int tenths = getMouseCmTenths();
    UserData::getInstance()->setValue(MouseDpi, stepIn(kDpis, getMouseDpi(), by));
    UserData::getInstance()->setValue(MouseCmTenthsPerWidth, tenths);
    // A step of zero leaves the travel alone but recalculates the sensitivity for the new DPI and
    // refreshes the row.
    stepCm(0);
}

// With fine set, by counts tenths; otherwise it counts half centimetres. Zero only clamps and
// stores the current travel again.
void OperationSelector::stepCm(int by, bool fine) {
    int tenths = getMouseCmTenths();
    if (fine) {
        tenths += by;
    } else if (by != 0) {
        // To the next half cm that way: 34.6 goes to 35.0 or 34.5.
        const int below = tenths / kCoarseTenths * kCoarseTenths;
        // From an exact half such as 345 both directions move a full step, to 350 or 340. From 346
        // the way down first rounds up to 350, so that taking off 5 lands on 345 and not on 340.
        tenths = by > 0 ? below + kCoarseTenths * by : (below == tenths ? below : below + kCoarseTenths) + kCoarseTenths * by;
    }
    tenths = std::clamp(tenths, kMinCmTenths, kMaxCmTenths);
    UserData* store = UserData::getInstance();
    store->setValue(MouseCmTenthsPerWidth, tenths);
    // Rounded to the nearest centimetre: 346 stores 35, and the lowest travel, 5, stores 1. Zero
    // must not be stored, since getMouseCmTenths takes it as unset.
    store->setValue(MouseCmPerWidth, std::max(1, (tenths + 5) / 10));
    const float s = mousesens::sensitivityForCm(static_cast<float>(tenths) / 10.f, static_cast<float>(getMouseDpi()),
                                                fieldWidthPixels());
    // The run's sensitivity has these bounds; the cm shown is then what the bound gives.
    store->setFloatValue(Sensitivity, std::fmin(std::fmax(s, kMinSensitivity), kMaxSensitivity));
    refreshMouseLook();
}

void OperationSelector::refreshMouseLook() {
    LanguageService* lang = LanguageService::getInstance();
    UserData* store = UserData::getInstance();
    if (mouseLookButton && mouseLookButton->getCaptionLabel()) {
        char buf[96];
        // The translated pattern needs exactly one %s, filled with the translated word for on or
        // off.
        std::snprintf(buf, sizeof buf, lang->getText("鼠标视角：%s").c_str(),
                      lang->getText(store->getValue(MouseLook) != 0 ? "开" : "关").c_str());
        mouseLookButton->getCaptionLabel()->setString(buf);
    }
    if (dpiLabel) dpiLabel->setString(format(lang->getText("%d DPI"), getMouseDpi()));
    if (cmLabel) {
        cmLabel->setString(format(lang->getText("每屏宽%.1f厘米"), getMouseCmTenths() / 10.0));
        // Between the tenth buttons whatever the language.
        const float width = cmLabel->getContentSize().width;
        // A caption 580 wide is halved. The scale is set back to 1 when the text fits, so a short
        // caption does not stay small after a long one.
        cmLabel->setScale(width > kCmTextWidth ? kCmTextWidth / width : 1.f);
    }
    if (sensitivityLabel) {
        char buf[96];
        std::snprintf(buf, sizeof buf, lang->getText("灵敏度 %.2f").c_str(),
                      static_cast<double>(store->getFloatValue(Sensitivity)));
        sensitivityLabel->setString(buf);
    }
}

void OperationSelector::refreshUI() {
    const int scheme = getStoredScheme();
    // Moves the one frame to the chosen card; only that scheme's editor button is then left
    // visible.
    if (selectionFrame) selectionFrame->setPosition(cardPositions[scheme]);
    for (int s = 0; s < kSchemeCount; ++s)
        if (customButtons[s]) customButtons[s]->setVisible(s == scheme);
}

void OperationSelector::onCardPressed(int scheme) {
    // Stored first, because refreshUI takes the scheme from the store and not from the argument.
    UserData::getInstance()->setValue(OperationType, scheme);
    refreshUI();
    MusicManager::getInstance()->playEffect(EffectType::Operation);
}

void OperationSelector::openEditor(int scheme) {
    KelDialog* editor = nullptr;
    if (scheme == 0)
        editor = SettingOption01::create();
    else
        editor = SettingOption02::create();
    if (!editor) {
        log("OperationSelector: the editor of scheme %d could not be made", scheme);
        return;
    }
    // The editor goes onto the running scene, not under this node, so it stays up when the
    // selector is replaced.
    editor->runEnter();
}

// Null has two meanings here: the scheme is out of range, or its button could not be made. getCard
// and getTitleLabel work alike.
RvTextButton* OperationSelector::getCustomButton(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? customButtons[scheme] : nullptr;
}

MenuItem* OperationSelector::getCard(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? cards[scheme] : nullptr;
}

RvLabel* OperationSelector::getTitleLabel(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? titleLabels[scheme] : nullptr;
}

// Returns a copy of the list, empty for an unknown scheme; the labels themselves still belong to
// the selector.
std::vector<RvLabel*> OperationSelector::getPartLabels(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? partLabels[scheme] : std::vector<RvLabel*>{};
}

Vec2 OperationSelector::getCardPosition(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? cardPositions[scheme] : Vec2::ZERO;
}
