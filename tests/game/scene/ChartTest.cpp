/*
 * Checks the achievement board's two line charts, scores and reaction times, by reading positions,
 * sizes and texts off the nodes it builds. Expected places are worked out from the constants below
 * rather than asked of the board, so a change in its layout has to be repeated here. Most checks
 * follow one path: data goes in through setChartData or drawChart, partsOf sorts the chart's
 * children into labels, points and lines, and each part is compared with the run of the same
 * index. Tests that tap or press keys also enter the board and step a frame first.
 */
#include <cmath>
#include <string>
#include <vector>

#include "ChartFixture.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "scene/AchievementChart.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// The board sits in a 1920 x 1080 window: left edge 310, bottom edge 165.
const float L = 310, B = 165;
// 165 + 750 - 210 - 372 = 333, and the next line gives 705. The band is thus 372 high and the four
// axis steps are 93 each.
const float kScoreZeroY = B + 750 - 210 - 372;  // bottom of the band
const float kTimeZeroY = B + 750 - 210;         // top of the band
// Fifteen points have fourteen gaps between them: (1610 - 70 - 560) / 14 = 70.
const float kXs = L + 250, kDx = 70;            // (L + 1300 - 70 - xs) / 14

// Borrowed pointers in child order. The chart owns the nodes, so a Parts must not be used once its
// chart is gone.
struct Parts {
    std::vector<RvLabel*> labels;
    std::vector<Sprite*> points;
    std::vector<Sprite*> lines;
};

// Matches the end of the texture path, and only at a folder boundary: "a/circle.png" and
// "circle.png" match, "a/mycircle.png" does not. A sprite without a texture counts as an empty
// path and matches no picture.
bool hasPicture(Sprite* s, const std::string& name) {
    const std::string path = s->getTexture() ? s->getTexture()->getPath() : "";
    return path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0 &&
           (path.size() == name.size() || path[path.size() - name.size() - 1] == '/');
}

// Looks at direct children only and keeps their order. The tests rely on that order: labels[k]
// must be the k-th axis value and points[i] the i-th run. The chart must not be null.
Parts partsOf(Node* chart) {
    Parts p;
    for (Node* c : chart->getChildren()) {
        if (auto* l = dynamic_cast<RvLabel*>(c)) p.labels.push_back(l);
        if (auto* s = dynamic_cast<Sprite*>(c)) {
            if (hasPicture(s, "circle.png")) p.points.push_back(s);
            if (hasPicture(s, "line.png")) p.lines.push_back(s);
        }
    }
    return p;
}

class ChartScreenTest : public charttest::ChartTest {
protected:
    // The data is set before the board enters, so both charts exist when it comes on stage; the
    // step then lets a frame pass before a test taps or reads.
    AchievementChart* open(const std::vector<float>& scores, const std::vector<float>& times) {
        AchievementChart* c = AchievementChart::create();
        EXPECT_NE(c, nullptr);
        c->setChartData(scores, times);
        c->runEnter();
        step();
        return c;
    }
};

struct AxisCase {
    std::vector<float> values;
    bool scores;
    std::vector<std::string> labels;  // bottom of the axis value first
};

// The axis has four equal steps. A step is the smallest whole multiple of the unit whose fourfold
// reaches the largest value, and at least one unit. For 201 with unit 50, 4 * 50 = 200 falls
// short, so the step is 100 and the top 400. For 1.3 with unit 0.1, 4 * 0.3 = 1.2 falls short, so
// the step is 0.4 and the top 1.60s. A value equal to the top, such as 200 or 800, does not push
// the axis further.
TEST_F(ChartScreenTest, AxisGrowsInWholeUnitsToTheLargestValue) {
    const std::vector<AxisCase> cases = {
        {{}, true, {"0", "50", "100", "150", "200"}},
        {{150, 20}, true, {"0", "50", "100", "150", "200"}},
        {{200}, true, {"0", "50", "100", "150", "200"}},
        {{201}, true, {"0", "100", "200", "300", "400"}},
        {{30, 800, 10}, true, {"0", "200", "400", "600", "800"}},
        {{801}, true, {"0", "250", "500", "750", "1000"}},
        {{}, false, {"0.00s", "0.10s", "0.20s", "0.30s", "0.40s"}},
        {{0.5f, 0.3f}, false, {"0.00s", "0.20s", "0.40s", "0.60s", "0.80s"}},
        {{1.3f}, false, {"0.00s", "0.40s", "0.80s", "1.20s", "1.60s"}},
    };
    for (const AxisCase& c : cases) {
        AchievementChart* board = AchievementChart::create();
        ASSERT_NE(board, nullptr);
        Node* chart = c.scores ? board->drawChart(c.values, 50, true, false) : board->drawChart(c.values, 0.1f, false, true);
        ASSERT_NE(chart, nullptr);
        // drawChart adds the chart to the board itself, so callers must not add it again.
        EXPECT_EQ(chart->getParent(), board);
        Parts p = partsOf(chart);
        ASSERT_EQ(p.labels.size(), 5u);
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(c.labels[k]);
            EXPECT_EQ(p.labels[k]->getString(), c.labels[k]);
            EXPECT_EQ(p.labels[k]->getAnchorPoint(), Vec2(1, 0.5f));
            EXPECT_FLOAT_EQ(p.labels[k]->getPositionX(), L + 180);
            // Scores rise from the bottom, reaction times fall from the top.
            const float y = c.scores ? kScoreZeroY + 93 * k : kTimeZeroY - 93 * k;
            // The middle label, k = 2, lies at 519 in both charts: 333 + 186 and 705 - 186.
            EXPECT_NEAR(p.labels[k]->getPositionY(), y, 1e-3);
        }
    }
}

// Here unit is the finished step between two labels, not the smallest step handed to drawChart;
// the axis top is 4 * unit.
struct PointCase {
    const char* name;
    std::vector<float> scores;
    float unit;
};

TEST_F(ChartScreenTest, ScorePointsAndLinesFollowTheHistory) {
    std::vector<float> fifteen;
    for (int i = 0; i < 15; ++i) fifteen.push_back(i * 60.f);  // up to 840: unit 250
    const std::vector<PointCase> cases = {
        {"no runs", {}, 50},
        {"one run", {120}, 50},
        {"several", {100, 200, 50, 0, 180}, 50},
        {"fifteen", fifteen, 250},
    };
    for (const PointCase& c : cases) {
        SCOPED_TRACE(c.name);
        AchievementChart* board = AchievementChart::create();
        board->setChartData(c.scores, {});
        Parts p = partsOf(board->getScoreChart());
        ASSERT_EQ(p.points.size(), c.scores.size());
        // The empty case is split off because size() - 1 on an unsigned zero would wrap round to a
        // huge count.
        ASSERT_EQ(p.lines.size(), c.scores.empty() ? 0u : c.scores.size() - 1);
        std::vector<Vec2> expected;
        // In "several", the first score is 100 on an axis up to 200: x = 560, y = 333 + 372 * 100
        // / 200 = 519. The second, 200, lands at (630, 705).
        for (size_t i = 0; i < c.scores.size(); ++i)
            expected.emplace_back(kXs + kDx * i, kScoreZeroY + 372 * c.scores[i] / (4 * c.unit));
        for (size_t i = 0; i < p.points.size(); ++i) {
            EXPECT_TRUE(p.points[i]->getPosition().fuzzyEquals(expected[i], 1e-2f))
                << i << ": " << p.points[i]->getPositionX() << ", " << p.points[i]->getPositionY();
            // Content size times scale is the drawn size, so the check holds whatever the
            // picture's own size.
            EXPECT_NEAR(p.points[i]->getContentSize().width * p.points[i]->getScaleX(), 25, 1e-3);
        }
        // A line is one picture stretched and turned about its middle. From (560, 519) to (630,
        // 705) it sits at (595, 612), is about 198.7 long and has a rotation of about -69.4
        // degrees; the sign is turned because the engine's rotation runs opposite to atan2.
        for (size_t i = 0; i < p.lines.size(); ++i) {
            Sprite* line = p.lines[i];
            const Vec2 a = expected[i], b = expected[i + 1];
            EXPECT_TRUE(line->getPosition().fuzzyEquals(a.getMidpoint(b), 1e-2f)) << i;
            EXPECT_NEAR(line->getContentSize().width * line->getScaleX(), a.distance(b), 1e-2) << i;
            EXPECT_NEAR(line->getContentSize().height * line->getScaleY(), 2, 1e-3) << i;
            EXPECT_NEAR(line->getRotation(), -radiansToDegrees(std::atan2(b.y - a.y, b.x - a.x)), 1e-3) << i;
        }
        if (c.scores.size() == 15) {
            // Fifteen points fill the width up to 70 short of the right edge.
            EXPECT_NEAR(p.points.back()->getPositionX(), L + 1300 - 70, 1e-2);
        }
    }
}

// The largest time, 0.5, gives a step of 0.2 and an axis down to 0.80s. So 0.5 lies at 705 - 372 *
// 0.625 = 472.5, 0.4 at 519 and 0 at 705.
TEST_F(ChartScreenTest, ReactionTimesAreDrawnUpsideDown) {
    AchievementChart* board = AchievementChart::create();
    board->setChartData({}, {0.5f, 0.4f, 0.f});
    Parts p = partsOf(board->getReactionChart());
    ASSERT_EQ(p.points.size(), 3u);
    EXPECT_EQ(p.lines.size(), 2u);
    EXPECT_EQ(p.labels.front()->getString(), "0.00s");
    EXPECT_NEAR(p.labels.front()->getPositionY(), kTimeZeroY, 1e-3);  // 0 at the top
    EXPECT_EQ(p.labels.back()->getString(), "0.80s");
    EXPECT_NEAR(p.labels.back()->getPositionY(), kTimeZeroY - 372, 1e-3);
    // 0.4 s lies halfway down the band; a quicker run stands higher.
    EXPECT_TRUE(p.points[1]->getPosition().fuzzyEquals(Vec2(kXs + kDx, kTimeZeroY - 186), 1e-2f));
    EXPECT_TRUE(p.points[2]->getPosition().fuzzyEquals(Vec2(kXs + 2 * kDx, kTimeZeroY), 1e-2f));
    EXPECT_TRUE(p.points[0]->getPosition().fuzzyEquals(Vec2(kXs, kTimeZeroY - 372 * 0.5f / 0.8f), 1e-2f));
    EXPECT_GT(p.points[2]->getPositionY(), p.points[1]->getPositionY());
}

// Negative, NaN and infinite values sit on the zero line and do not stretch the axis: with 100 as
// the only usable score the top stays 200, and 100 lies halfway up.
TEST_F(ChartScreenTest, ValuesThatAreNoScoresAreDrawnAtZero) {
    AchievementChart* board = AchievementChart::create();
    board->setChartData({-40, NAN, INFINITY, 100}, {});
    // These parts are read again after drawChart has added a second chart, so that call must leave
    // the first chart alive.
    Parts p = partsOf(board->getScoreChart());
    ASSERT_EQ(p.points.size(), 4u);
    // A huge value still gets an axis that reaches it, without counting up to it.
    Parts huge = partsOf(board->drawChart({1e12f}, 50, true, false));
    ASSERT_EQ(huge.labels.size(), 5u);
    // Near 1e12 neighbouring floats are 65536 apart, so steps of 50 cannot be told apart and the
    // top label is only checked within a range.
    EXPECT_GT(std::stod(huge.labels.back()->getString()), 0.9999e12);  // to float precision
    EXPECT_LT(std::stod(huge.labels.back()->getString()), 1.001e12);
    ASSERT_EQ(huge.points.size(), 1u);
    EXPECT_NEAR(huge.points[0]->getPositionY(), kScoreZeroY + 372, 1);
    EXPECT_EQ(p.labels.back()->getString(), "200");
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(p.points[i]->getPositionY(), kScoreZeroY, 1e-3) << i;
    EXPECT_NEAR(p.points[3]->getPositionY(), kScoreZeroY + 186, 1e-3);
}

// The spacing stays 70 instead of shrinking: the sixteenth point lands at 560 + 15 * 70 = 1610, on
// the board's right edge.
TEST_F(ChartScreenTest, MoreThanFifteenRunsAreStillDrawn) {
    AchievementChart* board = AchievementChart::create();
    board->setChartData(std::vector<float>(16, 100.f), {});
    Parts p = partsOf(board->getScoreChart());
    ASSERT_EQ(p.points.size(), 16u);
    EXPECT_NEAR(p.points.back()->getPositionX(), kXs + 15 * kDx, 1e-2);
}

TEST_F(ChartScreenTest, SubtitleAndButtons) {
    AchievementChart* board = open({100}, {0.3f});
    RvLabel* sub = board->getSubtitleLabel();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->getString(), "(Last 15 runs)");
    EXPECT_EQ(sub->getAnchorPoint(), Vec2(1, 0.5f));
    EXPECT_TRUE(sub->getPosition().fuzzyEquals(Vec2(L + 1300 - 100, B + 90), 1e-3f));
    RvTextButton* score = board->getScoreButton();
    RvTextButton* reaction = board->getReactionButton();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(reaction, nullptr);
    // Both buttons stand at (1410, 830), which works because only one of them is shown at a time.
    for (RvTextButton* b : {score, reaction}) {
        EXPECT_TRUE(b->getPosition().fuzzyEquals(Vec2(L + 1300 - 200, B + 660 + 5), 1e-3f));
        EXPECT_EQ(b->getContentSize(), Size(250, 94));
    }
    EXPECT_EQ(score->getCaptionLabel()->getString(), "Score");
    EXPECT_EQ(reaction->getCaptionLabel()->getString(), "Reaction");
}

TEST_F(ChartScreenTest, TheButtonSwitchesBetweenTheCharts) {
    AchievementChart* board = AchievementChart::create();
    // Before any data there is nothing to show or hide but the buttons.
    board->showState(false);
    EXPECT_EQ(board->getScoreChart(), nullptr);
    EXPECT_TRUE(board->getScoreButton()->isVisible());
    EXPECT_FALSE(board->getReactionButton()->isVisible());

    // The board was last put on the reaction side, yet the first round below expects the scores:
    // setting data and entering brings it back to them.
    board->setChartData({100, 300}, {0.3f, 0.2f});
    board->runEnter();
    step();
    const Vec2 at = board->getReactionButton()->getPosition();
    struct Expect {
        bool scores;
        const char* title;
    };
    // Opens on the scores; each tap at the one place offers the other chart.
    for (const Expect& e : {Expect{true, "Score"}, Expect{false, "Avg. Reaction"}, Expect{true, "Score"},
                            Expect{false, "Avg. Reaction"}}) {
        SCOPED_TRACE(e.title);
        EXPECT_EQ(board->getTitleLabel()->getString(), e.title);
        EXPECT_EQ(board->getScoreChart()->isVisible(), e.scores);
        EXPECT_EQ(board->getReactionChart()->isVisible(), !e.scores);
        EXPECT_EQ(board->getScoreButton()->isVisible(), !e.scores);
        EXPECT_EQ(board->getReactionButton()->isVisible(), e.scores);
        // The tap comes after the checks, so each round from the second on sees what the tap
        // before it did.
        tap(at);
        step();
    }
}

// An equal child count shows that the old charts were taken off, not covered by new ones. It also
// shows that an empty list still gets its chart, only without points. Chart pointers fetched
// before the second setChartData must not be used after it.
TEST_F(ChartScreenTest, NewDataReplacesTheCharts) {
    AchievementChart* board = AchievementChart::create();
    board->setChartData({100, 200}, {0.2f});
    const size_t children = board->getChildrenCount();
    board->setChartData({50}, {});
    EXPECT_EQ(board->getChildrenCount(), children);
    EXPECT_EQ(partsOf(board->getScoreChart()).points.size(), 1u);
    EXPECT_EQ(partsOf(board->getReactionChart()).points.size(), 0u);
    EXPECT_TRUE(board->getScoreChart()->isVisible());
    EXPECT_FALSE(board->getReactionChart()->isVisible());
}

TEST_F(ChartScreenTest, TheBackButtonAndTheBackKeyCloseTheBoard) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the back button");
        AchievementChart* board = open({100}, {0.3f});
        RefPtr<AchievementChart> keep(board);  // closing frees it; the test still asks its parent
        // The board offers no getter used here for this button, so it is searched for among the
        // items of the board's menus; the last match is kept.
        RvScaleButton* back = nullptr;
        for (Node* c : board->getChildren())
            if (dynamic_cast<Menu*>(c))
                for (Node* item : c->getChildren())
                    if (auto* s = dynamic_cast<RvScaleButton*>(item)) back = s;
        ASSERT_NE(back, nullptr);
        // The key does what the button does, even where back closes is not set.
        EXPECT_FALSE(board->getBackCloses());
        if (byKey)
            keyRelease(KeyCode::KEY_BACK);
        else
            tap(back->getPosition());
        EXPECT_EQ(board->getParent(), nullptr);
    }
    // With the flag set too, the key must still close the board, here one whose charts are both
    // empty.
    AchievementChart* again = open({}, {});
    RefPtr<AchievementChart> keepAgain(again);
    again->setBackCloses(true);
    keyRelease(KeyCode::KEY_BACK);
    EXPECT_EQ(again->getParent(), nullptr);
}

}  // namespace
