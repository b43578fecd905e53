/*
 * Pairs a hold on the event dispatcher with its release through one static flag, and posts the
 * matching music notification on each side. These static calls need no instance; an instance is a
 * dim layer that takes touches while in a scene. The two meet in the destructor, which ends a hold
 * still in force.
 */
#include "view/GrayDialog.h"

#include "view/GameNotifications.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/NotificationCenter.h"

using namespace eng;

bool GrayDialog::s_showing = false;

GrayDialog* GrayDialog::create() {
    return eng::createWith<GrayDialog>(&GrayDialog::init);
}

bool GrayDialog::init() {
    if (!Layer::init()) return false;
    addChild(LayerColor::create(Color4B(0, 0, 0, 100)));
    return true;
}

GrayDialog::~GrayDialog() {
    // Clearing the mark alone would leave input switched off for good.
    if (s_showing) hide();
}

void GrayDialog::onEnter() {
    Layer::onEnter();
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
}

void GrayDialog::onExit() {
    getEventDispatcher()->removeEventListenersForTarget(this);
    Layer::onExit();
}

void GrayDialog::show(float) {
    // Holds do not stack: after show, show, hide, the dispatcher has had one hold and one release.
    if (s_showing) return;
    s_showing = true;
    Director::getInstance()->getEventDispatcher()->holdInput();
    NotificationCenter::getInstance()->postNotification(GameNotification::PauseMusic);
}

void GrayDialog::hide() {
    if (!s_showing) return;
    s_showing = false;
    Director::getInstance()->getEventDispatcher()->releaseInput();
    NotificationCenter::getInstance()->postNotification(GameNotification::ResumeMusic);
}
