/*
 * Shows a run's lives as pairs of sprites, a full heart stacked on an empty one, and keeps them in
 * step with the session. The count lives in the session's state: loseLife goes through the
 * session's rules, and the LifeLost event that comes back plays the sound and redraws the hearts.
 */
#include "scene/games/LifeNode.h"

#include "engine/core/Director.h"
#include "effect/MusicManager.h"
#include "engine/render/Sprite.h"
#include "data/GlobalData.h"
#include "scene/CrosshairOptions.h"

using namespace eng;

LifeNode* LifeNode::create(RunSessionPtr session) {
    return createAutoreleased<LifeNode>([&](LifeNode* n) {
        if (!session) {
            RunConfig own = GlobalData::getInstance()->makeRunConfig();
            own.hasLives = true;
            session = std::make_shared<RunSession>(own);
        }
        // init reads the session's config and subscribes to its events, so the session has to be
        // in place first.
        n->session = session;
        return n->init();
    });
}

// The listener captures this, and a shared session can outlive the node, so the subscription must
// end here.
LifeNode::~LifeNode() {
    if (session && subscription) session->events.unsubscribe(subscription);
}

bool LifeNode::init() {
    if (!Node::init()) return false;
    maxLifeNumber = session->rules.getConfig().lives;
    const Size win = Director::getInstance()->getWinSize();
    const CrosshairOptions options = CrosshairOptions::load();
    for (int i = 0; i < maxLifeNumber; ++i) {
        Sprite* empty = Sprite::create("hp_02.png");
        Sprite* full = Sprite::create("hp_01.png");
        const float w = empty->getContentSize().width;
        // The last heart's centre lies 50 plus half a heart from the right edge, the others 65
        // apart to its left: with three lives the offsets are -130, -65 and 0.
        const Vec2 p(win.width - 50 - w / 2 - (maxLifeNumber - 1) * 65.f + i * 65.f, win.height - 140);
        empty->setPosition(p);
        full->setPosition(p);
        if (options.hudOpacity != 100) {
            empty->setOpacity(options.hud(255));
            full->setOpacity(options.hud(255));
        }
        addChild(empty, 0);
        addChild(full, 1);
        emptyHearts.push_back(empty);
        fullHearts.push_back(full);
    }
    subscription = session->events.subscribe([this](const RunEvent& e) {
        if (e.type != RunEventType::LifeLost) return;
        MusicManager::getInstance()->playEffect(EffectType::LoseLife);
        refreshLifeUI();
    });
    refreshLifeUI();
    // One life and a countdown say enough; the hearts stay hidden.
    setVisible(false);
    return true;
}

void LifeNode::refreshLifeUI() {
    // Heart i is full while i < lives: with 2 lives out of 3, index 2 shows just its empty sprite.
    for (size_t i = 0; i < fullHearts.size(); ++i) fullHearts[i]->setVisible(static_cast<int>(i) < session->state.lives);
}

void LifeNode::loseLife() { session->rules.loseLife(session->state, session->events); }

void LifeNode::recover() {
    session->rules.restoreLives(session->state);
    // restoreLives is not handed the events, so the hearts are redrawn directly.
    refreshLifeUI();
}
