/*
 * Covers the window with a dimmed layer, copies the request's values from ADHelper in init and
 * builds the picture and buttons in a call scheduled 0.01 s later. The copies are needed because
 * ADHelper lets go of its picture right after adding the layer, before showADImage runs. The
 * scaled size kept in imageSize places the buttons and also bounds the area where a tap opens the
 * app. Touches are held from onEnter to onExit, and both open and close finish by removing the
 * layer.
 */
#include "platform/ADLayer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "platform/ADHelper.h"
#include "platform/PlatformUtil.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "util/Util.h"

using namespace eng;

ADLayer* ADLayer::create() {
    return createWith<ADLayer>(&ADLayer::init);
}

bool ADLayer::init() {
    if (!Layer::init()) return false;
    ADHelper* helper = ADHelper::getInstance();
    texture = helper->getPicture();
    promotedApp = helper->getPromotedApp();
    tapToOpen = helper->getTapToOpen();
    addChild(LayerColor::create(Color4B(0, 0, 0, 180)));
    scheduleOnce([this](float) { showADImage(); }, 0.01f, "ADLayer::init");
    return true;
}

void ADLayer::showADImage() {
    log("@showADImage");
    const int started = Util::getMicroSecond();
    PlatformUtil::getInstance()->eventNew("展示内推");

    const Size win = Director::getInstance()->getWinSize();
    if (texture) picture = Sprite::createWithTexture(texture);
    // Covers a missing texture as well as a sprite that could not be made. The layer already
    // swallows touches, so leaving it up would block the game with no button to close it.
    if (!picture) {
        log("*promotion picture missing; nothing is shown");
        close();
        return;
    }
    const float pw = static_cast<float>(texture->getPixelsWide());
    const float ph = static_cast<float>(texture->getPixelsHigh());
    // The smaller ratio keeps the proportions and fits both sides into 85% of the window: a 500 by
    // 500 picture in a 1000 by 500 window gets min(1.7, 0.85) = 0.85 and is shown at 425 by 425.
    const float scale = std::min(0.85f * win.width / pw, 0.85f * win.height / ph);
    picture->setScale(scale);
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture);
    imageSize = Size(pw * scale, ph * scale);
    const float dw = imageSize.width, dh = imageSize.height;

    closeButton = MenuItemImage::create("ad_close.png", "ad_close.png", [this](Ref*) { close(); });
    openButton = MenuItemImage::create("ad_validate.png", "ad_validate.png", [this](Ref*) {
        PlatformUtil::getInstance()->eventNew("点击内推");
        open();
    });
    std::vector<MenuItem*> items;
    for (MenuItemImage* b : {closeButton, openButton}) {
        // A button whose image could not be loaded is left out, so the menu receives no null item.
        if (!b) continue;
        b->setScale(2);
        items.push_back(b);
    }
    // The buttons sit 100 units in from the picture's lower corners; for that 425 wide picture the
    // close button is at x = 500 - 212.5 + 100 = 387.5.
    if (closeButton) closeButton->setPosition(win.width / 2 - dw / 2 + 100, win.height / 2 - dh / 2 + 100);
    if (openButton) openButton->setPosition(win.width / 2 + dw / 2 - 100, win.height / 2 - dh / 2 + 100);
    Menu* menu = Menu::createWithArray(items);
    menu->setPosition(0, 0);
    addChild(menu);

    log("@AD_COUNT_TIME:%ld", static_cast<long>(Util::getMicroSecond() - started));
}

void ADLayer::open() {
    RefPtr<ADLayer> self(this);  // removal may drop the last reference
    PlatformUtil::getInstance()->showapp(promotedApp);
    removeFromParent();
}

// The layer may be destroyed when self goes out of scope, so a caller such as showADImage must not
// use its members afterwards.
void ADLayer::close() {
    RefPtr<ADLayer> self(this);
    removeFromParent();
}

void ADLayer::onEnter() {
    Layer::onEnter();
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) {
        // Returning true claims the touch, and swallowing keeps it from listeners behind. This
        // holds even before the picture appears or when tapping it does nothing.
        if (!picture || !tapToOpen) return true;
        const Size win = Director::getInstance()->getWinSize();
        const Rect r(win.width / 2 - imageSize.width / 2, win.height / 2 - imageSize.height / 2, imageSize.width,
                     imageSize.height);
        // open may remove the last reference to the layer, so nothing after it may use a member.
        if (r.containsPoint(t->getLocation())) open();
        return true;
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
}

void ADLayer::onExit() {
    // onEnter makes a new listener each time; without this, a layer entered twice would have two.
    getEventDispatcher()->removeEventListenersForTarget(this);
    Layer::onExit();
}
