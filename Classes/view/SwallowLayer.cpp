/*
 * A dim layer that takes touches for itself while it is in the scene. show() adds it to the
 * running scene, onEnter() installs the touch listener, and a tap inside closeRect leads to
 * hide(), which removes the layer and, through onExit(), the listener.
 */
#include "view/SwallowLayer.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"

using namespace eng;

SwallowLayer* SwallowLayer::create() {
    return eng::createWith<SwallowLayer>(&SwallowLayer::init);
}

bool SwallowLayer::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    tapCloses = true;
    closeRect = Rect(0, 0, win.width, win.height);
    addChild(LayerColor::create(Color4B(0, 0, 0, 100)));
    return true;
}

void SwallowLayer::onEnter() {
    Layer::onEnter();
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (tapCloses && closeRect.containsPoint(t->getLocation())) {
            // hide() may drop the last reference to this layer.
            retain();
            hide();
            release();
        }
        // Claims the touch even outside closeRect or with tapCloses off, so nothing below reacts
        // to it.
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
}

void SwallowLayer::onExit() {
    // onEnter() adds a new listener, so a layer shown again would otherwise collect several.
    getEventDispatcher()->removeEventListenersForTarget(this);
    Layer::onExit();
}

void SwallowLayer::show() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        log("SwallowLayer: no running scene to show on");
        return;
    }
    // A second show() while the layer is already up does nothing.
    if (getParent()) return;
    scene->addChild(this);
}

void SwallowLayer::hide() { removeFromParent(); }
