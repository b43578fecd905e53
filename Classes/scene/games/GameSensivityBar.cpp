/*
 * Keeps one sensitivity value in step with a slider, a label and two step buttons. Dragging runs
 * changeSensivity, which converts the slider's place into the value, and letting go runs
 * onSliderEnd, which reports it. The buttons work the other way: they change the value, move the
 * slider to match and then report through the same onSliderEnd.
 */
#include "scene/games/GameSensivityBar.h"

#include <algorithm>
#include <cstdio>

#include "data/GlobalData.h"
#include "engine/ui/Menu.h"
#include "engine/ui/Slider.h"
#include "view/FocusRing.h"
#include "view/OstSlider.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"

using namespace eng;

GameSensivityBar* GameSensivityBar::create(const ValueFunc& callback, const std::string& title) {
    return createWith<GameSensivityBar>(&GameSensivityBar::initWithCallback, callback, title);
}

bool GameSensivityBar::initWithCallback(const ValueFunc& cb, const std::string& title) {
    if (!Node::init()) return false;
    callback = cb;

    slider = OstSlider::create("sen_progress_bg.png", "sen_progress_normal.png", "sen_progress_pick.png", 0, 100);
    if (!slider) return false;
    slider->setPosition(0, 0);
    slider->setSliderChangeFunc([this](float f) { changeSensivity(f); });
    slider->setSliderEndFunc([this](float f) { onSliderEnd(f); });
    addChild(slider);

    const Color4B textColor =
        GlobalData::getInstance()->getTextColor();
    titleLabel = RvLabel::create(title, 50, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                 "cn_content.ttf");
    valueLabel = RvLabel::create("", 60, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                 "en_content.ttf");
    if (!titleLabel || !valueLabel) return false;
    titleLabel->setPosition(0, 80);
    valueLabel->setPosition(0, -80);
    titleLabel->setTextColor(textColor);
    valueLabel->setTextColor(textColor);
    addChild(titleLabel);
    addChild(valueLabel);

    // Comes after the slider is made, because initMenu ties the buttons to it for keyboard use.
    initMenu();
    return true;
}

void GameSensivityBar::initMenu() {
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    minusButton = RvScaleButton::create("sen_btn_sub.png", [this](Ref*) { stepDown(); });
    plusButton = RvScaleButton::create("sen_btn_plus.png", [this](Ref*) { stepUp(); });
    if (minusButton) {
        minusButton->setPosition(-500, 0);
        menu->addChild(minusButton);
    }
    if (plusButton) {
        plusButton->setPosition(500, 0);
        menu->addChild(plusButton);
    }
    // With the keyboard the bar and its buttons are one stop; Left and Right step as the buttons do.
    if (slider && slider->getSlider()) FocusRing::setStepper(slider->getSlider(), minusButton, plusButton);
}

void GameSensivityBar::changeSensivity(float fraction) {
    // 9.9 is the span from kMinValue to kMaxValue, so 0 gives 0.1, 0.5 gives 5.05 and 1 gives 10.
    currentSensivityValue = fraction * 9.9f + kMinValue;
    updateSenNumberLabel();
}

// The argument is ignored and the stored value is reported, which is why the step buttons can pass
// 0.
void GameSensivityBar::onSliderEnd(float) {
    if (callback) callback(currentSensivityValue);
}

void GameSensivityBar::stepDown() {
    // Clamped at the lower end: 0.15 steps to 0.1, not to 0.05.
    currentSensivityValue = std::max(kMinValue, currentSensivityValue - kStep);
    updateSenNumberLabel();
    adjustSliderWithSensivityValue();
    onSliderEnd(0);
}

void GameSensivityBar::stepUp() {
    currentSensivityValue += kStep;
    if (currentSensivityValue > kMaxValue) currentSensivityValue = kMaxValue;
    updateSenNumberLabel();
    adjustSliderWithSensivityValue();
    onSliderEnd(0);
}

void GameSensivityBar::updateSenNumberLabel() {
    char text[32];
    // Only the text is rounded. A fraction of 0.333 gives about 3.397, which shows as 3.4 while
    // the callback receives the unrounded value.
    std::snprintf(text, sizeof text, "%.1f", currentSensivityValue);
    valueLabel->setString(text);
}

void GameSensivityBar::adjustSliderWithSensivityValue() {
    // The inverse of changeSensivity: 5.05 puts the slider at 0.5. Both must use the same span, or
    // the slider would disagree with the value after a step.
    slider->setPercentage((currentSensivityValue - kMinValue) / 9.9f);
}

// Takes the value as given, without clamping, and does not itself call the callback, so the owner
// can show a stored value without saving it again.
void GameSensivityBar::setCurrentSensivityValue(float value) {
    currentSensivityValue = value;
    updateSenNumberLabel();
    adjustSliderWithSensivityValue();
}
