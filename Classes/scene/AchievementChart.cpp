/*
 * Draws a modal board of line charts in pages: page 0 holds a score chart and a reaction time
 * chart, of which one is visible, and each later page plots one mode's logged runs by day. Page
 * turns from buttons, keys and wheel meet in showPage(), which throws away the old mode page, then
 * either restores page 0 through showState() or builds a new page with drawModePage(). The two
 * page 0 charts are built by setChartData() and are only hidden while a mode page is up. Both
 * kinds of page share the same band, five axis labels and unit rule.
 */
#include "scene/AchievementChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "data/RunLog.h"
#include "data/EnemyModeDataManager.h"
#include "data/LanguageService.h"
#include "data/RunModes.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "util/GLShapeDrawer.h"
#include "view/FocusRing.h"
#include "view/RvLabel.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {
const int kMaxPoints = 15;
const float kBandTop = 210;    // below the board's top edge
const float kStep = 93;        // between axis labels
const float kPointWidth = 25;
// Beyond this many units the scale is computed in one go: adding a small
// unit to a huge float stops changing it.
const float kMaxUnitSteps = 100000;

// The mode pages in turn: the main mode, then the drills in their table order.
const EnemyModeType kPageModes[] = {Main,   JiChu,   Fangshoufanji, Yali,      Duilie,    Yidong,   Ganrao,
                                    Zhangaiwu, Saoche, ZenMode,     Boss,      Sensivity, SpeedBall};
// Counted from the table, so a mode added there gets its page, its number in the page label and
// its place in the wrap-around without further changes.
const int kModePages = static_cast<int>(sizeof(kPageModes) / sizeof(kPageModes[0]));
const float kMedianWidth = 16;
const Color4B kMedianColor(120, 200, 255, 255);
// Day points that still leave room for their run counts above them.
const int kMaxCountedDays = 20;

RvLabel* makeLabel(const std::string& text, float size) {
    return RvLabel::create(text, size, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                           RvLabel::getLanguageFontName());
}

// The smallest multiple of `baseUnit` whose fourfold reaches the largest value.
float axisUnit(const std::vector<float>& plotted, float baseUnit) {
    float m = 0;
    for (float v : plotted)
        if (v > m) m = v;
    // With a base of 50 and a largest value of 430 the unit goes 50, 100, 150 and stops, as 4 *
    // 150 = 600 covers it; the labels then read 0, 150, 300, 450 and 600. An empty list keeps the
    // base unit. The base must be above zero, or the division and the loop below break down.
    float unit = baseUnit;
    if (!plotted.empty()) {
        if (m / (4 * baseUnit) > kMaxUnitSteps)
            unit = std::ceil(m / (4 * baseUnit)) * baseUnit;
        else
            while (4 * unit < m) unit += baseUnit;
    }
    return unit;
}

// Scores print as whole numbers and times with two decimals and an s, so 0.3 becomes 0.30s.
std::string axisText(float value, bool integerLabels) {
    char text[64];
    // Beyond int's range a cast would be undefined; print the truncated float.
    if (integerLabels && std::fabs(value) < 2147483647.f)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else if (integerLabels)
        std::snprintf(text, sizeof text, "%.0f", std::trunc(value));
    else
        std::snprintf(text, sizeof text, "%.2fs", value);
    return text;
}

// Scales the picture by its own width, so the point comes out `width` wide whatever the size of
// the image file.
Sprite* makePoint(float width) {
    Sprite* point = Sprite::create("circle.png");
    const float pictureWidth = point->getContentSize().width;
    if (pictureWidth > 0)
        point->setScale(width / pictureWidth);
    else
        log("AchievementChart: 'circle.png' has no size; the point stays empty");
    return point;
}

std::string modeTitle(EnemyModeType mode) {
    LanguageService* lang = LanguageService::getInstance();
    // These two names are kept untranslated in the mode table.
    if (mode == Main) return lang->getText("主模式");
    if (mode == Sensivity) return lang->getText("测试灵敏度");
    return EnemyModeDataManager::getInstance()->getEnemyModeData(mode).name;
}
}  // namespace

AchievementChart* AchievementChart::create() {
    return eng::createWith<AchievementChart>(&AchievementChart::initWithSize, Size(1300, 750));
}

bool AchievementChart::initWithSize(const Size& size) {
    if (!BaseBoard::initWithSize(size)) return false;
    const Vec2 o = getBoardOrigin();
    const Size& b = getBoardSize();
    LanguageService* lang = LanguageService::getInstance();

    subtitleLabel = makeLabel("(" + lang->getText("近15次成绩") + ")", 40);
    if (subtitleLabel) {
        subtitleLabel->setAnchorPoint(Vec2(1, 0.5f));
        subtitleLabel->setPosition(Vec2(o.x + b.width - 100, o.y + 90));
        addChild(subtitleLabel);
    }
    // The buttons come before the paging, because initPaging() ends in showPage(0), which sets
    // their visibility through showState(). The charts are still null at that moment and are
    // skipped; setChartData() supplies them later.
    initButton();
    initPaging();
    setLoggedRuns(chart::readRunLog(RunLog::defaultPath()));
    return true;
}

int AchievementChart::pageCount() { return 1 + kModePages; }

EnemyModeType AchievementChart::pageMode(int index) {
    // Page 1 maps to entry 0 of the table. Page 0 and indexes outside the range give Main, so the
    // table is not read past its ends.
    return index >= 1 && index <= kModePages ? kPageModes[index - 1] : Main;
}

void AchievementChart::initPaging() {
    const Vec2 o = getBoardOrigin();
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    previousButton = RvTextButton::create("<", [this](Ref*) { turnPage(-1); }, 40, Size(100, 70));
    nextButton = RvTextButton::create(">", [this](Ref*) { turnPage(1); }, 40, Size(100, 70));
    if (previousButton) {
        previousButton->setPosition(o + Vec2(100, 60));
        menu->addChild(previousButton);
    }
    if (nextButton) {
        nextButton->setPosition(o + Vec2(360, 60));
        menu->addChild(nextButton);
    }
    pageLabel = RvLabel::create("", 36, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER,
                                RvLabel::getLanguageFontName());
    if (pageLabel) {
        pageLabel->setPosition(o + Vec2(230, 60));
        addChild(pageLabel);
    }
    // Comes last because it writes the page number into the label made just above.
    showPage(0);
}

void AchievementChart::setLoggedRuns(const std::vector<chart::LoggedRun>& runs) {
    loggedRuns = runs;
    // Page 0 does not draw from the log, so only a mode page on show has to be rebuilt. The others
    // read the new runs when they are turned to.
    if (page > 0) showPage(page);
}

void AchievementChart::showPage(int index) {
    const int n = pageCount();
    // The remainder of a negative number is negative in C++, hence the added n. With 14 pages,
    // going back from page 0 gives -1, then 13; going on from page 13 gives 14, then 0.
    page = ((index % n) + n) % n;
    if (modePage) modePage->removeFromParent();
    modePage = nullptr;
    // This label is a child of the mode page and goes with it, so its pointer has to be cleared as
    // well.
    emptyLabel = nullptr;
    const bool first = page == 0;
    if (subtitleLabel) subtitleLabel->setVisible(first);
    if (first) {
        // Brings back the title, the switch button and whichever chart was chosen before the mode
        // pages were opened.
        showState(showingScores);
    } else {
        // Hidden rather than removed, so that returning to page 0 needs no redraw. Some of these
        // may be null, for instance the charts before the first setChartData().
        for (Node* n0 : {static_cast<Node*>(scoreButton), static_cast<Node*>(reactionButton), scoreChart,
                         reactionChart})
            if (n0) n0->setVisible(false);
        if (titleLabel) titleLabel->setString(modeTitle(pageMode(page)));
        modePage = drawModePage(pageMode(page));
    }
    if (pageLabel) pageLabel->setString(std::to_string(page + 1) + " / " + std::to_string(n));
}

void AchievementChart::onEnter() {
    // Before the dialog's own listeners, which keep the wheel from the screen below.
    EventDispatcher* ed = getEventDispatcher();
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode code, Event* event) {
        const bool back = code == KeyCode::KEY_LEFT_ARROW || code == KeyCode::KEY_PG_UP;
        const bool forth = code == KeyCode::KEY_RIGHT_ARROW || code == KeyCode::KEY_PG_DOWN;
        // Other keys leave here without being stopped, so they can still reach other listeners.
        if (!back && !forth) return;
        // The board is modal: the screen below never sees its page keys.
        if (event) event->stopPropagation();
        turnPage(back ? -1 : 1);
    };
    ed->addEventListenerWithSceneGraphPriority(keys, this);
    FocusRing::keepKeys(this, {KeyCode::KEY_LEFT_ARROW, KeyCode::KEY_RIGHT_ARROW});
    auto* mouse = EventListenerMouse::create();
    mouse->onMouseScroll = [this](EventMouse* e) {
        // Turned up: back a page, as a list scrolls up.
        if (e->getScrollY() > 0) turnPage(-1);
        // A scroll event without vertical movement turns no page.
        if (e->getScrollY() < 0) turnPage(1);
    };
    ed->addEventListenerWithSceneGraphPriority(mouse, this);
    BaseBoard::onEnter();
}

// Builds everything of a mode page under one node, so that showPage() can drop the page by
// removing that node. The node is already on the board when it is returned, even if it holds
// nothing but the empty message.
Node* AchievementChart::drawModePage(EnemyModeType mode) {
    Node* node = Node::create();
    addChild(node);
    const Vec2 o = getBoardOrigin();
    const float w = getBoardSize().width;
    const float h = getBoardSize().height;
    LanguageService* lang = LanguageService::getInstance();
    const std::string name = RunSetup::modeName(mode);
    const bool times = chart::plotsReactionTime(name);
    const std::vector<chart::DayPoint> days = chart::perDay(loggedRuns, name);

    if (days.empty()) {
        emptyLabel = RvLabel::create(lang->getText("还没有记录"), 60, Size::ZERO, TextHAlignment::CENTER,
                                     TextVAlignment::CENTER, RvLabel::getLanguageFontName());
        if (emptyLabel) {
            // Two of the four steps below the top of the band, which is its middle.
            emptyLabel->setPosition(o + Vec2(w / 2, h - kBandTop - 2 * kStep));
            node->addChild(emptyLabel);
        }
        return node;
    }

    std::vector<float> values;
    for (const chart::DayPoint& d : days) {
        // Best and median both go into the scale, so the two marks of a day share one axis. A
        // negative value counts as 0, and so does not-a-number, because std::max keeps its first
        // argument when the comparison fails.
        values.push_back(std::max(0.f, d.best));
        values.push_back(std::max(0.f, d.median));
    }
    const float unit = axisUnit(values, times ? 0.1f : 50);
    // As on the first page: scores rise from the bottom, times fall from the top.
    const float y0 = times ? o.y + h - kBandTop : o.y + h - kBandTop - 4 * kStep;
    // y0 is the zero line and step the signed way to the next label. On a board 750 high, scores
    // start 168 above the bottom edge and climb, while times start at 540 and descend to 168.
    const float step = times ? -kStep : kStep;
    const float x0 = o.x + 180;
    for (int k = 0; k <= 4; ++k) {
        RvLabel* label = makeLabel(axisText(k * unit, !times), 45);
        if (!label) continue;
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setPosition(Vec2(x0, y0 + k * step));
        node->addChild(label);
    }

    const size_t n = days.size();
    const float xs = o.x + 250;
    // The days share the whole width: on a board 1300 wide 980 are available, so 15 days stand 70
    // apart. A single day gets no spacing, which avoids dividing by zero.
    const float dx = n > 1 ? (o.x + w - 70 - xs) / static_cast<float>(n - 1) : 0;
    // The value's share of the full axis times the band's height. With a unit of 150 a score of
    // 300 is half of 600, so it lies two steps from the zero line.
    auto at = [&](size_t i, float v) { return Vec2(xs + i * dx, y0 + 4 * step * std::max(0.f, v) / (4 * unit)); };
    Vec2 previous;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = at(i, days[i].best);
        Sprite* point = makePoint(kPointWidth);
        point->setPosition(p);
        // Drawn above the median mark, so the best stays visible where both fall on the same spot.
        // The lines have the lowest order and the run counts the highest.
        node->addChild(point, 2);
        Sprite* middle = makePoint(kMedianWidth);
        middle->setColor(Color3B(kMedianColor.r, kMedianColor.g, kMedianColor.b));
        middle->setPosition(at(i, days[i].median));
        node->addChild(middle, 1);
        // Only the bests are joined; the medians stay loose marks.
        if (i > 0) node->addChild(GLShapeDrawer::drawLine(previous, p, 2));
        previous = p;
        if (n <= static_cast<size_t>(kMaxCountedDays)) {
            RvLabel* count = makeLabel(std::to_string(days[i].runs), 26);
            if (count) {
                count->setAnchorPoint(Vec2(0.5f, 0));
                count->setPosition(p + Vec2(0, kPointWidth / 2 + 4));
                node->addChild(count, 3);
            }
        }
    }

    // Dates under the band: the first day, then every few days so the dates
    // keep apart, and the last day in place of one too close to it.
    auto dateLabel = [&](size_t i) {
        RvLabel* date = makeLabel(chart::dayText(days[i].day), 28);
        if (date) date->setAnchorPoint(Vec2(0.5f, 0.5f));
        return date;
    };
    // Made early to measure how wide a date is, then used as the first day's label. 160 stands in
    // when no label could be made.
    RvLabel* sample = dateLabel(0);
    const float width = sample ? sample->getContentSize().width : 160;
    const float room = width + 30;
    // Under its point, but the last day's date would run past the board's edge.
    auto dateX = [&](size_t i) { return std::min(xs + i * dx, o.x + w - 30 - width / 2); };
    // Days per date, rounded up so that neighbouring dates have room. With dates 130 wide and 23
    // days on a board 1300 wide, room is 160 and dx about 44.5, so every fourth day gets a date.
    const size_t every = dx > 0 ? std::max<size_t>(1, static_cast<size_t>(std::ceil(room / dx))) : 1;
    std::vector<size_t> picks;
    for (size_t i = 0; i < n; i += every) picks.push_back(i);
    if (picks.back() != n - 1) {
        // Measured with dateX() because the last date may have been pushed left. In the example
        // above the picks end at day index 20, only about 64 from index 22, so 22 takes its place.
        // If the first day is the only pick, it stays and the last day goes without a date.
        if (dateX(n - 1) - dateX(picks.back()) >= room)
            picks.push_back(n - 1);
        else if (picks.size() > 1)
            picks.back() = n - 1;
    }
    for (size_t i : picks) {
        RvLabel* date = i == 0 && sample ? sample : dateLabel(i);
        if (!date) continue;
        date->setPosition(Vec2(dateX(i), o.y + 125));
        node->addChild(date);
    }

    // The key, bottom right: what the marks and the small numbers mean.
    float right = o.x + w - 60;
    // Lays entries out from right to left: the text ends at `right`, its mark goes to the left of
    // it, and `right` then moves on past both and a gap of 40. The calls below therefore run in
    // the reverse of the reading order, with the best leftmost. Each mark takes a slot of
    // kPointWidth, the smaller median mark too.
    auto keyEntry = [&](const std::string& text, Sprite* mark) {
        RvLabel* label = makeLabel(text, 30);
        if (!label) return;
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setPosition(Vec2(right, o.y + 60));
        node->addChild(label);
        right -= label->getContentSize().width + 10;
        if (mark) {
            mark->setPosition(Vec2(right - kPointWidth / 2, o.y + 60));
            node->addChild(mark);
            right -= kPointWidth;
        }
        right -= 40;
    };
    keyEntry("n = " + lang->getText("局数"), nullptr);
    Sprite* medianMark = makePoint(kMedianWidth);
    medianMark->setColor(Color3B(kMedianColor.r, kMedianColor.g, kMedianColor.b));
    keyEntry(lang->getText("中位数"), medianMark);
    keyEntry(lang->getText("最佳"), makePoint(kPointWidth));
    return node;
}

void AchievementChart::initButton() {
    const Vec2 o = getBoardOrigin();
    const float titleY = titleLabel ? titleLabel->getPositionY() : o.y + 660;
    const Vec2 at(o.x + getBoardSize().width - 200, titleY + 5);
    LanguageService* lang = LanguageService::getInstance();

    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu);
    scoreButton = RvTextButton::create(lang->getText("分数"), [this](Ref*) { showState(true); }, 40, Size(250, 94));
    reactionButton =
        RvTextButton::create(lang->getText("反应力"), [this](Ref*) { showState(false); }, 40, Size(250, 94));
    for (RvTextButton* button : {scoreButton, reactionButton}) {
        if (!button) continue;
        // Both buttons sit on the same spot; showState() keeps just one of them visible.
        button->setPosition(at);
        menu->addChild(button);
    }
}

void AchievementChart::setChartData(const std::vector<float>& scores, const std::vector<float>& reactionTimes) {
    // New data replaces the charts drawn before.
    for (Node* old : {scoreChart, reactionChart})
        if (old) old->removeFromParent();
    // Scores step in units of 50 from the bottom up, times in units of 0.1 seconds from the top
    // down.
    scoreChart = drawChart(scores, 50, true, false);
    reactionChart = drawChart(reactionTimes, 0.1f, false, true);
    showingScores = true;
    // New charts start out visible, so the current page is shown again: page 0 hides the times,
    // and a mode page hides both charts and is itself redrawn.
    showPage(page);
}

// Also sets the title and chart visibility, so it is meant for page 0; showPage() undoes this for
// the mode pages.
void AchievementChart::showState(bool showScores) {
    showingScores = showScores;
    LanguageService* lang = LanguageService::getInstance();
    if (titleLabel) titleLabel->setString(lang->getText(showScores ? "分数" : "平均反应时间"));
    // Each button offers the chart that is not shown.
    if (scoreButton) scoreButton->setVisible(!showScores);
    if (reactionButton) reactionButton->setVisible(showScores);
    if (scoreChart) scoreChart->setVisible(showScores);
    if (reactionChart) reactionChart->setVisible(!showScores);
}

Node* AchievementChart::drawChart(const std::vector<float>& values, float baseUnit, bool integerLabels,
                                  bool inverted) {
    Node* chart = Node::create();
    addChild(chart);
    const Vec2 o = getBoardOrigin();
    const float w = getBoardSize().width;
    const float h = getBoardSize().height;

    // The negated test catches not-a-number as well. axisUnit() divides by this unit and adds it
    // up in a loop, so zero or a negative value must not get through.
    if (!(baseUnit > 0) || !std::isfinite(baseUnit)) {
        log("AchievementChart: axis unit %f is not a positive number, using 1", baseUnit);
        baseUnit = 1;
    }
    std::vector<float> plotted(values);
    for (size_t i = 0; i < plotted.size(); ++i)
        if (!std::isfinite(plotted[i]) || plotted[i] < 0) {
            log("AchievementChart: value %zu (%f) is not a non-negative number, drawn as 0", i, plotted[i]);
            // Changed in the copy, so the caller's list stays as it was. The value keeps its place
            // on the chart instead of shifting the later ones.
            plotted[i] = 0;
        }

    const float unit = axisUnit(plotted, baseUnit);

    const float x0 = o.x + 180;
    const float y0 = inverted ? o.y + h - kBandTop : o.y + h - kBandTop - 4 * kStep;
    const float step = inverted ? -kStep : kStep;
    for (int k = 0; k <= 4; ++k) {
        RvLabel* label = makeLabel(axisText(k * unit, integerLabels), 45);
        if (!label) continue;
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setPosition(Vec2(x0, y0 + k * step));
        chart->addChild(label);
    }

    // Without values the axis labels are still drawn, at 0 to 4 times the base unit.
    if (plotted.empty()) return chart;
    if (plotted.size() > static_cast<size_t>(kMaxPoints))
        log("AchievementChart: %zu values, more than %d; the later points fall past the board", plotted.size(),
            kMaxPoints);
    const float xs = o.x + 250;
    // Always spaced for 15 points, 70 apart on a board 1300 wide, so a shorter list leaves the
    // right side empty. The mode pages spread their days over the width instead.
    const float dx = (o.x + w - 70 - xs) / (kMaxPoints - 1);
    Vec2 previous;
    for (size_t i = 0; i < plotted.size(); ++i) {
        // For an inverted chart step is negative: with a unit of 0.1 a time of 0.2 is half of 0.4
        // and lies two steps below the top line.
        const Vec2 p(xs + i * dx, y0 + 4 * step * plotted[i] / (4 * unit));
        Sprite* point = makePoint(kPointWidth);
        point->setPosition(p);
        chart->addChild(point, 1);  // over the lines that meet it
        if (i > 0) chart->addChild(GLShapeDrawer::drawLine(previous, p, 2));
        previous = p;
    }
    return chart;
}
