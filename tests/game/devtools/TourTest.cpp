// The tour in Japanese and traditional Chinese: on every screen and board it
// stops at, each text is drawn in a face that has all of its glyphs (no
// boxes in place of characters) and leaves ink on the screen, and the log
// carries no font complaints.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boot/AppDelegate.h"
#include "devtools/Tour.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/render/FontCache.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "support/AppHarness.h"
#include "support/LogLines.h"
#include "support/TempDir.h"
#include "scene/HomeLayer.h"
#include "scene/KelDialog.h"
#include "view/RvScaleButton.h"

using namespace eng;

namespace {

// The board open over the screen, if any: the texts behind it are dimmed.
Node* openBoard(Scene* scene) {
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (dynamic_cast<KelDialog*>(*it) && (*it)->isVisible()) return *it;
    return nullptr;
}

bool inside(Node* n, Node* ancestor) {
    for (; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}

void visibleTexts(Node* n, std::vector<Label*>& out) {
    if (!n->isVisible()) return;
    if (auto* l = dynamic_cast<Label*>(n))
        if (l->getLabelType() != Label::Type::CHARMAP && !l->getString().empty() && l->getDisplayedOpacity() > 128)
            out.push_back(l);
    for (Node* c : n->getChildren()) visibleTexts(c, out);
}

// The label's box in screenshot pixels, y up (`scale`: pixels per design unit).
Rect pixelBox(Label* l, float scale) {
    const Size s = l->getContentSize();
    const Vec2 a = l->convertToWorldSpace(Vec2(0, 0)) * scale;
    const Vec2 b = l->convertToWorldSpace(Vec2(s.width, s.height)) * scale;
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

// Share of pixels in the box that stand out from its typical brightness.
double inkShare(Image* img, const Rect& box) {
    const int h = img->getHeight();
    const int x0 = std::max(0, static_cast<int>(box.getMinX())), x1 = std::min(img->getWidth(), static_cast<int>(box.getMaxX()));
    const int y0 = std::max(0, static_cast<int>(box.getMinY())), y1 = std::min(h, static_cast<int>(box.getMaxY()));
    std::vector<int> lum;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Color4B c = img->getPixel(x, h - 1 - y);
            lum.push_back((c.r * 3 + c.g * 6 + c.b) / 10);
        }
    if (lum.empty()) return 0;
    std::vector<int> sorted = lum;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const int median = sorted[sorted.size() / 2];
    long ink = 0;
    for (int v : lum) ink += std::abs(v - median) > 60;
    return static_cast<double>(ink) / lum.size();
}

class ToursInOtherLanguagesTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ToursInOtherLanguagesTest, EveryScreenDrawsItsTextsWithAllGlyphs) {
    TempDir shots;
    const std::string logFile = shots / "log.txt";
    eng::setLogFile(logFile);
    AppHarness::Options o;
    o.language = GetParam();
    o.width = 960;  // half the design size: the same layout, fewer pixels to draw
    o.height = 540;
    AppHarness h(o);
    ASSERT_TRUE(h.boot(std::make_unique<AppDelegate>()));
    Tour* tour = Tour::getInstance();
    tour->start(shots.path());

    std::set<std::string> checked;
    std::vector<std::string> problems;
    size_t seenShots = 0, textsOnScreens = 0;
    for (int frame = 0; frame < 60 * 600 && tour->isRunning(); ++frame) {
        h.frames(1);
        if (tour->getSaved().size() == seenShots) continue;
        seenShots = tour->getSaved().size();
        const std::string shot = tour->getSaved().back();
        std::vector<Label*> labels;
        visibleTexts(h.scene(), labels);
        Image* img = h.screenshot();
        ASSERT_NE(img, nullptr);
        Node* board = openBoard(h.scene());
        const Rect window(0, 0, static_cast<float>(img->getWidth()), static_cast<float>(img->getHeight()));
        const float scale = window.size.width / Director::getInstance()->getWinSize().width;
        for (Label* l : labels) {
            const Rect box = pixelBox(l, scale);
            if (!window.intersectsRect(box) || box.size.width < 4 || box.size.height < 4) continue;
            ++textsOnScreens;
            TTF_Font* f = FontCache::getInstance()->open(FontFace{l->getResolvedFontPath(), 0},
                                                         std::max(1, static_cast<int>(l->getFontSize())));
            if (!f || !FontCache::missingGlyphs(f, utf8ToCodepoints(l->getString())).empty())
                problems.push_back(shot + ": glyphs missing from \"" + l->getString() + "\" in " +
                                   l->getResolvedFontPath());
            if ((!board || inside(l, board)) && inkShare(img, box) < 0.02) problems.push_back(shot + ": no ink for \"" + l->getString() + "\"");
            checked.insert(l->getString());
        }
    }
    EXPECT_FALSE(tour->isRunning());
    EXPECT_EQ(tour->getFailure(), "");
    EXPECT_GE(tour->getSaved().size(), 20u);
    for (const std::string& p : problems) ADD_FAILURE() << p;
    // Goals, result rows, board titles and captions: many distinct texts.
    EXPECT_GE(checked.size(), 25u);
    EXPECT_GE(textsOnScreens, 60u);
    eng::setLogFile("");
    EXPECT_EQ(testsupport::countLogLines(logFile, "Label:"), 0) << logFile;
    EXPECT_EQ(testsupport::countLogLines(logFile, "FontCache:"), 0) << logFile;
}

// A button the tour cannot find stops it at that step, not a timeout later.
TEST(TourTest, StopsAtAStepWhoseButtonIsNotThere) {
    AppHarness::Options o;
    o.render = false;
    AppHarness h(o);
    ASSERT_TRUE(h.boot(std::make_unique<AppDelegate>()));
    Tour* tour = Tour::getInstance();
    tour->start("");
    ASSERT_TRUE(h.waitFor([&] { return h.find<HomeLayer>() != nullptr; }, 30));
    RvScaleButton* settings = h.find<HomeLayer>()->getButton("btn_setting.png");
    ASSERT_NE(settings, nullptr);
    settings->setTagString("renamed");  // still on stage, but the tour's lookup misses it
    EXPECT_TRUE(h.waitFor([&] { return !tour->isRunning(); }, 30));
    EXPECT_EQ(tour->getFailure(), "nothing to tap for settings strip");
    // A tour that did not get through is a failed run for whoever started it.
    h.app()->applicationWillTerminate();
    EXPECT_NE(h.app()->getExitStatus(), 0);
}

INSTANTIATE_TEST_SUITE_P(JapaneseAndTraditionalChinese, ToursInOtherLanguagesTest, ::testing::Values("ja", "zh_TW"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param) == "ja" ? std::string("Japanese")
                                                                 : std::string("TraditionalChinese");
                         });

}  // namespace
