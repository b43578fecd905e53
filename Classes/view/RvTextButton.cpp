/*
 * Puts a caption in the middle of three stretched copies of one plate picture, the pressed and
 * disabled ones half faded. A tap runs the menu-item callback first and the click sound after it.
 */
#include "view/RvTextButton.h"

#include "view/UiHooks.h"
#include "engine/render/Scale9Sprite.h"
#include "view/RvLabel.h"

using namespace eng;

RvTextButton* RvTextButton::create(const std::string& text, const Callback& callback, float fontSize,
                                   const Size& size) {
    return eng::createWith<RvTextButton>(&RvTextButton::initWithCaption, text, callback, fontSize, size);
}

bool RvTextButton::initWithCaption(const std::string& text, const Callback& callback, float fontSize,
                                   const Size& size) {
    Scale9Sprite* normal = Scale9Sprite::create("set2_btn_empty.png");
    Scale9Sprite* pressed = Scale9Sprite::create("set2_btn_empty.png");
    Scale9Sprite* disabled = Scale9Sprite::create("set2_btn_empty.png");
    // Sized before the menu item is set up, because the caption is later centred by the item's
    // content size.
    for (Scale9Sprite* s : {normal, pressed, disabled}) s->setPreferredSize(size);
    pressed->setOpacity(150);
    disabled->setOpacity(150);
    if (!initWithNormalSprite(normal, pressed, disabled, callback)) return false;
    caption = RvLabel::create(text, fontSize, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                              RvLabel::getLanguageFontName());
    if (caption) {
        caption->setTextColor(Color4B(255, 255, 255, 255));
        caption->setPosition(getContentSize().width * 0.5f, getContentSize().height * 0.5f);
        // A long translation shrinks to the plate instead of running past its edges.
        const float room = size.width - 2 * kCaptionMargin;
        const float width = caption->getContentSize().width;
        // Shrinks but does not enlarge: a plate 260 wide leaves 220 for text, so a caption 440
        // wide is scaled to 0.5. A plate of 40 or less leaves no room and skips the scaling.
        if (room > 0 && width > room) caption->setScale(room / width);
        addChild(caption, 1);
    }
    return true;
}

void RvTextButton::activate() {
    if (!isEnabled()) return;
    // The callback may remove this button, so it is held until the method ends.
    RefPtr<RvTextButton> self(this);
    MenuItemSprite::activate();
    UiHooks::playClickSound(UiHooks::kButtonSound);
}
