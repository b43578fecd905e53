#include "scene/AchievementChart.h"

#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "data/LanguageService.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "util/GLShapeDrawer.h"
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

RvLabel* makeLabel(const std::string& text, float size) {
    return RvLabel::create(text, size, Size::ZERO, TextHAlignment::LEFT, TextVAlignment::TOP,
                           RvLabel::getLanguageFontName());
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
    initButton();
    return true;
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
        button->setPosition(at);
        menu->addChild(button);
    }
}

void AchievementChart::setChartData(const std::vector<float>& scores, const std::vector<float>& reactionTimes) {
    // New data replaces the charts drawn before.
    for (Node* old : {scoreChart, reactionChart})
        if (old) old->removeFromParent();
    scoreChart = drawChart(scores, 50, true, false);
    reactionChart = drawChart(reactionTimes, 0.1f, false, true);
    showState(true);
}

void AchievementChart::showState(bool showScores) {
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

    if (!(baseUnit > 0) || !std::isfinite(baseUnit)) {
        log("AchievementChart: axis unit %f is not a positive number, using 1", baseUnit);
        baseUnit = 1;
    }
    std::vector<float> plotted(values);
    for (size_t i = 0; i < plotted.size(); ++i)
        if (!std::isfinite(plotted[i]) || plotted[i] < 0) {
            log("AchievementChart: value %zu (%f) is not a non-negative number, drawn as 0", i, plotted[i]);
            plotted[i] = 0;
        }

    float m = 0;
    for (float v : plotted)
        if (v > m) m = v;
    float unit = baseUnit;
    if (!plotted.empty()) {
        if (m / (4 * baseUnit) > kMaxUnitSteps)
            unit = std::ceil(m / (4 * baseUnit)) * baseUnit;
        else
            while (4 * unit < m) unit += baseUnit;
    }

    const float x0 = o.x + 180;
    const float y0 = inverted ? o.y + h - kBandTop : o.y + h - kBandTop - 4 * kStep;
    const float step = inverted ? -kStep : kStep;
    char text[64];
    for (int k = 0; k <= 4; ++k) {
        const float value = k * unit;
        // Beyond int's range a cast would be undefined; print the truncated float.
        if (integerLabels && std::fabs(value) < 2147483647.f)
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
        else if (integerLabels)
            std::snprintf(text, sizeof text, "%.0f", std::trunc(value));
        else
            std::snprintf(text, sizeof text, "%.2fs", value);
        RvLabel* label = makeLabel(text, 45);
        if (!label) continue;
        label->setAnchorPoint(Vec2(1, 0.5f));
        label->setPosition(Vec2(x0, y0 + k * step));
        chart->addChild(label);
    }

    if (plotted.empty()) return chart;
    if (plotted.size() > static_cast<size_t>(kMaxPoints))
        log("AchievementChart: %zu values, more than %d; the later points fall past the board", plotted.size(),
            kMaxPoints);
    const float xs = o.x + 250;
    const float dx = (o.x + w - 70 - xs) / (kMaxPoints - 1);
    Vec2 previous;
    for (size_t i = 0; i < plotted.size(); ++i) {
        const Vec2 p(xs + i * dx, y0 + 4 * step * plotted[i] / (4 * unit));
        Sprite* point = Sprite::create("circle.png");
        const float pictureWidth = point->getContentSize().width;
        if (pictureWidth > 0)
            point->setScale(kPointWidth / pictureWidth);
        else
            log("AchievementChart: 'circle.png' has no size; the point stays empty");
        point->setPosition(p);
        chart->addChild(point, 1);  // over the lines that meet it
        if (i > 0) chart->addChild(GLShapeDrawer::drawLine(previous, p, 2));
        previous = p;
    }
    return chart;
}
