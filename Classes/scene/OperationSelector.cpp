#include "scene/OperationSelector.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "effect/MusicManager.h"
#include "engine/render/Scale9Sprite.h"
#include "scene/GameSettingLayer.h"
#include "scene/SettingOption01.h"
#include "scene/SettingOption02.h"
#include "engine/ui/Menu.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {
const float kTitleMargin = 25;   // kept free right of a card's title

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
    const bool shootOnLeft = UserData::getInstance()->getValue(ShootOnLeft) != 0;

    cardPositions = {Vec2(win.width / 2 + 50, win.height / 2), Vec2(win.width / 2 - 526, win.height / 2)};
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
    const Vec2 partStart[kSchemeCount] = {Vec2(-122.5f, -172), Vec2(-112.5f, -172)};
    const Vec2 partStep[kSchemeCount] = {Vec2(122.5f, 0), Vec2(225, 0)};

    for (int s = 0; s < kSchemeCount; ++s) {
        const Vec2 at = cardPositions[s];
        char picture[32];
        std::snprintf(picture, sizeof picture, "set_option_%d.png", s + 1);
        MenuItemImage* card = MenuItemImage::create(picture, picture, [this, s](Ref*) { onCardPressed(s); });
        if (!card) {
            log("OperationSelector: card '%s' could not be made", picture);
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
            custom->setVisible(false);
            buttonMenu->addChild(custom);
            customButtons[s] = custom;
        }
    }

    selectionFrame = Scale9Sprite::create("frame.png");
    if (selectionFrame) {
        selectionFrame->setPreferredSize(cards[0] ? cards[0]->getContentSize() : Size(540, 440));
        addChild(selectionFrame, 1);
    }
    refreshUI();
    return true;
}

void OperationSelector::refreshUI() {
    const int scheme = getStoredScheme();
    if (selectionFrame) selectionFrame->setPosition(cardPositions[scheme]);
    for (int s = 0; s < kSchemeCount; ++s)
        if (customButtons[s]) customButtons[s]->setVisible(s == scheme);
}

void OperationSelector::onCardPressed(int scheme) {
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
    editor->runEnter();
}

RvTextButton* OperationSelector::getCustomButton(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? customButtons[scheme] : nullptr;
}

MenuItem* OperationSelector::getCard(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? cards[scheme] : nullptr;
}

RvLabel* OperationSelector::getTitleLabel(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? titleLabels[scheme] : nullptr;
}

std::vector<RvLabel*> OperationSelector::getPartLabels(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? partLabels[scheme] : std::vector<RvLabel*>{};
}

Vec2 OperationSelector::getCardPosition(int scheme) const {
    return scheme >= 0 && scheme < kSchemeCount ? cardPositions[scheme] : Vec2::ZERO;
}
