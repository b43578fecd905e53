/*
 * Connects a sensitivity bar to the settings and to the running game. A value chosen on the bar is
 * stored first and then passed to apply, if one was given.
 */
#include "scene/games/GameSensitivityNode.h"

#include "engine/core/Director.h"
#include "data/LanguageService.h"
#include "data/UserData.h"
#include "scene/games/GameSensivityBar.h"

using namespace eng;

GameSensitivityNode* GameSensitivityNode::create(std::function<void(float)> apply) {
    return createAutoreleased<GameSensitivityNode>([&](GameSensitivityNode* n) {
        n->apply = apply;
        return n->init();
    });
}

bool GameSensitivityNode::init() {
    if (!Node::init()) return false;
    bar = GameSensivityBar::create(
        [this](float v) {
            UserData::getInstance()->setFloatValue(Sensitivity, v);
            // The new value applies to the very next drag.
            if (apply) apply(v);
        },
        LanguageService::getInstance()->getText("灵敏度"));
    if (!bar) return false;
    const Size win = Director::getInstance()->getWinSize();
    bar->setPosition(win.width * 0.5f, win.height - 150);
    addChild(bar, 100);
    // Shows the stored value at the start; without this the bar would keep its default of 1
    // whatever the settings hold.
    bar->setCurrentSensivityValue(UserData::getInstance()->getFloatValue(Sensitivity));
    return true;
}
