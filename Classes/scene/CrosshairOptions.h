#pragma once
// How the player likes the crosshair and the run's HUD drawn. Stored under
// keys of their own; the defaults leave today's pictures untouched.
#include "engine/base/Types.h"

struct CrosshairOptions {
    // 0 keeps the picture's own colours; the others tint it.
    int colour = 0;
    int size = 100;       // percent of the picture
    int thickness = 0;    // 0: the picture; above: drawn arms this wide
    int gap = 0;          // points between the centre and the drawn arms
    bool outline = false;
    bool dot = false;
    int hudOpacity = 100;  // percent of the HUD's own opacity
    bool highContrast = false;

    static constexpr int kColourCount = 7;
    static constexpr int kMinSize = 50, kMaxSize = 200, kSizeStep = 10;
    static constexpr int kMaxThickness = 12;
    static constexpr int kMaxGap = 40, kGapStep = 2;
    static constexpr int kMinHudOpacity = 20, kHudOpacityStep = 10;
    // The rim's width around the drawn shapes and the picture.
    static constexpr float kOutlineWidth = 2.f;
    // Arm length at size 100.
    static constexpr float kArmLength = 24.f;

    // Out-of-range stored values are logged and fall back to the default.
    static CrosshairOptions load();
    void save() const;

    eng::Color3B tint() const;
    static eng::Color3B colourAt(int index);
    float scale() const { return size / 100.f; }
    float armLength() const { return kArmLength * scale(); }
    float dotRadius() const;
    bool isDefault() const;
    // An opacity of the HUD with the player's share applied.
    uint8_t hud(uint8_t opacity) const { return static_cast<uint8_t>(opacity * hudOpacity / 100); }
};
