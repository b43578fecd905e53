/*
 * Lets the player step through numbered crosshair pictures and see the chosen one. The index is
 * read from UserData in init; after that a switch advances it, writes it back and reloads the
 * preview texture, so preview and stored value move together. The second button opens a
 * CrosshairBoard for the finer options.
 */
#include "scene/AimStyleSelector.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "scene/CrosshairBoard.h"
#include "view/RvTextButton.h"

using namespace eng;

AimStyleSelector* AimStyleSelector::create() {
    return eng::createWith<AimStyleSelector>(&AimStyleSelector::init);
}

bool AimStyleSelector::init() {
    if (!Node::init()) return false;
    addChild(Sprite::create("set_board_aimstyle.png"));

    currentStyle = UserData::getInstance()->getValue(AimStyle);
    // A bad stored value is replaced in memory only; UserData keeps it until the next switch
    // writes a valid index.
    if (currentStyle < 0 || currentStyle >= kStyleCount) {
        log("AimStyleSelector: stored crosshair %d is out of range, using 0", currentStyle);
        currentStyle = 0;
    }
    previewSprite = Sprite::create("aim_0.png");
    previewSprite->setScale(0.9f);
    previewSprite->setPosition(0, 35);
    addChild(previewSprite);
    // Must follow the creation of previewSprite, whose starting picture it swaps for the one of
    // the current style.
    adjustAimStyle();

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    switchButton = RvTextButton::create(LanguageService::getInstance()->getText("切换"),
                                        [this](Ref*) { switchStyle(); }, 35, Size(299, 94));
    if (switchButton) {
        switchButton->setPosition(0, -120);
        menu->addChild(switchButton);
    }
    optionsButton = RvTextButton::create(LanguageService::getInstance()->getText("调整"), [](Ref*) {
        if (CrosshairBoard* board = CrosshairBoard::create()) board->runEnter();
    }, 35, Size(299, 94));
    if (optionsButton) {
        optionsButton->setPosition(0, -300);
        menu->addChild(optionsButton);
    }
    return true;
}

void AimStyleSelector::adjustAimStyle() {
    char picture[32];
    std::snprintf(picture, sizeof picture, "aim_%d.png", currentStyle);
    previewSprite->setTexture(picture);
}

void AimStyleSelector::switchStyle() {
    // The remainder wraps the last style to the first: with eight styles, 7 becomes 0.
    currentStyle = (currentStyle + 1) % kStyleCount;
    UserData::getInstance()->setValue(AimStyle, currentStyle);
    adjustAimStyle();
}
