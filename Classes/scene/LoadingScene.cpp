#include "scene/LoadingScene.h"

#include <algorithm>

#include "RunSetup.h"
#include "SceneManager.h"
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
        if (s.width > 0 && s.height > 0) logo->setScale(std::max(win.height / s.height, win.width / s.width));
        logo->setPosition(win.width * 0.5f, win.height * 0.5f);
        addChild(logo);
    }
    scheduleOnce(
        [](float) {
            SceneManager* m = SceneManager::getInstance();
            m->loadResource();
            RunDriver* run = RunDriver::getInstance();
            if (run->directRun) {
                run->saveLoadingScreenshot();
                RunSetup::prepare(run->directMode, run->directRank);
                m->gotoScene(Game);
            } else {
                m->gotoScene(Home);
            }
        },
        kDelay, "loadingFinished");
    return true;
}
