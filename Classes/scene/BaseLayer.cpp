/*
 * Gives screens and boards an action player and helpers that register their entry and exit
 * animations with it. The background squares and the back button join its lists, and
 * gotoSceneWithAction plays the exit before the router changes the screen. init must have run
 * first, since these helpers use actionPlayer unchecked. Presses that come from a key go through
 * pressButton, which applies the conditions of a click; SceneBaseLayer feeds it the back key.
 */
#include "scene/BaseLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "data/GlobalData.h"
#include "effect/MusicPlayerNode.h"
#include "scene/SceneRouter.h"
#include "scene/games/GameMap.h"
#include "scene/games/GameMapSquares.h"
#include "util/ActionPlayerNode.h"
#include "view/RvScaleButton.h"

using namespace eng;

bool BaseLayer::init() {
    if (!Layer::init()) return false;
    actionPlayer = ActionPlayerNode::create();
    addChild(actionPlayer);
    return true;
}

void BaseLayer::addBackgroundWithColor(const Color4B& color) {
    backgroundColorNode = LayerColor::create(color);
    addChild(backgroundColorNode, -10);
}

void BaseLayer::addGlobalBackground() {
    if (GlobalData::getInstance()->getNight())
        addBackgroundWithColor(Color4B(0, 0, 0, 255));
    else
        addBackgroundWithColor(Color4B(244, 244, 244, 255));
}

GameMap* BaseLayer::createGameBackground(bool withSquares, bool fadeInSoon) {
    addGlobalBackground();
    GameMap* map = GameMap::create();
    if (!map) {
        log("BaseLayer: the play map could not be created");
        return nullptr;
    }
    addChild(map, -5);
    if (withSquares) {
        map->createSpaceSquares();
        // The lists hold the squares so a late callback never meets a freed node.
        RefPtr<GameMapSquares> squares = map->getGameMapSquares();
        if (squares) {
            if (fadeInSoon) squares->fadeInSoon();
            // The same fade serves both ways: true when the screen appears, false when it leaves.
            actionPlayer->appearFunctions.push_back(FunctionInfo{[squares] { squares->runFadeAction(true); }, 0});
            actionPlayer->disappearFunctions.push_back(FunctionInfo{[squares] { squares->runFadeAction(false); }, 0});
        }
    }
    return map;
}

RvScaleButton* BaseLayer::createBackButton(const MenuItem::Callback& onBack) {
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 10);
    MenuItem::Callback action = onBack;
    // An empty callback means the button takes this layer off its parent.
    if (!action) action = [this](Ref*) { removeFromParent(); };
    RvScaleButton* button = RvScaleButton::create("btn_back.png", action);
    menu->addChild(button);
    const Size win = Director::getInstance()->getWinSize();
    // The content size does not include the scale, so the drawn width needs both.
    const float width = button->getContentSize().width * button->getScaleX();
    // A quarter of the width beyond 1920 is added to the left margin: the centre lies at 30 plus
    // half the button at 1920, and at 130 plus half the button at 2320.
    button->setPosition((win.width - 1920.f) * 0.25f + 30.f + width * 0.5f, win.height - 100.f);
    actionPlayer->moveNodes[MoveTypeLeft].push_back(ActionNodeInfo{button, 0, false});
    backButton = button;
    return button;
}

bool BaseLayer::pressButton(MenuItem* item) {
    if (!item || !item->isEnabled() || !item->isRunning()) return false;
    // A hidden parent hides the button while the button's own flag stays true, so the whole chain
    // up to the root is checked.
    for (Node* n = item; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // An item whose parent is no Menu skips this test and can still be activated.
    auto* menu = dynamic_cast<Menu*>(item->getParent());
    if (menu && !menu->isEnabled()) return false;
    // The button's action may drop the last reference to it (or to this screen).
    RefPtr<MenuItem> keep(item);
    item->activate();
    return true;
}

bool BaseLayer::pressBackButton() {
    // The default back action removes this very layer, so it is held until the press has returned.
    RefPtr<BaseLayer> self(this);
    return pressButton(backButton);
}

void BaseLayer::gotoSceneWithAction(SceneType type) {
    // The switch waits in the callback; calling the router directly would cut off the exit
    // animation.
    actionPlayer->runDisappearAction([type] { sceneRouter()->gotoScene(type); }, 0.f);
}

void SceneBaseLayer::onEnter() {
    BaseLayer::onEnter();
    enableKeyboard();
}

void SceneBaseLayer::onExit() {
    // Keys must not reach a screen that has left; onEnter enables the keyboard again if it comes
    // back.
    getEventDispatcher()->removeEventListenersForTarget(this);
    BaseLayer::onExit();
}

void SceneBaseLayer::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::KEY_BACK) pressBackButton();
}

void SceneBaseLayer::playSceneBackgroundMusic(int musicType) {
    // The plain int is checked before the cast, so only values from MusicMenu to MusicNone become
    // a MusicType.
    if (musicType < MusicMenu || musicType > MusicNone) {
        log("SceneBaseLayer: unknown music type %d", musicType);
        return;
    }
    if (MusicPlayerNode* n = MusicPlayerNode::create(static_cast<MusicType>(musicType))) addChild(n);
}
