/*
 * Wraps an engine slider that runs over 0..100 and maps a narrower band of it to 0..1. Touch
 * events from the inner slider go to onChange or onEnd, which both read getPercentage; that call
 * moves the ball back into the band before the listener hears the value.
 */
#include "view/OstSlider.h"

#include "engine/base/Log.h"
#include "engine/ui/Slider.h"

using namespace eng;

OstSlider* OstSlider::create(const std::string& barImage, const std::string& progressImage,
                             const std::string& ballImage, int minPercent, int maxPercent) {
    return eng::createWith<OstSlider>(
        &OstSlider::initWithImages, barImage, progressImage, ballImage, minPercent, maxPercent);
}

bool OstSlider::initWithImages(const std::string& barImage, const std::string& progressImage,
                               const std::string& ballImage, int minP, int maxP) {
    if (!Node::init()) return false;
    slider = ui::Slider::create(barImage, ballImage);
    if (!slider) return false;
    slider->loadProgressBarTexture(progressImage);
    slider->loadSlidBallTextures(ballImage, ballImage, ballImage);
    addChild(slider);
    // An empty band is refused too, because getPercentage divides by its width.
    if (minP < 0 || maxP > 100 || minP >= maxP) {
        log("OstSlider: band %d..%d is not inside 0..100; using 0..100", minP, maxP);
        minP = 0;
        maxP = 100;
    }
    minPercent = minP;
    maxPercent = maxP;
    slider->addTouchEventListener([this](Ref*, ui::Slider::TouchEventType type) {
        switch (type) {
            case ui::Slider::TouchEventType::MOVED: onChange(); break;
            case ui::Slider::TouchEventType::ENDED:
            // A cancelled touch ends the drag like a release, so the end listener still gets the
            // last value.
            case ui::Slider::TouchEventType::CANCELED: onEnd(); break;
            default: break;
        }
    });
    return true;
}

float OstSlider::getPercentage() {
    int p = slider->getPercent();
    if (p < minPercent) {
        p = minPercent;
        slider->setPercent(p);
    }
    if (p > maxPercent) {
        p = maxPercent;
        slider->setPercent(p);
    }
    // With a band of 20..80, a ball at 50 gives 30 / 60 = 0.5, and one at 10 is first set to 20
    // and gives 0.
    return static_cast<float>(p - minPercent) / static_cast<float>(maxPercent - minPercent);
}

void OstSlider::setPercentage(float fraction) {
    // The cast drops the fraction: in a band of 20..80, 0.99 gives 79.4 and sets 79.
    slider->setPercent(static_cast<int>(static_cast<float>(minPercent) +
                                        static_cast<float>(maxPercent - minPercent) * fraction));
}

// The band is enforced on every move, whether or not anyone listens.
void OstSlider::onChange() {
    const float f = getPercentage();
    if (sliderChangeFunc) sliderChangeFunc(f);
}

void OstSlider::onEnd() {
    const float f = getPercentage();
    if (sliderEndFunc) sliderEndFunc(f);
}
