// The open board on the real renderer, by day and night, in English and
// Chinese. With VEYRANT_CHART_SHOTS set to a folder, each frame is saved
// there as a PNG for a look by eye.
#include <cstdlib>
#include <fstream>
#include <utility>
#include <vector>
#include <functional>
#include <string>

#include "ChartFixture.h"
#include "support/PixelCheck.h"
#include "engine/core/Layer.h"
#include "scene/AchievementChart.h"
#include "support/Looks.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// Share of pixels over a rectangle in design points (y up) that `pred` accepts.
double coverage(Image* img, const Rect& area, const std::function<bool(const Color4B&)>& pred) {
    return pixels::measure(img, area, pred).coverage;
}

bool bright(const Color4B& c) { return c.r + c.g + c.b > 3 * 170; }

Rect around(const Vec2& p, float half) { return Rect(p.x - half, p.y - half, 2 * half, 2 * half); }

// Scores 0..800 (unit 200): point i at (560 + 70 i, 333 + 372 v / 800).
const std::vector<float> kScores = {0, 400, 200, 800, 600};
Vec2 scorePoint(int i) { return Vec2(560 + 70.f * i, 333 + 372 * kScores[i] / 800); }

class ChartPixelsTest : public gametest::LookTest<charttest::ChartTest> {
protected:
    void SetUp() override {
        LookTest::SetUp();
        if (HasFatalFailure()) return;
        // A light screen below the board, as the home screen by day.
        scene->addChild(LayerColor::create(Color4B(244, 244, 244, 255)), -100);
    }
};

TEST_P(ChartPixelsTest, LinesAndPointsAreDrawn) {
    const std::string shotName = "chart_" + look().tag();
    AchievementChart* board = AchievementChart::create();
    ASSERT_NE(board, nullptr);
    board->setChartData(kScores, {0.35f, 0.5f, 0.8f});
    board->runEnter();
    step();
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    if (const char* dir = std::getenv("VEYRANT_CHART_SHOTS"))
        img->saveToFile(std::string(dir) + "/" + shotName + "_scores.png");

    // Every point shows its ring and every line its stroke on the dark panel.
    for (int i = 0; i < 5; ++i) EXPECT_GT(coverage(img, around(scorePoint(i), 13), bright), 0.1) << i;
    for (int i = 0; i < 4; ++i) {
        const Vec2 mid = scorePoint(i).getMidpoint(scorePoint(i + 1));
        EXPECT_GT(coverage(img, around(mid, 3), bright), 0.15) << i;
    }
    // The band right of the last point is plain panel.
    EXPECT_LT(coverage(img, Rect(1000, 340, 500, 360), bright), 0.01);
    // The axis labels are drawn in white, right of x 490.
    EXPECT_GT(coverage(img, Rect(400, 320, 90, 400), bright), 0.02);
    EXPECT_LT(coverage(img, Rect(492, 320, 60, 400), bright), 0.01);

    // The reaction chart: its first point (0.35 s of 0.8 s) lies high,
    // where the score chart had nothing.
    board->showState(false);
    img = frame();
    ASSERT_NE(img, nullptr);
    if (const char* dir = std::getenv("VEYRANT_CHART_SHOTS"))
        img->saveToFile(std::string(dir) + "/" + shotName + "_reaction.png");
    const Vec2 first(560, 705 - 372 * 0.35f / 0.8f);
    const Vec2 third(700, 705 - 372);
    EXPECT_GT(coverage(img, around(first, 13), bright), 0.1);
    EXPECT_GT(coverage(img, around(third, 13), bright), 0.1);
    // The score chart's top point (800 at x 770) is gone.
    EXPECT_LT(coverage(img, around(scorePoint(3), 13), bright), 0.01);
}

// A mode page full of days: the words (axis, dates, run counts, the key,
// the page number) keep apart and on the board, and the points are drawn.
TEST_P(ChartPixelsTest, ModePageWordsKeepApart) {
    {
        std::ofstream out(dataDir + "/runs.jsonl", std::ios::binary);
        // Twenty days, the most that keep their counts; 12 runs on the busiest.
        for (int day = 1; day <= 20; ++day)
            for (int k = 0; k < (day == 20 ? 12 : 1 + day % 3); ++k)
                out << charttest::runLine("{\"date\":\"2027-01-" + std::string(day < 10 ? "0" : "") +
                                          std::to_string(day) + "T1" + std::to_string(k % 10) +
                                          ":00:00Z\",\"mode\":\"Main\",\"score\":" +
                                          std::to_string((day * 37 + k * 53) % 900) + "}")
                    << "\n";
    }
    AchievementChart* board = AchievementChart::create();
    ASSERT_NE(board, nullptr);
    board->setChartData(kScores, {0.35f});
    board->runEnter();
    board->showPage(1);
    step();
    Image* img = frame();
    ASSERT_NE(img, nullptr);
    if (const char* dir = std::getenv("VEYRANT_CHART_SHOTS"))
        img->saveToFile(std::string(dir) + "/chart_" + look().tag() + "_mode_page.png");

    std::vector<std::pair<std::string, Rect>> words;
    for (Node* n : board->getModePage()->getChildren())
        if (auto* l = dynamic_cast<RvLabel*>(n)) words.emplace_back(l->getString(), l->getBoundingBox());
    for (RvLabel* l : {board->getTitleLabel(), board->getPageLabel()}) words.emplace_back(l->getString(), l->getBoundingBox());
    for (Node* b : {static_cast<Node*>(board->getPreviousButton()), static_cast<Node*>(board->getNextButton())})
        words.emplace_back("button", b->getBoundingBox());
    // Axis 5, counts 20, the key 3, title, page and the two buttons; as many
    // dates as fit, the first and the last among them.
    ASSERT_GE(words.size(), 31u + 2);
    ASSERT_LE(words.size(), 31u + 6);
    const Rect panel(310, 165, 1300, 750);
    for (size_t i = 0; i < words.size(); ++i) {
        const Rect& a = words[i].second;
        EXPECT_TRUE(panel.containsPoint(a.origin) && panel.containsPoint(Vec2(a.getMaxX(), a.getMaxY())))
            << words[i].first;
        for (size_t j = i + 1; j < words.size(); ++j) {
            const Rect& b = words[j].second;
            const bool apart = a.getMaxX() <= b.getMinX() || b.getMaxX() <= a.getMinX() || a.getMaxY() <= b.getMinY() ||
                               b.getMaxY() <= a.getMinY();
            EXPECT_TRUE(apart) << words[i].first << " / " << words[j].first;
        }
    }
    // The first and the last day's best points show their rings.
    EXPECT_GT(coverage(img, Rect(560 - 13, 333, 26, 372), bright), 0.01);
    EXPECT_GT(coverage(img, Rect(1540 - 13, 333, 26, 372), bright), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Looks, ChartPixelsTest, gametest::allLooks(), gametest::lookName);

}  // namespace
