/*
 * A two-picture button whose taps enter through activate(), go on to changeStatus() and end in the
 * check callback. setStatus() alone changes the flag and the picture without calling back, so a
 * callback can set other boxes with no chain of further callbacks.
 */
#include "view/RvCheckBox.h"

#include "engine/base/Log.h"
#include "view/UiHooks.h"
#include "engine/render/Sprite.h"

using namespace eng;

RvCheckBox* RvCheckBox::create(const std::string& onImage, const std::string& offImage,
                               const std::string& disabledImage, const CheckCallback& callback) {
    return eng::createWith<RvCheckBox>(&RvCheckBox::initWithImages, onImage, offImage, disabledImage, callback);
}

bool RvCheckBox::initWithImages(const std::string& onImage, const std::string& offImage,
                                const std::string& disabledImage, const CheckCallback& callback) {
    // Both pictures are held by RefPtr members, so the one not shown stays alive for the next
    // swap.
    onSprite = Sprite::create(onImage);
    offSprite = Sprite::create(offImage);
    if (!initWithNormalImage(onImage, onImage, disabledImage, nullptr)) return false;
    checkCallback = callback;
    openStatus = true;
    canUnSelect = true;
    soundType = UiHooks::kSilent;  // the box plays its own tap sound
    return true;
}

void RvCheckBox::setStatus(bool open) {
    openStatus = open;
    setNormalImage(open ? onSprite.get() : offSprite.get());
}

void RvCheckBox::changeStatus() {
    if (openStatus && !canUnSelect) return;
    setStatus(!openStatus);
    if (checkCallback)
        checkCallback(this, openStatus);
    else
        log("RvCheckBox: no check callback for the new state %d", openStatus ? 1 : 0);
}

void RvCheckBox::activate() {
    if (!isEnabled()) return;
    // The callback may drop the last reference to this box while changeStatus() and the stored
    // callback are still running.
    RefPtr<RvCheckBox> self(this);
    changeStatus();
    UiHooks::playClickSound(UiHooks::kButtonSound);
}

// Plain menu-item press: no swelling.
void RvCheckBox::selected() { MenuItemImage::selected(); }
void RvCheckBox::unselected() { MenuItemImage::unselected(); }
