/*
 * Shows which half of the screen aims and which shoots, and lets the player exchange them. The
 * stored ShootOnLeft value is the sole state: the swap button and the reset action write it and
 * then call refreshPosition, which derives both icon places and the description from it. No side
 * is cached in the class, so code that changes the value has to call refreshPosition for the
 * screen to follow.
 */
#include "scene/SettingOption02.h"

#include "engine/core/Director.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/render/Sprite.h"
#include "scene/GameSettingLayer.h"
#include "scene/SettingOptionMenu.h"
#include "view/RvTextButton.h"
#include "engine/ui/Menu.h"
#include "view/RvLabel.h"

using namespace eng;

SettingOption02* SettingOption02::create() {
    return eng::createWith<SettingOption02>(&SettingOption02::init);
}

bool SettingOption02::init() {
    if (!KelDialog::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const Color4B textColor = GameSettingLayer::getTextColor();
    addGlobalBackground();

    aimIcon = Sprite::create("aim_4.png");
    addChild(aimIcon);
    shootIcon = Sprite::create("set2_logo_shoot.png");
    addChild(shootIcon);

    divider = Sprite::create("line.png");
    divider->setPosition(win.width / 2, win.height / 2);
    const Size line = divider->getContentSize();
    if (line.width > 0 && line.height > 0) {
        // Stretches the image to 5 by 360 units whatever its own size: a 10 by 40 texture gets
        // scales 0.5 and 9. The check above avoids dividing by zero for an empty image.
        divider->setScaleX(5 / line.width);
        divider->setScaleY(360 / line.height);
    }
    divider->setColor(Color3B(textColor.r, textColor.g, textColor.b));
    addChild(divider);

    Menu* menu = Menu::create();
    // With the menu at the origin, its items can be placed in window coordinates.
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    swapButton = MenuItemImage::create("set2_btn_exchange.png", "set2_btn_exchange.png", [this](Ref*) { swapSides(); });
    const Vec2 swapAt(win.width / 2, win.height / 2 - 340);
    if (swapButton) {
        swapButton->setPosition(swapAt);
        menu->addChild(swapButton);
    }

    optionMenu = SettingOptionMenu::create([this](Ref*) {
        // Zero is the default layout: aiming left, shooting right.
        UserData::getInstance()->setValue(ShootOnLeft, 0);
        refreshPosition();
    });
    if (optionMenu) addChild(optionMenu);

    swapLabel = RvLabel::create(LanguageService::getInstance()->getText("左右置换"), 50, Size::ZERO,
                                TextHAlignment::LEFT, TextVAlignment::TOP, RvLabel::getLanguageFontName());
    if (swapLabel) {
        // White would vanish on the day background; the style's text colour reads on both.
        swapLabel->setTextColor(textColor);
        swapLabel->setPosition(swapAt - Vec2(0, 120));
        addChild(swapLabel);
    }
    initDescription();
    // Has to come last: the icons have no position and the description no text until this call,
    // which needs both icons to exist.
    refreshPosition();
    return true;
}

void SettingOption02::initDescription() {
    const Size win = Director::getInstance()->getWinSize();
    descriptionLabel = RvLabel::create("", 55, Size(win.width, 0), TextHAlignment::CENTER, TextVAlignment::TOP,
                                       RvLabel::getLanguageFontName());
    if (!descriptionLabel) return;
    descriptionLabel->setTextColor(GameSettingLayer::getTextColor());
    descriptionLabel->setPosition(win.width / 2, win.height / 2 + 340);
    addChild(descriptionLabel);
}

void SettingOption02::swapSides() {
    UserData* data = UserData::getInstance();
    // Any non-zero value counts as left, as in refreshPosition, and flips to 0.
    data->setValue(ShootOnLeft, data->getValue(ShootOnLeft) == 0 ? 1 : 0);
    refreshPosition();
}

void SettingOption02::refreshPosition() {
    const Size win = Director::getInstance()->getWinSize();
    // The centres of the two halves, 480 and 1440 in a window 1920 wide, a little below the
    // middle.
    const Vec2 left(win.width / 4, win.height / 2 - 50);
    const Vec2 right(win.width * 3 / 4, win.height / 2 - 50);
    const bool shootOnLeft = UserData::getInstance()->getValue(ShootOnLeft) != 0;
    aimIcon->setPosition(shootOnLeft ? right : left);
    shootIcon->setPosition(shootOnLeft ? left : right);
    if (descriptionLabel)
        descriptionLabel->setString(
            LanguageService::getInstance()->getText(shootOnLeft ? "左侧射击，右侧瞄准" : "左侧瞄准，右侧射击"));
}

void SettingOption02::onKeyBack() {
    if (optionMenu) pressButton(optionMenu->getConfirmButton());
}
