#include "scene/BaseLayer.h"

#include "base/Log.h"
#include "core/Director.h"
#include "core/EventDispatcher.h"
#include "data/GlobalData.h"
#include "effect/MusicPlayerNode.h"
#include "util/ActionPlayerNode.h"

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

void SceneBaseLayer::onEnter() {
    BaseLayer::onEnter();
    enableKeyboard();
}

void SceneBaseLayer::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    BaseLayer::onExit();
}

void SceneBaseLayer::onKeyReleased(KeyCode, Event*) {}

void SceneBaseLayer::playSceneBackgroundMusic(int musicType) {
    if (musicType < MusicMenu || musicType > MusicNone) {
        log("SceneBaseLayer: unknown music type %d", musicType);
        return;
    }
    if (MusicPlayerNode* n = MusicPlayerNode::create(static_cast<MusicType>(musicType))) addChild(n);
}
