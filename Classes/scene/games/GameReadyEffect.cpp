/*
 * Plays the countdown by chaining one-shot timers: showNumber shows a picture, then schedules
 * either itself with the next lower number or, after the GO picture, the final step that calls go
 * and removes the node. init shows the first number at once, so creating the effect starts the
 * countdown.
 */
#include "scene/games/GameReadyEffect.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "effect/MusicManager.h"
#include "engine/render/Sprite.h"

using namespace eng;

namespace {
constexpr EffectType kReadyEffect = EffectType::ReadyGame;
}

GameReadyEffect* GameReadyEffect::create(std::function<void()> go) {
    return createAutoreleased<GameReadyEffect>([&](GameReadyEffect* e) {
        e->go = go;
        return e->init();
    });
}

bool GameReadyEffect::init() {
    if (!Node::init()) return false;
    readyNumber = 3;
    showNumber();
    return true;
}

void GameReadyEffect::showNumber() {
    MusicManager::getInstance()->playEffect(kReadyEffect);
    char picture[32];
    if (readyNumber > 0)
        std::snprintf(picture, sizeof picture, "game_ready_%d.png", readyNumber);
    else
        std::snprintf(picture, sizeof picture, "game_ready_go.png");
    Sprite* number = Sprite::create(picture);
    const Size win = Director::getInstance()->getWinSize();
    number->setPosition(win.width * 0.5f, win.height * 0.5f);
    number->setOpacity(0);
    number->setScale(0.5f);
    addChild(number);
    // The stages last 0.2 s each, 0.6 s together, so a picture has removed itself before the next
    // one appears at 0.7 s.
    number->runAction(Sequence::create(Spawn::create(FadeIn::create(0.2f), EaseBackOut::create(ScaleTo::create(0.2f, 1.f))),
                                       DelayTime::create(0.2f),
                                       Spawn::create(FadeOut::create(0.2f), ScaleTo::create(0.2f, 2.f)),
                                       RemoveSelf::create()));

    if (readyNumber >= 1) {
        char key[32];
        // The number makes the key unique, as the next timer is scheduled from inside the callback
        // of the previous one.
        std::snprintf(key, sizeof key, "showNextNumber_%d", readyNumber);
        scheduleOnce(
            [this](float) {
                readyNumber -= 1;
                showNumber();
            },
            kNumberInterval, key);
    } else {
        scheduleOnce(
            [this](float) {
                // go or removeFromParent may drop the last outside reference, so this one keeps
                // the node alive until the callback ends.
                RefPtr<GameReadyEffect> self(this);
                if (go) go();
                removeFromParent();
            },
            kNumberInterval, "startGameFunc");
    }
}
