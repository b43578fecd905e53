// Whole-screen pictures and decorations: title and its neon strip, loading
// picture, credits, share picture, backdrop squares, particles and the hit flash.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Catalog.h"
#include "Icons.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

const char* kBrand = "VEYRANT";

// The wordmark in the title's look: warm gradient, white rim, dark edge.
TextStyle titleStyle(bool cn, double size) {
    // Rim, spacing, shadow and thickening are fractions of the size, so the wordmark keeps its
    // proportions from 96 to 190 pixels. The Chinese wording uses weight 400 and gets its
    // heaviness from embolden instead.
    TextStyle st = wordStyle(cn, size);
    st.weight = cn ? 400 : 800;
    st.italic = !cn;
    st.fill = rgb(232, 52, 20);
    st.gradTop = rgb(255, 196, 40);
    st.fillGradient = true;
    st.outline = rgb(255, 255, 255);
    st.outlineWidth = size * 0.06;
    st.letterSpacing = cn ? size * 0.08 : size * 0.04;
    st.shadow = rgb(120, 24, 0, 0.85);
    st.shadowDy = size * 0.05;
    if (cn) st.embolden = size * 0.06;
    return st;
}

// Small target emblem shared by the title, loading and share pictures.
void emblem(cairo_t* cr, double cx, double cy, double r, bool night) {
    // The discs go from largest to smallest, each covering the middle of the one before, so what
    // stays visible is a set of rings. Another order would hide the smaller ones.
    fillCircle(cr, cx, cy, r, night ? rgb(255, 255, 255) : rgb(38, 40, 44));
    fillCircle(cr, cx, cy, r * 0.82, accent::orange);
    fillCircle(cr, cx, cy, r * 0.6, rgb(255, 255, 255));
    fillCircle(cr, cx, cy, r * 0.38, accent::red);
    fillCircle(cr, cx, cy, r * 0.16, rgb(255, 255, 255));
    cairo_set_line_width(cr, r * 0.08);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, night ? rgb(255, 255, 255) : rgb(38, 40, 44));
    // Four ticks at right angles, gathered in one path and stroked once. They end at 1.4 r and the
    // round cap adds half the line width, so the emblem reaches 1.44 r from its centre: about 89
    // pixels for r = 62. Callers have to leave that much room.
    for (int i = 0; i < 4; ++i) {
        double a = i * kPi / 2;
        cairo_move_to(cr, cx + r * 1.08 * std::cos(a), cy + r * 1.08 * std::sin(a));
        cairo_line_to(cr, cx + r * 1.4 * std::cos(a), cy + r * 1.4 * std::sin(a));
    }
    cairo_stroke(cr);
}

CanvasPtr drawTitle(const Variant& v) {
    const int w = 1100, h = 320;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    TextStyle tag = latinStyle(34);
    tag.weight = 700;
    tag.letterSpacing = 14;
    tag.fill = rgb(255, 255, 255);
    tag.outline = rgb(30, 32, 36);
    tag.outlineWidth = 4;
    // The Chinese title is centred 60 pixels to the right to make room for the emblem on its left;
    // the English one has no emblem and stays centred.
    if (v.cn) {
        TextStyle st = titleStyle(true, 170);
        drawText(cr, "神枪训练", st, w / 2.0 + 60, 128);
        emblem(cr, 120, 128, 62, false);
        drawText(cr, "V E Y R A N T", tag, w / 2.0 + 60, 270);
    } else {
        TextStyle st = titleStyle(false, 190);
        drawText(cr, kBrand, st, w / 2.0, 128);
        drawText(cr, "AIM  TRAINER", tag, w / 2.0, 272);
    }
    // short strokes either side of the tag line
    TextBox tb = measureText(v.cn ? "V E Y R A N T" : "AIM  TRAINER", tag);
    // The strokes follow the measured width of the tag line, so the string measured and the 60
    // pixel shift must match what was drawn above. A tag 400 wide gives half = 224, and the left
    // stroke then runs from cx - 354 to cx - 224.
    double cx = v.cn ? w / 2.0 + 60 : w / 2.0, half = tb.w / 2 + 24;
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, accent::orange);
    cairo_move_to(cr, cx - half - 130, 271);
    cairo_line_to(cr, cx - half, 271);
    cairo_move_to(cr, cx + half, 271);
    cairo_line_to(cr, cx + half + 130, 271);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawNeonStrip(const Variant&) {
    const int w = 420, h = 140;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    // glow
    cairo_save(cr);
    // Scaling by half the width and half the height turns the unit circle and its radial gradient
    // into an ellipse that fills the canvas. The restore afterwards puts the tube below back in
    // plain pixels.
    cairo_translate(cr, w / 2.0, h / 2.0);
    cairo_scale(cr, w / 2.0, h / 2.0);
    cairo_pattern_t* p = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.45, 0.2, 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1.0, 0.2, 0.5, 0.18);
    cairo_pattern_add_color_stop_rgba(p, 1, 1.0, 0.2, 0.5, 0);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // the tube
    for (int i = 0; i < 3; ++i) {
        // Each pass is thinner and longer than the last: 14, 9 and 4 pixels high, 340, 348 and 356
        // wide. The two pink passes build up the halo, and the near-white core has to come last to
        // lie on top.
        double t = 14 - i * 5;
        roundRectPath(cr, 40 - i * 4, h / 2.0 - t / 2, w - 80 + i * 8, t, t / 2);
        setColour(cr, i == 2 ? rgb(255, 250, 240, 0.95) : rgb(255, 120, 150, 0.25 + 0.2 * i));
        cairo_fill(cr);
    }
    return c;
}

void squaresBackdrop(cairo_t* cr, int w, int h, bool night) {
    const Palette& pal = palette(night);
    // Paints the whole canvas, so this has to run before anything else is drawn on it.
    setColour(cr, pal.bg);
    cairo_paint(cr);
    // fixed layout of soft squares (deterministic)
    static const double xs[] = {0.08, 0.22, 0.37, 0.55, 0.71, 0.88, 0.14, 0.46, 0.63, 0.93, 0.3, 0.79};
    static const double ys[] = {0.18, 0.74, 0.36, 0.86, 0.2, 0.62, 0.48, 0.12, 0.52, 0.3, 0.94, 0.9};
    static const double ss[] = {90, 60, 120, 70, 100, 80, 50, 66, 44, 110, 84, 58};
    // The tables hold centres as fractions of the canvas and sides in pixels, so the squares
    // spread out with the canvas but do not grow. On 1920 x 1080 the first one is centred on
    // (153.6, 194.4) with a side of 90. The count of 12 must match the length of all three tables.
    // Odd entries are filled, even ones only outlined.
    for (int i = 0; i < 12; ++i) {
        double s = ss[i];
        RGBA col = night ? rgb(30, 31, 34) : rgb(228, 229, 232);
        if (i % 2) fillRoundRect(cr, xs[i] * w - s / 2, ys[i] * h - s / 2, s, s, s * 0.18, col);
        else strokeRoundRect(cr, xs[i] * w - s / 2, ys[i] * h - s / 2, s, s, s * 0.18, 6, col);
    }
}

CanvasPtr drawLoading(const Variant& v) {
    const int w = 1920, h = 1080;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    // Only the night flag matters here: the wordmark is the Latin one whatever the wording, so the
    // picture holds no text to translate.
    squaresBackdrop(cr, w, h, v.night);
    emblem(cr, w / 2.0, h / 2.0 - 90, 110, v.night);
    TextStyle st = titleStyle(false, 150);
    drawText(cr, kBrand, st, w / 2.0, h / 2.0 + 150);
    // three dots: a wordless "loading"
    for (int i = 0; i < 3; ++i) fillCircle(cr, w / 2.0 + (i - 1) * 44, h / 2.0 + 290, 11, withAlpha(accent::orange, 0.45 + 0.25 * i));
    return c;
}

CanvasPtr drawCredits(const Variant& v) {
    const int w = 1100, h = 660;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    fillRoundRect(cr, 0, 0, w, h, 44, rgb(28, 29, 33));
    strokeRoundRect(cr, 0, 0, w, h, 44, 4, accent::orange);
    // The card is dark in both looks, so the emblem always takes its light colours.
    emblem(cr, 120, 110, 52, true);
    TextStyle head = titleStyle(false, 96);
    drawTextLeft(cr, kBrand, head, 210, 108);
    TextStyle sub = wordStyle(v.cn, 34);
    sub.weight = v.cn ? 400 : 700;
    sub.fill = rgb(148, 151, 152);
    drawTextLeft(cr, v.cn ? "制作名单" : "Credits", sub, 214, 178);
    cairo_rectangle(cr, 60, 222, w - 120, 3);
    setColour(cr, rgb(70, 72, 78));
    cairo_fill(cr);
    struct Line {
        const char* en;
        const char* zh;
        const char* value;
    };
    static const Line lines[] = {
        {"Game design & code", "策划与程序", "The Veyrant team"},
        {"Art & sound", "美术与音效", "Veyrant studio"},
        {"Latin font", "英文字体", "DejaVu Sans (Bitstream Vera licence)"},
        {"Chinese font", "中文字体", "WenQuanYi Micro Hei (Apache 2.0)"},
    };
    TextStyle label = wordStyle(v.cn, 30);
    label.weight = v.cn ? 400 : 700;
    label.fill = accent::orange;
    TextStyle value = latinStyle(30);
    value.weight = 400;
    value.fill = rgb(238, 240, 242);
    // The value column starts after the widest label of this wording; if the
    // two columns would not fit the card, both shrink together.
    const double left = 80, gap = 44, right = w - 70;
    // Both columns are measured at full size before any line is drawn, because one shared scale
    // and one value column have to suit every line.
    double labelW = 0, valueW = 0;
    for (const Line& l : lines) {
        labelW = std::max(labelW, measureText(v.cn ? l.zh : l.en, label).w);
        valueW = std::max(valueW, measureText(l.value, value).w);
    }
    // The cap at 1 means text only ever shrinks. The columns have 1030 - 80 - 44 = 906 pixels to
    // share: labels 400 wide and values 600 wide give 0.906, so the values start at 486.4 and end
    // at 1030.
    const double fit = std::min(1.0, (right - left - gap) / (labelW + valueW));
    label.size *= fit;
    value.size *= fit;
    const double valueX = left + labelW * fit + gap;
    // Both columns share a baseline: the bottom of an "H" in each face.
    auto baselineOffset = [](const TextStyle& st) {
        // "H" has no descender, so the bottom of its ink is the baseline, here as a distance from
        // the layout origin.
        TextBox h = measureText("H", st);
        return h.inkY + h.h;
    };
    auto onBaseline = [&](const std::string& text, const TextStyle& st, double x, double baseline) {
        // drawTextLeft centres the ink box, which would make words with descenders sit higher than
        // others. This works back from the baseline to the layout origin, then down to the middle
        // of this text's ink. With "H" ending 30 below the origin and ink from 6 to 36, baseline
        // 312 gives origin 282 and centre 303.
        TextBox b = measureText(text, st);
        drawTextLeft(cr, text, st, x, baseline - baselineOffset(st) + b.inkY + b.h / 2);
    };
    double y = 312;
    // Baselines fall at 312, 388, 464 and 540. A further line would land at 616, on top of the
    // closing text centred at 610.
    for (const Line& l : lines) {
        onBaseline(v.cn ? l.zh : l.en, label, left, y);
        onBaseline(l.value, value, valueX, y);
        y += 76;
    }
    TextStyle thanks = wordStyle(v.cn, 32);
    thanks.fill = rgb(148, 151, 152);
    drawText(cr, v.cn ? "感谢您的游玩！" : "Thanks for playing!",
             thanks, w / 2.0, h - 50);
    return c;
}

CanvasPtr drawShareLogo(const Variant& v) {
    const int w = 1200, h = 630;
    auto c = std::make_unique<Canvas>(w, h);
    cairo_t* cr = c->cr();
    // The path comes first because verticalGradientFill is given only the vertical span and the
    // colours, not a shape.
    cairo_rectangle(cr, 0, 0, w, h);
    verticalGradientFill(cr, 0, h, rgb(34, 36, 44), rgb(8, 8, 10));
    // targets scattered on the right, one under a crosshair
    struct T {
        double x, y, r;
    };
    static const T ts[] = {{960, 400, 100}, {1110, 230, 62}, {1120, 540, 46}, {820, 560, 38}};
    static const RGBA ringCols[4] = {rgb(126, 206, 92), rgb(30, 72, 190), rgb(255, 132, 122), rgb(255, 204, 36)};
    for (const T& t : ts) {
        // Radii of 100, 75, 50 and 25 percent, outermost first so that each disc leaves a ring of
        // the one below.
        for (int i = 0; i < 4; ++i) {
            circlePath(cr, t.x, t.y, t.r * (1 - i * 0.25));
            setColour(cr, ringCols[i]);
            cairo_fill(cr);
        }
        // A 4 pixel line centred 2 pixels inside the radius keeps the white rim within the
        // target's own outline.
        circlePath(cr, t.x, t.y, t.r - 2);
        setColour(cr, rgb(255, 255, 255, 0.9));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    // The position repeats that of the first target in the table; move both together.
    drawIcon(cr, "crosshair", 960, 400, 132, rgb(255, 255, 255));
    emblem(cr, 140, 150, 58, true);
    TextStyle st = titleStyle(false, 112);
    drawTextLeft(cr, kBrand, st, 230, 150);
    TextStyle tag = wordStyle(v.cn, v.cn ? 64 : 58);
    tag.weight = v.cn ? 400 : 800;
    tag.fill = rgb(255, 255, 255);
    drawTextLeft(cr, v.cn ? "练就神枪手" : "Train your aim.", tag, 90, 360);
    TextStyle small = wordStyle(v.cn, 28);
    small.weight = 400;
    small.fill = rgb(180, 184, 190);
    drawTextLeft(cr,
                 v.cn ? "拖动瞄准，点击射击，挑战你的反应"
                      : "Drag to aim, tap to fire, beat your best time.",
                 small, 92, 440);
    // A corner radius of half the height makes the ends round. The label is centred on the middle
    // of this box, (240, 538).
    fillRoundRect(cr, 90, 500, 300, 76, 38, accent::orange);
    TextStyle btn = wordStyle(v.cn, 36);
    btn.weight = v.cn ? 400 : 800;
    btn.fill = rgb(255, 255, 255);
    drawText(cr, v.cn ? "来挑战" : "PLAY NOW", btn, 240, 538);
    return c;
}

CanvasPtr drawBgSquare(int layer, const Variant& v) {
    static const int sizes[4] = {120, 96, 72, 52};
    // The layer counts from 1 and must lie in 1..4, as nothing here checks it. Layer 1 is the
    // largest and strongest.
    const int s = sizes[layer - 1];
    auto c = std::make_unique<Canvas>(s, s);
    cairo_t* cr = c->cr();
    // front layers a touch stronger than the back ones
    const double strength = 1.0 - (layer - 1) * 0.18;
    RGBA col = v.night ? rgb(46, 48, 54, 0.9 * strength) : rgb(206, 208, 212, 0.9 * strength);
    // Odd layers are outlined and even ones filled. Strength falls by 0.18 a layer, so alpha goes
    // from 0.9 at layer 1 to about 0.41 at layer 4.
    if (layer % 2) strokeRoundRect(cr, 0, 0, s, s, s * 0.2, std::max(4.0, s * 0.07), col);
    else fillRoundRect(cr, 0, 0, s, s, s * 0.2, col);
    return c;
}

CanvasPtr drawConfetti(const Variant&) {
    auto c = std::make_unique<Canvas>(64, 64);
    cairo_t* cr = c->cr();
    starPath(cr, 32, 33, 30, 13, 5, -90);
    setColour(cr, rgb(140, 70, 0));
    cairo_set_line_width(cr, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // The path is kept for the fill, which then covers the inner half of the 3 pixel line and
    // leaves a 1.5 pixel dark rim outside the star.
    cairo_stroke_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 4, 0, 62);
    cairo_pattern_add_color_stop_rgb(p, 0, 1, 0.95, 0.5);
    cairo_pattern_add_color_stop_rgb(p, 1, 1, 0.62, 0.05);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

// Red vignette for the hit flash. The game stretches it over the window as
// nine slices cut at the thirds, so the picture is three bands of 240: the
// middle is clear, each edge band fades the same way along its whole length and
// the corners round the fade off. Written pixel by pixel so the slices meet
// without a seam.
CanvasPtr drawHitFlash(const Variant&) {
    const int band = 240, s = 3 * band;
    auto c = std::make_unique<Canvas>(s, s);
    cairo_surface_t* surf = c->surface();
    // Cairo needs a flush before its pixels are touched directly, and the mark_dirty call at the
    // end so that it notices the change.
    cairo_surface_flush(surf);
    unsigned char* data = cairo_image_surface_get_data(surf);
    const int stride = cairo_image_surface_get_stride(surf);
    const double red[3] = {206 / 255.0, 16 / 255.0, 20 / 255.0};
    const double edgeAlpha = 0.9;
    for (int y = 0; y < s; ++y) {
        // distance into the band from the picture's edge, 0 in the clear middle
        const double py = y + 0.5;
        // Measuring from pixel centres makes opposite edges match: rows 0 and 719 both give 239.5.
        // Between the bands both differences are negative and the 0 wins.
        const double dy = std::max({0.0, band - py, py - (s - band)});
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < s; ++x) {
            const double px = x + 0.5;
            const double dx = std::max({0.0, band - px, px - (s - band)});
            // In the corners both distances count, which bends the fade into an arc. The far
            // corner would come to about 1.41, so the cap holds it at full strength.
            const double t = std::min(1.0, std::sqrt(dx * dx + dy * dy) / band);
            // slow start, strong edge: the middle of the screen stays readable
            const double a = edgeAlpha * t * t * (1.6 - 0.6 * t);
            // Cairo stores colour already multiplied by alpha, hence v * a. At t = 0.5, a is
            // 0.2925, which gives alpha 75 and red 60. As v is at most 1, a colour never exceeds
            // its alpha.
            const auto channel = [&](double v) { return static_cast<uint32_t>(std::lround(v * a * 255)); };
            row[x] = channel(1) << 24 | channel(red[0]) << 16 | channel(red[1]) << 8 | channel(red[2]);
        }
    }
    cairo_surface_mark_dirty(surf);
    return c;
}

CanvasPtr drawSpark(const Variant&) {
    auto c = std::make_unique<Canvas>(32, 32);
    // The glow's radius is half the canvas, so it just reaches the edges; the solid core goes on
    // top.
    glowDisc(c->cr(), 16, 16, 16, rgb(255, 255, 255));
    fillCircle(c->cr(), 16, 16, 4, rgb(255, 255, 255));
    return c;
}

// The desktop's application icon, one picture per size: a ringed target
// under a crosshair on a dark rounded tile. Small sizes drop the inner rings
// and keep the lines at least a pixel wide so the shape stays readable.
CanvasPtr drawAppIcon(int size) {
    auto c = std::make_unique<Canvas>(size, size);
    cairo_t* cr = c->cr();
    const double s = size, m = s / 2;
    roundRectPath(cr, s * 0.04, s * 0.04, s * 0.92, s * 0.92, s * 0.2);
    verticalGradientFill(cr, s * 0.04, s * 0.96, rgb(44, 52, 70), rgb(18, 21, 30));
    const bool small = size < 32;
    const double rings[] = {0.34, 0.26, 0.18, 0.1};
    const RGBA colours[] = {accent::red, accent::white, accent::red, accent::gold};
    for (int i = 0; i < 4; ++i) {
        // Below 32 pixels only the outer red disc and the gold centre remain.
        if (small && (i == 1 || i == 2)) continue;
        fillCircle(cr, m, m, s * rings[i], colours[i]);
    }
    // Widths are whole pixels: size 16 gives 1, 48 gives 2 and 64 gives 3. The arms start at 0.12
    // of the size, clear of the gold centre at 0.1, and end at 0.42, past the red disc but inside
    // the tile's edge at 0.46.
    const double lw = std::max(1.0, std::round(s / 24)), gap = s * 0.12, reach = s * 0.42;
    setColour(cr, accent::teal);
    cairo_set_line_width(cr, lw);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    // Odd widths sit on pixel centres so the lines stay sharp.
    const double mid = static_cast<int>(lw) % 2 ? std::floor(m) + 0.5 : std::round(m);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, mid + side * gap, mid);
        cairo_line_to(cr, mid + side * reach, mid);
        cairo_move_to(cr, mid, mid + side * gap);
        cairo_line_to(cr, mid, mid + side * reach);
    }
    cairo_stroke(cr);
    return c;
}

}  // namespace

void addScreenArt(Catalog& c) {
    // Installed under share/icons; not loaded by the game itself.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string dim = std::to_string(size);
        // The lambda adapts drawAppIcon to the drawer signature and holds its own copy of the
        // size, so it does not depend on the loop variable.
        c.addCommon("Application icon", "icons/hicolor/" + dim + "x" + dim + "/apps", "veyrant.png",
                    [size](const Variant&) { return drawAppIcon(size); });
    }
    // The call used matches what the drawer reads: those passed to addLanguage look only at cn,
    // those passed to addStyle only at night, and those passed to addCommon ignore the variant.
    // Keep this in step when a drawer starts using another flag.
    c.addLanguage("Title and screens", "title.png", drawTitle);
    c.addCommon("Title and screens", "res/home", "title_nihongdeng.png", drawNeonStrip);
    c.addStyle("Title and screens", "loading.png", drawLoading);
    c.addLanguage("Title and screens", "developer.png", drawCredits);
    c.addLanguage("Title and screens", "share_logo.jpg", drawShareLogo);
    // These bounds keep the layer within the range drawBgSquare can index.
    for (int k = 1; k <= 4; ++k)
        c.addStyle("Backdrop squares", "bg_square_" + std::to_string(k) + ".png", [k](const Variant& v) { return drawBgSquare(k, v); });
    c.addCommon("Particles and flash", "res/effect", "particle_1.png", drawConfetti);
    c.addCommon("Particles and flash", "res/game/effect", "effect_shooted.png", drawHitFlash);
    c.addCommon("Particles and flash", "res/plist", "energy_spark.png", drawSpark);
}

}  // namespace assetgen
