/*
 * Common ground for result screens: background, music, banner, fireworks, the rating or advert
 * check and the bottom menu. A subclass calls init() first, may then set shareAction, and calls
 * initMenu() when its own content is ready. initMenu() only queues the menu in actionPlayer, so
 * the subclass must run the appear action afterwards.
 */
#include "scene/GameOverLayerBase.h"

#include <utility>
#include <vector>

#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "effect/FirePlayer.h"
#include "platform/PlatformUtil.h"
#include "scene/SceneRouter.h"
#include "engine/ui/Menu.h"
#include "util/ActionPlayerNode.h"
#include "view/RvScaleButton.h"

using namespace eng;

Color4B GameOverLayerBase::textColor() {
    return GlobalData::getInstance()->getTextColor();
}

bool GameOverLayerBase::init() {
    if (!SceneBaseLayer::init()) return false;
    createGameBackground(true, false);
    shareAction = nullptr;
    return true;
}

void GameOverLayerBase::onEnter() {
    SceneBaseLayer::onEnter();
    PlatformUtil::getInstance()->readyShowBanner();
}

void GameOverLayerBase::onEnterTransitionDidFinish() {
    SceneBaseLayer::onEnterTransitionDidFinish();
    playSceneBackgroundMusic(0);
}

void GameOverLayerBase::onExit() {
    SceneBaseLayer::onExit();
    PlatformUtil::getInstance()->readyRemoveBanner();
}

void GameOverLayerBase::showFires(int count) {
    FirePlayer* fires = FirePlayer::create();
    if (!fires) return;
    // The negative order draws the fireworks behind the screen's labels and buttons.
    addChild(fires, -2);
    fires->play(count);
}

void GameOverLayerBase::checkRateAndAD() { advertUnlessAsked(PlatformUtil::getInstance()->checkEvaluate()); }

void GameOverLayerBase::checkRateAndAD(int ratingCount) {
    advertUnlessAsked(PlatformUtil::getInstance()->askForEvaluateIfDue(ratingCount));
}

void GameOverLayerBase::advertUnlessAsked(bool asked) {
    if (!asked)
        scheduleOnce([](float) { PlatformUtil::getInstance()->checkFullpageAD(); }, 0.2f, "checkFullpageADFunc");
}

void GameOverLayerBase::withoutOwnButtons(const std::function<void()>& capture) {
    // Remembers each button's own state, so one that was already hidden stays hidden afterwards.
    // Buttons not created yet are null and skipped. The buttons return as soon as capture() does,
    // so it has to finish its work before returning.
    std::vector<std::pair<Node*, bool>> hidden;
    for (Node* n : {static_cast<Node*>(backButton), static_cast<Node*>(shareButton),
                    static_cast<Node*>(secondButton)})
        if (n) {
            hidden.emplace_back(n, n->isVisible());
            n->setVisible(false);
        }
    capture();
    for (auto& [n, visible] : hidden) n->setVisible(visible);
}

void GameOverLayerBase::initMenu(float y, bool replay) {
    const Size win = Director::getInstance()->getWinSize();
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    // The training flag is read at the tap, not when the menu is built.
    createBackButton([](Ref*) {
        sceneRouter()->gotoScene(GlobalData::getInstance()->getTrainingMode() ? SceneType::TrainingMode
                                                                              : SceneType::Home);
    });
    shareButton = RvScaleButton::create("go_btn_share.png", [this](Ref*) {
        // Looked up at the tap, so shareAction may be set or replaced after the menu exists; while
        // it is empty the button does nothing.
        if (shareAction) shareAction();
    });
    shareButton->setPosition(win.width / 2 + 275, y + 71);
    menu->addChild(shareButton);
    secondButton = RvScaleButton::create(replay ? "go_btn_replay.png" : "go_btn_next.png",
                                         [](Ref*) { sceneRouter()->gotoScene(SceneType::Game); });
    secondButton->setTagString(replay ? "replay" : "next");
    secondButton->setSoundType(4);
    secondButton->setPosition(win.width / 2 + 625, y + 71);
    menu->addChild(secondButton);
    // The share and second buttons are the menu's children and move in with it.
    actionPlayer->moveNodes[MoveTypeBottom].push_back(ActionNodeInfo{menu, 0, false});
}
