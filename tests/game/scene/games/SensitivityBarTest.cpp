// The sensitivity bar: slider ends, the one-decimal label, the buttons'
// floor and ceiling, and when the chosen value is handed on.
#include <vector>

#include "DisplaysFixture.h"
#include "engine/render/Label.h"
#include "scene/games/GameSensivityBar.h"
#include "engine/ui/Slider.h"
#include "view/OstSlider.h"
#include "view/RvScaleButton.h"

using namespace displaystest;

namespace {

// Puts one bar in the middle of the window and records every value its callback receives, so the
// size of `handed` tells how often a value was passed on.
class SensitivityBarTest : public DisplaysTest {
protected:
    void SetUp() override {
        DisplaysTest::SetUp();
        bar = GameSensivityBar::create([this](float v) { handed.push_back(v); }, "Sensitivity");
        ASSERT_NE(bar, nullptr);
        bar->setPosition(win().width / 2, win().height / 2);
        scene->addChild(bar);
        step();
    }
    // A world point on the slider's bar at fraction x of its width.
    eng::Vec2 onBar(float x) const {
        // The fraction is not clamped: below 0 or above 1 it gives a point beyond the slider's
        // ends, which the drag test uses.
        eng::ui::Slider* s = bar->getSlider()->getSlider();
        const eng::Size size = s->getContentSize();
        return s->convertToWorldSpace(eng::Vec2(size.width * x, size.height / 2));
    }
    // A node's position is in its parent's coordinates, so the parent does the conversion.
    eng::Vec2 centreOf(eng::Node* n) const { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    std::string label() const { return bar->getValueLabel()->getString(); }

    GameSensivityBar* bar = nullptr;
    std::vector<float> handed;
};

// One unbroken drag goes past both ends, and the value stops at 10 and at 0.1. The callback stays
// silent until the finger lifts, then fires once with the last value.
TEST_F(SensitivityBarTest, SliderEndsGiveTheRangeAndOnlyTheLiftHandsTheValueOn) {
    bar->setCurrentSensivityValue(5.f);
    EXPECT_EQ(label(), "5.0");

    touchDown(onBar(0.5f));
    touchMove(onBar(0.75f));
    touchMove(onBar(1.2f));  // past the right end
    EXPECT_FLOAT_EQ(bar->getCurrentSensivityValue(), 10.f);
    EXPECT_EQ(label(), "10.0");
    EXPECT_TRUE(handed.empty());  // still moving: nothing stored
    touchMove(onBar(-0.5f));
    EXPECT_FLOAT_EQ(bar->getCurrentSensivityValue(), 0.1f);
    EXPECT_EQ(label(), "0.1");
    EXPECT_TRUE(handed.empty());
    touchUp(onBar(-0.5f));
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_FLOAT_EQ(handed[0], 0.1f);
}

// The label rounds rather than cuts: 9.96 shows as 10.0, and whole numbers keep their zero.
TEST_F(SensitivityBarTest, LabelAlwaysShowsOneDecimal) {
    const std::vector<std::pair<float, const char*>> cases = {{1.f, "1.0"}, {2.34f, "2.3"}, {0.1f, "0.1"},
                                                              {9.96f, "10.0"}};
    for (const auto& c : cases) {
        bar->setCurrentSensivityValue(c.first);
        EXPECT_EQ(label(), c.second) << c.first;
    }
}

// A press moves the value by 0.1 and then limits it to 0.1..10: 9.95 + 0.1 = 10.05 becomes 10, and
// 0.15 - 0.1 = 0.05 becomes 0.1. A press at an end changes nothing but still hands the value on.
TEST_F(SensitivityBarTest, ButtonsStopAtTheEndsAndHandEachPressOn) {
    struct Case {
        float start;
        bool plus;
        float expected;
    };
    const Case cases[] = {{9.95f, true, 10.f}, {10.f, true, 10.f}, {0.15f, false, 0.1f},
                          {0.1f, false, 0.1f}, {1.f, true, 1.1f}, {1.f, false, 0.9f}};
    for (const Case& c : cases) {
        bar->setCurrentSensivityValue(c.start);
        // Cleared after the start value is set, so only the tap is counted.
        handed.clear();
        RvScaleButton* b = c.plus ? bar->getPlusButton() : bar->getMinusButton();
        tap(centreOf(b));
        EXPECT_NEAR(bar->getCurrentSensivityValue(), c.expected, 1e-4f) << c.start << (c.plus ? " +" : " -");
        ASSERT_EQ(handed.size(), 1u) << c.start;
        EXPECT_NEAR(handed[0], c.expected, 1e-4f);
        // The slider follows the buttons.
        EXPECT_NEAR(bar->getSlider()->getPercentage(), (c.expected - 0.1f) / 9.9f, 0.011f);
    }
}

// Positions are relative to the bar's own origin, so they hold wherever the bar is placed;
// positive y is up.
TEST_F(SensitivityBarTest, ButtonsSitBesideTheSliderAndTheLabelsAboveAndBelow) {
    EXPECT_EQ(bar->getMinusButton()->getPosition(), eng::Vec2(-500, 0));
    EXPECT_EQ(bar->getPlusButton()->getPosition(), eng::Vec2(500, 0));
    EXPECT_EQ(bar->getTitleLabel()->getPosition(), eng::Vec2(0, 80));
    EXPECT_EQ(bar->getValueLabel()->getPosition(), eng::Vec2(0, -80));
    EXPECT_EQ(bar->getTitleLabel()->getString(), "Sensitivity");
}

}  // namespace
