/*
 * Edits the crosshair and HUD options in a list of rows, with a live preview beside it. init loads
 * the options, builds the rows and fills them; change then alters one field, saves, and has
 * refresh rewrite the value texts and rebuild the preview. The save must come first, because the
 * preview's nodes are not handed this board's copy of the options.
 */
#include "scene/CrosshairBoard.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/LanguageService.h"
#include "engine/core/Director.h"
#include "scene/games/AimNode.h"
#include "scene/games/DownTimeNode.h"
#include "scene/games/ScoreNode.h"
#include "view/RvLabel.h"

using namespace eng;

namespace {

// Keys for LanguageService, in row order. The same order is used by the row constants in change
// and by the texts in refresh, so a new row has to be added in all three.
const char* const kRowNames[CrosshairBoard::kRowCount] = {"颜色", "大小", "粗细", "间隙", "描边", "中心点", "界面透明度", "高对比度"};
const char* const kColourNames[CrosshairOptions::kColourCount] = {"原色", "绿色", "红色", "黄色", "青色", "品红", "橙色"};
constexpr float kRowHeight = 82.f;

std::string text(const char* key) { return LanguageService::getInstance()->getText(key); }

std::string number(const char* format, int v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

}  // namespace

CrosshairBoard* CrosshairBoard::create() { return eng::createWith<CrosshairBoard>(&CrosshairBoard::init); }

bool CrosshairBoard::init() {
    if (!KelDialog::init()) return false;
    options = CrosshairOptions::load();
    const Layout layout{kRowHeight, 0.1f, 0.f, 940, 860, 620, 460, 780};
    // The rows must exist before refresh writes their values.
    if (!buildRows("准星与界面", std::vector<const char*>(kRowNames, kRowNames + kRowCount), layout)) return false;
    refresh();
    return true;
}

void CrosshairBoard::change(int row, int dir) {
    // Moves by `by` in the direction of `dir` and stops at the limits: thickness 0 with dir -1
    // stays 0.
    auto step = [dir](int& v, int by, int lo, int hi) { v = std::clamp(v + dir * by, lo, hi); };
    switch (row) {
        case Colour:
            // Colours wrap instead of stopping. Adding the count first keeps the remainder from
            // going negative: with seven colours, a step back from 0 gives (0 - 1 + 7) % 7 = 6.
            options.colour = (options.colour + dir + CrosshairOptions::kColourCount) % CrosshairOptions::kColourCount;
            break;
        case Size:
            step(options.size, CrosshairOptions::kSizeStep, CrosshairOptions::kMinSize, CrosshairOptions::kMaxSize);
            break;
        case Thickness: step(options.thickness, 1, 0, CrosshairOptions::kMaxThickness); break;
        case Gap: step(options.gap, CrosshairOptions::kGapStep, 0, CrosshairOptions::kMaxGap); break;
        // The switches ignore `dir`; a step either way flips them.
        case Outline: options.outline = !options.outline; break;
        case Dot: options.dot = !options.dot; break;
        case HudOpacity:
            step(options.hudOpacity, CrosshairOptions::kHudOpacityStep, CrosshairOptions::kMinHudOpacity, 100);
            break;
        case HighContrast: options.highContrast = !options.highContrast; break;
        // An unknown row leaves without saving or redrawing.
        default: return;
    }
    options.save();
    refresh();
}

void CrosshairBoard::refresh() {
    auto onOff = [](bool b) { return text(b ? "开" : "关"); };
    // Thickness 0 is shown as the word for picture instead of a number.
    const std::string shown[kRowCount] = {
        text(kColourNames[options.colour]),
        number("%d%%", options.size),
        options.thickness == 0 ? text("图片") : number("%d", options.thickness),
        number("%d", options.gap),
        onOff(options.outline),
        onOff(options.dot),
        number("%d%%", options.hudOpacity),
        onOff(options.highContrast),
    };
    for (int r = 0; r < kRowCount; ++r) setValueText(r, shown[r]);
    placeHighlight();
    rebuildPreview();
}

void CrosshairBoard::rebuildPreview() {
    // Taking out the old root takes its score, clock and aim with it, so previews do not pile up.
    if (preview) preview->removeFromParent();
    // The namespace is spelled out because plain Size is a row constant inside this class.
    const eng::Size win = Director::getInstance()->getWinSize();
    preview = Node::create();
    // The middle of the right half of the window: (1440, 540) at 1920 x 1080.
    preview->setPosition(win.width * 0.75f, win.height * 0.5f);
    addChild(preview, 2);
    // The run's own HUD parts, made afresh so they read the options as a run does.
    if (ScoreNode* score = ScoreNode::create(nullptr)) {
        // A sample score, so the opacity and contrast settings have digits to show on.
        score->addScore(1250);
        score->setPosition(0, 300);
        preview->addChild(score);
    }
    if (DownTimeNode* clock = DownTimeNode::create(nullptr)) {
        clock->setPosition(300, 220);
        preview->addChild(clock);
    }
    // Replaces the pointer to the aim removed above; it is null when none could be made, and the
    // rest of the preview still shows.
    previewAim = AimNode::create(nullptr);
    if (previewAim) preview->addChild(previewAim);
}
