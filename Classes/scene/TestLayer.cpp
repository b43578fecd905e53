/*
 * Offers a bare screen whose single button makes a LifeOver end mark and shows it, so the mark can
 * be seen without playing a run; the back key returns to Home.
 */
#include "scene/TestLayer.h"

#include "scene/SceneRouter.h"
#include "engine/core/Director.h"
#include "scene/games/GameEndMark.h"
#include "view/RvScaleButton.h"

using namespace eng;

TestLayer* TestLayer::create() {
    return createWith<TestLayer>(&TestLayer::init);
}

bool TestLayer::init() {
    if (!SceneBaseLayer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    RvScaleButton* button = RvScaleButton::create("go_btn_replay.png", [](Ref*) {
        // A mark that could not be created is simply skipped, and each press makes a new one.
        if (GameEndMark* mark = GameEndMark::create(LifeOver, nullptr)) mark->show();
    });
    if (button) {
        button->setPosition(win.width - 200.f, 200.f);
        menu->addChild(button);
    }
    return true;
}

void TestLayer::onKeyReleased(KeyCode code, Event*) {
    if (code == KeyCode::KEY_BACK) sceneRouter()->gotoScene(Home);
}
