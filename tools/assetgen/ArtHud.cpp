// What a run shows over the field: crosshairs, digit strips, hearts, the fever
// bar, remarks and combo texts, the ready countdown, end marks, the guide and
// the sensitivity slider.
#include <algorithm>
#include <cmath>

#include "Catalog.h"
#include "Icons.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// --- crosshairs ------------------------------------------------------------------

// Draws a crosshair path twice: a wide halo in the opposite tone, then the
// line itself, so it reads over light and dark rings alike.
void strokeTwice(cairo_t* cr, double lw, RGBA line, RGBA halo) {
    // Round caps and joins keep the ends of arms and the corners of brackets soft, and give a
    // zero-gap rim of halo around each tip as well as along the sides.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, halo);
    // Five extra pixels of width show as 2.5 on each side of the line, the same margin that
    // dotTwice adds to its radius. The path must hold the whole figure by now: one stroke paints
    // crossing parts once, so the translucent halo does not grow denser where they meet.
    cairo_set_line_width(cr, lw + 5);
    // Keeps the path for the second stroke. The last cairo_stroke then clears it, so the next
    // shape starts from an empty path.
    cairo_stroke_preserve(cr);
    setColour(cr, line);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

// The halo disc has to come first, since it is larger and would otherwise cover the dot.
void dotTwice(cairo_t* cr, double cx, double cy, double r, RGBA dot, RGBA halo) {
    fillCircle(cr, cx, cy, r + 2.5, halo);
    fillCircle(cr, cx, cy, r, dot);
}

// Each style collects its strokes in one path around the centre (64, 64), hands it to strokeTwice
// and then puts any dot on top. Radii must leave room for half the line plus 2.5 of halo inside
// the 64 pixels from centre to edge.
CanvasPtr drawAim(int style, const Variant& v) {
    const int w = 128;
    auto c = std::make_unique<Canvas>(w, w);
    cairo_t* cr = c->cr();
    const double m = w / 2.0;
    const RGBA line = v.night ? rgb(255, 255, 255) : rgb(30, 32, 36);
    const RGBA halo = v.night ? rgb(0, 0, 0, 0.55) : rgb(255, 255, 255, 0.8);
    const RGBA dot = accent::red;
    switch (style) {
    case 0:  // open cross
        // Four arms a quarter turn apart, starting 14 out to leave the middle open. The halo
        // stroke is 11 wide, so its round cap reaches in to 14 - 5.5 = 8.5, while the dot with its
        // halo ends at 6.5; two clear pixels remain between them.
        for (int i = 0; i < 4; ++i) {
            double a = i * kPi / 2;
            cairo_move_to(cr, m + 14 * std::cos(a), m + 14 * std::sin(a));
            cairo_line_to(cr, m + 52 * std::cos(a), m + 52 * std::sin(a));
        }
        strokeTwice(cr, 6, line, halo);
        dotTwice(cr, m, m, 4, dot, halo);
        break;
    case 1:  // red dot in a small ring
        circlePath(cr, m, m, 26);
        strokeTwice(cr, 5, line, halo);
        dotTwice(cr, m, m, 7, dot, halo);
        break;
    case 2:  // big ring with inward ticks
        // The ticks join the same path as the ring, so both get their halo before either gets its
        // line. Ring halo ends at 50 + 5 = 55, well inside the canvas.
        circlePath(cr, m, m, 50);
        for (int i = 0; i < 4; ++i) {
            double a = i * kPi / 2;
            cairo_move_to(cr, m + 50 * std::cos(a), m + 50 * std::sin(a));
            cairo_line_to(cr, m + 30 * std::cos(a), m + 30 * std::sin(a));
        }
        strokeTwice(cr, 5, line, halo);
        dotTwice(cr, m, m, 3, dot, halo);
        break;
    case 3:  // diagonal cross
        for (int i = 0; i < 4; ++i) {
            double a = kPi / 4 + i * kPi / 2;
            cairo_move_to(cr, m + 12 * std::cos(a), m + 12 * std::sin(a));
            cairo_line_to(cr, m + 46 * std::cos(a), m + 46 * std::sin(a));
        }
        strokeTwice(cr, 7, line, halo);
        dotTwice(cr, m, m, 4, dot, halo);
        break;
    case 4:  // scope: ring crossed by long lines
        // This style comes closest to the edge: the lines end at 58 and the halo cap adds 4.5,
        // making 62.5 of the 64 available. Longer arms or a wider line would be cut off.
        circlePath(cr, m, m, 38);
        for (int i = 0; i < 4; ++i) {
            double a = i * kPi / 2;
            cairo_move_to(cr, m + 10 * std::cos(a), m + 10 * std::sin(a));
            cairo_line_to(cr, m + 58 * std::cos(a), m + 58 * std::sin(a));
        }
        strokeTwice(cr, 4, line, halo);
        dotTwice(cr, m, m, 4, dot, halo);
        break;
    case 5:  // corner brackets
        // Stepping by 2 gives just -1 and 1, so the two loops visit the four corners. Each bracket
        // is one unbroken run of three points, which lets the round join shape its corner.
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2) {
                cairo_move_to(cr, m + sx * 44, m + sy * 20);
                cairo_line_to(cr, m + sx * 44, m + sy * 44);
                cairo_line_to(cr, m + sx * 20, m + sy * 44);
            }
        strokeTwice(cr, 6, line, halo);
        dotTwice(cr, m, m, 5, dot, halo);
        break;
    // No dot here: the chevron's tip lies exactly on the centre and marks the aiming point itself.
    case 6:  // T: left, right and bottom arms with a chevron tip
        cairo_move_to(cr, m - 52, m);
        cairo_line_to(cr, m - 16, m);
        cairo_move_to(cr, m + 16, m);
        cairo_line_to(cr, m + 52, m);
        cairo_move_to(cr, m, m + 16);
        cairo_line_to(cr, m, m + 52);
        cairo_move_to(cr, m - 12, m + 12);
        cairo_line_to(cr, m, m);
        cairo_line_to(cr, m + 12, m + 12);
        strokeTwice(cr, 6, line, halo);
        break;
    // Style 7 arrives here, as addHudArt passes 0 to 7. The outer dots take the line colour, so
    // the red centre stays the one accent.
    default:  // ring of eight dots around a diamond
        for (int i = 0; i < 8; ++i) {
            double a = i * kPi / 4;
            dotTwice(cr, m + 44 * std::cos(a), m + 44 * std::sin(a), 5, line, halo);
        }
        regularPolygonPath(cr, m, m, 14, 4, -90);
        strokeTwice(cr, 4, line, halo);
        dotTwice(cr, m, m, 3, dot, halo);
        break;
    }
    return c;
}

// --- digit strips ------------------------------------------------------------------

struct DigitLook {
    // The gradient runs from top down to bottom; drawDigits copies them to gradTop and fill.
    RGBA top, bottom, outline;
    double outlineW;
    bool italic;
    // Used only by strips with more than ten glyphs; drawDigits never reads it for the digits
    // themselves.
    const char* sign;  // glyph drawn in the slot after "9"
};

// Lays the glyphs side by side in equal cells, so glyph g starts at g * glyphW. One font size is
// found for all ten digits first, then each is drawn clipped to its own cell.
CanvasPtr drawDigits(const DigitStrip& s, const DigitLook& look) {
    auto c = std::make_unique<Canvas>(s.glyphW * s.glyphs, s.glyphH);
    cairo_t* cr = c->cr();
    TextStyle st = latinStyle(10);
    st.weight = 800;
    // Narrow cells switch to the condensed face. A 40 by 60 cell gives 0.67 and is condensed, a 50
    // by 60 cell gives 0.83 and is not. The factor 1.0 forces a floating-point division.
    st.condensed = s.glyphW * 1.0 / s.glyphH < 0.8;
    st.italic = look.italic;
    st.outline = look.outline;
    st.outlineWidth = look.outlineW;
    st.fill = look.bottom;
    st.gradTop = look.top;
    st.fillGradient = true;
    // Largest size at which every glyph fits its cell.
    double size = s.glyphH;
    // Starts at the full cell height and shrinks by 4% a round until the widest and the tallest
    // digit both fit. The 40 rounds bound the search: by then the size is down to about a fifth of
    // the start. The sign is not measured here.
    for (int iter = 0; iter < 40; ++iter) {
        st.size = size;
        double mw = 0, mh = 0;
        for (int g = 0; g < 10; ++g) {
            TextBox b = measureText(std::string(1, static_cast<char>('0' + g)), st);
            mw = std::max(mw, b.w);
            mh = std::max(mh, b.h);
        }
        // The 2 leaves one pixel free on each side of the measured ink when it is centred.
        if (mw <= s.glyphW - 2 && mh <= s.glyphH - 2) break;
        size *= 0.96;
    }
    // After a break both values agree. If all rounds ran out, size was reduced once more after
    // st.size was last set, so it is copied again.
    st.size = size;
    TextBox ref = measureText("0", st);
    for (int g = 0; g < s.glyphs; ++g) {
        double cx = g * s.glyphW + s.glyphW / 2.0;
        double cy = s.glyphH / 2.0;
        cairo_save(cr);
        // The clip stops outlines and slanted strokes from spilling into the neighbouring digit.
        // Save and restore belong to it: clips only ever shrink, so without the restore the second
        // cell would intersect with the first and nothing would be drawn.
        cairo_rectangle(cr, g * s.glyphW, 0, s.glyphW, s.glyphH);
        cairo_clip(cr);
        if (g < 10) {
            // Shared baseline: centre on the height of "0", not on each glyph's ink.
            TextBox b = measureText(std::string(1, static_cast<char>('0' + g)), st);
            // drawText centres the ink box, which would lift or drop digits whose ink differs from
            // that of "0". This adds the difference back: if the ink of "0" is centred at 30 in
            // the layout and that of another digit at 32, that digit is drawn 2 pixels lower.
            double dy = (b.inkY + b.h / 2.0) - (ref.inkY + ref.h / 2.0);
            drawText(cr, std::string(1, static_cast<char>('0' + g)), st, cx, cy + dy);
        } else {
            // The sign is drawn a little smaller than the digits and centred on its own ink, with
            // no baseline shift.
            TextStyle sg = st;
            sg.size = size * 0.85;
            drawText(cr, look.sign, sg, cx, cy);
        }
        cairo_restore(cr);
    }
    return c;
}

// Cell sizes come from the matching digitStrips entry, the look from the name. A listed strip
// without a look of its own takes the last one; a name that is not listed gives a null pointer.
CanvasPtr drawDigitStrip(const std::string& name) {
    for (const DigitStrip& s : digitStrips()) {
        if (name != s.name) continue;
        if (name == "normal_number_bonus.png")
            return drawDigits(s, {rgb(255, 255, 255), rgb(214, 220, 228), rgb(40, 44, 52, 0.9), 2.5, true, "+"});
        if (name == "fever_number_bonus.png")
            return drawDigits(s, {rgb(255, 244, 120), rgb(255, 120, 10), rgb(120, 20, 0), 3, true, "+"});
        if (name == "combo_number.png")
            return drawDigits(s, {rgb(255, 240, 130), rgb(255, 150, 20), rgb(90, 30, 0), 2, false, "×"});
        return drawDigits(s, {rgb(255, 246, 150), rgb(255, 150, 0), rgb(110, 30, 0), 4, false, ""});
    }
    return nullptr;
}

// --- hearts and fever bar --------------------------------------------------------

CanvasPtr drawHeart(bool full, const Variant& v) {
    // The rim is no stroke: the heart is drawn once in the rim colour and again smaller on the
    // same centre. The empty heart uses a smaller inner size (21 against 23), so its rim looks
    // heavier.
    auto c = std::make_unique<Canvas>(64, 60);
    cairo_t* cr = c->cr();
    const RGBA rim = v.night ? rgb(255, 255, 255) : rgb(38, 40, 44);
    if (full) {
        drawIcon(cr, "heart", 32, 31, 28, rim);
        drawIcon(cr, "heart", 32, 31, 23, rgb(232, 40, 56));
        // The shine is a circle squashed to 7 by 3.85 and tilted about 34 degrees anticlockwise.
        // Cairo stores path points already transformed and does not save the path with the state,
        // so the ellipse survives the restore and is filled afterwards.
        cairo_save(cr);
        cairo_translate(cr, 22, 20);
        cairo_rotate(cr, -0.6);
        cairo_scale(cr, 1.0, 0.55);
        circlePath(cr, 0, 0, 7);
        cairo_restore(cr);
        setColour(cr, rgb(255, 255, 255, 0.6));
        cairo_fill(cr);
    } else {
        drawIcon(cr, "heart", 32, 31, 28, rim);
        drawIcon(cr, "heart", 32, 31, 21, v.night ? rgb(40, 40, 44) : rgb(214, 216, 220));
    }
    return c;
}

// The fill is 10 pixels smaller than the frame in both directions. Centred in it, the fill starts
// at 5 while the rim is 6 wide, so the rim overlaps its edge by one pixel and no gap shows.
constexpr int kEnergyW = 650, kEnergyH = 44;
constexpr int kBarW = 660, kBarH = 54;

// The Variant is ignored: one picture serves both looks and both languages.
CanvasPtr drawEnergyFill(const Variant&) {
    auto c = std::make_unique<Canvas>(kEnergyW, kEnergyH);
    cairo_t* cr = c->cr();
    roundRectPath(cr, 0, 0, kEnergyW, kEnergyH, kEnergyH / 2.0);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, kEnergyH);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.93, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0.5, 1.0, 0.76, 0.05);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.5, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference after cairo_set_source; this drops the one from the
    // create call, which would leak otherwise.
    cairo_pattern_destroy(p);
    // A shine along the upper edge. Its radius is half its height, so it ends in half circles like
    // the bar.
    roundRectPath(cr, 10, 5, kEnergyW - 20, 9, 4.5);
    setColour(cr, rgb(255, 255, 255, 0.55));
    cairo_fill(cr);
    return c;
}

// Both frames share size, rim and segment marks, so one can replace the other in place; the fever
// one adds flames and a bright inner line.
CanvasPtr drawBarFrame(bool fever, const Variant& v) {
    auto c = std::make_unique<Canvas>(kBarW, kBarH);
    cairo_t* cr = c->cr();
    // The fever gold is pale on the light day background; by day it burns deeper.
    const RGBA feverRim = v.night ? rgb(255, 200, 30) : rgb(232, 112, 0);
    const RGBA rim = fever ? feverRim : (v.night ? rgb(220, 222, 226) : rgb(44, 46, 50));
    const double r = kBarH / 2.0;
    // the frame only; the inside stays clear so the fill below shows
    cairo_save(cr);
    // With the even-odd rule the area inside both outlines counts as outside and stays clear; the
    // default rule would fill it. The inner radius 27 - 6 = 21 is half the inner height of 42,
    // which keeps the rim 6 wide around the ends too. The restore brings the default rule back for
    // the shapes below.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRectPath(cr, 0, 0, kBarW, kBarH, r);
    roundRectPath(cr, 6, 6, kBarW - 12, kBarH - 12, r - 6);
    setColour(cr, rim);
    cairo_fill(cr);
    cairo_restore(cr);
    // segment marks every tenth
    for (int i = 1; i < 10; ++i) {
        // Marks stand at 66, 132 and so on up to 594. They run from 8 to 46, two pixels short of
        // the rim at both ends.
        double x = kBarW * i / 10.0;
        cairo_rectangle(cr, x - 1.5, 8, 3, kBarH - 16);
    }
    setColour(cr, withAlpha(rim, 0.35));
    cairo_fill(cr);
    if (fever) {
        // flame tips along the top rim
        for (int i = 0; i < 12; ++i) {
            // Twelve tips have eleven gaps, hence the 11: they spread evenly from x = 40 to x =
            // 620, clear of the rounded ends. Each has its base on the inner edge of the rim and
            // its point at the top of the canvas.
            double x = 40 + i * (kBarW - 80) / 11.0;
            polygonPath(cr, {x - 9, 6.0, x, 0.0, x + 9, 6.0});
        }
        setColour(cr, v.night ? rgb(255, 120, 10) : rgb(214, 40, 10));
        cairo_fill(cr);
        // Drawn after the flames, so the line crosses them unbroken. Two wide on an inset of 2, it
        // covers pixels 1 to 3 of the rim.
        strokeRoundRect(cr, 2, 2, kBarW - 4, kBarH - 4, r - 2, 2, v.night ? rgb(255, 250, 200) : rgb(255, 214, 80));
    }
    return c;
}

// Blinks over the full energy bar when fever starts. At night a white sweep
// is enough; by day it needs a saturated rim and a hot orange body to show.
CanvasPtr drawFeverHint(const Variant& v) {
    // Same size and corner radius as drawEnergyFill, so it covers that bar exactly; change them
    // together.
    auto c = std::make_unique<Canvas>(kEnergyW, kEnergyH);
    cairo_t* cr = c->cr();
    roundRectPath(cr, 0, 0, kEnergyW, kEnergyH, kEnergyH / 2.0);
    // The gradient runs sideways, with equal ends and the brightest point in the middle.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kEnergyW, 0);
    if (v.night) {
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.35);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 0.85, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0.35);
    } else {
        cairo_pattern_add_color_stop_rgba(p, 0, 0.93, 0.2, 0.04, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 0.93, 0.55, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.93, 0.2, 0.04, 0.95);
    }
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    if (!v.night) {
        // A stroke is centred on its path, so the inset of 2 is half the line width and puts the
        // outer edge right on the canvas border. Without it half the rim would be cut off.
        roundRectPath(cr, 2, 2, kEnergyW - 4, kEnergyH - 4, kEnergyH / 2.0 - 2);
        setColour(cr, rgb(190, 30, 10));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    return c;
}

CanvasPtr drawFeverTail(const Variant&) {
    auto c = std::make_unique<Canvas>(72, 72);
    cairo_t* cr = c->cr();
    // Layers go from back to front: a glow reaching the edges, a thin four-pointed star, then a
    // white core over its middle.
    glowDisc(cr, 36, 36, 36, rgb(255, 190, 30, 0.9));
    starPath(cr, 36, 36, 30, 5, 4, -90);
    setColour(cr, rgb(255, 250, 220));
    cairo_fill(cr);
    fillCircle(cr, 36, 36, 7, rgb(255, 255, 255));
    return c;
}

CanvasPtr drawFeverLightning(const Variant&) {
    auto c = std::make_unique<Canvas>(80, 104);
    cairo_t* cr = c->cr();
    glowDisc(cr, 40, 52, 40, rgb(255, 220, 60, 0.55));
    cairo_save(cr);
    cairo_translate(cr, 40, 52);
    // The bolt is given in units of roughly -1 to 1 around its centre. The top point (0.18, -0.95)
    // lands at 40 + 0.18 * 46 = 48.3 and 52 - 0.95 * 48 = 6.4.
    cairo_scale(cr, 46, 48);
    cairo_new_path(cr);
    polygonPath(cr, {0.18, -0.95, -0.55, 0.12, -0.06, 0.12, -0.22, 0.95, 0.55, -0.18, 0.06, -0.18});
    // The scale has to be undone before stroking, or the line width of 6 would be multiplied by it
    // too. The path keeps its place.
    cairo_restore(cr);
    setColour(cr, rgb(120, 40, 0));
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The fill afterwards covers the inner half of this line, leaving 3 pixels of dark edge. Round
    // joins keep the sharp tips from growing long spikes past the canvas.
    cairo_stroke_preserve(cr);
    // The range 6 to 98 matches the bolt's own top and bottom, so both end colours are reached.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 6, 0, 98);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.98, 0.6);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.62, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

// --- words over the field ------------------------------------------------------

const char* remarkWord(int level, bool cn) {
    // Levels count from 1 to 5 and index both tables as level - 1; callers must stay in that
    // range. The strings are static, so the returned pointer stays valid.
    static const char* en[5] = {"Yes!", "Good!", "Great!", "Perfect!", "Bullseye!!!"};
    static const char* zh[5] = {"不错!", "很好!", "漂亮!",
                                "完美!", "正中靶心!!!"};
    return cn ? zh[level - 1] : en[level - 1];
}

RGBA remarkColour(int level) {
    // Indexed like remarkWord, with the same range of 1 to 5. Only the normal remarks use it;
    // fever gives all levels the same colours.
    static const RGBA c[5] = {rgb(32, 163, 3), rgb(4, 58, 202), rgb(237, 9, 9), rgb(207, 3, 197), rgb(255, 106, 10)};
    return c[level - 1];
}

CanvasPtr drawRemark(int level, bool fever, const Variant& v) {
    // Chinese wording is set upright at weight 400, English slanted at 800. The canvas size
    // follows from the text, so pictures differ in width by word and language.
    TextStyle st = wordStyle(v.cn, v.cn ? 66 : 70);
    st.italic = !v.cn;
    st.weight = v.cn ? 400 : 800;
    if (fever) {
        st.fill = rgb(255, 96, 8);
        st.gradTop = rgb(255, 246, 140);
        st.outline = rgb(110, 18, 0);
    } else {
        RGBA col = remarkColour(level);
        st.fill = col;
        st.gradTop = lighten(col, 0.35);
        st.outline = rgb(255, 255, 255);
    }
    st.fillGradient = true;
    st.outlineWidth = 4;
    st.shadow = rgb(0, 0, 0, 0.35);
    st.shadowDy = 5;
    auto pic = textPicture(remarkWord(level, v.cn), st, 14, 10);
    if (fever) {
        // a warm glow behind the word
        auto glow = std::make_unique<Canvas>(pic->w(), pic->h());
        cairo_t* cr = glow->cr();
        cairo_save(cr);
        // Scaling by half the width and height turns the unit circle around (1, 1) into an ellipse
        // touching all four sides. For a 300 by 100 picture the centre lands at (150, 50). The
        // gradient reaches alpha 0 at the rim, so the glow has no visible edge.
        cairo_scale(cr, pic->w() / 2.0, pic->h() / 2.0);
        cairo_pattern_t* p = cairo_pattern_create_radial(1, 1, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.7, 0.1, 0.55);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.5, 0.0, 0);
        cairo_arc(cr, 1, 1, 1, 0, 2 * kPi);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Back to plain pixels before the word is laid on top; otherwise it would be stretched by
        // the same scale.
        cairo_restore(cr);
        cairo_set_source_surface(cr, pic->surface(), 0, 0);
        cairo_paint(cr);
        // The word has been painted into this canvas by now, so its own canvas can be freed on
        // return.
        return glow;
    }
    return pic;
}

TextStyle bannerStyle(bool cn, double size, RGBA fill) {
    TextStyle st = wordStyle(cn, size);
    st.weight = cn ? 400 : 800;
    st.fill = fill;
    st.gradTop = lighten(fill, 0.3);
    st.fillGradient = true;
    st.outline = rgb(255, 255, 255);
    st.outlineWidth = size * 0.05;
    st.outerOutline = darken(fill, 0.6);
    st.outerWidth = size * 0.025;
    st.shadow = rgb(0, 0, 0, 0.45);
    st.shadowDy = size * 0.06;
    return st;
}

CanvasPtr drawComboWord(bool critical, const Variant& v) {
    const char* word = critical ? (v.cn ? "暴击" : "CRITICAL") : (v.cn ? "连击" : "COMBO");
    TextStyle st = bannerStyle(v.cn, v.cn ? 52 : 50, critical ? rgb(237, 30, 20) : rgb(255, 130, 10));
    st.italic = !v.cn;
    st.letterSpacing = v.cn ? 4 : 2;
    // Replaces the white outline of bannerStyle with a dark one of fixed width. The outer rim set
    // there stays, as it is derived from the fill.
    st.outline = rgb(70, 16, 0);
    st.outlineWidth = 3;
    return textPicture(word, st, 8, 6);
}

CanvasPtr drawComboLogo(const Variant&) {
    auto c = std::make_unique<Canvas>(84, 84);
    cairo_t* cr = c->cr();
    // The dark star is drawn first; the smaller one on the same centre leaves its border visible.
    // The gradient range 5 to 79 is 42 minus and plus the inner star's radius of 37.
    starPath(cr, 42, 42, 41, 30, 12, -90);
    setColour(cr, rgb(70, 16, 0));
    cairo_fill(cr);
    starPath(cr, 42, 42, 37, 27, 12, -90);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 5, 0, 79);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.9, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.45, 0.02);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    ringFill(cr, 42, 42, 21, 15, rgb(255, 255, 255));
    fillCircle(cr, 42, 42, 8, rgb(255, 255, 255));
    return c;
}

CanvasPtr drawEndText(int type, const Variant& v) {
    // The three tables share one index from 0 to 2, so a new end text needs an entry in each and a
    // call in addHudArt.
    static const char* en[3] = {"TIME'S UP!", "LIFE LOST!", "MISSED!"};
    static const char* zh[3] = {"时间到!", "生命耗尽!",
                                "击空了!"};
    static const RGBA fills[3] = {rgb(255, 106, 10), rgb(220, 24, 36), rgb(200, 20, 120)};
    TextStyle st = bannerStyle(v.cn, 120, fills[type]);
    st.letterSpacing = v.cn ? 10 : 4;
    return textPicture(v.cn ? zh[type] : en[type], st, 16, 12);
}

CanvasPtr drawEndLogo(bool time, const Variant&) {
    auto c = std::make_unique<Canvas>(220, 220);
    cairo_t* cr = c->cr();
    const RGBA base = time ? rgb(255, 106, 10) : rgb(220, 24, 36);
    // The white disc is 8 pixels larger than the coloured one, which leaves a white rim. The sheen
    // range 10 to 210 is the coloured disc's top and bottom.
    fillCircle(cr, 110, 110, 108, rgb(255, 255, 255));
    circlePath(cr, 110, 110, 100);
    fillFlatSheen(cr, 10, 210, base);
    drawIcon(cr, time ? "stopwatch" : "heartBroken", 110, 112, 62, rgb(255, 255, 255));
    return c;
}

CanvasPtr drawReadyNumber(int n, const Variant& v) {
    auto c = std::make_unique<Canvas>(300, 300);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    // The whole ring is painted first; the brighter sweep then covers part of it with the same
    // radii.
    ringFill(cr, 150, 150, 146, 128, accent::orange);
    // a quarter sweep hints at the countdown
    cairo_new_sub_path(cr);
    // The sweep runs clockwise from the top over n thirds of the circle: 120 degrees for 1, 240
    // for 2, the full ring for 3.
    cairo_arc(cr, 150, 150, 146, -kPi / 2, -kPi / 2 + 2 * kPi * n / 3.0);
    // Returns along the inner radius in the opposite direction, closing a band. At n = 3 both arcs
    // are full circles, and their opposite directions cancel in the middle, so the hole stays
    // clear for the number.
    cairo_arc_negative(cr, 150, 150, 128, -kPi / 2 + 2 * kPi * n / 3.0, -kPi / 2);
    cairo_close_path(cr);
    setColour(cr, rgb(255, 200, 40));
    cairo_fill(cr);
    TextStyle st = latinStyle(190);
    st.weight = 800;
    st.fill = pal.ink;
    drawText(cr, std::to_string(n), st, 150, 152);
    return c;
}

CanvasPtr drawReadyGo(const Variant& v) {
    TextStyle st = bannerStyle(v.cn, v.cn ? 170 : 200, rgb(255, 106, 10));
    st.italic = !v.cn;
    return textPicture(v.cn ? "开始!" : "GO!", st, 20, 14);
}

// --- guide -----------------------------------------------------------------------

CanvasPtr drawGuideSlide(const Variant& v) {
    auto c = std::make_unique<Canvas>(320, 260);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    // arrows left and right above the finger
    cairo_set_line_width(cr, 10);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, accent::orange);
    // The shaft ends at 60 and 260, inside the heads drawn next, so its round caps do not show.
    cairo_move_to(cr, 60, 60);
    cairo_line_to(cr, 260, 60);
    cairo_stroke(cr);
    polygonPath(cr, {30, 60, 72, 34, 72, 86});
    polygonPath(cr, {290, 60, 248, 34, 248, 86});
    cairo_fill(cr);
    // motion dashes
    for (int i = 0; i < 3; ++i) {
        // Each dash is 24 long and sits 18 right and 16 below the one before. The round cap set
        // for the arrow still applies.
        cairo_move_to(cr, 96 + i * 18, 118 + i * 16);
        cairo_line_to(cr, 120 + i * 18, 118 + i * 16);
    }
    setColour(cr, withAlpha(pal.ink, 0.5));
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // Comes last so that the hand lies over the dashes.
    drawIcon(cr, "hand", 178, 172, 82, pal.ink);
    return c;
}

CanvasPtr drawGuideTouch(const Variant& v) {
    auto c = std::make_unique<Canvas>(320, 260);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    // The rings fade outwards around a solid dot, and the hand drawn later covers whatever part of
    // them it meets.
    ringFill(cr, 160, 62, 56, 48, withAlpha(accent::orange, 0.45));
    ringFill(cr, 160, 62, 36, 28, accent::orange);
    fillCircle(cr, 160, 62, 12, accent::orange);
    drawIcon(cr, "hand", 166, 160, 86, pal.ink);
    return c;
}

CanvasPtr drawSplitLine(const Variant& v) {
    auto c = std::make_unique<Canvas>(12, 900);
    cairo_t* cr = c->cr();
    const Palette& pal = palette(v.night);
    // Dashes of 22 with gaps of 14. The last of the 25 starts at 870 and ends at 892, so none is
    // cut off. All are filled at once, after the colour is set.
    for (int y = 6; y < 900; y += 36) roundRectPath(cr, 3, y, 6, 22, 3);
    setColour(cr, withAlpha(pal.ink, 0.55));
    cairo_fill(cr);
    return c;
}

// --- sensitivity slider ------------------------------------------------------------

constexpr int kSliderW = 800, kSliderH = 26;

CanvasPtr drawSliderTrack(const Variant& v) {
    auto c = std::make_unique<Canvas>(kSliderW, kSliderH);
    cairo_t* cr = c->cr();
    fillRoundRect(cr, 0, 0, kSliderW, kSliderH, kSliderH / 2.0, v.night ? rgb(58, 60, 66) : rgb(206, 208, 212));
    // Nine marks, 80 pixels apart; the two ends carry none.
    for (int i = 1; i < 10; ++i) {
        double x = kSliderW * i / 10.0;
        fillCircle(cr, x, kSliderH / 2.0, 3, v.night ? rgb(110, 112, 118) : rgb(160, 162, 168));
    }
    return c;
}

CanvasPtr drawSliderFill(const Variant&) {
    // Same size and radius as drawSliderTrack, so the fill covers the track exactly.
    auto c = std::make_unique<Canvas>(kSliderW, kSliderH);
    cairo_t* cr = c->cr();
    roundRectPath(cr, 0, 0, kSliderW, kSliderH, kSliderH / 2.0);
    // The colour deepens from left to right across the full width, so each position along the
    // slider has a fixed tone.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, kSliderW, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 1.0, 0.75, 0.1);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.42, 0.04);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    roundRectPath(cr, 8, 4, kSliderW - 16, 6, 3);
    setColour(cr, rgb(255, 255, 255, 0.45));
    cairo_fill(cr);
    return c;
}

CanvasPtr drawSliderKnob(const Variant& v) {
    auto c = std::make_unique<Canvas>(76, 76);
    cairo_t* cr = c->cr();
    // The shadow is the same disc moved down by 3. Its lower edge lies at 41 + 34 = 75, just
    // inside the 76 pixel canvas.
    fillCircle(cr, 38, 41, 34, rgb(0, 0, 0, v.night ? 0.5 : 0.2));
    fillCircle(cr, 38, 38, 34, rgb(255, 255, 255));
    ringFill(cr, 38, 38, 34, 27, accent::orange);
    fillCircle(cr, 38, 38, 9, accent::orange);
    return c;
}

}  // namespace

// Round icon button of the given look; shared with the menus.
CanvasPtr roundIconButton(const std::string& icon, int size, const Variant& v, bool dimmed);

// Links each file name to its drawing function. Drawings in this file that read v.night go through
// addStyle, those that read v.cn through addLanguage, and those that ignore the variant through
// addCommon with a folder. A drawing that starts to read another field needs its call changed to
// match.
void addHudArt(Catalog& c) {
    // The lambdas capture the loop value by copy, since the loop variable is gone once this
    // function returns.
    for (int i = 0; i < 8; ++i)
        c.addStyle("Crosshairs", "aim_" + std::to_string(i) + ".png", [i](const Variant& v) { return drawAim(i, v); });

    const std::string bonus = "res/game/bonus", combo = "res/game/combo", ui = "res/game/ui",
                      fever = "res/game/fever";
    for (const DigitStrip& s : digitStrips()) {
        std::string name = s.name;
        // Combo digits and the fever score have folders of their own; the other strips go to the
        // bonus folder.
        std::string folder = name == "combo_number.png" ? combo : (name == "fever_score.png" ? ui : bonus);
        c.addCommon("Digit strips", folder, name, [name](const Variant&) { return drawDigitStrip(name); });
    }

    c.addStyle("Hearts and fever bar", "hp_01.png", [](const Variant& v) { return drawHeart(true, v); });
    c.addStyle("Hearts and fever bar", "hp_02.png", [](const Variant& v) { return drawHeart(false, v); });
    c.addStyle("Hearts and fever bar", "progress_bg.png", [](const Variant& v) { return drawBarFrame(false, v); });
    c.addStyle("Hearts and fever bar", "progress_bg_fever.png", [](const Variant& v) { return drawBarFrame(true, v); });
    c.addCommon("Hearts and fever bar", fever, "progress_energy.png", drawEnergyFill);
    c.addStyle("Hearts and fever bar", "progress_fever_hint.png", drawFeverHint);
    c.addCommon("Hearts and fever bar", fever, "fever_tail.png", drawFeverTail);
    c.addCommon("Hearts and fever bar", fever, "fever_lighting.png", drawFeverLightning);

    // Levels start at 1, as remarkWord and remarkColour require; the same number ends the file
    // name.
    for (int level = 1; level <= 5; ++level) {
        c.addLanguage("Remarks", "normal_bonustext_" + std::to_string(level) + ".png",
                      [level](const Variant& v) { return drawRemark(level, false, v); });
    }
    for (int level = 1; level <= 5; ++level) {
        c.addLanguage("Remarks (fever)", "fever_bonustext_" + std::to_string(level) + ".png",
                      [level](const Variant& v) { return drawRemark(level, true, v); });
    }
    c.addCommon("Combo", combo, "combo_logo.png", drawComboLogo);
    c.addLanguage("Combo", "combo_text.png", [](const Variant& v) { return drawComboWord(false, v); });
    c.addLanguage("Combo", "combo_critical_text.png", [](const Variant& v) { return drawComboWord(true, v); });

    for (int n = 1; n <= 3; ++n)
        c.addStyle("Ready and end marks", "game_ready_" + std::to_string(n) + ".png",
                   [n](const Variant& v) { return drawReadyNumber(n, v); });
    c.addLanguage("Ready and end marks", "game_ready_go.png", drawReadyGo);
    // The numbers 0, 1 and 2 pick the wording and colour in drawEndText, so their order must match
    // the tables there.
    c.addLanguage("Ready and end marks", "timeover_text.png", [](const Variant& v) { return drawEndText(0, v); });
    c.addLanguage("Ready and end marks", "lifeover_text.png", [](const Variant& v) { return drawEndText(1, v); });
    c.addLanguage("Ready and end marks", "miss_text.png", [](const Variant& v) { return drawEndText(2, v); });
    c.addCommon("Ready and end marks", ui, "timeover_logo.png", [](const Variant& v) { return drawEndLogo(true, v); });
    c.addCommon("Ready and end marks", ui, "lifeover_logo.png", [](const Variant& v) { return drawEndLogo(false, v); });

    c.addStyle("Guide", "guide_slide.png", drawGuideSlide);
    c.addStyle("Guide", "guide_touch.png", drawGuideTouch);
    c.addStyle("Guide", "guide_splitline.png", drawSplitLine);

    c.addStyle("Sensitivity", "sen_progress_bg.png", drawSliderTrack);
    c.addCommon("Sensitivity", ui, "sen_progress_normal.png", drawSliderFill);
    c.addStyle("Sensitivity", "sen_progress_pick.png", drawSliderKnob);
    c.addStyle("Sensitivity", "sen_btn_sub.png", [](const Variant& v) { return roundIconButton("minus", 120, v, false); });
    c.addStyle("Sensitivity", "sen_btn_plus.png", [](const Variant& v) { return roundIconButton("plus", 120, v, false); });
}

}  // namespace assetgen
