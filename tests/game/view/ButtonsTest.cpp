/*
 * Drives labels, buttons and check boxes with simulated touches and stepped time, then reads back
 * their scale, text, textures, callback counts and started sound effects. A typical test creates a
 * widget, puts it in the fixture's menu at a known point, touches that point and compares the
 * result. Tests that expect a sound let time run after the release before they count it. Callbacks
 * capture local variables of the test by reference, so the touches must happen while those locals
 * are alive.
 */
#include "UiFixture.h"
#include "effect/MusicManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Menu.h"
#include "view/RvCheckBox.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;
using uitest::UiTest;

namespace {

class ButtonsTest : public UiTest {
protected:
    // Makes the menu on the first call and returns the same one afterwards, so tests that add
    // several widgets share it. With the menu at the origin, a child's position is also the point
    // to touch.
    Menu* menu() {
        if (!m) {
            m = Menu::create();
            m->setPosition(Vec2::ZERO);
            scene->addChild(m);
        }
        return m;
    }
    Menu* m = nullptr;
};

TEST_F(ButtonsTest, LabelFallsBackToASystemFont) {
    RvLabel* ttf = RvLabel::create("Score", 40);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getLabelType(), Label::Type::TTF);
    EXPECT_EQ(ttf->getFontFile(), "en_content.ttf");
    // Naming a font that is not a font file leads to a system font label, while the default
    // arguments above give the TTF one. Text, anchor and origin scale must come out as usual on
    // this path.
    RvLabel* sys = RvLabel::create("Score", 40, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP, "Arial");
    ASSERT_NE(sys, nullptr);
    EXPECT_EQ(sys->getLabelType(), Label::Type::SYSTEM_FONT);
    EXPECT_EQ(sys->getString(), "Score");
    EXPECT_EQ(sys->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(sys->getOriginScale(), 1.f);
}

TEST_F(ButtonsTest, LabelLooksAndLength) {
    RvLabel* l = RvLabel::create("12345", 50);
    l->setScaleX(2.f);
    EXPECT_GT(l->getContentSize().width, 0);
    // The content size leaves the label's own scale out, while the length includes it: a width of
    // 100 at scale X 2 gives a length of 200.
    EXPECT_FLOAT_EQ(l->getLength(), l->getContentSize().width * 2.f);
    l->changeToScoreType();
    EXPECT_EQ(l->getTextColor(), Color4B(255, 255, 255, 255));
    EXPECT_TRUE(l->isOutlineEnabled());
    l->changeToTitleType();
    EXPECT_EQ(l->getTextColor(), Color4B(255, 0, 0, 255));
}

TEST_F(ButtonsTest, TextButtonCaptionStaysInsideItsPlate) {
    // The English "Custom Layout" at 35 points is wider than its 299-wide plate.
    for (const char* caption : {"Custom Layout", "OK", "A much longer caption than any plate holds"}) {
        RvTextButton* b = RvTextButton::create(caption, nullptr, 35, Size(299, 94));
        ASSERT_NE(b, nullptr);
        RvLabel* label = b->getCaptionLabel();
        // The content width is unscaled, so it is multiplied by the scale to get the width on
        // screen. The half point of slack in the check below allows for rounding.
        const float shown = label->getContentSize().width * label->getScaleX();
        EXPECT_LE(shown, 299 - 2 * RvTextButton::kCaptionMargin + 0.5f) << caption;
        // Short captions keep their size.
        if (label->getContentSize().width <= 299 - 2 * RvTextButton::kCaptionMargin) {
            EXPECT_FLOAT_EQ(label->getScaleX(), 1.f) << caption;
        }
    }
}

TEST_F(ButtonsTest, ScaleButtonSwellsFromItsInitScaleAndPlaysItsSound) {
    int calls = 0;
    RvScaleButton* b = RvScaleButton::create("btn_back.png", [&](Ref* sender) {
        EXPECT_NE(sender, nullptr);
        ++calls;
    });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getSoundType(), 1);
    EXPECT_FLOAT_EQ(b->getInitScale(), 1.f);
    b->setInitScale(0.8f);
    EXPECT_FLOAT_EQ(b->getScale(), 0.8f);
    b->setPosition(500, 500);
    menu()->addChild(b);

    touchDown(Vec2(500, 500));
    advance(0.2f);
    // The pressed scale is 5% above the initial scale, not a fixed value: 0.8 * 1.05 = 0.84. A
    // button that swelled to a plain 1.05 would fail here.
    EXPECT_NEAR(b->getScale(), 0.84f, 1e-4);
    // Pressing alone must not fire. The callback runs during the release, before any further
    // frame.
    EXPECT_EQ(calls, 0);
    touchUp(Vec2(500, 500));
    EXPECT_EQ(calls, 1);
    advance(0.2f);
    EXPECT_NEAR(b->getScale(), 0.8f, 1e-4);
    EXPECT_EQ(effectStarts("sound_button.mp3"), 1);
}

TEST_F(ButtonsTest, ScaleButtonDraggedOffShrinksBackAndDoesNotFire) {
    int calls = 0;
    RvScaleButton* b = RvScaleButton::create("btn_back.png", [&](Ref*) { ++calls; });
    b->setPosition(500, 500);
    menu()->addChild(b);
    touchDown(Vec2(500, 500));
    advance(0.2f);
    EXPECT_NEAR(b->getScale(), 1.05f, 1e-4);
    // The finger leaves the button while still down. That alone must shrink it back, and the later
    // release out there must neither fire nor sound.
    touchMove(Vec2(900, 900));
    advance(0.2f);
    EXPECT_NEAR(b->getScale(), 1.f, 1e-4);
    touchUp(Vec2(900, 900));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(effectStartsTotal(), 0);
}

// One row for the parameterised sound test: a sound type and the effect file that a tap must
// start.
struct SoundCase {
    int soundType;
    const char* file;  // null: silent
};

class ButtonSoundTest : public ButtonsTest, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(ButtonSoundTest, PlaysItsEffectTypeOrNothing) {
    // With no callback, the sound has to come from the tap itself.
    RvScaleButton* b = RvScaleButton::create("btn_back.png", nullptr);
    b->setSoundType(GetParam().soundType);
    b->setPosition(300, 300);
    menu()->addChild(b);
    tap(Vec2(300, 300));
    step();
    if (GetParam().file) {
        EXPECT_EQ(effectStarts(GetParam().file), 1);
        // The total is compared as well, so a second effect started under another name would be
        // noticed.
        EXPECT_EQ(effectStartsTotal(), 1);
    } else {
        EXPECT_EQ(effectStartsTotal(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sounds, ButtonSoundTest,
                         ::testing::Values(SoundCase{0, nullptr}, SoundCase{1, "sound_button.mp3"},
                                           SoundCase{3, "sound_TrainModeSelected.mp3"}));

TEST_F(ButtonsTest, DisabledButtonShowsTheFadedPicture) {
    RvScaleButton* b = RvScaleButton::create("btn_back.png", nullptr);
    ASSERT_NE(b->getDisabledImage(), nullptr);
    // The disabled picture comes from the same single file name as the normal one and differs by
    // its opacity, 50 out of 255.
    EXPECT_EQ(b->getDisabledImage()->getOpacity(), 50);
    EXPECT_EQ(b->getNormalImage()->getOpacity(), 255);
    b->setEnabled(false);
    EXPECT_TRUE(b->getDisabledImage()->isVisible());
    EXPECT_FALSE(b->getNormalImage()->isVisible());
}

// Gives null for a null node and for one that is not a Sprite, so a failed lookup shows up as a
// failed comparison rather than a crash.
Texture2D* textureOf(Node* n) {
    auto* s = dynamic_cast<Sprite*>(n);
    return s ? s->getTexture() : nullptr;
}

TEST_F(ButtonsTest, CheckBoxFlipsReportsAndShowsItsState) {
    std::vector<std::pair<RvCheckBox*, bool>> calls;
    RvCheckBox* box = RvCheckBox::create("btn_sound_on.png", "btn_sound_off.png", "btn_sound_off.png",
                                         [&](RvCheckBox* b, bool s) { calls.push_back({b, s}); });
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getOpenStatus());
    EXPECT_TRUE(box->getCanUnSelect());
    // Type 0 is silent for a scale button, yet the end of this test expects sound_button.mp3 once
    // per tap. The box's click sound therefore does not depend on this type.
    EXPECT_EQ(box->getSoundType(), 0);
    box->setPosition(400, 400);
    menu()->addChild(box);
    // The textures are compared by pointer, which relies on the cache handing back the same object
    // for the same file name.
    Texture2D* on = TextureCache::getInstance()->addImage("btn_sound_on.png");
    Texture2D* off = TextureCache::getInstance()->addImage("btn_sound_off.png");
    ASSERT_NE(on, off);
    EXPECT_EQ(textureOf(box->getNormalImage()), on);

    touchDown(Vec2(400, 400));
    advance(0.2f);
    EXPECT_FLOAT_EQ(box->getScale(), 1.f);  // no swelling
    touchUp(Vec2(400, 400));
    ASSERT_EQ(calls.size(), 1u);
    // The callback receives the state after the flip: the box starts open, so the first tap
    // reports false.
    EXPECT_EQ(calls[0], std::make_pair(box, false));
    EXPECT_FALSE(box->getOpenStatus());
    EXPECT_EQ(textureOf(box->getNormalImage()), off);

    tap(Vec2(400, 400));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(calls[1].second);
    EXPECT_EQ(textureOf(box->getNormalImage()), on);
    step();
    EXPECT_EQ(effectStarts("sound_button.mp3"), 2);
}

TEST_F(ButtonsTest, OpenBoxThatCannotUnselectStaysOpenButStillClicks) {
    int calls = 0;
    RvCheckBox* box = RvCheckBox::create("btn_sound_on.png", "btn_sound_off.png", "btn_sound_off.png",
                                         [&](RvCheckBox*, bool) { ++calls; });
    // This blocks only the way from open to closed. The tap still counts as a click, so the sound
    // plays, but no callback runs because the state did not change.
    box->setCanUnSelect(false);
    box->setPosition(400, 400);
    menu()->addChild(box);
    tap(Vec2(400, 400));
    step();
    EXPECT_TRUE(box->getOpenStatus());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(effectStarts("sound_button.mp3"), 1);
    // A closed one still opens.
    box->setStatus(false);
    tap(Vec2(400, 400));
    EXPECT_TRUE(box->getOpenStatus());
    // The single call comes from the tap. Closing the box through setStatus just before changed
    // the state without reporting it.
    EXPECT_EQ(calls, 1);
}

TEST_F(ButtonsTest, RadioGroupKeepsExactlyOneOpen) {
    std::vector<RvCheckBox*> boxes;
    // The group rule lives in this callback: when one box opens, it closes the others. It holds
    // the vector by reference, so boxes created later in the loop are seen too. Closing through
    // setStatus does not report back.
    auto onCheck = [&](RvCheckBox* b, bool open) {
        if (!open) return;
        for (RvCheckBox* o : boxes)
            if (o != b) o->setStatus(false);
    };
    for (int i = 0; i < 3; ++i) {
        RvCheckBox* b = RvCheckBox::create("btn_night_on.png", "btn_night_off.png", "btn_night_off.png", onCheck);
        b->setCanUnSelect(false);
        // Boxes start open, so the second and third have to be closed explicitly to begin with one
        // open.
        b->setStatus(i == 0);
        b->setPosition(300 + 300 * i, 600);
        menu()->addChild(b);
        boxes.push_back(b);
    }
    auto openOnes = [&] {
        std::vector<int> v;
        for (int i = 0; i < 3; ++i)
            if (boxes[i]->getOpenStatus()) v.push_back(i);
        return v;
    };
    tap(Vec2(900, 600));
    EXPECT_EQ(openOnes(), std::vector<int>{2});
    // Tapping the box that is already open must leave it open, otherwise the group would end up
    // with none.
    tap(Vec2(900, 600));
    EXPECT_EQ(openOnes(), std::vector<int>{2});
    tap(Vec2(600, 600));
    EXPECT_EQ(openOnes(), std::vector<int>{1});
    step();
    // Three taps give three sounds, including the one that changed nothing. The boxes closed by
    // the callback add none.
    EXPECT_EQ(effectStarts("sound_button.mp3"), 3);
}

TEST_F(ButtonsTest, CheckBoxWithoutCallbackOrPicturesDoesNotCrash) {
    RvCheckBox* box = RvCheckBox::create("missing_on.png", "missing_off.png", "", nullptr);
    ASSERT_NE(box, nullptr);
    // Flips the state directly, without a touch, so the null callback and the missing pictures are
    // both met on this path.
    box->changeStatus();
    EXPECT_FALSE(box->getOpenStatus());
    box->setStatus(true);
    EXPECT_TRUE(box->getOpenStatus());
}

TEST_F(ButtonsTest, SilencedEffectsSilenceTheButtons) {
    RvScaleButton* b = RvScaleButton::create("btn_back.png", nullptr);
    b->setPosition(300, 300);
    menu()->addChild(b);
    MusicManager::getInstance()->changeEffectState(false);
    tap(Vec2(300, 300));
    step();
    // The manager is a singleton, so effects are switched on again before the test ends; a state
    // left off could reach later tests.
    MusicManager::getInstance()->changeEffectState(true);
    EXPECT_EQ(effectStartsTotal(), 0);
}

}  // namespace
