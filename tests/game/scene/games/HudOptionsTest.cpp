// The HUD options reach a real run when it starts: the night style's grey
// score and clock made bright, and the HUD's opacity share.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "scene/CrosshairOptions.h"
#include "engine/render/Sprite.h"
#include "scene/games/EnergyProgress.h"
#include "scene/games/LifeNode.h"

using namespace displaystest;
using eng::Rect;
using eng::Vec2;

namespace {

struct Case {
    bool night;
    const char* language;
    bool highContrast;
    int hudOpacity;
};

std::string caseName(const ::testing::TestParamInfo<Case>& i) {
    const Case& c = i.param;
    return std::string(c.night ? "Night" : "Day") + (std::string(c.language) == "zh" ? "Chinese" : "English") +
           (c.highContrast ? "HighContrast" : "") + "Hud" + std::to_string(c.hudOpacity);
}

int luma(const eng::Color4B& c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

class HudOptionsTest : public RunTest, public ::testing::WithParamInterface<Case> {
protected:
    bool wantsGL() const override { return true; }
    bool night() const override { return GetParam().night; }
    std::string language() const override { return GetParam().language; }
    void prepare() override {
        RunTest::prepare();
        CrosshairOptions o;
        o.highContrast = GetParam().highContrast;
        o.hudOpacity = GetParam().hudOpacity;
        o.save();
    }
    static Rect boxOf(eng::Node* n) {
        const eng::Size s = n->getContentSize();
        const Vec2 a = n->convertToWorldSpace(Vec2::ZERO);
        const Vec2 b = n->convertToWorldSpace(Vec2(s.width, s.height));
        return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
    }
    // How far the label's strokes stand above what lies around it: the
    // brightest twentieth of the box against its median.
    static int strokeMargin(eng::Image* img, const Rect& box) {
        std::vector<int> l;
        const int h = img->getHeight();
        for (int y = static_cast<int>(box.getMinY()); y < static_cast<int>(box.getMaxY()); ++y)
            for (int x = static_cast<int>(box.getMinX()); x < static_cast<int>(box.getMaxX()); ++x)
                if (x >= 0 && y >= 0 && x < img->getWidth() && y < h) l.push_back(luma(img->getPixel(x, h - 1 - y)));
        if (l.empty()) return 0;
        std::sort(l.begin(), l.end());
        const size_t top = l.size() - std::max<size_t>(1, l.size() / 20);
        long sum = 0;
        for (size_t i = top; i < l.size(); ++i) sum += l[i];
        return static_cast<int>(sum / static_cast<long>(l.size() - top)) - l[l.size() / 2];
    }
};

TEST_P(HudOptionsTest, ScoreClockAndBarFollowTheOptions) {
    const Case& c = GetParam();
    ASSERT_TRUE(runUntilStarted());
    // Only the field behind the digits: no target crossing them.
    layer->getEnemyCreator()->stopCreateEnemy();
    layer->getEnemyCreator()->removeAllEnemys();
    layer->getScoreNode()->addScore(8888);
    advance(0.5f);
    eng::Image* img = frame();
    ASSERT_NE(img, nullptr);
    if (const char* dir = std::getenv("VEYRANT_LOOK_DIR"))
        img->saveToFile(std::string(dir) + "/hud_options_" + caseName({c, 0}) + ".png");
    const bool bright = c.night && c.highContrast;
    eng::Label* score = layer->getScoreNode()->getScoreLabel();
    eng::Label* clock = layer->getDownTimeNode()->getTimeLabel();
    EXPECT_EQ(score->getOpacity(), (c.night && !bright ? 180 : 255) * c.hudOpacity / 100);
    EXPECT_EQ(clock->getOpacity(), (c.night && !bright ? 190 : 255) * c.hudOpacity / 100);
    EXPECT_EQ(layer->getFeverEnergyBar()->getEnergyProgress()->getOpacity(), 255 * c.hudOpacity / 100);
    // Hearts made now read the same options.
    LifeNode* lives = LifeNode::create(nullptr);
    ASSERT_NE(lives, nullptr);
    EXPECT_FALSE(lives->getFullHearts().empty());
    for (eng::Sprite* heart : lives->getFullHearts()) {
        EXPECT_EQ(heart->getOpacity(), 255 * c.hudOpacity / 100);
    }
    // A fade over the score node keeps each digit set at its share.
    if (eng::Label* fever = layer->getScoreNode()->getFeverScoreLabel()) {
        EXPECT_EQ(fever->getOpacity(), 255 * c.hudOpacity / 100);
        layer->getScoreNode()->setOpacity(255);
        EXPECT_EQ(fever->getOpacity(), 255 * c.hudOpacity / 100);
        EXPECT_EQ(score->getOpacity(), (c.night && !bright ? 180 : 255) * c.hudOpacity / 100);
    }
    if (!c.night || c.hudOpacity != 100) return;
    // By night the grey digits sit dim on the dark field; made bright they
    // stand well clear of it.
    for (eng::Label* l : {score, clock}) {
        const int margin = strokeMargin(img, boxOf(l));
        if (bright)
            EXPECT_GE(margin, 190) << l->getString();
        else
            EXPECT_LE(margin, 130) << l->getString();
    }
}

INSTANTIATE_TEST_SUITE_P(Options, HudOptionsTest,
                         ::testing::Values(Case{true, "en", false, 100}, Case{true, "zh", true, 100},
                                           Case{true, "en", true, 100}, Case{false, "zh", true, 100},
                                           Case{false, "en", false, 50}, Case{true, "en", true, 40}),
                         caseName);

}  // namespace
