/*
 * Reads and writes the place and size step of each shoot button straight through UserData, keeping
 * no copy here. A side of 1 means right and any other value means left. The stored step becomes a
 * scale and an opacity only when asked for, and a layout in the old form is carried over once.
 */
#include "data/NewShootPointData.h"

#include "engine/core/Director.h"
#include "data/ShootPointData.h"
#include "data/UserData.h"

eng::Vec2 NewShootPointData::getDefaultShootPoint(int side) {
    // Mirrors the left default: both points lie 430 in from their own edge, so the right one
    // follows the window width.
    if (side == 1) return eng::Vec2(eng::Director::getInstance()->getWinSize().width - 430.f, 420.f);
    return eng::Vec2(430.f, 420.f);
}

eng::Vec2 NewShootPointData::getShootPoint(int side) {
    return UserData::getInstance()->getPointValue(side == 1 ? RightShootPoint : LeftShootPoint,
                                                  getDefaultShootPoint(side));
}

void NewShootPointData::changeShootPoint(int side, const eng::Vec2& point) {
    UserData::getInstance()->setPointValue(side == 1 ? RightShootPoint : LeftShootPoint, point);
}

int NewShootPointData::getShootButtonSizeIndex(int side) {
    return UserData::getInstance()->getValue(side == 1 ? RightShootButtonSize : LeftShootButtonSize);
}

void NewShootPointData::changeShootButtonSizeIndex(int side, int step) {
    UserData::getInstance()->setValue(side == 1 ? RightShootButtonSize : LeftShootButtonSize, step);
}

// Steps 0 and 1 share the smallest scale and differ only in opacity; from step 2 each step adds
// 0.2, so 2 gives 0.8 and 3 gives 1.0. There is no upper limit here.
void NewShootPointData::calculateSizeRate(int step, float& scale, float& opacity) {
    if (step <= 0) {
        scale = 0.6f;
        opacity = 50.f;
    } else if (step == 1) {
        scale = 0.6f;
        opacity = 255.f;
    } else {
        scale = static_cast<float>(0.8 + (step - 2) * 0.2);
        opacity = 255.f;
    }
}

void NewShootPointData::getShootButtonSizeRate(int side, float& scale, float& opacity) {
    calculateSizeRate(getShootButtonSizeIndex(side), scale, opacity);
}

void NewShootPointData::restoreDefault() {
    changeShootButtonSizeIndex(0, 2);
    changeShootButtonSizeIndex(1, 2);
    changeShootPoint(0, getDefaultShootPoint(0));
    changeShootPoint(1, getDefaultShootPoint(1));
}

void NewShootPointData::restoreFromOldData() {
    UserData* data = UserData::getInstance();
    // A negative row means there is nothing to convert.
    if (data->getValue(OldLeftShootRow) < 0) return;
    ShootPointData* old = ShootPointData::getInstance();
    changeShootPoint(0, old->getShootPoint(0));
    changeShootPoint(1, old->getShootPoint(1));
    // Written last, as the mark that the conversion is done; without it the next call would
    // overwrite points the player has moved since.
    data->setValue(OldLeftShootRow, -1);
}
