#include "scene/KelDialog.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"

using namespace eng;

KelDialog* KelDialog::create() {
    return eng::createWith<KelDialog>(&KelDialog::init);
}

void KelDialog::runEnter() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("KelDialog: no running scene to open on");
        return;
    }
    if (getParent()) return;
    scene->addChild(this);
}

void KelDialog::runLeave() { removeFromParent(); }

KelDialog* KelDialog::topOn(Scene* scene, bool visibleOnly) {
    if (!scene) return nullptr;
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* board = dynamic_cast<KelDialog*>(*it);
        if (board && (!visibleOnly || board->isVisible())) return board;
    }
    return nullptr;
}

void KelDialog::addGrayLayer() { addChild(LayerColor::create(Color4B(0, 0, 0, 200))); }

void KelDialog::onKeyBack() {
    if (backCloses)
        runLeave();
    else
        pressBackButton();
}

void KelDialog::onEnter() {
    BaseLayer::onEnter();
    EventDispatcher* ed = getEventDispatcher();
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [](Touch*, Event*) { return true; };
    ed->addEventListenerWithSceneGraphPriority(touch, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) {
        if (code != KeyCode::KEY_BACK) return;
        // The board is in front and modal: the back key is its own, closing it
        // or not; the screen below (home quits on it) never sees it.
        if (event) event->stopPropagation();
        // Closing may drop the last reference to the dialog.
        RefPtr<KelDialog> self(this);
        onKeyBack();
    };
    ed->addEventListenerWithSceneGraphPriority(keys, this);
    // Nothing below a board hovers or scrolls either; leaving the window still reaches everyone.
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseMove = [](EventMouse* e) { e->stopPropagation(); };
    mouse->onMouseScroll = [](EventMouse* e) { e->stopPropagation(); };
    ed->addEventListenerWithSceneGraphPriority(mouse, this);
}

void KelDialog::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    BaseLayer::onExit();
}
