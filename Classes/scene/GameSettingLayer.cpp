/*
 * Builds the control settings dialog and publishes it through the static instance pointer, by
 * which its operation selector can be replaced while the dialog stays open.
 */
#include "scene/GameSettingLayer.h"

#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "scene/AimStyleSelector.h"
#include "scene/OperationSelector.h"

using namespace eng;

GameSettingLayer* GameSettingLayer::instance = nullptr;

GameSettingLayer* GameSettingLayer::create() {
    return eng::createWith<GameSettingLayer>(&GameSettingLayer::init);
}

// A newer dialog may already have taken the pointer, so an older one being destroyed clears it
// only when it still points to itself.
GameSettingLayer::~GameSettingLayer() {
    // The editors must never reach a freed dialog.
    if (instance == this) instance = nullptr;
}

bool GameSettingLayer::init() {
    if (!KelDialog::init()) return false;
    instance = this;
    createGameBackground(false, false);
    createBackButton(nullptr);
    resetOptionSelector();
    const Size win = Director::getInstance()->getWinSize();
    aimStyleSelector = AimStyleSelector::create();
    if (aimStyleSelector) {
        aimStyleSelector->setPosition(win.width * 0.75f + 150, win.height * 0.5f + 192.5f);
        addChild(aimStyleSelector);
    }
    return true;
}

void GameSettingLayer::resetOptionSelector() {
    // Null on the first call, from init. Later the old selector is detached and its pointer
    // cleared before create, which may return null.
    if (operationSelector) {
        operationSelector->removeFromParent();
        operationSelector = nullptr;
    }
    operationSelector = OperationSelector::create();
    if (operationSelector) addChild(operationSelector);
}

Color4B GameSettingLayer::getTextColor() {
    return GlobalData::getInstance()->getTextColor();
}
