// The chart board's mode pages: turned by the buttons, the arrow keys,
// PageUp/PageDown and the wheel; each draws its mode's run log one point a
// day, or says there are no runs yet.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ChartFixture.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "data/RunModes.h"
#include "engine/core/Director.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "scene/AchievementChart.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// The board sits in a 1920 x 1080 window: left edge 310, bottom edge 165.
const float L = 310, B = 165;
// The height of score zero, 333, at the foot of a band 372 high. Scores grow upward from it: 60 on
// an axis to 400 lies at 333 + 55.8 = 388.8.
const float kScoreZeroY = B + 750 - 210 - 372;
// The height of time zero, 705, at the top of the same band. Times grow downward, so a quicker run
// lies higher.
const float kTimeZeroY = B + 750 - 210;
// The x of the first and the last day's points, 560 and 1540.
const float kXs = L + 250, kXe = L + 1300 - 70;

// Tells a point by the file name its texture was loaded from. Nodes that are no sprite, or have no
// texture, give an empty path, and the length check keeps size() - 10 from wrapping below zero on
// it.
bool isPoint(Node* n) {
    auto* s = dynamic_cast<Sprite*>(n);
    const std::string path = s && s->getTexture() ? s->getTexture()->getPath() : "";
    return path.size() >= 10 && path.compare(path.size() - 10, 10, "circle.png") == 0;
}

// Helpers for driving the board and reading back what it drew. Tests that need runs write the log
// before they create the board. points and labelsOnPage look at the direct children of the mode
// page, so a page other than 0 must be showing: on page 0 getModePage gives null.
class ChartPagesTest : public charttest::ChartTest {
protected:
    // Opening the file without append mode empties it, so each call replaces the whole log.
    // runLine fills in the fields a test leaves out and passes text such as "garbage" through
    // unchanged.
    void writeLog(const std::vector<std::string>& lines) {
        std::ofstream out(dataDir + "/runs.jsonl", std::ios::binary);
        for (const std::string& l : lines) out << charttest::runLine(l) << "\n";
    }
    // The numbers set here feed page 0 only; the mode pages draw from the run log. Nothing here
    // calls addChild, yet the board ends up a child of scene, which the first test checks.
    AchievementChart* open() {
        AchievementChart* c = AchievementChart::create();
        EXPECT_NE(c, nullptr);
        c->setChartData({100, 300}, {0.3f, 0.2f});
        c->runEnter();
        step();
        return c;
    }
    // A positive step is wheel up and goes back a page, a negative one goes forward. The pointer
    // is put at the middle of the window, which lies over the board.
    void wheel(float steps) {
        EventMouse ev(EventMouse::MouseEventType::SCROLL);
        ev.setLocation(Vec2(960, 540));
        ev.setScrollData(0, steps);
        Director::getInstance()->getEventDispatcher()->dispatchEvent(&ev);
    }
    // Compares with RunSetup::modeName, not with the title on the board: "Yali" finds the page
    // whose title reads "Pressure". The search starts at 1 because page 0 belongs to no mode; -1
    // means no page matched.
    int pageOf(const std::string& title) {
        for (int p = 1; p < AchievementChart::pageCount(); ++p)
            if (RunSetup::modeName(AchievementChart::pageMode(p)) == title) return p;
        return -1;
    }
    // The points of the shown mode page: best (25 wide) and median (16 wide).
    void points(AchievementChart* board, std::vector<Vec2>& best, std::vector<Vec2>& median) {
        // Found points are added to the two lists without clearing them, so a caller that reads a
        // second page must empty them first.
        for (Node* n : board->getModePage()->getChildren()) {
            if (!isPoint(n)) continue;
            // Both kinds of point share one texture, so the width after scaling tells them apart,
            // with 20 as the line between 16 and 25.
            const float w = n->getContentSize().width * n->getScaleX();
            // The key's marks sit under the band.
            if (n->getPositionY() < B + 100) continue;
            (w > 20 ? best : median).push_back(n->getPosition());
        }
    }
    std::vector<std::string> labelsOnPage(AchievementChart* board) {
        std::vector<std::string> texts;
        for (Node* n : board->getModePage()->getChildren())
            if (auto* l = dynamic_cast<RvLabel*>(n)) texts.push_back(l->getString());
        return texts;
    }
};

struct TurnCase {
    const char* input;
    int page;  // after it
};

TEST_F(ChartPagesTest, PagesTurnWithTheButtonsTheKeysAndTheWheel) {
    // A screen below the board, listening for keys.
    int keysBelow = 0;
    // It joins the scene before the board opens and counts the key releases the board lets
    // through.
    Node* below = Node::create();
    scene->addChild(below);
    auto* listener = EventListenerKeyboard::create();
    listener->onKeyReleased = [&keysBelow](KeyCode, Event*) { ++keysBelow; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);
    AchievementChart* board = open();
    const int n = AchievementChart::pageCount();
    ASSERT_EQ(n, 14);  // the chart of the last runs, then the thirteen modes
    // Each mode has its page, the main mode first.
    EXPECT_EQ(AchievementChart::pageMode(1), Main);
    // Thirteen mode pages that mark all thirteen entries leave no room for a mode shown twice.
    std::vector<bool> seen(13, false);
    for (int p = 1; p < n; ++p) seen[AchievementChart::pageMode(p)] = true;
    for (int m = 0; m < 13; ++m) EXPECT_TRUE(seen[m]) << m;

    // The rows form one walk from page 0, each starting where the one before ended, so their order
    // matters. They wrap both ways: wheel up on page 0 leads to 13, and right on 13 leads back to
    // 0.
    const std::vector<TurnCase> cases = {
        {"right", 1},  {"pagedown", 2}, {"next", 3},    {"wheel down", 4}, {"left", 3},   {"pageup", 2},
        {"previous", 1}, {"wheel up", 0}, {"wheel up", n - 1}, {"right", 0},  {"left", n - 1}, {"pagedown", 0},
        {"up", 0},     {"space", 0},
    };
    const Vec2 previousAt = board->getPreviousButton()->getPosition();
    const Vec2 nextAt = board->getNextButton()->getPosition();
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(std::string(c.input) + " to page " + std::to_string(c.page));
        const std::string in = c.input;
        if (in == "right") keyRelease(KeyCode::KEY_RIGHT_ARROW);
        if (in == "left") keyRelease(KeyCode::KEY_LEFT_ARROW);
        if (in == "pagedown") keyRelease(KeyCode::KEY_PG_DOWN);
        if (in == "pageup") keyRelease(KeyCode::KEY_PG_UP);
        if (in == "up") keyRelease(KeyCode::KEY_UP_ARROW);
        if (in == "space") keyRelease(KeyCode::KEY_SPACE);
        if (in == "next") tap(nextAt);
        if (in == "previous") tap(previousAt);
        if (in == "wheel down") wheel(-1);
        if (in == "wheel up") wheel(1);
        step();
        // A wrong page ends the test, since every later row counts on this one.
        ASSERT_EQ(board->getPage(), c.page);
        EXPECT_EQ(board->getPageLabel()->getString(), std::to_string(c.page + 1) + " / 14");
        const bool first = c.page == 0;
        // The first page is the chart of the last runs as it always was.
        EXPECT_EQ(board->getSubtitleLabel()->isVisible(), first);
        EXPECT_EQ(board->getScoreChart()->isVisible(), first);
        // The walk never switches to reaction times, so their chart and the button back to scores
        // stay hidden on page 0 as well.
        EXPECT_FALSE(board->getReactionChart()->isVisible());
        EXPECT_EQ(board->getReactionButton()->isVisible(), first);
        EXPECT_FALSE(board->getScoreButton()->isVisible());
        EXPECT_EQ(board->getModePage() != nullptr, !first);
        if (first) {
            EXPECT_EQ(board->getTitleLabel()->getString(), "Score");
        }
        // The buttons stay where a player found them.
        EXPECT_EQ(board->getPreviousButton()->getPosition(), previousAt);
        EXPECT_EQ(board->getNextButton()->getPosition(), nextAt);
    }
    EXPECT_EQ(board->getParent(), scene);  // no key closed it
    // Only the keys that turn no page reach the screen below.
    EXPECT_EQ(keysBelow, 2);
}

// Switches page 0 to reaction times, goes one page on and comes back. The title in between shows
// that the page really turned and that the mode page did not overwrite the choice.
TEST_F(ChartPagesTest, TheFirstPageKeepsTheChartShownWhenComingBack) {
    AchievementChart* board = open();
    tap(board->getReactionButton()->getPosition());
    step();
    ASSERT_EQ(board->getTitleLabel()->getString(), "Avg. Reaction");
    board->turnPage(1);
    EXPECT_EQ(board->getTitleLabel()->getString(), "Main Mode");
    board->turnPage(-1);
    EXPECT_EQ(board->getTitleLabel()->getString(), "Avg. Reaction");
    EXPECT_TRUE(board->getReactionChart()->isVisible());
    EXPECT_FALSE(board->getScoreChart()->isVisible());
    EXPECT_TRUE(board->getScoreButton()->isVisible());
}

// The log holds a single JiChu run, so that page must draw one point and the other twelve must be
// empty.
TEST_F(ChartPagesTest, AModeWithoutRunsSaysSo) {
    writeLog({R"({"date":"2027-01-02T10:00:00Z","mode":"JiChu","score":30,"average_time":0.4})"});
    AchievementChart* board = open();
    for (int p = 1; p < AchievementChart::pageCount(); ++p) {
        SCOPED_TRACE(p);
        board->showPage(p);
        ASSERT_NE(board->getModePage(), nullptr);
        std::vector<Vec2> best, median;
        points(board, best, median);
        const bool hasRuns = AchievementChart::pageMode(p) == JiChu;
        // On a page with runs the label must not exist at all; being hidden is not enough.
        EXPECT_EQ(board->getEmptyLabel() != nullptr, !hasRuns);
        EXPECT_EQ(best.size(), hasRuns ? 1u : 0u);
        if (!hasRuns) {
            EXPECT_EQ(board->getEmptyLabel()->getString(), "No runs yet");
            EXPECT_TRUE(board->getEmptyLabel()->isVisible());
            // Only the words: no axis, no dates.
            EXPECT_EQ(labelsOnPage(board).size(), 1u);
        }
    }
}

TEST_F(ChartPagesTest, AModePageDrawsTheBestAndMedianOfEachDay) {
    writeLog({
        R"({"date":"2027-01-02T10:00:00Z","mode":"Yali","score":10})",
        R"({"date":"2027-01-02T11:00:00Z","mode":"Yali","score":20})",
        R"({"date":"2027-01-02T12:00:00Z","mode":"Yali","score":60})",
        R"({"date":"2027-01-04T09:00:00Z","mode":"Yali","score":100})",
        "garbage",
        R"({"date":"2027-01-07T09:00:00Z","mode":"Yali","score":150})",
        R"({"date":"2027-01-07T10:00:00Z","mode":"Yali","score":250})",
        R"({"date":"2027-01-07T10:00:00Z","mode":"JiChu","score":999})",
        R"({"date":"2027-01-02T10:00:00Z","mode":"ZenMode","score":5,"average_time":0.5})",
        R"({"date":"2027-01-03T10:00:00Z","mode":"ZenMode","score":5,"average_time":0.3})",
    });
    AchievementChart* board = open();
    board->showPage(pageOf("Yali"));
    EXPECT_EQ(board->getTitleLabel()->getString(), "Pressure");
    EXPECT_EQ(board->getEmptyLabel(), nullptr);
    std::vector<Vec2> best, median;
    points(board, best, median);
    ASSERT_EQ(best.size(), 3u);
    ASSERT_EQ(median.size(), 3u);
    // Largest value 250: the axis reaches 400 in units of 100.
    // Days spread over the band's width, the first and last at its ends.
    const float unit = 100;
    // From the log above: 10, 20 and 60 give best 60 and median 20; the lone 100 is both; 150 and
    // 250 give 250 and 200. The JiChu score of 999 would stretch the axis if modes were mixed.
    const float bests[] = {60, 100, 250}, medians[] = {20, 100, 200};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Days are spaced by their place in the list, not by the calendar: x is 560, 1050 and
        // 1540, although the gaps are two and three days.
        const float x = kXs + (kXe - kXs) * i / 2;
        EXPECT_TRUE(best[i].fuzzyEquals(Vec2(x, kScoreZeroY + 372 * bests[i] / (4 * unit)), 1e-2f)) << best[i].y;
        EXPECT_TRUE(median[i].fuzzyEquals(Vec2(x, kScoreZeroY + 372 * medians[i] / (4 * unit)), 1e-2f))
            << median[i].y;
    }
    const std::vector<std::string> texts = labelsOnPage(board);
    auto has = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    // Whole label texts are matched: the axis steps, the three dates, the run counts 3, 1 and 2 of
    // those days, and the words of the key.
    for (const char* t : {"0", "100", "200", "300", "400", "2027-01-02", "2027-01-04", "2027-01-07", "3", "1", "2",
                          "Best", "Median"})
        EXPECT_TRUE(has(t)) << t;
    EXPECT_FALSE(has("2027-01-03"));  // no run that day
    // Every word of the page stays on the board.
    for (Node* n : board->getModePage()->getChildren())
        if (auto* l = dynamic_cast<RvLabel*>(n)) {
            const Rect box = l->getBoundingBox();
            EXPECT_GE(box.getMinX(), L) << l->getString();
            EXPECT_LE(box.getMaxX(), L + 1300) << l->getString();
            EXPECT_GE(box.getMinY(), B) << l->getString();
        }

    // Zen draws its reaction times, the quicker higher, from the top of the band.
    board->showPage(pageOf("ZenMode"));
    best.clear();
    median.clear();
    points(board, best, median);
    ASSERT_EQ(best.size(), 2u);
    // On an axis to 0.8 s, 0.5 lies 232.5 below the top at 472.5, and 0.3 lies 139.5 below it at
    // 565.5.
    EXPECT_NEAR(best[0].y, kTimeZeroY - 372 * 0.5f / 0.8f, 1e-2);
    EXPECT_NEAR(best[1].y, kTimeZeroY - 372 * 0.3f / 0.8f, 1e-2);
    EXPECT_GT(best[1].y, best[0].y);
    const std::vector<std::string> zen = labelsOnPage(board);
    EXPECT_NE(std::find(zen.begin(), zen.end(), "0.80s"), zen.end());
}

// Rebuilds the log and the board for each number of days and looks only at the date labels, which
// must name both ends of the range and never touch.
TEST_F(ChartPagesTest, DatesKeepApartHoweverManyDaysThereAre) {
    for (int days : {1, 2, 3, 5, 6, 7, 9, 13, 20, 21, 40, 365}) {
        SCOPED_TRACE(days);
        std::vector<std::string> lines;
        for (int d = 0; d < days; ++d) {
            long long day = 0;
            ASSERT_TRUE(chart::utcDayOf("2027-01-01T12:00:00Z", day));
            lines.push_back(R"({"date":")" + chart::dayText(day + d) + R"(T12:00:00Z","mode":"Boss","score":)" +
                            std::to_string(d % 50) + "}");
        }
        writeLog(lines);
        // This board is never entered into the scene, so the RefPtr keeps it alive for the pass
        // and lets it go at the end.
        RefPtr<AchievementChart> board(AchievementChart::create());
        board->showPage(pageOf("Boss"));
        std::vector<Rect> dates;
        std::vector<std::string> texts;
        // Ten characters with a dash at index 4 pick out dates such as 2027-01-01 and pass over
        // axis numbers, run counts and the key.
        for (Node* n : board->getModePage()->getChildren())
            if (auto* l = dynamic_cast<RvLabel*>(n); l && l->getString().size() == 10 && l->getString()[4] == '-') {
                dates.push_back(l->getBoundingBox());
                texts.push_back(l->getString());
            }
        // The first day and the last always, at least two for two days or more.
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "2027-01-01");
        long long first = 0;
        chart::utcDayOf("2027-01-01T00:00:00Z", first);
        // Relies on the labels being added in day order. With 365 days the last one is 2027-12-31.
        EXPECT_EQ(texts.back(), chart::dayText(first + days - 1));
        // Compares two truth values, so it checks both ways: one day must give a single label, and
        // two days or more at least two.
        EXPECT_EQ(texts.size() >= 2, days >= 2);
        for (size_t i = 0; i < dates.size(); ++i) {
            EXPECT_GE(dates[i].getMinX(), L) << texts[i];
            EXPECT_LE(dates[i].getMaxX(), L + 1300) << texts[i];
            // Strictly less: boxes that share an edge fail too.
            if (i > 0) {
                EXPECT_LT(dates[i - 1].getMaxX(), dates[i].getMinX()) << texts[i - 1] << " / " << texts[i];
            }
        }
    }
}

}  // namespace
