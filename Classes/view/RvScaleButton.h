#pragma once
// Image button that swells to 1.05 of its resting scale while pressed and
// plays its sound (the game's sound number; 0 is silent) after its callback.
#include <string>

#include "view/UiHooks.h"
#include "engine/ui/Menu.h"

class RvScaleButton : public eng::MenuItemImage {
public:
    static RvScaleButton* create(const std::string& image, const Callback& callback);
    virtual bool initWithImage(const std::string& image, const Callback& callback);

    virtual std::string getTagString() const { return tagString; }
    virtual void setTagString(const std::string& s) { tagString = s; }
    virtual float getInitScale() const { return initScale; }
    virtual int getSoundType() const { return soundType; }
    virtual void setSoundType(int t) { soundType = t; }
    // The resting scale; also sets the node's scale.
    void setInitScale(float s);

    void activate() override;
    void selected() override;
    void unselected() override;

    static constexpr float kPressedScale = 1.05f;
    static constexpr float kScaleTime = 0.1f;

protected:
    std::string tagString;
    float initScale = 1.f;
    int soundType = UiHooks::kButtonSound;
};
