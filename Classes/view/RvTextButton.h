#pragma once
// Plain stretchable button with a white caption; clicks after its callback.
#include <string>

#include "engine/ui/Menu.h"

class RvLabel;

class RvTextButton : public eng::MenuItemSprite {
public:
    static RvTextButton* create(const std::string& caption, const Callback& callback, float fontSize,
                                const eng::Size& size);

    void activate() override;
    RvLabel* getCaptionLabel() const { return caption; }
    // Space kept between the caption and each side of the plate.
    static constexpr float kCaptionMargin = 20.f;

protected:
    bool initWithCaption(const std::string& text, const Callback& callback, float fontSize, const eng::Size& size);
    RvLabel* caption = nullptr;
};
