/*
 * Reads and writes the crosshair and HUD options in UserDefault and derives the tint and the dot's
 * size from them. load() starts from the struct's defaults and replaces each field with its stored
 * value, range-checking the integers, while save() writes the fields as they stand. Both go
 * through the same key constants.
 */
#include "scene/CrosshairOptions.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"

using namespace eng;

namespace {

const char* kColourKey = "crosshairColour";
const char* kSizeKey = "crosshairSize";
const char* kThicknessKey = "crosshairThickness";
const char* kGapKey = "crosshairGap";
const char* kOutlineKey = "crosshairOutline";
const char* kDotKey = "crosshairDot";
const char* kHudOpacityKey = "hudOpacity";
const char* kHighContrastKey = "hudHighContrast";

// A stored value outside [lo, hi] (a hand-edited or damaged store) falls back.
int readInt(const char* key, int fallback, int lo, int hi) {
    // A key that was never stored yields the fallback, which passes the range check, so a first
    // start logs nothing.
    const int v = UserDefault::getInstance()->getIntegerForKey(key, fallback);
    if (v >= lo && v <= hi) return v;
    log("CrosshairOptions: stored %s %d is out of range, using %d", key, v, fallback);
    return fallback;
}

}  // namespace

CrosshairOptions CrosshairOptions::load() {
    CrosshairOptions o;
    UserDefault* store = UserDefault::getInstance();
    o.colour = readInt(kColourKey, o.colour, 0, kColourCount - 1);
    o.size = readInt(kSizeKey, o.size, kMinSize, kMaxSize);
    o.thickness = readInt(kThicknessKey, o.thickness, 0, kMaxThickness);
    o.gap = readInt(kGapKey, o.gap, 0, kMaxGap);
    o.outline = store->getBoolForKey(kOutlineKey, o.outline);
    o.dot = store->getBoolForKey(kDotKey, o.dot);
    o.hudOpacity = readInt(kHudOpacityKey, o.hudOpacity, kMinHudOpacity, 100);
    o.highContrast = store->getBoolForKey(kHighContrastKey, o.highContrast);
    return o;
}

void CrosshairOptions::save() const {
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(kColourKey, colour);
    store->setIntegerForKey(kSizeKey, size);
    store->setIntegerForKey(kThicknessKey, thickness);
    store->setIntegerForKey(kGapKey, gap);
    store->setBoolForKey(kOutlineKey, outline);
    store->setBoolForKey(kDotKey, dot);
    store->setIntegerForKey(kHudOpacityKey, hudOpacity);
    store->setBoolForKey(kHighContrastKey, highContrast);
}

Color3B CrosshairOptions::colourAt(int index) {
    static const Color3B kColours[kColourCount] = {
        Color3B::WHITE,       Color3B(0, 255, 0),   Color3B(255, 0, 0),   Color3B(255, 255, 0),
        Color3B(0, 255, 255), Color3B(255, 0, 255), Color3B(255, 128, 0),
    };
    // An index past either end takes the nearest entry: 7 gives the orange at 6, -1 gives white.
    return kColours[std::clamp(index, 0, kColourCount - 1)];
}

Color3B CrosshairOptions::tint() const { return colourAt(colour); }

// Thickness 0 at size 100 gives max(2, 1) = 2; thickness 6 at size 150 gives 4 * 1.5 = 6. The
// minimum applies before scaling, so size 50 can bring the radius down to 1.
float CrosshairOptions::dotRadius() const { return std::max(2.f, thickness * 0.5f + 1.f) * scale(); }

bool CrosshairOptions::isDefault() const {
    // A new option has to join this comparison, or changing it alone still counts as default.
    const CrosshairOptions d;
    return colour == d.colour && size == d.size && thickness == d.thickness && gap == d.gap &&
           outline == d.outline && dot == d.dot && hudOpacity == d.hudOpacity && highContrast == d.highContrast;
}
