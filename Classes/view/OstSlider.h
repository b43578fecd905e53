#pragma once
// Slider whose ball is held inside a band [minPercent, maxPercent] of the
// bar and reports its place within the band as 0..1.
#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace eng {
namespace ui {
class Slider;
}
}

class OstSlider : public eng::Node {
public:
    using PercentFunc = std::function<void(float)>;
    static OstSlider* create(const std::string& barImage, const std::string& progressImage,
                             const std::string& ballImage, int minPercent, int maxPercent);

    // Snaps the ball back into the band, then its place there as 0..1.
    float getPercentage();
    void setPercentage(float fraction);

    PercentFunc getSliderChangeFunc() const { return sliderChangeFunc; }
    void setSliderChangeFunc(const PercentFunc& f) { sliderChangeFunc = f; }
    PercentFunc getSliderEndFunc() const { return sliderEndFunc; }
    void setSliderEndFunc(const PercentFunc& f) { sliderEndFunc = f; }

    eng::ui::Slider* getSlider() const { return slider; }
    int getMinPercent() const { return minPercent; }
    int getMaxPercent() const { return maxPercent; }

protected:
    bool initWithImages(const std::string& barImage, const std::string& progressImage, const std::string& ballImage,
                        int minPercent, int maxPercent);
    void onChange();
    void onEnd();

    eng::ui::Slider* slider = nullptr;
    int minPercent = 0;
    int maxPercent = 100;
    PercentFunc sliderChangeFunc;
    PercentFunc sliderEndFunc;
};
