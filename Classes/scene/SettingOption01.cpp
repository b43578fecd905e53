/*
 * Lets the player place and size the two shoot buttons of a run. A drag or tap on either sprite
 * goes through its AdjustShootButton, which checks the change and writes it to NewShootPointData
 * at once, so the sprites just mirror that store and nothing is left to save on closing. The two
 * sides are tied together: each holds the other's sprite for the distance check and reads the
 * other's size index before switching itself off. Reset restores the store first and then redraws
 * both sides from it.
 */
#include "scene/SettingOption01.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/LanguageService.h"
#include "data/NewShootPointData.h"
#include "scene/GameSettingLayer.h"
#include "scene/SettingOptionMenu.h"
#include "view/RvTextButton.h"
#include "view/GLMoveSprite.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {
const int kSizeSteps = 5;
// The highest index the tap cycle can reach, so it has to stay kSizeSteps - 1.
const int kLargestStep = 4;
// The size scales (1.2 and the like) are not exact in binary; without this
// slack a drop exactly on a boundary would be refused.
const float kSlack = 1e-3f;
}  // namespace

// --- one editable shoot button ---------------------------------------------

SettingOption01::AdjustShootButton* SettingOption01::AdjustShootButton::create(bool isLeft) {
    return eng::createWith<AdjustShootButton>(&AdjustShootButton::initWithSide, isLeft);
}

bool SettingOption01::AdjustShootButton::initWithSide(bool isLeft) {
    if (!Node::init()) return false;
    side = isLeft ? 0 : 1;
    shootBtnSprite = GLMoveSprite::create("btn_shoot.png");
    if (!shootBtnSprite) return false;
    // Provisional: refreshShootBtnFromData below replaces it with the stored scale.
    shootBtnSprite->setScale(0.8f);
    shootBtnSprite->setMoveEndfunc([this] { adjustShootBtnPosition(); });
    shootBtnSprite->setTouchFunc([this] { offsetShootBtnSize(); });
    addChild(shootBtnSprite);
    refreshShootBtnFromData();
    return true;
}

void SettingOption01::AdjustShootButton::refreshShootBtnFromData() {
    shootBtnSprite->setPosition(NewShootPointData::getInstance()->getShootPoint(side));
    updateBtnSize();
}

void SettingOption01::AdjustShootButton::updateBtnSize() {
    float scale = 1, opacity = 255;
    NewShootPointData::getInstance()->getShootButtonSizeRate(side, scale, opacity);
    shootBtnSprite->setScale(scale);
    // The float has to lie within 0 to 255 here, as converting a value outside the target's range
    // is undefined.
    shootBtnSprite->setOpacity(static_cast<uint8_t>(opacity));
}

void SettingOption01::AdjustShootButton::offsetShootBtnSize() {
    NewShootPointData* data = NewShootPointData::getInstance();
    // The index wraps: from step 4, (4 + 1) % 5 gives 0, the off step. If the other side is
    // already at 0, this one goes on to 1 instead.
    int next = (data->getShootButtonSizeIndex(side) + 1) % kSizeSteps;
    // One shoot button always stays on.
    if (next == 0 && data->getShootButtonSizeIndex(1 - side) == 0) next = 1;
    data->changeShootButtonSizeIndex(side, next);
    updateBtnSize();
}

void SettingOption01::AdjustShootButton::adjustShootBtnPosition() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 p = shootBtnSprite->getPosition();
    // The slack widens the allowed area a little: with a half width of 96 in a window 1920 wide, x
    // may run from 95.999 to 1824.001.
    const float r = shootBtnSprite->getFactSize().width / 2 - kSlack;
    bool accepted = p.x >= r && p.x <= win.width - r && p.y >= r && p.y <= win.height - r;
    // Without a linked partner only the window bounds are checked.
    if (accepted && anotherShootBtnSprite) {
        float largest = 1, opacity = 255;
        NewShootPointData::calculateSizeRate(kLargestStep, largest, opacity);
        // Apart even when both are at the largest size.
        const float minDistance = shootBtnSprite->getContentSize().width * largest;
        accepted = p.distance(anotherShootBtnSprite->getPosition()) + kSlack >= minDistance;
    }
    if (accepted)
        NewShootPointData::getInstance()->changeShootPoint(side, p);
    else
        shootBtnSprite->setPosition(shootBtnSprite->getLastPoint());
}

// --- the editor ------------------------------------------------------------

SettingOption01* SettingOption01::create() {
    return eng::createWith<SettingOption01>(&SettingOption01::init);
}

bool SettingOption01::init() {
    if (!KelDialog::init()) return false;
    addGlobalBackground();
    leftButton = AdjustShootButton::create(true);
    rightButton = AdjustShootButton::create(false);
    if (!leftButton || !rightButton) {
        log("SettingOption01: the shoot buttons could not be made");
        return false;
    }
    addChild(leftButton);
    addChild(rightButton);
    // Linked only now because both sprites must exist. Their positions can be compared directly
    // since neither parent node is moved from its origin here.
    leftButton->setAnotherShootBtnSprite(rightButton->getShootBtnSprite());
    rightButton->setAnotherShootBtnSprite(leftButton->getShootBtnSprite());

    optionMenu = SettingOptionMenu::create([this](Ref*) {
        NewShootPointData::getInstance()->restoreDefault();
        leftButton->refreshShootBtnFromData();
        rightButton->refreshShootBtnFromData();
    });
    if (optionMenu) addChild(optionMenu);
    initDescription();
    return true;
}

void SettingOption01::initDescription() {
    const Size win = Director::getInstance()->getWinSize();
    LanguageService* lang = LanguageService::getInstance();
    const std::string text = lang->getText("按住射击按扭移动位置") + "\n" + lang->getText("点击射击按扭改变大小");
    descriptionLabel = RvLabel::create(text, 55, Size(win.width, 0), TextHAlignment::CENTER, TextVAlignment::TOP,
                                       RvLabel::getLanguageFontName());
    if (!descriptionLabel) return;
    descriptionLabel->setTextColor(GameSettingLayer::getTextColor());
    descriptionLabel->setPosition(win.width / 2, win.height / 2 + 340);
    addChild(descriptionLabel);
}

void SettingOption01::onKeyBack() {
    // Going through the confirm button also refreshes the settings dialog's selector, which a bare
    // runLeave would skip.
    if (optionMenu) pressButton(optionMenu->getConfirmButton());
}
