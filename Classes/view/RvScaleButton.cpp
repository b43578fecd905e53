#include "view/RvScaleButton.h"

#include "engine/actions/IntervalActions.h"
#include "effect/MusicManager.h"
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
    soundType = static_cast<int>(EffectType::Button);
    return true;
}

void RvScaleButton::setInitScale(float s) {
    initScale = s;
    setScale(s);
}

void RvScaleButton::activate() {
    if (!isEnabled()) return;
    RefPtr<RvScaleButton> self(this);
    MenuItemImage::activate();
    if (soundType != 0) MusicManager::getInstance()->playEffect(static_cast<EffectType>(soundType), false);
}

void RvScaleButton::selected() {
    MenuItemImage::selected();
    stopAllActions();
    runAction(ScaleTo::create(kScaleTime, initScale * kPressedScale));
}

void RvScaleButton::unselected() {
    MenuItemImage::unselected();
    stopAllActions();
    runAction(ScaleTo::create(kScaleTime, initScale));
}
