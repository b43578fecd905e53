// What the displays look like, drawn for real in both styles at the two
// design shapes: readable numbers, marks and hints on the style's
// background. Set VEYRANT_LOOK_DIR to keep the frames as PNG files.
#include <cstdlib>

#include "RunFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "scene/games/EnergyProgress.h"
#include "scene/games/GameEndMark.h"
#include "engine/render/ProgressTimer.h"
#include "scene/games/GameSensitivityNode.h"
#include "scene/games/GameSensivityBar.h"
#include "scene/games/GuideNode.h"

using namespace displaystest;
using eng::Rect;
using eng::Vec2;

namespace {

// One combination of style, language and window size that the picture tests run under. The fixture
// hands these values to the game through its overrides, the tests bring the game to a moment worth
// seeing, and frame() gives the drawn picture. Most checks then take a node's box on screen and
// measure which share of its pixels differs enough in brightness from the background. Bounds
// checks use the same boxes, so a box must be taken while its node stands where the frame shows
// it.
struct Look {
    bool night;
    const char* language;
    int width, height;
};

// Serves both as the test's name and as the end of the picture's file name, for example
// night_zh_1920x1080. Test names must be unique and may hold only letters, digits and underscores,
// so no other separator fits here.
std::string lookName(const Look& l) {
    return std::string(l.night ? "night" : "day") + "_" + l.language + "_" + std::to_string(l.width) + "x" +
           std::to_string(l.height);
}

class LooksTest : public RunTest, public ::testing::WithParamInterface<Look> {
protected:
    bool wantsGL() const override { return true; }
    bool night() const override { return GetParam().night; }
    std::string language() const override { return GetParam().language; }
    int windowWidth() const override { return GetParam().width; }
    int windowHeight() const override { return GetParam().height; }

    // Does nothing when the variable is unset or there is no image, so the checks never depend on
    // it.
    void keep(eng::Image* img, const std::string& what) {
        const char* dir = std::getenv("VEYRANT_LOOK_DIR");
        if (dir && img) img->saveToFile(std::string(dir) + "/" + what + "_" + lookName(GetParam()) + ".png");
    }
    // Luma of the style's background.
    double background() const { return GetParam().night ? 0 : 244; }
    // The weights add up to 1, so a grey keeps its own value: 244 in all three channels gives 244.
    static double luma(const eng::Color4B& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }
    // Share of the area's pixels that stand out from the background by at least `by`.
    double standingOut(eng::Image* img, const Rect& area, double by) {
        // The distance counts in both directions. With `by` at 90, a pixel counts by day at luma
        // 154 or below and by night at 90 or above.
        const double bg = background();
        return gametest::measure(img, area, [&](const eng::Color4B& c) { return std::abs(luma(c) - bg) >= by; })
            .coverage;
    }
    // The node's box in world coordinates, from two opposite corners. Taking the minimum and the
    // absolute difference keeps it right for a node that is mirrored or turned by a quarter; at
    // other angles two corners do not bound the node.
    static Rect boxOf(eng::Node* n) {
        const eng::Size s = n->getContentSize();
        const Vec2 a = n->convertToWorldSpace(Vec2::ZERO);
        const Vec2 b = n->convertToWorldSpace(Vec2(s.width, s.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
};

TEST_P(LooksTest, ClockAndScoreReadOnTheBackground) {
    ASSERT_TRUE(runUntilStarted());
    layer->getScoreNode()->addScore(1234);
    // Gives the entry fade time to end, since the opacities below are the final ones.
    advance(0.5f);
    eng::Image* img = frame();
    keep(img, "hud");
    // Strokes of the digits must stand out clearly, not merely tint the background.
    EXPECT_GT(standingOut(img, boxOf(layer->getDownTimeNode()->getTimeLabel()), 90), 0.12);
    EXPECT_GT(standingOut(img, boxOf(layer->getScoreNode()->getScoreLabel()), 90), 0.12);
    // The entry fade leaves each label at its style's own strength.
    EXPECT_EQ(layer->getScoreNode()->getScoreLabel()->getOpacity(), GetParam().night ? 180 : 255);
    EXPECT_EQ(layer->getDownTimeNode()->getTimeLabel()->getOpacity(), GetParam().night ? 190 : 255);
    // Whole and inside the window.
    const Rect clock = boxOf(layer->getDownTimeNode()->getTimeLabel());
    EXPECT_GE(clock.getMinX(), 0);
    EXPECT_LE(clock.getMaxX(), win().width);
    EXPECT_LE(clock.getMaxY(), win().height);
}

TEST_P(LooksTest, FeverHintShowsOverTheFullBar) {
    ASSERT_TRUE(runUntilStarted());
    FeverEnergyBar* bar = layer->getFeverEnergyBar();
    EnergyProgress* p = bar->getEnergyProgress();
    // Taken once, so both frames are measured over the same rectangle.
    const Rect area = boxOf(p->getEnergyTimer());
    // Nine steps stop just short of the fever, so the picture before it has the bar nearly filled
    // and the difference comes from the tenth.
    for (int i = 0; i < 9; ++i) bar->createLighting(1.0f);
    bar->setPosition(bar->getPosition());
    eng::Image* before = frame();
    bar->createLighting(1.0f);  // the fever starts: the hint flashes over the bar
    eng::Image* during = frame();
    keep(during, "fever_start");
    // Without a condition the mean colour is compared. The three channel changes are summed and
    // divided by 3, so a sum of 90 is an average of 30 and passes the limit of 25.
    const auto a = gametest::measure(before, area);
    const auto b = gametest::measure(during, area);
    // The hint changes the bar visibly while it shows.
    EXPECT_GT(std::abs((b.r + b.g + b.b) - (a.r + a.g + a.b)) / 3, 25.0);
    advance(1.5f);
    keep(frame(), "fever");
}

TEST_P(LooksTest, ReadyNumbersStandOut) {
    // Running out of time is not reported here; the assertion after it catches that.
    secondsUntil([&] { return childOfLayer<GameReadyEffect>() != nullptr; }, 5.f);
    ASSERT_NE(childOfLayer<GameReadyEffect>(), nullptr);
    advance(0.3f);
    eng::Image* img = frame();
    keep(img, "ready");
    // A square of 240 around the middle, at 1920x1080 from 840 to 1080 across and from 420 to 660
    // up.
    const Rect centre(win().width / 2 - 120, win().height / 2 - 120, 240, 240);
    EXPECT_GT(standingOut(img, centre, 90), 0.1);
}

TEST_P(LooksTest, CountdownRingOfATargetShows) {
    ASSERT_TRUE(runUntilStarted());
    eng::RefPtr<EnemyNode> e = targetAtCrosshair(Vec2(300, 0));
    ASSERT_NE(e, nullptr);
    // Only this one, so nothing covers it.
    layer->getEnemyCreator()->stopCreateEnemy();
    e->runEnemyAction(0.1f, 5.f);
    advance(0.6f);
    // The danger flag is what this case checks; the picture is only kept for viewing.
    ASSERT_TRUE(e->getDanger());
    eng::Image* img = frame();
    keep(img, "ring");
}

TEST_P(LooksTest, EndMarksAreWholeOnScreen) {
    ASSERT_TRUE(runUntilStarted());
    GameEndMark* mark = GameEndMark::create(Miss, nullptr);
    mark->show();
    advance(0.7f);
    eng::Image* img = frame();
    keep(img, "miss_mark");
    // Measured after the wait, so the box matches the place the mark has in the frame.
    const Rect text = boxOf(mark->getTextSprite());
    EXPECT_GE(text.getMinX(), 0);
    EXPECT_LE(text.getMaxX(), win().width);
    EXPECT_GT(standingOut(img, text, 60), 0.1);
}

TEST_P(LooksTest, SensitivityPanelReads) {
    // The fixture's layer was made for another mode. Training and the mode are set before the new
    // layer is created, and `layer` must point to the new one for the lookup below.
    layer->removeFromParent();
    GlobalData::getInstance()->setTrainingMode(true);
    GlobalData::getInstance()->setEnemyModeType(Sensivity);
    layer = GameLayerBase::create();
    scene->addChild(layer);
    advance(1.f);
    GameSensitivityNode* panel = childOfLayer<GameSensitivityNode>();
    ASSERT_NE(panel, nullptr);
    eng::Image* img = frame();
    keep(img, "sensitivity");
    EXPECT_GT(standingOut(img, boxOf(panel->getSensivityBar()->getValueLabel()), 90), 0.1);
    EXPECT_GT(standingOut(img, boxOf(panel->getSensivityBar()->getTitleLabel()), 90), 0.1);
}

// Four of the eight combinations are enough to bring every pair together once: each style with
// each language, each style with each height, and each language with each height.
INSTANTIATE_TEST_SUITE_P(Styles, LooksTest,
                         ::testing::Values(Look{false, "en", 1920, 1080}, Look{true, "zh", 1920, 1080},
                                           Look{false, "zh", 1920, 1200}, Look{true, "en", 1920, 1200}),
                         [](const ::testing::TestParamInfo<Look>& i) { return lookName(i.param); });

// The guide in a first run.
class GuideLooksTest : public LooksTest {
protected:
    void prepare() override {
        UserData::getInstance()->setValue(GuideDone, 0);
        UserData::getInstance()->setValue(OperationType, 1);
    }
};

TEST_P(GuideLooksTest, HintsAndLabelsAreWholeAndApart) {
    advance(1.f);
    GuideNode* guide = layer->getGuideNode();
    ASSERT_NE(guide, nullptr);
    eng::Image* img = frame();
    keep(img, "guide");
    const Rect slide = boxOf(guide->getSlideSprite());
    const Rect touch = boxOf(guide->getTouchSprite());
    // The slide hint is expected on the left and the touch hint on the right, so one outer edge of
    // each is enough for the window check.
    EXPECT_FALSE(slide.intersectsRect(touch));
    EXPECT_GE(slide.getMinX(), 0);
    EXPECT_LE(touch.getMaxX(), win().width);
    EXPECT_GT(standingOut(img, slide, 90), 0.05);
}

// The dashed line between the halves stops below the hint row at the top.
TEST_P(GuideLooksTest, SplitLineStaysClearOfTheHintRow) {
    advance(1.f);
    GuideNode* guide = layer->getGuideNode();
    ASSERT_NE(guide, nullptr);
    eng::Sprite* line = nullptr;
    std::vector<Rect> row;
    for (eng::Node* n : guide->getChildren()) {
        auto* s = dynamic_cast<eng::Sprite*>(n);
        // Children are told apart by picture and type. Other sprites are passed over.
        if (s && pictureOf(s) == "guide_splitline.png") line = s;
        else if (dynamic_cast<eng::Label*>(n) || (s && pictureOf(s) == "btn_operation.png")) row.push_back(boxOf(n));
    }
    ASSERT_NE(line, nullptr);
    // Also guards the loop below, which would pass without checking anything if the row were
    // empty.
    ASSERT_EQ(row.size(), 3u);
    keep(frame(), "guide_line");
    const Rect l = boxOf(line);
    // y grows upwards, so the line's top must lie under the bottom of each hint.
    for (const Rect& r : row) EXPECT_LT(l.getMaxY(), r.getMinY()) << r.origin.x;
    // Still the line between the halves: from well below the hints to high above them.
    EXPECT_LT(l.getMinY(), boxOf(guide->getSlideSprite()).getMinY() - 100);
    // The top must reach 790 in a window 1080 high and 850 in one 1200 high.
    EXPECT_GT(l.getMaxY(), win().height * 0.5f + 250);
    EXPECT_NEAR(l.getMidX(), win().width * 0.5f, 10);
}

// A derived fixture is a suite of its own: it neither repeats the cases of LooksTest nor takes
// over its parameters, so it needs its own list.
INSTANTIATE_TEST_SUITE_P(Styles, GuideLooksTest,
                         ::testing::Values(Look{false, "en", 1920, 1080}, Look{true, "zh", 1920, 1080},
                                           Look{false, "zh", 1920, 1200}, Look{true, "en", 1920, 1200}),
                         [](const ::testing::TestParamInfo<Look>& i) { return lookName(i.param); });

}  // namespace
