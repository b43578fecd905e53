// Buttons, boards, frames, weapon cards, rank pictures and the control
// settings pictures.
#include <algorithm>
#include <cmath>

#include "Catalog.h"
#include "Icons.h"

namespace assetgen {

namespace {
// Cairo takes angles in radians, clockwise on screen because y grows downwards: the reward badge's
// arcs from -kPi / 2 to 0 to kPi / 2 run from the top, past the right side, to the bottom.
constexpr double kPi = 3.14159265358979323846;
}

// Round icon button. Day: dark disc, light icon. Night: dark disc with a light
// rim, light icon. A switched-off toggle is dimmed and crossed by a slash, so
// the state does not depend on colour.
CanvasPtr roundIconButton(const std::string& icon, int size, const Variant& v, bool off) {
    // The extra 6 rows hold the lip. With size 150 the radius is 73 and the lip disc is centred at
    // y 80, so it ends at 153 of 156; a deeper lip needs a taller canvas.
    auto c = std::make_unique<Canvas>(size, size + 6);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    const double r = size / 2.0 - 2, cx = size / 2.0, cy = size / 2.0;
    // These two colours drive every later step, so the switched-off state only has to replace them
    // here, before anything is drawn.
    RGBA fill = pal.button, iconCol = pal.buttonIcon;
    if (off) {
        fill = v.night ? rgb(30, 31, 34) : rgb(150, 153, 158);
        iconCol = v.night ? rgb(130, 132, 136) : rgb(236, 238, 240);
    }
    // lip under the disc gives a pressable look without gradients
    fillCircle(cr, cx, cy + 5, r, v.night ? rgb(70, 72, 78) : darken(fill, 0.35));
    circlePath(cr, cx, cy, r);
    fillFlatSheen(cr, cy - r, cy + r, fill);
    if (v.night) {
        // The 4-wide stroke is centred on its path, so a path at r - 2 puts the rim's outer edge
        // exactly on the disc's edge instead of spilling past it.
        circlePath(cr, cx, cy, r - 2);
        setColour(cr, off ? rgb(100, 102, 108) : pal.buttonRim);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    drawIcon(cr, icon, cx, cy, r * 0.5, iconCol);
    if (off) {
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // The slash is drawn after the icon so that it crosses it. A wide stroke in the disc
        // colour first cuts a gap, then a thinner one in the icon colour runs down its middle,
        // leaving 0.06 r of gap on each side.
        cairo_move_to(cr, cx - r * 0.55, cy - r * 0.55);
        cairo_line_to(cr, cx + r * 0.55, cy + r * 0.55);
        setColour(cr, fill);
        cairo_set_line_width(cr, r * 0.22);
        // Preserve keeps the path for the second stroke; a plain cairo_stroke would clear it and
        // the visible slash would never appear.
        cairo_stroke_preserve(cr);
        setColour(cr, iconCol);
        cairo_set_line_width(cr, r * 0.1);
        cairo_stroke(cr);
    }
    return c;
}

namespace {

// --- wide word buttons ------------------------------------------------------------

CanvasPtr pillButton(int w, int h, RGBA base, const std::string& icon, const std::string& word, bool cn, double textSize) {
    // The face takes the top h rows and the lip is the same shape moved 8 down, which is why the
    // canvas is 8 taller than the nominal height.
    auto c = std::make_unique<Canvas>(w, h + 8);
    cairo_t* cr = c->cr();
    const double r = h / 2.0;
    fillRoundRect(cr, 0, 8, w, h, r, darken(base, 0.3));
    roundRectPath(cr, 0, 0, w, h, r);
    fillFlatSheen(cr, 0, h, base);
    // A translucent highlight near the top edge, inset by half the corner radius on each side. For
    // the 480 by 150 play button it starts at x 37.5 and is 405 wide and 45 tall.
    roundRectPath(cr, r * 0.5, 5, w - r, h * 0.3, h * 0.15);
    setColour(cr, rgb(255, 255, 255, 0.16));
    cairo_fill(cr);
    TextStyle st = wordStyle(cn, textSize);
    st.weight = cn ? 400 : 800;
    st.fill = rgb(255, 255, 255);
    st.letterSpacing = cn ? 4 : 2;
    st.shadow = rgb(0, 0, 0, 0.25);
    st.shadowDy = 3;
    // Measure only once the style is complete: size, weight and letter spacing decide the width,
    // and the same style is used for drawing below.
    TextBox tb = measureText(word, st);
    // The icon size acts as a half-width here, so the icon takes iconS * 2 plus a gap. At h 150
    // that is 66 + 24 = 90 added to the word's width, and icon and word are then centred as one
    // group. An empty icon name adds nothing and the word is centred alone.
    double iconS = h * 0.22;
    double total = tb.w + (icon.empty() ? 0 : iconS * 2 + h * 0.16);
    // Nothing shrinks the word to fit. If total exceeds w, x0 turns negative and the group runs
    // off both ends, so callers must choose a text size that suits their width.
    double x0 = (w - total) / 2;
    if (!icon.empty()) {
        drawIcon(cr, icon, x0 + iconS, h / 2.0, iconS, rgb(255, 255, 255));
        x0 += iconS * 2 + h * 0.16;
    }
    drawTextLeft(cr, word, st, x0, h / 2.0);
    return c;
}

CanvasPtr drawPlayButton(const Variant& v) {
    return pillButton(480, 150, accent::orange, "play", v.cn ? "开始游戏" : "PLAY",
                      v.cn, v.cn ? 58 : 62);
}

// The value of which indexes all four tables and is not range checked, so it must be 0, 1 or 2.
// Keep the tables in the same order, since word, icon and colour are matched only by position.
CanvasPtr drawResultButton(int which, const Variant& v) {
    static const char* en[3] = {"SHARE", "REPLAY", "NEXT"};
    static const char* zh[3] = {"分享", "再来一局",
                                "下一关"};
    static const char* icons[3] = {"share", "replay", "next"};
    static const RGBA bases[3] = {rgb(0, 142, 200), accent::orange, rgb(38, 168, 72)};
    return pillButton(310, 112, bases[which], icons[which], v.cn ? zh[which] : en[which], v.cn, v.cn ? 44 : 40);
}

// A round button with its caption in a separate dark pill below. The lip ends at y 266 and the
// pill starts at 292, so the two never touch.
CanvasPtr drawMessengerButton(bool timeline, const Variant& v) {
    auto c = std::make_unique<Canvas>(300, 360);
    cairo_t* cr = c->cr();
    const RGBA base = timeline ? rgb(250, 160, 20) : rgb(7, 193, 96);
    fillCircle(cr, 150, 136, 130, darken(base, 0.3));
    circlePath(cr, 150, 130, 130);
    fillFlatSheen(cr, 0, 260, base);
    drawIcon(cr, timeline ? "aperture" : "chat", 150, 130, 74, rgb(255, 255, 255));
    const char* word = timeline ? (v.cn ? "朋友圈" : "Moments")
                                : (v.cn ? "微信好友" : "Chat");
    TextStyle st = wordStyle(v.cn, 40);
    st.weight = v.cn ? 400 : 700;
    st.fill = rgb(255, 255, 255);
    TextBox tb = measureText(word, st);
    // The pill follows the measured word with 28 of padding on each side, so a longer caption
    // widens it. Its height stays 62, and the text centre at 323 is 292 + 31, the pill's middle.
    double pw = tb.w + 56;
    fillRoundRect(cr, 150 - pw / 2, 292, pw, 62, 31, rgb(20, 22, 26, 0.85));
    drawText(cr, word, st, 150, 323);
    return c;
}

// --- boards and frames --------------------------------------------------------------

// Boards carry labels in the default white, so the panel is dark in both looks;
// the day one is a lighter charcoal with a soft rim.
CanvasPtr drawBoardPanel(const Variant& v) {
    auto c = std::make_unique<Canvas>(120, 120);
    fillRoundRect(c->cr(), 0, 0, 120, 120, 36, v.night ? rgb(26, 27, 30) : rgb(48, 51, 57));
    strokeRoundRect(c->cr(), 0, 0, 120, 120, 36, 3, v.night ? rgb(78, 80, 86) : rgb(30, 32, 36));
    return c;
}

// Fill and edge both depend on the night flag, and the fill is slightly transparent in both looks,
// so some of what lies behind the strip shows through.
CanvasPtr drawStripPanel(const Variant& v) {
    auto c = std::make_unique<Canvas>(180, 170);
    const Palette& pal = palette(v.night);
    RGBA fill = v.night ? rgb(44, 46, 52, 0.92) : rgb(255, 255, 255, 0.95);
    fillRoundRect(c->cr(), 0, 0, 180, 170, 56, fill);
    strokeRoundRect(c->cr(), 0, 0, 180, 170, 56, 3, pal.panelEdge);
    return c;
}

// The face is 84 tall and the lip is the same shape 6 lower, which together fill the 90 rows
// exactly. Change the three numbers together.
CanvasPtr drawTextButtonBack(const Variant&) {
    auto c = std::make_unique<Canvas>(120, 90);
    cairo_t* cr = c->cr();
    fillRoundRect(cr, 0, 6, 120, 84, 28, darken(accent::orange, 0.3));
    roundRectPath(cr, 0, 0, 120, 84, 28);
    fillFlatSheen(cr, 0, 84, accent::orange);
    return c;
}

// The inner line's box is the outer one inset by 8, and its corner radius is also 8 smaller, 20
// against 28, so the two corners share the same centres.
CanvasPtr drawSelectFrame(const Variant&) {
    auto c = std::make_unique<Canvas>(96, 96);
    strokeRoundRect(c->cr(), 0, 0, 96, 96, 28, 8, accent::orange);
    strokeRoundRect(c->cr(), 8, 8, 80, 80, 20, 2, rgb(255, 200, 120, 0.8));
    return c;
}

// The faint ring spans radii 78 to 92 and the solid one 80 to 88 on top of it, which leaves a soft
// edge of 4 outside and 2 inside.
CanvasPtr drawRedFrame(const Variant&) {
    auto c = std::make_unique<Canvas>(184, 184);
    cairo_t* cr = c->cr();
    ringFill(cr, 92, 92, 92, 78, rgb(232, 30, 30, 0.35));
    ringFill(cr, 92, 92, 88, 80, rgb(232, 30, 30));
    return c;
}

// Layers go from back to front: the white disc of radius 99 shows as a 7-wide rim around the red
// one of radius 92. The sheen limits 8 and 192 are the red disc's top and bottom, so they must
// move with its radius.
CanvasPtr drawShootButton(const Variant&) {
    auto c = std::make_unique<Canvas>(200, 200);
    cairo_t* cr = c->cr();
    fillCircle(cr, 100, 100, 99, rgb(255, 255, 255, 0.9));
    circlePath(cr, 100, 100, 92);
    fillFlatSheen(cr, 8, 192, rgb(226, 40, 40));
    ringFill(cr, 100, 100, 76, 70, rgb(255, 255, 255, 0.5));
    drawIcon(cr, "crosshair", 100, 100, 50, rgb(255, 255, 255));
    return c;
}

// cairo_paint covers the whole canvas without needing a path, so the result is a plain opaque
// white block of 16 by 4.
CanvasPtr drawLine(const Variant&) {
    auto c = std::make_unique<Canvas>(16, 4);
    setColour(c->cr(), rgb(255, 255, 255));
    cairo_paint(c->cr());
    return c;
}

CanvasPtr drawSplitLineTm(const Variant&) {
    auto c = std::make_unique<Canvas>(640, 6);
    cairo_t* cr = c->cr();
    // The gradient runs in canvas coordinates from x 0 to 640. All stops are white and only alpha
    // changes: it rises over the first 128 pixels, stays full up to 512 and falls to zero at the
    // right end.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 640, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.2, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.8, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    roundRectPath(cr, 0, 0, 640, 6, 3);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source takes its own reference, so this releases only the one returned by the
    // create call. Without it the pattern would leak.
    cairo_pattern_destroy(p);
    return c;
}

// The game tints the tag and centres it on the "+35%" label, which starts just
// right of the row's number; the tip is short so the tag stays clear of it.
CanvasPtr drawRewardBadge(const Variant&) {
    const int w = 100, h = 40;
    const double tip = 9, r = 9;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    // Traces the tag shrunk by inset, pointed end on the left. The corner centres stay put while
    // their radius drops, so at inset 2 the right edge moves from 100 to 98. The tip moves by 1.8
    // times the inset, to 3.6, because its edges are slanted. The inset must stay below r, or the
    // arc radius would reach zero or go negative.
    auto tagPath = [&](double inset) {
        cairo_new_path(cr);
        cairo_move_to(cr, inset * 1.8, h / 2.0);
        cairo_line_to(cr, tip + inset, inset);
        cairo_arc(cr, w - r, r, r - inset, -kPi / 2, 0);
        cairo_arc(cr, w - r, h - r, r - inset, 0, kPi / 2);
        cairo_line_to(cr, tip + inset, h - inset);
        cairo_close_path(cr);
    };
    // a light grey rim turns into a darker shade of the tint
    tagPath(0);
    setColour(cr, rgb(196, 196, 196));
    cairo_fill(cr);
    // The second, smaller tag covers all but a thin border of the first, so the order of the two
    // fills is what makes the rim.
    tagPath(2);
    setColour(cr, rgb(255, 255, 255));
    cairo_fill(cr);
    return c;
}

// One layout for both states: the white disc shows as a 4-wide rim around the coloured one. The
// open flag changes the symbol as well as the colour, so the two can be told apart without colour.
CanvasPtr drawAdButton(bool open, const Variant&) {
    auto c = std::make_unique<Canvas>(64, 64);
    cairo_t* cr = c->cr();
    fillCircle(cr, 32, 32, 31, rgb(255, 255, 255));
    fillCircle(cr, 32, 32, 27, open ? rgb(38, 168, 72) : rgb(60, 62, 68));
    drawIcon(cr, open ? "check" : "close", 32, 32, 16, rgb(255, 255, 255));
    return c;
}

// --- stamps and toasts --------------------------------------------------------------

// The stamp lands just right of the result's score: small enough that it
// neither covers the score's last digits nor reaches the weapon card.
CanvasPtr drawNewRecord(const Variant& v) {
    auto c = std::make_unique<Canvas>(276, 144);
    cairo_t* cr = c->cr();
    const RGBA red = rgb(222, 30, 40);
    // Cairo applies the last transform first to what is drawn: the stamp is turned, then shrunk,
    // then moved to the canvas centre. That lets everything below use coordinates around 0, 0.
    cairo_translate(cr, 138, 72);
    cairo_scale(cr, 0.6, 0.6);
    cairo_rotate(cr, -12 * kPi / 180);
    // At 0.6 the 392 by 148 box is about 235 by 89, and turned by 12 degrees it needs about 249 by
    // 136, which fits the 276 by 144 canvas. Check this sum again when changing the box, the scale
    // or the angle.
    strokeRoundRect(cr, -196, -74, 392, 148, 22, 10, red);
    strokeRoundRect(cr, -180, -58, 360, 116, 14, 3, red);
    starPath(cr, -160, 0, 14, 6, 5, -90);
    starPath(cr, 160, 0, 14, 6, 5, -90);
    setColour(cr, red);
    cairo_fill(cr);
    // Both words must fit the same inner box of 360, so the three Chinese characters are set much
    // larger than the ten-character English text. The Chinese one gets its heaviness from embolden
    // rather than from a higher weight.
    TextStyle st = wordStyle(v.cn, v.cn ? 74 : 42);
    st.weight = v.cn ? 400 : 800;
    st.fill = red;
    st.letterSpacing = v.cn ? 8 : 2;
    if (v.cn) st.embolden = 5;
    drawText(cr, v.cn ? "新纪录" : "NEW RECORD", st, 0, 2);
    return c;
}

// The word is measured before the canvas exists because the canvas width depends on it, unlike the
// fixed-size pictures around it.
CanvasPtr drawTryAgain(const Variant& v) {
    TextStyle st = wordStyle(v.cn, 44);
    st.weight = v.cn ? 400 : 700;
    st.fill = rgb(255, 255, 255);
    const std::string word = v.cn ? "请再试一次" : "Please try again";
    TextBox tb = measureText(word, st);
    // The 100 spare pixels are shared unevenly: the text centre is moved 18 right, so the word
    // starts at about 68 and ends about 32 before the right edge. The icon, centred at 44 with
    // half-width 16, ends at 60, just clear of the word.
    int w = static_cast<int>(tb.w + 100), h = 96;
    auto c = std::make_unique<Canvas>(w, h);
    fillRoundRect(c->cr(), 0, 0, w, h, h / 2.0, rgb(30, 32, 36, 0.88));
    drawIcon(c->cr(), "replay", 44, h / 2.0, 16, accent::orange);
    drawText(c->cr(), word, st, w / 2.0 + 18, h / 2.0);
    return c;
}

// --- rank pictures -------------------------------------------------------------------

// Rank emblem: as many chevrons as the rank, so ranks differ in shape too.
void rankEmblem(cairo_t* cr, double cx, double cy, double s, int rank, RGBA col) {
    // Ranks 1 to 3 give that many chevrons; above that the chevrons stay at three and stars are
    // added, so rank 5 is three chevrons with two stars over them. The rank must be at least 1,
    // because total counts the gaps as rows - 1.
    const int rows = std::min(rank, 3);
    const int stars = std::max(0, rank - 3);
    const double gap = s * 0.34, chevH = s * 0.3, starH = s * 0.36;
    // Height of the whole stack, needed to centre it on cy. With s 50 and rank 5 it is 2 * 17 + 15
    // + 18 + 5 = 72, so drawing starts 36 above cy.
    const double total = (rows - 1) * gap + chevH + (stars ? starH + s * 0.1 : 0);
    double top = cy - total / 2;
    setColour(cr, col);
    if (stars) {
        double sy = top + starH / 2;
        for (int i = 0; i < stars; ++i) {
            // Subtracting (stars - 1) / 2 centres the row on cx: with s 50, two stars sit at -10
            // and +10, three at -20, 0 and +20.
            double sx = cx + (i - (stars - 1) / 2.0) * s * 0.4;
            starPath(cr, sx, sy, starH / 2, starH * 0.2, 5, -90);
        }
        cairo_fill(cr);
        // Moves the chevrons below the star row by the same amount that total reserved for it; the
        // two expressions must stay equal or the stack is off centre.
        top += starH + s * 0.1;
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < rows; ++i) {
        double y = top + i * gap;
        cairo_move_to(cr, cx - s * 0.42, y + chevH);
        cairo_line_to(cr, cx, y);
        cairo_line_to(cr, cx + s * 0.42, y + chevH);
    }
    cairo_set_line_width(cr, s * 0.13);
    cairo_stroke(cr);
}

// Plate size and glow width are shared by tmPlate and drawTmButton, so the canvas grows with the
// plate when these change.
constexpr int kTmW = 560, kTmH = 170, kTmGlow = 44;

// The rank as a short row: up to three chevrons, then a star per rank above
// three (the same count as the emblem), drawn left to right from x.
void rankRow(cairo_t* cr, double x, double cy, int rank, RGBA col) {
    const int chevrons = std::min(rank, 3), stars = std::max(0, rank - 3);
    setColour(cr, col);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int i = 0; i < chevrons; ++i) {
        // Each mark takes a 21-wide step and the first chevron reaches from x + 0.5 to x + 15.5.
        // rankRowWidth relies on this same step, so change both together.
        const double cx = x + 8 + i * 21;
        cairo_move_to(cr, cx - 7.5, cy + 5);
        cairo_line_to(cr, cx, cy - 6);
        cairo_line_to(cr, cx + 7.5, cy + 5);
    }
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The stars follow straight after the chevrons. For ranks up to 3 the loop adds nothing and,
    // as cairo_stroke has already cleared the path, the fill below paints nothing.
    for (int i = 0; i < stars; ++i) starPath(cr, x + chevrons * 21 + 9 + i * 21, cy, 10, 4.2, 5, -90);
    cairo_fill(cr);
}

// Width of what rankRow draws, used to size the tab behind it. The -5 removes the empty end of the
// last chevron's step: rank 1 gives 16, rank 3 gives 58, and rank 5 gives 58 + 42 = 100.
double rankRowWidth(int rank) { return std::min(rank, 3) * 21 - 5 + std::max(0, rank - 3) * 21; }

// The game writes the drill's name across the middle of the plate (further
// left on the selected one, which has the play marker on the right), so the
// rank keeps to the corners: a small tab at the top left, pips at the bottom right.
void tmPlate(cairo_t* cr, double x, double y, int rank, bool selected) {
    // Lip, face and tab are all derived from this one colour, so lightening it for the selected
    // plate lifts them together.
    RGBA base = rankColour(rank);
    if (selected) base = lighten(base, 0.12);
    const double r = 34;
    fillRoundRect(cr, x, y + 8, kTmW, kTmH, r, darken(base, 0.45));
    roundRectPath(cr, x, y, kTmW, kTmH, r);
    fillFlatSheen(cr, y, y + kTmH, base);
    // The extra 22 is the tab's side padding: the row starts 10 in from the left, which leaves
    // about 12 on the right. For rank 3 the tab is 58 + 22 = 80 wide.
    const double tabW = rankRowWidth(rank) + 22, tabH = 32;
    fillRoundRect(cr, x + 24, y + 10, tabW, tabH, tabH / 2, darken(base, 0.35));
    rankRow(cr, x + 24 + 10, y + 10 + tabH / 2, rank, rgb(255, 255, 255));
    // rank pips along the bottom right
    for (int i = 0; i < 6; ++i) {
        // Counts back from the right edge, so the last pip stays 40 in from it and the first is
        // 110 further left. Rank 4 gives four filled pips and two hollow ones; the six pips match
        // the six ranks that addMenuArt registers.
        double px = x + kTmW - 40 - (5 - i) * 22, py = y + kTmH - 24;
        if (i < rank) fillCircle(cr, px, py, 6, rgb(255, 255, 255, 0.95));
        else ringFill(cr, px, py, 6, 3.5, rgb(255, 255, 255, 0.5));
    }
    if (selected) strokeRoundRect(cr, x, y, kTmW, kTmH, r, 6, rgb(255, 255, 255));
}

// The two states differ in canvas size, not only in look: 560 by 178 when normal and 648 by 258
// when selected. The plate itself keeps its size in both.
CanvasPtr drawTmButton(int rank, bool selected) {
    if (!selected) {
        auto c = std::make_unique<Canvas>(kTmW, kTmH + 8);
        tmPlate(c->cr(), 0, 0, rank, false);
        return c;
    }
    // 88 larger in both directions: a 44-wide glow around the same plate
    auto c = std::make_unique<Canvas>(kTmW + 2 * kTmGlow, kTmH + 2 * kTmGlow);
    cairo_t* cr = c->cr();
    // Builds the glow from 40 nested faint shapes, from 44 wide down to about 1. They overlap more
    // towards the plate, so the opacity grows: about 0.37 halfway out, where 21 layers overlap,
    // and about 0.59 next to the plate, where all 40 do.
    for (int i = 0; i < 40; ++i) {
        double g = kTmGlow * (1 - i / 40.0);
        // The corner radius grows with g so that each layer stays parallel to the plate's own 34
        // corner.
        roundRectPath(cr, kTmGlow - g, kTmGlow - g, kTmW + 2 * g, kTmH + 2 * g, 34 + g);
        setColour(cr, withAlpha(lighten(rankColour(rank), 0.5), 0.022));
        cairo_fill(cr);
    }
    // The plate is drawn after the glow, which also lies under it. Raising it by 4 centres plate
    // and lip together: they run from y 40 to 218, which leaves 40 above and below on the 258-high
    // canvas.
    tmPlate(cr, kTmGlow, kTmGlow - 4, rank, true);
    // play marker on the right, where the name label has moved away from
    double px = kTmGlow + kTmW - 70, py = kTmGlow - 4 + kTmH / 2.0 - 8;
    // The centre lies 8 above the plate's middle, at y 117, so the marker ends at 151 and stays
    // clear of the pips, whose tops are at 180.
    fillCircle(cr, px, py, 34, rgb(255, 255, 255));
    drawIcon(cr, "play", px + 3, py, 18, rankColour(rank));
    return c;
}

// The rank colour feeds the border, the badges and the goal band, while the night flag picks the
// background and adjusts the tint strengths.
CanvasPtr drawTmFrame(int rank, const Variant& v) {
    const int w = 820, h = 460;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    const RGBA col = rankColour(rank);
    fillRoundRect(cr, 0, 0, w, h, 40, v.night ? rgb(20, 21, 24, 0.94) : rgb(255, 255, 255, 0.96));
    strokeRoundRect(cr, 0, 0, w, h, 40, 8, v.night ? lighten(col, 0.25) : col);
    // corner badges with the rank emblem
    for (int side = 0; side < 2; ++side) {
        // The same badge is mirrored at both top corners, 70 in from each side. The emblem size 50
        // gives a stack of at most 72 for ranks 4 to 6, within the badge's height of 80.
        double cx = side == 0 ? 70 : w - 70;
        fillCircle(cr, cx, 64, 40, col);
        rankEmblem(cr, cx, 64, 50, rank, rgb(255, 255, 255));
    }
    // soft band behind the goal text
    fillRoundRect(cr, 40, 210, w - 80, 180, 26, withAlpha(col, v.night ? 0.22 : 0.09));
    (void)pal;
    return c;
}

// --- weapon cards --------------------------------------------------------------------

struct Weapon {
    // The table in drawCard fills these fields by position. Moving one means reordering every row,
    // and as most of them are bools a mismatch would still compile.
    double barrel;    // barrel length (0..1 of the card's gun box)
    double body;      // receiver length
    bool grip = true;
    int mag = 0;      // 0 none, 1 straight, 2 curved, 3 box, 4 drum
    int stock = 0;    // 0 none, 1 light, 2 full
    bool scope = false;
    bool bipod = false;
    bool cylinder = false;
    bool pump = false;
    bool coils = false;
};

void drawWeapon(cairo_t* cr, const Weapon& wp, double x0, double y0, double W, RGBA col) {
    // Side view, muzzle to the right. x0 is the butt end, y0 the bore line;
    // lengths are in hundredths of W.
    const double u = W / 100.0;
    setColour(cr, col);
    // Stock length in hundredths of W. drawCard uses the same 24 and 16 as 0.24 and 0.16 to work
    // out the total length, so change both places or the weapon will no longer be centred.
    const double S = wp.stock == 2 ? 24 : (wp.stock == 1 ? 16 : 0);
    // For the assault rifle at W 300 one unit is 3: the stock takes 72, the receiver 38 units or
    // 114 and the barrel 24 units or 72, so the muzzle ends at 258.
    const double B = wp.body * 100, L = wp.barrel * 100;
    const double xr = x0 + S * u;             // receiver start
    const double xh = xr + B * u;             // handguard / barrel start
    // Only weapons with a stock get a handguard, over the first 45 percent of the barrel; zero
    // skips it below.
    const double hand = wp.stock ? L * 0.45 : 0;
    // stock
    if (wp.stock == 2) polygonPath(cr, {x0, y0 - 1 * u, xr, y0 - 4 * u, xr, y0 + 4 * u, x0 + 4 * u, y0 + 11 * u, x0, y0 + 11 * u});
    if (wp.stock == 1) {
        polygonPath(cr, {xr, y0 - 3 * u, x0 + 2 * u, y0 - 1 * u, x0, y0 + 8 * u, x0 + 3 * u, y0 + 9 * u, x0 + 4.5 * u, y0 + 2 * u, xr, y0 + 1 * u});
    }
    cairo_fill(cr);
    // receiver (a pistol's slide), slightly stepped on top
    roundRectPath(cr, xr, y0 - 5 * u, B * u, 10 * u, 1.4 * u);
    cairo_fill(cr);
    // A scope starts at the same 15 percent of the receiver, so the rear sight is left out when
    // there is one.
    if (wp.stock && !wp.scope) {
        cairo_rectangle(cr, xr + B * 0.15 * u, y0 - 8 * u, 5 * u, 3.5 * u);  // rear sight
        cairo_fill(cr);
    }
    // handguard, barrel, muzzle and front sight
    if (hand > 0) {
        roundRectPath(cr, xh - 0.5 * u, y0 - 3.6 * u, hand * u, 7.4 * u, 1.6 * u);
        cairo_fill(cr);
    }
    cairo_rectangle(cr, xh, y0 - 1.6 * u, L * u, 3.2 * u);
    cairo_fill(cr);
    // The muzzle is the last 3 units of the barrel and the front sight sits between 6 and 3.5
    // units from its end. A barrel shorter than 6 units would push the sight back over the
    // receiver; the shortest in the table is 8.
    cairo_rectangle(cr, xh + (L - 3) * u, y0 - 2.4 * u, 3 * u, 4.8 * u);
    cairo_fill(cr);
    polygonPath(cr, {xh + (L - 6) * u, y0 - 1.6 * u, xh + (L - 4.5) * u, y0 - 5 * u, xh + (L - 3.5) * u, y0 - 1.6 * u});
    cairo_fill(cr);
    if (wp.pump) {
        roundRectPath(cr, xh + L * 0.25 * u, y0 + 1.2 * u, L * 0.3 * u, 4.6 * u, 1.8 * u);
        cairo_fill(cr);
    }
    if (wp.cylinder) {
        roundRectPath(cr, xr + B * 0.35 * u, y0 - 6.5 * u, 11 * u, 13 * u, 3 * u);
        cairo_fill(cr);
    }
    // grip raked back, trigger guard in front of it
    const double gx = wp.stock ? xr + B * 0.28 * u : xr + 2 * u;
    polygonPath(cr, {gx, y0 + 4 * u, gx + 7.5 * u, y0 + 4 * u, gx + 4 * u, y0 + 18 * u, gx - 4 * u, y0 + 17 * u});
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.5 * u);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, gx + 7.5 * u, y0 + 4.5 * u);
    cairo_line_to(cr, gx + 7.5 * u, y0 + 9.5 * u);
    cairo_line_to(cr, gx + 15 * u, y0 + 9.5 * u);
    cairo_line_to(cr, gx + 16.5 * u, y0 + 4.5 * u);
    cairo_stroke(cr);
    // magazine ahead of the trigger guard
    const double mx = gx + 19 * u;
    switch (wp.mag) {
    case 1: polygonPath(cr, {mx, y0 + 4 * u, mx + 6.5 * u, y0 + 4 * u, mx + 7.5 * u, y0 + 18 * u, mx + 1 * u, y0 + 18 * u}); break;
    case 2: polygonPath(cr, {mx, y0 + 4 * u, mx + 7 * u, y0 + 4 * u, mx + 12 * u, y0 + 17 * u, mx + 5 * u, y0 + 19.5 * u}); break;
    case 3: roundRectPath(cr, mx - 2 * u, y0 + 4 * u, 14 * u, 11 * u, 1.5 * u); break;
    case 4: circlePath(cr, mx + 5 * u, y0 + 11 * u, 7.5 * u); break;
    default: break;
    }
    // With no magazine the path is empty after the previous stroke, so this fill paints nothing.
    cairo_fill(cr);
    if (wp.scope) {
        // The tube floats above the receiver: it ends at 6.5 units over the bore while the
        // receiver's top is at 5. The last two rectangles are mounts from 7 down to 4.5, so they
        // overlap both and close the gap.
        roundRectPath(cr, xr + B * 0.15 * u, y0 - 12 * u, 30 * u, 5.5 * u, 2.75 * u);
        cairo_rectangle(cr, xr + B * 0.15 * u - 1.5 * u, y0 - 13 * u, 4 * u, 7.5 * u);
        cairo_rectangle(cr, xr + B * 0.15 * u + 27.5 * u, y0 - 13 * u, 4 * u, 7.5 * u);
        cairo_rectangle(cr, xr + B * 0.15 * u + 7 * u, y0 - 7 * u, 3 * u, 2.5 * u);
        cairo_rectangle(cr, xr + B * 0.15 * u + 20 * u, y0 - 7 * u, 3 * u, 2.5 * u);
        cairo_fill(cr);
    }
    if (wp.bipod) {
        cairo_set_line_width(cr, 1.6 * u);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // Both legs start from one point at 60 percent of the barrel; the second move_to begins a
        // separate line, so a single stroke draws the pair.
        double bx = xh + L * 0.6 * u;
        cairo_move_to(cr, bx, y0 + 1.5 * u);
        cairo_line_to(cr, bx - 4 * u, y0 + 15 * u);
        cairo_move_to(cr, bx, y0 + 1.5 * u);
        cairo_line_to(cr, bx + 4 * u, y0 + 15 * u);
        cairo_stroke(cr);
    }
    if (wp.coils) {
        // Four bands at 50, 61, 72 and 83 percent of the barrel. With the rail gun's barrel of 36
        // units the step is about 4 units and each band is 3.5 wide, so a thin gap remains; a
        // shorter barrel would merge them.
        for (int i = 0; i < 4; ++i) roundRectPath(cr, xh + L * (0.5 + 0.11 * i) * u, y0 - 5 * u, 3.5 * u, 10 * u, 1.5 * u);
        cairo_fill(cr);
    }
}

// The value n runs from 1 to 9 and indexes tiers, weapons and numerals as n - 1 without a check,
// so the three tables must keep nine entries in the same order.
CanvasPtr drawCard(int n, const Variant&) {
    static const RGBA tiers[9] = {rgb(120, 128, 140), rgb(60, 150, 70),  rgb(0, 150, 150),
                                  rgb(30, 100, 200),  rgb(120, 60, 200), rgb(190, 40, 150),
                                  rgb(235, 110, 20),  rgb(210, 30, 40),  rgb(220, 170, 20)};
    static const Weapon weapons[9] = {
        {0.08, 0.40, true, 0, 0, false, false, false, false, false},  // pistol
        {0.30, 0.26, true, 0, 0, false, false, true, false, false},   // revolver
        {0.16, 0.40, true, 1, 1, false, false, false, false, false},  // submachine gun
        {0.42, 0.30, true, 0, 2, false, false, false, true, false},   // shotgun
        {0.24, 0.38, true, 2, 2, false, false, false, false, false},  // assault rifle
        {0.28, 0.38, true, 1, 2, true, false, false, false, false},   // marksman rifle
        {0.42, 0.30, true, 1, 2, true, true, false, false, false},    // sniper rifle
        {0.30, 0.40, true, 4, 2, false, true, false, false, false},   // machine gun
        {0.36, 0.34, true, 3, 2, true, false, false, false, true},    // rail gun
    };
    static const char* numerals[9] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    const int w = 360, h = 480;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    const RGBA t = tiers[n - 1];
    // The face is 472 tall and this darker shape of the same height starts 8 lower, so it shows as
    // a lip along the bottom.
    fillRoundRect(cr, 0, 8, w, h - 8, 34, darken(t, 0.5));
    roundRectPath(cr, 0, 0, w, h - 8, 34);
    verticalGradientFill(cr, 0, h, lighten(t, 0.1), darken(t, 0.35));
    // diagonal light streaks
    cairo_save(cr);
    // The streaks are slanted bands that would cross the rounded corners, so the face outline is
    // traced again as a clip. A cairo clip can only get smaller, and the restore below is what
    // lifts it for the rest of the card.
    roundRectPath(cr, 0, 0, w, h - 8, 34);
    cairo_clip(cr);
    polygonPath(cr, {200, 0, 290, 0, 90, 472, 0, 472});
    setColour(cr, rgb(255, 255, 255, 0.07));
    cairo_fill(cr);
    polygonPath(cr, {320, 0, 350, 0, 150, 472, 120, 472});
    cairo_fill(cr);
    cairo_restore(cr);
    strokeRoundRect(cr, 10, 10, w - 20, h - 28, 26, 3, rgb(255, 255, 255, 0.55));
    // tier numeral and pips
    TextStyle st = latinStyle(54);
    st.weight = 800;
    st.fill = rgb(255, 255, 255);
    st.family = "DejaVu Serif";
    drawText(cr, numerals[n - 1], st, w / 2.0, 72);
    for (int i = 0; i < 9; ++i) {
        // Pip 4 sits on the centre line, so the row runs from x 76 to 284. The first n are gold
        // stars and the rest small faint dots, so the tier can be read by shape too.
        double px = w / 2.0 + (i - 4) * 26, py = 410;
        if (i < n) starPath(cr, px, py, 10, 4.2, 5, -90);
        else circlePath(cr, px, py, 3.5);
        setColour(cr, i < n ? rgb(255, 236, 140) : rgb(255, 255, 255, 0.35));
        cairo_fill(cr);
    }
    // weapon silhouette on a light disc
    fillCircle(cr, w / 2.0, 238, 128, rgb(255, 255, 255, 0.12));
    const Weapon& wp = weapons[n - 1];
    double W = 300;
    // Total length from butt to muzzle, matching how drawWeapon adds stock, receiver and barrel.
    // The sniper rifle gives 0.72 * 300 + 72 = 288.
    double len = (wp.barrel + wp.body) * W + (wp.stock == 2 ? 0.24 * W : (wp.stock == 1 ? 0.16 * W : 0));
    // Shrinks only weapons longer than 300 and never enlarges. The longest entries in the table
    // are 288, so for them the scale stays 1; it takes effect once a longer one is added.
    double scale = std::min(1.0, 300.0 / len);
    cairo_save(cr);
    // Centres the weapon by its scaled length, so 288 starts at x 36. The bore line lies 12 above
    // the disc's centre, as grip and magazine hang further below it than the scope rises above.
    cairo_translate(cr, w / 2.0 - len * scale / 2, 226);
    cairo_scale(cr, scale, scale);
    cairo_save(cr);
    // The shadow is the same silhouette moved 6 down and drawn first. The inner save and restore
    // undo only this shift, so the white weapon keeps the centring and scale.
    cairo_translate(cr, 0, 6);
    drawWeapon(cr, wp, 0, 0, W, rgb(0, 0, 0, 0.35));
    cairo_restore(cr);
    drawWeapon(cr, wp, 0, 0, W, rgb(255, 255, 255));
    cairo_restore(cr);
    return c;
}

// --- control settings ------------------------------------------------------------

void phoneOutline(cairo_t* cr, double x, double y, double w, double h, const Palette& pal, bool night) {
    // The screen is the body inset by 12 on all sides, which leaves an even bezel around it.
    fillRoundRect(cr, x, y, w, h, 26, night ? rgb(46, 48, 54) : rgb(60, 64, 70));
    fillRoundRect(cr, x + 12, y + 12, w - 24, h - 24, 16, night ? rgb(10, 10, 12) : rgb(236, 238, 240));
    (void)pal;
}

// Option 1 draws the layout with two shoot buttons; any other value falls through to the split
// screen. Both share the panel, the header and the phone.
CanvasPtr drawOptionCard(int option, const Variant& v) {
    const int w = 540, h = 440;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    fillRoundRect(cr, 0, 0, w, h, 34, pal.panel);
    strokeRoundRect(cr, 0, 0, w, h, 34, 3, pal.panelEdge);
    // header icon left of the title text
    fillCircle(cr, 55, 45, 26, accent::orange);
    drawIcon(cr, option == 1 ? "crosshair" : "swap", 55, 45, 15, rgb(255, 255, 255));
    cairo_rectangle(cr, 24, 86, w - 48, 2);
    setColour(cr, pal.panelEdge);
    cairo_fill(cr);
    // The phone is centred across the card, 40 in from each side, so its middle is x 270. The
    // details below use fixed x values around 270 but take y from py and ph, so moving the phone
    // sideways means changing those x values too.
    const double px = 40, py = 104, pw = 460, ph = 236;
    phoneOutline(cr, px, py, pw, ph, pal, v.night);
    const RGBA ink = pal.ink;
    if (option == 1) {
        // two shoot buttons and the aiming area between them
        for (double bx : {147.5, 392.5}) {
            // The buttons lie at 270 - 122.5 and 270 + 122.5, mirrored about the phone's middle.
            fillCircle(cr, bx, py + ph * 0.62, 36, rgb(226, 40, 40));
            drawIcon(cr, "crosshair", bx, py + ph * 0.62, 20, rgb(255, 255, 255));
        }
        drawIcon(cr, "crosshair", 270, py + ph * 0.42, 30, ink);
        cairo_set_line_width(cr, 5);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, withAlpha(accent::orange, 0.9));
        cairo_move_to(cr, 220, py + ph * 0.78);
        cairo_line_to(cr, 320, py + ph * 0.78);
        cairo_stroke(cr);
        // The heads point outwards and their bases at 224 and 316 lie 4 inside the ends of the
        // line, so line and heads join into one double arrow without a gap.
        polygonPath(cr, {208, py + ph * 0.78, 224, py + ph * 0.78 - 10, 224, py + ph * 0.78 + 10});
        polygonPath(cr, {332, py + ph * 0.78, 316, py + ph * 0.78 - 10, 316, py + ph * 0.78 + 10});
        cairo_fill(cr);
    } else {
        // split screen: aim on one half, tap on the other
        for (double y = py + 22; y < py + ph - 26; y += 22) {
            // Dashes are 12 tall every 22, and the x range 268 to 272 straddles the middle. They
            // start at y 126 and the ninth, at 302, ends at 314, inside the screen's lower edge at
            // 328.
            cairo_rectangle(cr, 268, y, 4, 12);
        }
        setColour(cr, withAlpha(ink, 0.5));
        cairo_fill(cr);
        drawIcon(cr, "crosshair", 157.5, py + ph * 0.45, 30, ink);
        cairo_set_line_width(cr, 5);
        setColour(cr, withAlpha(accent::orange, 0.9));
        // This drag arrow is centred on 157.5, under the crosshair; the tap rings on the other
        // half are centred on 382.5, the same distance from the middle.
        cairo_move_to(cr, 110, py + ph * 0.8);
        cairo_line_to(cr, 205, py + ph * 0.8);
        cairo_stroke(cr);
        polygonPath(cr, {98, py + ph * 0.8, 114, py + ph * 0.8 - 10, 114, py + ph * 0.8 + 10});
        polygonPath(cr, {217, py + ph * 0.8, 201, py + ph * 0.8 - 10, 201, py + ph * 0.8 + 10});
        cairo_fill(cr);
        ringFill(cr, 382.5, py + ph * 0.45, 46, 40, withAlpha(accent::orange, 0.5));
        ringFill(cr, 382.5, py + ph * 0.45, 28, 22, accent::orange);
        // Drawn after the rings so that the hand covers part of them; it sits a little right of
        // and below their centre.
        drawIcon(cr, "hand", 392, py + ph * 0.62, 34, ink);
    }
    return c;
}

CanvasPtr drawAimBoard(const Variant& v) {
    const int w = 420, h = 440;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    fillRoundRect(cr, 0, 0, w, h, 36, pal.panel);
    strokeRoundRect(cr, 0, 0, w, h, 36, 3, pal.panelEdge);
    // preview well centred where the crosshair preview sits (35 above centre)
    const double cy = h / 2.0 - 35;
    // The well is centred at y 185. Both target rings share that centre and the larger one ends at
    // 96, inside the well's 112, so everything stays concentric if cy changes.
    fillCircle(cr, w / 2.0, cy, 112, v.night ? rgb(40, 42, 48) : rgb(236, 238, 241));
    // a faint target behind the preview shows the crosshair in context
    ringFill(cr, w / 2.0, cy, 96, 70, withAlpha(pal.inkSoft, 0.18));
    ringFill(cr, w / 2.0, cy, 44, 22, withAlpha(pal.inkSoft, 0.18));
    // corner marks
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, accent::orange);
    // Only the top corners get marks: sx is -1 for the left and 1 for the right. The horizontal
    // arm runs inwards through -sx * 30, from 30 to 60 on the left and from 390 to 360 on the
    // right.
    for (int sx = -1; sx <= 1; sx += 2) {
        double x = w / 2.0 + sx * 150;
        cairo_move_to(cr, x, cy - 120);
        cairo_line_to(cr, x, cy - 150);
        cairo_line_to(cr, x - sx * 30, cy - 150);
    }
    cairo_stroke(cr);
    return c;
}

// The target is centred up and left of the canvas middle, which leaves room for the hand at the
// lower right. The hand is drawn last so that it overlaps the button.
CanvasPtr drawShootLogo(const Variant& v) {
    auto c = std::make_unique<Canvas>(240, 240);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    ringFill(cr, 110, 100, 96, 88, withAlpha(accent::red, 0.4));
    fillCircle(cr, 110, 100, 76, rgb(226, 40, 40));
    drawIcon(cr, "crosshair", 110, 100, 44, rgb(255, 255, 255));
    drawIcon(cr, "hand", 160, 170, 62, pal.ink);
    return c;
}

}  // namespace

// Pairs each output name with a callable that turns a Variant into a canvas. The call used matches
// what the drawer reads: addStyle for those using v.night, addLanguage for v.cn and addCommon for
// those using neither. A drawer that starts reading another flag must be registered to suit.
void addMenuArt(Catalog& c) {
    struct RoundBtn {
        const char* name;
        const char* icon;
        int size;
    };
    static const RoundBtn home[] = {
        {"btn_trainmode.png", "target", 150}, {"btn_operation.png", "controls", 150}, {"btn_chart.png", "chart", 150},
        {"btn_sensivity.png", "gauge", 150},  {"btn_setting.png", "gear", 150},       {"btn_rate.png", "star", 150},
        {"btn_share.png", "share", 150},      {"btn_info.png", "info", 125},          {"btn_back.png", "back", 120},
    };
    for (const RoundBtn& b : home) {
        // Copied into locals and captured by value, so each callable owns its icon name and size
        // and does not refer to the loop variable.
        std::string icon = b.icon;
        int size = b.size;
        c.addStyle("Buttons", b.name, [icon, size](const Variant& v) { return roundIconButton(icon, size, v, false); });
    }
    static const RoundBtn toggles[] = {
        {"btn_music", "music", 130}, {"btn_sound", "speaker", 130}, {"btn_shake", "vibrate", 130}, {"btn_night", "moon", 130}};
    for (const RoundBtn& t : toggles) {
        // Each toggle yields two pictures from the same icon, differing only in the last argument.
        // The names in this table have no extension because the state suffix is added here.
        std::string icon = t.icon;
        c.addStyle("Settings toggles", std::string(t.name) + "_on.png",
                   [icon](const Variant& v) { return roundIconButton(icon, 130, v, false); });
        c.addStyle("Settings toggles", std::string(t.name) + "_off.png",
                   [icon](const Variant& v) { return roundIconButton(icon, 130, v, true); });
    }
    c.addStyle("Settings toggles", "btn_empty_light.png", drawStripPanel);
    c.addCommon("Settings toggles", "res/home", "btn_redframe.png", drawRedFrame);

    c.addLanguage("Word buttons", "btn_playmode.png", drawPlayButton);
    // The lambda fixes the extra argument, since a drawer passed directly must take only a
    // Variant. The numbers 0 to 2 follow the table order in drawResultButton.
    c.addLanguage("Word buttons", "go_btn_share.png", [](const Variant& v) { return drawResultButton(0, v); });
    c.addLanguage("Word buttons", "go_btn_replay.png", [](const Variant& v) { return drawResultButton(1, v); });
    c.addLanguage("Word buttons", "go_btn_next.png", [](const Variant& v) { return drawResultButton(2, v); });
    c.addLanguage("Word buttons", "btn_wechat_session.png", [](const Variant& v) { return drawMessengerButton(false, v); });
    c.addLanguage("Word buttons", "btn_wechat_timeline.png", [](const Variant& v) { return drawMessengerButton(true, v); });

    c.addStyle("Boards and frames", "btn_empty.png", drawBoardPanel);
    c.addCommon("Boards and frames", "res/setting", "set2_btn_empty.png", drawTextButtonBack);
    c.addCommon("Boards and frames", "res/global", "frame.png", drawSelectFrame);
    c.addCommon("Boards and frames", "res/global", "line.png", drawLine);
    c.addCommon("Boards and frames", "res/gameover", "rewardscore_bg.png", drawRewardBadge);
    c.addCommon("Boards and frames", "res/global", "ad_close.png", [](const Variant& v) { return drawAdButton(false, v); });
    c.addCommon("Boards and frames", "res/global", "ad_validate.png", [](const Variant& v) { return drawAdButton(true, v); });
    c.addLanguage("Boards and frames", "newrecord.png", drawNewRecord);
    c.addLanguage("Boards and frames", "text_tryagain.png", drawTryAgain);

    // Rank is captured by value so each callable keeps its own number. The range starts at 1, as
    // rankEmblem needs, and ends at 6, the number of pips on the plate.
    for (int rank = 1; rank <= 6; ++rank) {
        c.addCommon("Ranks", "res/train", "tm_button_normal_" + std::to_string(rank) + ".png",
                    [rank](const Variant&) { return drawTmButton(rank, false); });
        c.addCommon("Ranks", "res/train", "tm_button_selected_" + std::to_string(rank) + ".png",
                    [rank](const Variant&) { return drawTmButton(rank, true); });
    }
    for (int rank = 1; rank <= 6; ++rank)
        c.addStyle("Ranks", "tm_frame_" + std::to_string(rank) + ".png", [rank](const Variant& v) { return drawTmFrame(rank, v); });
    c.addCommon("Ranks", "res/train", "tm_split_line.png", drawSplitLineTm);

    // The range must match the nine entries of the tables in drawCard; a tenth card needs a new
    // entry in each of them first.
    for (int n = 1; n <= 9; ++n)
        c.addCommon("Weapon cards", "res/gameover", "card_" + std::to_string(n) + ".png", [n](const Variant& v) { return drawCard(n, v); });

    c.addCommon("Control settings", "res/game/ui", "btn_shoot.png", drawShootButton);
    c.addStyle("Control settings", "set_option_1.png", [](const Variant& v) { return drawOptionCard(1, v); });
    c.addStyle("Control settings", "set_option_2.png", [](const Variant& v) { return drawOptionCard(2, v); });
    c.addStyle("Control settings", "set_board_aimstyle.png", drawAimBoard);
    c.addStyle("Control settings", "set2_logo_shoot.png", drawShootLogo);
    // Reuses the round button with its off flag false, so it gets the same disc, lip and night rim
    // as the home buttons.
    c.addStyle("Control settings", "set2_btn_exchange.png", [](const Variant& v) { return roundIconButton("swap", 150, v, false); });
}

}  // namespace assetgen
