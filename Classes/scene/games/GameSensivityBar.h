#pragma once
// Sensitivity slider with a title, the value (0.1..10, one decimal) and
// minus/plus buttons. The callback gets the value when the finger lifts or
// a button is pressed; moving the slider only changes the label.
#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace eng {
class Label;
}
class OstSlider;
class RvScaleButton;

class GameSensivityBar : public eng::Node {
public:
    using ValueFunc = std::function<void(float)>;
    static GameSensivityBar* create(const ValueFunc& callback, const std::string& title);
    bool initWithCallback(const ValueFunc& callback, const std::string& title);

    void setCurrentSensivityValue(float value);
    float getCurrentSensivityValue() const { return currentSensivityValue; }
    // f: the slider's place, 0..1.
    void changeSensivity(float fraction);
    void onSliderEnd(float fraction);
    void adjustSliderWithSensivityValue();
    void updateSenNumberLabel();
    void initMenu();

    void stepDown();
    void stepUp();

    OstSlider* getSlider() const { return slider; }
    eng::Label* getValueLabel() const { return valueLabel; }
    eng::Label* getTitleLabel() const { return titleLabel; }
    RvScaleButton* getMinusButton() const { return minusButton; }
    RvScaleButton* getPlusButton() const { return plusButton; }

    static constexpr float kMinValue = 0.1f;
    static constexpr float kMaxValue = 10.f;
    static constexpr float kStep = 0.1f;

private:
    float currentSensivityValue = 1.f;
    eng::Label* valueLabel = nullptr;  // child
    eng::Label* titleLabel = nullptr;  // child
    OstSlider* slider = nullptr;       // child
    RvScaleButton* minusButton = nullptr;
    RvScaleButton* plusButton = nullptr;
    ValueFunc callback;
};
