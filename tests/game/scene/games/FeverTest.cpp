// Fever energy: lightnings fill the bar, a full bar starts a fever that
// doubles scores and drains, misses cost energy.
#include "DisplaysFixture.h"
#include "effect/MusicManager.h"
#include "engine/render/ProgressTimer.h"
#include "scene/games/EnergyProgress.h"
#include "scene/games/FeverEnergyBar.h"

using namespace displaystest;

namespace {

// Drives one FeverEnergyBar through simulated time and checks its energy, its fever and lighting
// flags, its sounds and the layout of its EnergyProgress. SetUp attaches a new bar to the base
// fixture's scene, so the base set-up has to run first. Tests then feed it with lightnings(), let
// time pass with advance() and read the bar back. Sounds are checked through effect(), a running
// count of starts, so silence shows as a count that stays the same.
class FeverTest : public DisplaysTest {
protected:
    void SetUp() override {
        DisplaysTest::SetUp();
        bar = FeverEnergyBar::create();
        ASSERT_NE(bar, nullptr);
        scene->addChild(bar);
        L = GlobalData::getInstance()->getFeverLightDuration();
        // Several tests write 1.2 s out as a literal, so another duration stops the set-up here
        // and the test body is skipped.
        ASSERT_FLOAT_EQ(L, 1.2f);  // main mode, level 1
    }
    // n lightnings, each `gap` seconds after the previous.
    void lightnings(int n, float gap = 0.2f) {
        for (int i = 0; i < n; ++i) {
            bar->createLighting(1.0f);
            // No time passes after the last lightning, so callers start measuring from that
            // moment. The default gap of 0.2 s is well inside the 1.2 s window, so nothing drains
            // in between.
            if (i + 1 < n) advance(gap);
        }
    }
    int effect(EffectType type) const { return effectStarts(MusicManager::getEffectFileName(type)); }

    FeverEnergyBar* bar = nullptr;
    float L = 0;
};

TEST_F(FeverTest, TenQuickLightningsFillTheBarAndStartTheFeverOnTheTenth) {
    lightnings(9);
    // Each lightning is worth 10 points here: 9 x 10 = 90, one short of a fever.
    EXPECT_NEAR(bar->getEnergy(), 90.f, 0.01f);
    EXPECT_FALSE(bar->getFever());
    EXPECT_TRUE(bar->getLighting());
    bar->createLighting(1.0f);
    EXPECT_TRUE(bar->getFever());
    EXPECT_FLOAT_EQ(bar->getEnergy(), 100.f);
    EXPECT_EQ(effect(EffectType::FeverStart), 1);
    EXPECT_EQ(pictureOf(bar->getEnergyProgress()->getBackground()), "progress_bg_fever.png");
    // The fever's sound repeats every quarter second while it lasts.
    advance(1.f);
    EXPECT_GE(effect(EffectType::Fevering), 4);
}

TEST_F(FeverTest, LightningInAFeverAddsAQuarterAndNeverRestartsIt) {
    lightnings(10);
    ASSERT_TRUE(bar->getFever());
    advance(3.f);  // 1.2 s hold, then 10 points a second
    const float before = bar->getEnergy();
    EXPECT_NEAR(before, 100.f - 18.f, 0.5f);
    bar->createLighting(1.0f);
    EXPECT_NEAR(bar->getEnergy(), before + 2.5f, 0.01f);
    // Twenty more would add 20 x 2.5 = 50 points, far past the top, so this also proves the cap at
    // 100.
    for (int i = 0; i < 20; ++i) bar->createLighting(1.0f);
    EXPECT_FLOAT_EQ(bar->getEnergy(), 100.f);
    EXPECT_EQ(effect(EffectType::FeverStart), 1);
}

TEST_F(FeverTest, FromFullAFeverLastsTenSecondsAfterItsHold) {
    lightnings(10);
    // 9.8 s of draining at 10 points a second leaves about 2 points; the 0.4 s below carries it
    // past empty.
    advance(1.2f + 9.8f);
    EXPECT_TRUE(bar->getFever());
    EXPECT_EQ(effect(EffectType::FeverEnd), 0);
    advance(0.4f);
    EXPECT_FALSE(bar->getFever());
    EXPECT_FLOAT_EQ(bar->getEnergy(), 0.f);
    EXPECT_EQ(effect(EffectType::FeverEnd), 1);
    EXPECT_EQ(pictureOf(bar->getEnergyProgress()->getBackground()), "progress_bg.png");
    // The fever sound stopped with it.
    const int loops = effect(EffectType::Fevering);
    advance(1.f);
    EXPECT_EQ(effect(EffectType::Fevering), loops);
}

TEST_F(FeverTest, AMissInAFeverCostsFivePointsAndTheFeverGoesOn) {
    lightnings(10);
    bar->lostEnergy();
    // The miss is taken at once from the full 100, before any frame has run.
    EXPECT_FLOAT_EQ(bar->getEnergy(), 95.f);
    EXPECT_TRUE(bar->getFever());
    EXPECT_FALSE(bar->getLighting());
}

TEST_F(FeverTest, AMissNearEmptyEndsTheFeverInTheNextFrame) {
    lightnings(10);
    advance(1.2f + 9.7f);  // about 3 points left
    ASSERT_TRUE(bar->getFever());
    ASSERT_LT(bar->getEnergy(), 5.f);
    bar->lostEnergy();
    // About 3 points less 5 stops at zero instead of going negative.
    EXPECT_FLOAT_EQ(bar->getEnergy(), 0.f);
    // lostEnergy() only lowers the energy; the fever flag falls in the frame that follows.
    EXPECT_TRUE(bar->getFever());
    step();
    EXPECT_FALSE(bar->getFever());
    EXPECT_EQ(effect(EffectType::FeverEnd), 1);
}

TEST_F(FeverTest, OutsideAFeverTheBarDrainsOnlyOnceTheLightningHasLapsed) {
    lightnings(5);
    const float full = bar->getEnergy();
    advance(L - 0.1f);
    EXPECT_FLOAT_EQ(bar->getEnergy(), full);
    // The first 0.1 s completes the window and two frames at 60 a second give the lapse time to
    // register, so the drain is measured from a fresh reading.
    advance(0.1f + 2.f / 60);
    EXPECT_FALSE(bar->getLighting());
    const float start = bar->getEnergy();
    advance(2.f);
    // 10 / L * 0.5 = 4.17 points a second at level 1.
    EXPECT_NEAR(start - bar->getEnergy(), 2 * 10.f / 1.2f * 0.5f, 0.1f);
}

TEST_F(FeverTest, AMissClearsTheLightningSoTheDrainResumesAtOnce) {
    lightnings(3);
    bar->lostEnergy();
    // Three lightnings less one miss: 30 - 5 = 25.
    EXPECT_FLOAT_EQ(bar->getEnergy(), 25.f);
    // 0.6 s is only half the lightning window, so a loss of about 0.6 x 4.17 = 2.5 points shows
    // that the miss cut the window short.
    advance(0.6f);
    EXPECT_LT(bar->getEnergy(), 25.f - 2.f);
}

TEST_F(FeverTest, ClearingEndsTheFeverWithItsSoundAndEmptiesTheBar) {
    lightnings(10);
    // Still inside the hold, so the energy is full and the fever is ended by the clearing alone.
    advance(0.5f);
    bar->clearEnergy();
    EXPECT_FALSE(bar->getFever());
    EXPECT_FLOAT_EQ(bar->getEnergy(), 0.f);
    EXPECT_EQ(effect(EffectType::FeverEnd), 1);
    const int loops = effect(EffectType::Fevering);
    advance(1.f);
    EXPECT_EQ(effect(EffectType::Fevering), loops);
    // Clearing an empty bar outside a fever plays nothing.
    bar->clearEnergy();
    EXPECT_EQ(effect(EffectType::FeverEnd), 1);
}

TEST_F(FeverTest, LightningMarksShowForHalfTheWindow) {
    EnergyProgress* p = bar->getEnergyProgress();
    EXPECT_FALSE(p->getLeftLighting()->isVisible());
    bar->createLighting(1.0f);
    EXPECT_TRUE(p->getLeftLighting()->isVisible());
    EXPECT_TRUE(p->getRightLighting()->isVisible());
    // Half of 1.2 s is 0.6 s: the marks are checked at 0.55 s and again at 0.65 s.
    advance(L * 0.5f - 0.05f);
    EXPECT_TRUE(p->getRightLighting()->isVisible());
    advance(0.1f);
    EXPECT_FALSE(p->getLeftLighting()->isVisible());
    EXPECT_FALSE(p->getRightLighting()->isVisible());
}

TEST_F(FeverTest, SparksAndTailsFollowTheEndsOfTheFillDuringAFever) {
    EnergyProgress* p = bar->getEnergyProgress();
    lightnings(10);
    advance(0.5f);  // hold: no sparks yet
    EXPECT_FALSE(p->getLeftTail()->isVisible());
    // Now 1.5 s in, 0.3 s past the hold, with roughly 97 points left.
    advance(1.f);
    EXPECT_TRUE(p->getLeftTail()->isVisible());
    EXPECT_TRUE(p->getRightTail()->isVisible());
    // The fill shrinks from both ends towards the centre, so each end lies at half the scaled
    // width times the energy share: at 97 points, 0.5 x 0.98 x 0.97 = 0.475 of the width.
    const float w = p->getEnergyTimer()->getContentSize().width * 0.5f * 0.98f * bar->getEnergy() / 100.f;
    EXPECT_NEAR(p->getRightTail()->getPositionX(), w, 2.f);
    EXPECT_NEAR(p->getLeftTail()->getPositionX(), -w, 2.f);
}

TEST_F(FeverTest, BarSitsAtTheTopCentre) {
    EnergyProgress* p = bar->getEnergyProgress();
    const float h = p->getEnergyTimer()->getContentSize().height;
    // The height is the unscaled content size, so the 0.9 vertical scale doesn't enter into the
    // position.
    EXPECT_EQ(p->getPosition(), eng::Vec2(win().width * 0.5f, win().height - 35 - h / 2));
    EXPECT_FLOAT_EQ(p->getEnergyTimer()->getScaleX(), 0.98f);
    EXPECT_FLOAT_EQ(p->getEnergyTimer()->getScaleY(), 0.9f);
    const float half = p->getEnergyTimer()->getContentSize().width / 2;
    // The marks likewise sit 50 beyond the unscaled half width, mirrored about the centre.
    EXPECT_EQ(p->getLeftLighting()->getPosition(), eng::Vec2(-(half + 50), 0));
    EXPECT_EQ(p->getRightLighting()->getPosition(), eng::Vec2(half + 50, 0));
}

}  // namespace
