/*
 * Builds the confirm and reset buttons shared by the control editors. Reset is handed straight to
 * the owner's callback, while confirm finds the editor to close by walking up the node tree, so
 * the menu needs no pointer to its owner but must be added beneath a KelDialog.
 */
#include "scene/SettingOptionMenu.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/LanguageService.h"
#include "scene/GameSettingLayer.h"
#include "engine/ui/Menu.h"
#include "scene/KelDialog.h"
#include "view/RvTextButton.h"

using namespace eng;

SettingOptionMenu* SettingOptionMenu::create(const MenuItem::Callback& onReset) {
    return eng::createWith<SettingOptionMenu>(&SettingOptionMenu::initWithReset, onReset);
}

bool SettingOptionMenu::initWithReset(const MenuItem::Callback& onReset) {
    if (!Node::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    // Taller windows push the row further from the top edge: 150 below it at height 1080, 240 at
    // height 1440.
    const float y = win.height - 150 - (win.height - 1080) / 4;
    LanguageService* lang = LanguageService::getInstance();

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    confirmButton = RvTextButton::create(lang->getText("确定"), [this](Ref*) { confirm(); }, 40, Size(180, 94));
    if (confirmButton) {
        confirmButton->setPosition(200, y);
        menu->addChild(confirmButton);
    }
    resetButton = RvTextButton::create(lang->getText("重置"), onReset, 40, Size(180, 94));
    if (resetButton) {
        resetButton->setPosition(win.width - 200, y);
        menu->addChild(resetButton);
    }
    return true;
}

void SettingOptionMenu::confirm() {
    if (GameSettingLayer::instance)
        GameSettingLayer::instance->resetOptionSelector();
    else
        log("SettingOptionMenu: no settings dialog to refresh");
    // The nearest KelDialog ancestor is the one closed. The return right after runLeave keeps the
    // walk from going on to close an outer dialog as well.
    for (Node* n = getParent(); n; n = n->getParent())
        if (auto* editor = dynamic_cast<KelDialog*>(n)) {
            editor->runLeave();
            return;
        }
    log("SettingOptionMenu: not inside an editor; nothing to close");
}
