#include "scene/games/LifeNode.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "effect/MusicManager.h"
#include "engine/render/Sprite.h"
#include "scene/games/GameLayerBase.h"

using namespace eng;

LifeNode* LifeNode::create() {
    return createWith<LifeNode>(&LifeNode::init);
}

bool LifeNode::init() {
    if (!Node::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    for (int i = 0; i < maxLifeNumber; ++i) {
        Sprite* empty = Sprite::create("hp_02.png");
        Sprite* full = Sprite::create("hp_01.png");
        const float w = empty->getContentSize().width;
        const Vec2 p(win.width - 50 - w / 2 - (maxLifeNumber - 1) * 65.f + i * 65.f, win.height - 140);
        empty->setPosition(p);
        full->setPosition(p);
        addChild(empty, 0);
        addChild(full, 1);
        emptyHearts.push_back(empty);
        fullHearts.push_back(full);
    }
    refreshLifeUI();
    // One life and a countdown say enough; the hearts stay hidden.
    setVisible(false);
    return true;
}

void LifeNode::refreshLifeUI() {
    for (size_t i = 0; i < fullHearts.size(); ++i) fullHearts[i]->setVisible(static_cast<int>(i) < currentLifeNumber);
}

void LifeNode::loseLife() {
    if (currentLifeNumber <= 0) return;
    GameLayerBase* layer = GameLayerBase::instance;
    if (layer && layer->getGameStopped()) return;
    MusicManager::getInstance()->playEffect(EffectType::LoseLife);
    currentLifeNumber = std::max(0, currentLifeNumber - 1);
    refreshLifeUI();
}

void LifeNode::recover() {
    currentLifeNumber = maxLifeNumber;
    refreshLifeUI();
}
