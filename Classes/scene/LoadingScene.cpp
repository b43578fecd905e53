/*
 * Shows the loading picture, then from a delayed callback loads the resources and opens either the
 * requested run or the home screen.
 */
#include "scene/LoadingScene.h"

#include <algorithm>

#include "data/RunModes.h"
#include "scene/GameEvents.h"
#include "scene/SceneRouter.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"

using namespace eng;

LoadingScene* LoadingScene::create() {
    return createWith<LoadingScene>(&LoadingScene::init);
}

bool LoadingScene::init() {
    if (!BaseLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    if (Sprite* logo = Sprite::create("loading.png")) {
        const Size s = logo->getContentSize();
        // The larger ratio covers the window and lets the rest overhang: a 1280 by 960 picture in
        // a 1920 by 1080 window is scaled by 1.5. The size check prevents a division by zero.
        if (s.width > 0 && s.height > 0) logo->setScale(std::max(win.height / s.height, win.width / s.width));
        logo->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(logo);
    }
    scheduleOnce(
        [](float) {
            SceneRouter* m = sceneRouter();
            // Resources are loaded before either scene is requested.
            m->loadResource();
            const RunSetup::DirectRun& run = RunSetup::directRun();
            if (run.requested) {
                GameEvents::post(GameEventKind::DirectRunLoading);
                RunSetup::prepare(run.mode, run.rank);
                m->gotoScene(Game);
            } else {
                m->gotoScene(Home);
            }
        },
        kDelay, "loadingFinished");
    return true;
}
