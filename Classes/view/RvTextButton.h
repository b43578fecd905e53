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

protected:
    bool initWithCaption(const std::string& text, const Callback& callback, float fontSize, const eng::Size& size);
    RvLabel* caption = nullptr;
};
