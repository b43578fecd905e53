/*
 * Builds and animates the mark that ends a run. initWithType picks the two images from the end
 * type, and show centres the mark on the running scene, plays the timed sequence and calls the
 * callback as its last step.
 */
#include "scene/games/GameEndMark.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"

using namespace eng;

namespace {
// Above the session layer and anything it adds to the scene.
constexpr int kSceneZOrder = 500;
}

GameEndMark* GameEndMark::create(GameEndType type, const std::function<void()>& callback) {
    return createWith<GameEndMark>(&GameEndMark::initWithType, type, callback);
}

bool GameEndMark::initWithType(GameEndType type, const std::function<void()>& cb) {
    if (!GLNode::init()) return false;
    callback = cb;
    const char* text = "timeover_text.png";
    const char* logo = "timeover_logo.png";
    if (type == LifeOver) {
        text = "lifeover_text.png";
        logo = "lifeover_logo.png";
    } else if (type == Miss) {
        text = "miss_text.png";
        logo = "lifeover_logo.png";
    }
    textSprite = Sprite::create(text);
    textSprite->setPosition(0, 150);
    addChild(textSprite);
    logoSprite = Sprite::create(logo);
    logoSprite->setPosition(0, -100);
    // A miss still makes a logo sprite, so the pointer is set for each type, but keeps it hidden.
    logoSprite->setVisible(type != Miss);
    addChild(logoSprite);
    return true;
}

void GameEndMark::show() {
    Director* d = Director::getInstance();
    Scene* scene = d->getRunningScene();
    if (!scene) return;
    const Size win = d->getWinSize();
    setPosition(win.width * 0.5f, win.height * 0.5f);
    // A mark that already has a parent is not added again; its animation just restarts from
    // nothing below.
    if (!getParent()) scene->addChild(this, kSceneZOrder);

    setScale(0);
    setOpacity(0);
    stopAllActions();
    auto done = CallFunc::create([this] {
        // Keep the mark alive while the callback switches scenes.
        RefPtr<GameEndMark> self(this);
        if (callback) callback();
    });
    // 0.5 s in, 0.6 s held and 0.35 s out add up to the 1.45 s of kDuration, which has to follow
    // any change here.
    runAction(Sequence::create(Spawn::create(EaseBackOut::create(ScaleTo::create(0.5f, 1.1f)), FadeIn::create(0.5f)),
                               DelayTime::create(0.6f),
                               Spawn::create(ScaleTo::create(0.35f, 0.f), FadeOut::create(0.35f)), done));
}
