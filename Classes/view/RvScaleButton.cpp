/*
 * An image button that animates between a resting and a pressed scale, both worked out from
 * initScale, and plays its sound once the callback has run. Set the resting size through
 * setInitScale(), since a plain setScale() is lost at the next press or release.
 */
#include "view/RvScaleButton.h"

#include "engine/actions/IntervalActions.h"
#include "view/UiHooks.h"
#include "engine/render/Sprite.h"

using namespace eng;

RvScaleButton* RvScaleButton::create(const std::string& image, const Callback& callback) {
    return eng::createWith<RvScaleButton>(&RvScaleButton::initWithImage, image, callback);
}

bool RvScaleButton::initWithImage(const std::string& image, const Callback& callback) {
    Sprite* disabled = Sprite::create(image);
    disabled->setOpacity(50);
    if (!initWithNormalSprite(Sprite::create(image), Sprite::create(image), disabled, callback)) return false;
    initScale = 1.f;
    soundType = UiHooks::kButtonSound;
    return true;
}

void RvScaleButton::setInitScale(float s) {
    initScale = s;
    setScale(s);
}

void RvScaleButton::activate() {
    if (!isEnabled()) return;
    // Keeps the button alive for reading soundType if the callback removes it.
    RefPtr<RvScaleButton> self(this);
    MenuItemImage::activate();
    UiHooks::playClickSound(soundType);
}

void RvScaleButton::selected() {
    MenuItemImage::selected();
    stopAllActions();
    // With initScale 0.8 the press grows towards 0.84.
    runAction(ScaleTo::create(kScaleTime, initScale * kPressedScale));
}

void RvScaleButton::unselected() {
    MenuItemImage::unselected();
    stopAllActions();
    runAction(ScaleTo::create(kScaleTime, initScale));
}
