/*
 * Lays out a finished sensitivity search as a chart, a list of blocks and two buttons, and hands
 * one choice back to whoever opened the board. The search and the callback are copied first,
 * because the chart, the list and the labels all read the board's own copy. Accept, Keep, the back
 * button and the back key all end in choose, which lets only the first of them through. Labels and
 * sprites that cannot be made are mostly skipped, so the board opens without them.
 */
#include "scene/SensitivityFinderBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/LanguageService.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "util/GLShapeDrawer.h"
#include "view/RvLabel.h"
#include "view/RvScaleButton.h"
#include "view/RvTextButton.h"

using namespace eng;

namespace {

// The chart's frame inside the board (board coordinates) and the list's columns.
constexpr float kChartLeft = 110, kChartRight = 690, kChartBottom = 200, kChartTop = 550;
// Left edges of the block number, sensitivity, kills, accuracy and reaction columns. The headings
// and cells in initList are matched to them by index, so the three orders must change together.
constexpr float kColumns[] = {725, 780, 962, 1062, 1170};
constexpr float kListTop = 555, kRowStep = 37;
constexpr float kPointWidth = 24;
const Color3B kProposedColor(90, 230, 120);
const Color3B kCurrentColor(170, 170, 170);
const float kTicks[] = {0.1f, 0.2f, 0.3f, 0.5f, 0.7f, 1.f, 1.5f, 2.f, 3.f, 5.f, 7.f, 10.f};
// With more ticks than this in range, every second one is written: the full 0.1 to 10 holds
// twelve, of which six appear.
constexpr size_t kMostTicks = 6;
// Room around the sensitivities played, so the end points do not sit on the frame.
constexpr double kChartMargin = 1.3;

RvLabel* makeLabel(const std::string& text, float size) {
    RvLabel* label = RvLabel::create(text, size, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::CENTER,
                                     RvLabel::getLanguageFontName());
    // The panel is dark in both styles.
    if (label) label->setTextColor(Color4B(255, 255, 255, 255));
    return label;
}

// Text beyond 31 characters is cut by snprintf rather than written past the buffer.
std::string number(const char* pattern, double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, pattern, v);
    return buf;
}

// Where a sensitivity stands on the chart, log scale over [lo, hi].
float chartX(float sensitivity, double lo, double hi) {
    // lo and hi are already natural logs, while the sensitivity is the plain value. Between log 1
    // and log 4, a sensitivity of 2 gives t = 0.5 and x = 110 + 0.5 * 580 = 400. Values outside
    // the range are held to the frame's edges.
    const double t = (std::log(static_cast<double>(sensitivity)) - lo) / (hi - lo);
    return kChartLeft + static_cast<float>(std::min(1.0, std::max(0.0, t))) * (kChartRight - kChartLeft);
}

}  // namespace

SensitivityFinderBoard* SensitivityFinderBoard::create(const run::SensitivitySearch& search, const Chosen& chosen) {
    return createWith<SensitivityFinderBoard>(&SensitivityFinderBoard::initWithSearch, search, chosen);
}

bool SensitivityFinderBoard::initWithSearch(const run::SensitivitySearch& s, const Chosen& c) {
    if (!BaseBoard::initWithSize(Size(1300, 750))) return false;
    search = s;
    chosen = c;
    LanguageService* lang = LanguageService::getInstance();
    if (titleLabel) titleLabel->setString(lang->getText("灵敏度探测"));
    // Leaving the board keeps the stored value, as Keep does.
    if (RvScaleButton* back = getBackButton()) back->setCallback([this](Ref*) { choose(Keep); });
    initChart();
    initList();

    const Vec2 o = getBoardOrigin();
    proposalLabel = makeLabel(lang->getText("建议灵敏度") + ": " + number("%.2f", search.proposed()), 38);
    if (proposalLabel) {
        proposalLabel->setAnchorPoint(Vec2(0, 0.5f));
        proposalLabel->setPosition(o + Vec2(60, 95));
        proposalLabel->setTextColor(Color4B(kProposedColor.r, kProposedColor.g, kProposedColor.b, 255));
        addChild(proposalLabel, 2);
    }
    RvLabel* now = makeLabel(lang->getText("当前") + ": " + number("%.2f", search.current()), 30);
    if (now) {
        now->setAnchorPoint(Vec2(0, 0.5f));
        now->setTextColor(Color4B(kCurrentColor.r, kCurrentColor.g, kCurrentColor.b, 255));
        addChild(now, 2);
    }
    // Both on one line left of the buttons; long translations shrink to it.
    const float room = 770.f, gap = 40.f;
    // The gap shrinks along with the texts. Widths of 500 and 460 with the gap of 40 make 1000, so
    // the scale is 0.77 and the second label starts at 60 + 540 * 0.77 = 475.8. The content widths
    // are read unscaled, hence the factor in the position.
    const float wide = (proposalLabel ? proposalLabel->getContentSize().width : 0) + gap +
                       (now ? now->getContentSize().width : 0);
    const float scale = wide > room ? room / wide : 1.f;
    if (proposalLabel) proposalLabel->setScale(scale);
    if (now)
        now->setPosition(o + Vec2(60 + ((proposalLabel ? proposalLabel->getContentSize().width : 0) + gap) * scale, 95));
    if (now) now->setScale(scale);
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 5);
    acceptButton = RvTextButton::create(lang->getText("采用"), [this](Ref*) { choose(Accept); }, 40, Size(200, 100));
    keepButton = RvTextButton::create(lang->getText("保留原值"), [this](Ref*) { choose(Keep); }, 40, Size(200, 100));
    if (acceptButton) {
        acceptButton->setPosition(o + Vec2(945, 95));
        menu->addChild(acceptButton);
    }
    if (keepButton) {
        keepButton->setPosition(o + Vec2(1160, 95));
        menu->addChild(keepButton);
    }
    return true;
}

void SensitivityFinderBoard::initChart() {
    const Vec2 o = getBoardOrigin();
    // The chart spans the sensitivities played (and the current and proposed ones), not the whole 0.1-10.
    float least = std::min(search.current(), search.proposed()), most = std::max(search.current(), search.proposed());
    for (const run::SearchBlock& b : search.blocks()) {
        least = std::min(least, b.sensitivity);
        most = std::max(most, b.sensitivity);
    }
    // The margin multiplies and divides because the axis is logarithmic, giving equal room at both
    // ends. Values from 2 to 4 span about 1.54 to 5.2, which leaves the ticks 2, 3 and 5. The
    // search's own limits cap the widening.
    const double lo = std::log(std::max(static_cast<double>(run::SensitivitySearch::kMinSensitivity), least / kChartMargin));
    const double hi = std::log(std::min(static_cast<double>(run::SensitivitySearch::kMaxSensitivity), most * kChartMargin));
    auto xOf = [lo, hi](float s) { return chartX(s, lo, hi); };
    addChild(GLShapeDrawer::drawLine(o + Vec2(kChartLeft, kChartBottom), o + Vec2(kChartRight, kChartBottom), 2), 1);
    addChild(GLShapeDrawer::drawLine(o + Vec2(kChartLeft, kChartBottom), o + Vec2(kChartLeft, kChartTop), 2), 1);
    // The slack of 1e-6 keeps a tick that stands exactly on an end of the range: its log is taken
    // in float, the ends in double, and rounding alone could push it outside.
    std::vector<float> ticks;
    for (float t : kTicks)
        if (std::log(t) >= lo - 1e-6 && std::log(t) <= hi + 1e-6) ticks.push_back(t);
    const size_t every = ticks.size() > kMostTicks ? 2 : 1;
    for (size_t i = 0; i < ticks.size(); i += every) {
        RvLabel* tick = makeLabel(number("%g", ticks[i]), 26);
        if (!tick) continue;
        tick->setAnchorPoint(Vec2(0.5f, 1));
        tick->setPosition(o + Vec2(xOf(ticks[i]), kChartBottom - 10));
        addChild(tick, 1);
    }
    // The best score sets the height of the chart, so its point touches the top and the label
    // there gives the scale.
    float best = 0;
    for (const run::SearchBlock& b : search.blocks()) best = std::max(best, b.score);
    if (RvLabel* top = makeLabel(number("%.0f", best), 24)) {
        top->setAnchorPoint(Vec2(1, 0.5f));
        top->setPosition(o + Vec2(kChartLeft - 10, kChartTop));
        addChild(top, 1);
    }
    auto marker = [&](float s, const Color3B& colour, float width) {
        Sprite* line = GLShapeDrawer::drawLine(o + Vec2(xOf(s), kChartBottom), o + Vec2(xOf(s), kChartTop), width);
        if (!line) return;
        line->setColor(colour);
        addChild(line, 1);
    };
    marker(search.current(), kCurrentColor, 2);
    // Twice as thick as the current value's line, so it still shows when the search proposes the
    // value already in use.
    marker(search.proposed(), kProposedColor, 4);
    const auto& blocks = search.blocks();
    // Holds only the places where a number was really written; a number left out does not push out
    // later ones.
    std::vector<Vec2> numbered;
    for (size_t i = 0; i < blocks.size(); ++i) {
        // Heights are shares of the best score: 25 against a best of 50 stands at 200 + 350 * 0.5
        // = 375. When no block scored, the points lie on the bottom line and the division by zero
        // is avoided.
        const float y = best > 0 ? kChartBottom + (kChartTop - kChartBottom) * blocks[i].score / best : kChartBottom;
        const Vec2 p = o + Vec2(xOf(blocks[i].sensitivity), y);
        Sprite* point = Sprite::create("circle.png");
        // A point that cannot be made is not added to the points list either, so an index there
        // matches the block's index only while every picture loads.
        if (!point) continue;
        // The scale brings any picture to a width of 24: one 96 wide gets 0.25. A width of zero
        // has to be kept out of the division.
        const float pictureWidth = point->getContentSize().width;
        if (pictureWidth > 0)
            point->setScale(kPointWidth / pictureWidth);
        else
            log("SensitivityFinderBoard: 'circle.png' has no size; the point stays empty");
        point->setPosition(p);
        addChild(point, 3);
        points.push_back(point);
        // A block's number, unless it would cover one already written (the list has them all).
        const Vec2 at = p + Vec2(0, kPointWidth / 2 + 2);
        bool crowded = false;
        // Both distances must be under 26 to count as crowded. A number 20 across and 10 up from
        // another is dropped, while one 20 across and 30 up is written.
        for (const Vec2& q : numbered) crowded = crowded || (std::fabs(q.x - at.x) < 26 && std::fabs(q.y - at.y) < 26);
        if (crowded) continue;
        if (RvLabel* n = makeLabel(std::to_string(i + 1), 22)) {
            n->setAnchorPoint(Vec2(0.5f, 0));
            n->setPosition(at);
            addChild(n, 3);
            numbered.push_back(at);
        }
    }
}

void SensitivityFinderBoard::initList() {
    LanguageService* lang = LanguageService::getInstance();
    const Vec2 o = getBoardOrigin();
    const std::string heads[] = {"#", lang->getText("灵敏度"), lang->getText("击杀数量"), lang->getText("命中率"),
                                 lang->getText("反应")};
    for (size_t c = 0; c < 5; ++c) {
        RvLabel* head = makeLabel(heads[c], 24);
        if (!head) continue;
        head->setAnchorPoint(Vec2(0, 0.5f));
        head->setPosition(o + Vec2(kColumns[c], kListTop));
        head->setOpacity(200);
        // A long heading keeps to its column.
        const float room = (c + 1 < 5 ? kColumns[c + 1] : 1285.f) - kColumns[c] - 8.f;
        // The room ends 8 short of the next column: the second heading has 962 - 780 - 8 = 174, so
        // a text 200 wide is scaled to 0.87. The last column has no neighbour and ends at 1285,
        // inside the board's width of 1300.
        if (head->getContentSize().width > room) head->setScale(room / head->getContentSize().width);
        addChild(head, 2);
    }
    const auto& blocks = search.blocks();
    for (size_t i = 0; i < blocks.size(); ++i) {
        const run::BlockFigures& f = blocks[i].figures;
        // A block without a shot shows 0% instead of dividing by zero. The 100.0 comes first so
        // that the whole expression is computed in double: 7 hits of 9 shots give 77.8, shown as
        // 78%.
        const double accuracy = f.shots > 0 ? 100.0 * f.hits / f.shots : 0.0;
        const std::string cells[] = {std::to_string(i + 1), number("%.2f", blocks[i].sensitivity),
                                     std::to_string(f.kills), number("%.0f%%", accuracy),
                                     number("%.2fs", f.averageReaction)};
        for (size_t c = 0; c < 5; ++c) {
            RvLabel* cell = makeLabel(cells[c], 26);
            if (!cell) continue;
            cell->setAnchorPoint(Vec2(0, 0.5f));
            // Rows run downwards from the headings: i + 1 leaves the heading's own line free, so
            // the first block stands at 555 - 37 = 518.
            cell->setPosition(o + Vec2(kColumns[c], kListTop - kRowStep * static_cast<float>(i + 1)));
            addChild(cell, 2);
        }
    }
}

void SensitivityFinderBoard::choose(Choice c) {
    // A second key or click in the same frame must not act twice.
    if (done) return;
    done = true;
    // The callback may switch scenes and so release the board while its own function object is
    // still running. This reference keeps both alive until choose returns.
    RefPtr<SensitivityFinderBoard> self(this);
    // Calling an empty std::function would throw, so a board opened without a callback just
    // ignores the choice.
    if (chosen) chosen(c);
}

void SensitivityFinderBoard::onKeyBack() { choose(Keep); }
