// Targets, decoys, countdown rings and the pictures of hits and attacks.
#include <cmath>

#include "Catalog.h"
#include "Icons.h"

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Ring colours by remark level (1 = outermost ring, 5 = bullseye). Light and
// dark alternate so neighbouring rings differ in brightness, not only in hue;
// the hues follow the remark colours of the levels.
RGBA levelColour(int level, bool night) {
    static const RGBA day[5] = {rgb(126, 206, 92), rgb(30, 72, 190), rgb(255, 132, 122), rgb(136, 22, 132),
                                rgb(255, 204, 36)};
    static const RGBA nite[5] = {rgb(140, 222, 104), rgb(44, 92, 220), rgb(255, 142, 132), rgb(160, 34, 156),
                                 rgb(255, 214, 52)};
    if (level < 1) level = 1;
    if (level > 5) level = 5;
    return night ? nite[level - 1] : day[level - 1];
}

RGBA edgeColour(bool night) { return night ? rgb(255, 255, 255, 0.92) : rgb(34, 36, 40, 0.9); }

}  // namespace

int targetWidth(int kind) {
    static const int widths[6] = {260, 240, 224, 212, 200, 184};
    if (kind < 1 || kind > 6) return 0;
    return widths[kind - 1];
}

const double* ringRates(int kind) {
    static const double rates[6][5] = {
        {0, 0, 0, 0, 1.0},          {0, 0, 0, 0.42, 1.0},       {0, 0, 0.35, 0.7, 1.0},
        {0, 0.25, 0.5, 0.75, 1.0},  {0.25, 0.5, 0.75, 1.0, 0},  {0.25, 0.6, 1.0, 0, 0},
    };
    static const double none[5] = {0, 0, 0, 0, 0};
    if (kind < 1 || kind > 6) return none;
    return rates[kind - 1];
}

namespace {

CanvasPtr drawTarget(int kind, const Variant& v) {
    const int w = targetWidth(kind);
    auto c = std::make_unique<Canvas>(w, w);
    cairo_t* cr = c->cr();
    const double R = w / 2.0, cx = R, cy = R;
    const double* rates = ringRates(kind);
    // Outermost ring first; each ring covers the inside of the previous one.
    for (int slot = 4; slot >= 0; --slot) {
        if (rates[slot] <= 0) continue;
        double r = rates[slot] * R;
        RGBA col = levelColour(5 - slot, v.night);
        circlePath(cr, cx, cy, r);
        fillFlatSheen(cr, cy - r, cy + r, col);
    }
    // Thin white seams on the ring borders keep them crisp at small sizes.
    for (int slot = 0; slot < 5; ++slot) {
        if (rates[slot] <= 0 || rates[slot] >= 1.0) continue;
        circlePath(cr, cx, cy, rates[slot] * R);
        setColour(cr, rgb(255, 255, 255, 0.85));
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }
    // Rim: the edge of the outer ring, inside the picture so radius stays w / 2.
    circlePath(cr, cx, cy, R - 2.5);
    setColour(cr, edgeColour(v.night));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return c;
}

// Decoy variant 1: a round plate with hazard stripes and a cross. Variant 2:
// an octagon with a no-entry bar. Neither has rings.
CanvasPtr drawDecoy(int variant, int kind, const Variant& v) {
    const int w = targetWidth(kind);
    auto c = std::make_unique<Canvas>(w, w);
    cairo_t* cr = c->cr();
    const double R = w / 2.0;
    const RGBA edge = edgeColour(v.night);
    if (variant == 1) {
        cairo_save(cr);
        circlePath(cr, R, R, R - 1);
        cairo_clip(cr);
        setColour(cr, rgb(44, 44, 50));
        cairo_paint(cr);
        setColour(cr, rgb(250, 196, 30));
        const double band = w / 7.0;
        for (double x = -w; x < 2 * w; x += band * 2) {
            polygonPath(cr, {x, 0.0, x + band, 0.0, x + band - w, static_cast<double>(w), x - w, static_cast<double>(w)});
            cairo_fill(cr);
        }
        cairo_restore(cr);
        fillCircle(cr, R, R, R * 0.46, rgb(44, 44, 50));
        circlePath(cr, R, R, R * 0.46);
        setColour(cr, rgb(250, 196, 30));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        drawIcon(cr, "close", R, R, R * 0.3, rgb(255, 255, 255));
        circlePath(cr, R, R, R - 2.5);
        setColour(cr, edge);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    } else {
        const double r = R - 2;
        regularPolygonPath(cr, R, R, r, 8, 22.5);
        fillFlatSheen(cr, R - r, R + r, rgb(96, 104, 120));
        regularPolygonPath(cr, R, R, r * 0.8, 8, 22.5);
        setColour(cr, rgb(220, 224, 232, 0.9));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        // no-entry sign
        circlePath(cr, R, R, r * 0.5);
        setColour(cr, rgb(255, 255, 255));
        cairo_set_line_width(cr, r * 0.13);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, R, R);
        cairo_rotate(cr, -kPi / 4);
        cairo_rectangle(cr, -r * 0.5, -r * 0.065, r, r * 0.13);
        cairo_fill(cr);
        cairo_restore(cr);
        regularPolygonPath(cr, R, R, r - 1.5, 8, 22.5);
        setColour(cr, edge);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
    return c;
}

// Countdown rings are white so the game can tint them (red around a target;
// the chart draws its points with them untinted on its dark panel). The target
// covers the inner part, so the rim that shows is the outer one: at night a
// hairline is enough, on the light day background it is a solid dark edge.
struct RingEdge {
    RGBA body;
    RGBA colour;
    double outer, inner;  // line widths
};
RingEdge ringEdge(bool night) {
    if (night) return {rgb(255, 255, 255), rgb(0, 0, 0, 0.55), 2, 2};
    return {rgb(255, 255, 255), rgb(34, 36, 40), 4, 1.5};
}

void ringWithRims(cairo_t* cr, double cx, double cy, double rOut, double rIn, const RingEdge& e) {
    ringFill(cr, cx, cy, rOut, rIn, e.body);
    setColour(cr, e.colour);
    cairo_set_line_width(cr, e.outer);
    circlePath(cr, cx, cy, rOut - e.outer / 2);
    cairo_stroke(cr);
    cairo_set_line_width(cr, e.inner);
    circlePath(cr, cx, cy, rIn + e.inner / 2);
    cairo_stroke(cr);
}

CanvasPtr drawCountdownRing(const Variant& v) {
    const int w = 256;
    auto c = std::make_unique<Canvas>(w, w);
    ringWithRims(c->cr(), w / 2.0, w / 2.0, w / 2.0, w / 2.0 - 22, ringEdge(v.night));
    return c;
}

CanvasPtr drawDecoyCountdown(int variant, const Variant& v) {
    const int w = 256;
    auto c = std::make_unique<Canvas>(w, w);
    cairo_t* cr = c->cr();
    const double R = w / 2.0;
    const RingEdge e = ringEdge(v.night);
    // The day rim is drawn inside the shape so the outer edge stays where it was.
    const double inset = v.night ? 1 : e.outer / 2;
    if (!v.night) cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (variant == 1) {
        // twelve segments with gaps
        for (int i = 0; i < 12; ++i) {
            double a0 = (i * 30 + 4) * kPi / 180, a1 = (i * 30 + 26) * kPi / 180;
            cairo_new_sub_path(cr);
            cairo_arc(cr, R, R, R - inset, a0, a1);
            cairo_arc_negative(cr, R, R, R - 24 + inset, a1, a0);
            cairo_close_path(cr);
            setColour(cr, e.body);
            cairo_fill_preserve(cr);
            setColour(cr, e.colour);
            cairo_set_line_width(cr, v.night ? 2 : e.inner + 0.5);
            cairo_stroke(cr);
        }
    } else {
        cairo_save(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        regularPolygonPath(cr, R, R, R - inset, 8, 22.5);
        regularPolygonPath(cr, R, R, R - 25 + inset, 8, 22.5);
        setColour(cr, e.body);
        cairo_fill_preserve(cr);
        setColour(cr, e.colour);
        cairo_set_line_width(cr, v.night ? 2 : e.inner + 0.5);
        cairo_stroke(cr);
        cairo_restore(cr);
        if (!v.night) {
            regularPolygonPath(cr, R, R, R - e.outer / 2, 8, 22.5);
            cairo_set_line_width(cr, e.outer);
            cairo_stroke(cr);
        }
    }
    return c;
}

CanvasPtr drawHpMarker(const Variant& v) {
    auto c = std::make_unique<Canvas>(80, 80);
    cairo_t* cr = c->cr();
    regularPolygonPath(cr, 40, 40, 36, 4, -90);
    setColour(cr, v.night ? rgb(255, 255, 255) : rgb(38, 40, 44));
    cairo_fill(cr);
    regularPolygonPath(cr, 40, 40, 22, 4, -90);
    setColour(cr, accent::gold);
    cairo_fill(cr);
    return c;
}

CanvasPtr drawSkull(const Variant& v) {
    auto c = std::make_unique<Canvas>(256, 256);
    cairo_t* cr = c->cr();
    circlePath(cr, 128, 128, 127);
    fillFlatSheen(cr, 0, 256, rgb(214, 28, 36));
    circlePath(cr, 128, 128, 124.5);
    setColour(cr, edgeColour(v.night));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    drawIcon(cr, "skull", 128, 132, 80, rgb(255, 255, 255));
    return c;
}

CanvasPtr drawGun(const Variant& v) {
    auto c = std::make_unique<Canvas>(256, 256);
    cairo_t* cr = c->cr();
    circlePath(cr, 128, 128, 127);
    fillFlatSheen(cr, 0, 256, rgb(36, 36, 42));
    starPath(cr, 128, 128, 112, 50, 8, -90);
    setColour(cr, rgb(255, 150, 20));
    cairo_fill(cr);
    starPath(cr, 128, 128, 78, 34, 8, -67.5);
    setColour(cr, rgb(255, 226, 60));
    cairo_fill(cr);
    fillCircle(cr, 128, 128, 30, rgb(255, 255, 240));
    drawIcon(cr, "crosshair", 128, 128, 56, rgb(36, 36, 42));
    circlePath(cr, 128, 128, 124.5);
    setColour(cr, edgeColour(v.night));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    return c;
}

CanvasPtr drawBullet(const Variant&) {
    auto c = std::make_unique<Canvas>(120, 48);
    cairo_t* cr = c->cr();
    // speed trail
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 70, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.55, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.55, 0.1, 0.8);
    polygonPath(cr, {0, 20, 70, 12, 70, 36, 0, 28});
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_save(cr);
    cairo_translate(cr, 86, 24);
    cairo_scale(cr, 32, 32);
    cairo_new_path(cr);
    drawIcon(cr, "bullet", 0, 0, 1.0, rgb(255, 196, 40));
    cairo_restore(cr);
    cairo_rectangle(cr, 59, 14, 10, 20);
    setColour(cr, rgb(200, 120, 20));
    cairo_fill(cr);
    return c;
}

CanvasPtr drawComboCircle(const Variant&) {
    auto c = std::make_unique<Canvas>(256, 256);
    cairo_t* cr = c->cr();
    cairo_pattern_t* p = cairo_pattern_create_radial(128, 128, 90, 128, 128, 128);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.84, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(p, 0.55, 1, 0.84, 0.1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 0.75, 1, 0.95, 0.6, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.6, 0.05, 0);
    circlePath(cr, 128, 128, 128);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    return c;
}

CanvasPtr drawSolidCircle(const Variant& v) {
    auto c = std::make_unique<Canvas>(350, 350);
    fillCircle(c->cr(), 175, 175, 175, v.night ? rgb(255, 255, 255) : rgb(38, 40, 44));
    return c;
}

CanvasPtr drawBulletHole(const Variant& v) {
    auto c = std::make_unique<Canvas>(320, 320);
    cairo_t* cr = c->cr();
    const RGBA crack = v.night ? rgb(230, 232, 236, 0.9) : rgb(40, 42, 46, 0.85);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // radial cracks with fixed angles and lengths (deterministic)
    static const double angles[9] = {8, 47, 86, 131, 170, 203, 244, 289, 326};
    static const double lengths[9] = {140, 110, 150, 120, 100, 148, 118, 136, 104};
    for (int i = 0; i < 9; ++i) {
        double a = angles[i] * kPi / 180;
        double len = lengths[i];
        double kinkA = a + ((i % 2) ? 0.18 : -0.16);
        cairo_move_to(cr, 160 + 30 * std::cos(a), 160 + 30 * std::sin(a));
        cairo_line_to(cr, 160 + len * 0.55 * std::cos(kinkA), 160 + len * 0.55 * std::sin(kinkA));
        cairo_line_to(cr, 160 + len * std::cos(a), 160 + len * std::sin(a));
        setColour(cr, crack);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
    }
    ringFill(cr, 160, 160, 70, 52, withAlpha(crack, 0.5));
    fillCircle(cr, 160, 160, 46, v.night ? rgb(255, 255, 255) : rgb(30, 30, 34));
    fillCircle(cr, 160, 160, 28, v.night ? rgb(120, 124, 130) : rgb(0, 0, 0));
    return c;
}

// One fragment of a blasted target: a jagged, white-hot splinter in a warm
// glow. Half the shards are tinted dark red by the game, so the rim that keeps
// them visible on the light background is drawn in the picture itself.
CanvasPtr drawShard(const Variant&) {
    auto c = std::make_unique<Canvas>(64, 64);
    cairo_t* cr = c->cr();
    cairo_pattern_t* glow = cairo_pattern_create_radial(32, 32, 4, 32, 32, 32);
    cairo_pattern_add_color_stop_rgba(glow, 0, 1.0, 0.78, 0.25, 0.7);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, 1.0, 0.55, 0.1, 0.28);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1.0, 0.45, 0.05, 0);
    circlePath(cr, 32, 32, 32);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // the splinter: long point to the top right, broken edge to the bottom left
    const std::vector<double> outline = {55, 8, 44, 30, 48, 40, 30, 46, 22, 56, 12, 42, 19, 33, 14, 24, 34, 22};
    polygonPath(cr, outline);
    cairo_pattern_t* body = cairo_pattern_create_radial(30, 36, 2, 30, 36, 30);
    cairo_pattern_add_color_stop_rgb(body, 0, 1.0, 1.0, 0.94);
    cairo_pattern_add_color_stop_rgb(body, 0.45, 1.0, 0.9, 0.5);
    cairo_pattern_add_color_stop_rgb(body, 1, 1.0, 0.58, 0.12);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setColour(cr, rgb(196, 74, 16));
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_stroke(cr);
    // a lit facet along the long edge
    polygonPath(cr, {53, 11, 36, 24, 26, 28, 33, 33, 43, 29});
    setColour(cr, rgb(255, 255, 255, 0.9));
    cairo_fill(cr);
    // hot core
    glowDisc(cr, 31, 37, 9, rgb(255, 255, 255, 0.95));
    return c;
}

CanvasPtr drawObstacle(const Variant& v) {
    auto c = std::make_unique<Canvas>(180, 180);
    cairo_t* cr = c->cr();
    const RGBA body = v.night ? rgb(70, 74, 82) : rgb(92, 98, 108);
    roundRectPath(cr, 4, 4, 172, 172, 22);
    fillFlatSheen(cr, 4, 176, body);
    // hazard band across the middle
    cairo_save(cr);
    cairo_rectangle(cr, 4, 66, 172, 48);
    cairo_clip(cr);
    setColour(cr, rgb(250, 196, 30));
    cairo_paint(cr);
    setColour(cr, rgb(34, 34, 38));
    for (double x = -60; x < 200; x += 36) {
        polygonPath(cr, {x, 114.0, x + 18, 114.0, x + 66, 66.0, x + 48, 66.0});
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // rivets
    for (double x : {24.0, 156.0})
        for (double y : {24.0, 156.0}) fillCircle(cr, x, y, 7, lighten(body, 0.35));
    strokeRoundRect(cr, 4, 4, 172, 172, 22, 5, v.night ? rgb(230, 232, 236) : rgb(40, 42, 46));
    return c;
}

CanvasPtr drawCar(const Variant& v) {
    auto c = std::make_unique<Canvas>(240, 140);
    cairo_t* cr = c->cr();
    // wheels
    for (double x : {52.0, 172.0})
        for (double y : {8.0, 116.0}) fillRoundRect(cr, x, y, 40, 18, 6, rgb(28, 28, 30));
    roundRectPath(cr, 8, 18, 224, 104, 40);
    fillFlatSheen(cr, 18, 122, rgb(226, 52, 48));
    // cabin and windows (top-down, nose to the right)
    roundRectPath(cr, 70, 30, 110, 80, 24);
    setColour(cr, rgb(190, 36, 36));
    cairo_fill(cr);
    polygonPath(cr, {150, 36, 176, 44, 176, 96, 150, 104});
    setColour(cr, rgb(40, 52, 70));
    cairo_fill(cr);
    polygonPath(cr, {78, 40, 96, 38, 96, 102, 78, 100});
    cairo_fill(cr);
    // stripes and lights
    cairo_rectangle(cr, 186, 60, 40, 20);
    setColour(cr, rgb(255, 255, 255, 0.9));
    cairo_fill(cr);
    fillRoundRect(cr, 220, 28, 10, 20, 4, rgb(255, 240, 170));
    fillRoundRect(cr, 220, 92, 10, 20, 4, rgb(255, 240, 170));
    fillRoundRect(cr, 10, 30, 8, 18, 3, rgb(120, 10, 10));
    fillRoundRect(cr, 10, 92, 8, 18, 3, rgb(120, 10, 10));
    strokeRoundRect(cr, 8, 18, 224, 104, 40, 4, v.night ? rgb(240, 240, 240) : rgb(40, 20, 20));
    return c;
}

// The Boss drill's roulette disc. The targets sit at 30 + 60 i degrees (in the
// picture), 210 out, one in the middle of each segment; the segment borders run
// between them so the turn of the disc is easy to follow.
CanvasPtr drawBossPlate(const Variant& v) {
    const int w = 640;
    auto c = std::make_unique<Canvas>(w, w);
    cairo_t* cr = c->cr();
    const double R = w / 2.0, rim = 26, face = R - rim;
    const RGBA bezel = v.night ? rgb(206, 210, 216) : rgb(40, 42, 48);
    const RGBA bezelEdge = v.night ? rgb(255, 255, 255) : rgb(20, 21, 24);
    const RGBA segA = v.night ? rgb(184, 40, 46) : rgb(172, 32, 38);
    const RGBA segB = v.night ? rgb(64, 68, 78) : rgb(48, 50, 58);
    const RGBA divider = v.night ? rgb(255, 214, 92) : rgb(250, 196, 30);
    fillCircle(cr, R, R, R, bezelEdge);
    circlePath(cr, R, R, R - 3);
    fillFlatSheen(cr, 3, w - 3, bezel);
    // ticks on the bezel, every 10 degrees, longer at the segment borders
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 36; ++i) {
        const double a = i * 10 * kPi / 180, len = i % 6 == 0 ? 14 : 7;
        cairo_move_to(cr, R + (R - 6) * std::cos(a), R - (R - 6) * std::sin(a));
        cairo_line_to(cr, R + (R - 6 - len) * std::cos(a), R - (R - 6 - len) * std::sin(a));
    }
    setColour(cr, v.night ? rgb(60, 62, 70) : rgb(200, 204, 210));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // six segments, alternating red and dark
    for (int i = 0; i < 6; ++i) {
        const double a0 = -(i + 1) * 60.0 * kPi / 180, a1 = -i * 60.0 * kPi / 180;
        cairo_move_to(cr, R, R);
        cairo_arc(cr, R, R, face, a0, a1);
        cairo_close_path(cr);
        fillFlatSheen(cr, R - face, R + face, i % 2 ? segB : segA);
    }
    // a window over each target: the plate turns above them, so they show
    // through, framed by a dark ring
    for (int i = 0; i < 6; ++i) {
        const double a = (30 + 60 * i) * kPi / 180;
        const double sx = R + 210 * std::cos(a), sy = R - 210 * std::sin(a);
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        circlePath(cr, sx, sy, 80);
        cairo_fill(cr);
        cairo_restore(cr);
        ringFill(cr, sx, sy, 88, 80, rgb(0, 0, 0, 0.45));
    }
    // gold dividers and the rim of the face
    for (int i = 0; i < 6; ++i) {
        const double a = i * 60.0 * kPi / 180;
        cairo_move_to(cr, R + 70 * std::cos(a), R - 70 * std::sin(a));
        cairo_line_to(cr, R + face * std::cos(a), R - face * std::sin(a));
    }
    setColour(cr, divider);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    circlePath(cr, R, R, face);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    // hub: a bolted cap, not rings, so it never passes for a target
    const RGBA bolt = v.night ? rgb(110, 114, 124) : divider;
    fillCircle(cr, R, R, 88, divider);
    circlePath(cr, R, R, 80);
    fillFlatSheen(cr, R - 80, R + 80, bezel);
    for (int i = 0; i < 6; ++i) {
        const double a = (30 + 60 * i) * kPi / 180;
        fillCircle(cr, R + 56 * std::cos(a), R - 56 * std::sin(a), 8, bolt);
    }
    regularPolygonPath(cr, R, R, 28, 6, 0);
    setColour(cr, bolt);
    cairo_fill(cr);
    return c;
}

CanvasPtr drawArrow(const Variant& v) {
    auto c = std::make_unique<Canvas>(140, 120);
    cairo_t* cr = c->cr();
    // pointing right
    polygonPath(cr, {10, 30, 70, 30, 70, 6, 134, 60, 70, 114, 70, 90, 10, 90});
    setColour(cr, accent::red);
    cairo_fill_preserve(cr);
    setColour(cr, v.night ? rgb(255, 255, 255) : rgb(40, 42, 46));
    cairo_set_line_width(cr, 5);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    return c;
}

}  // namespace

void addTargetArt(Catalog& c) {
    const std::string enemy = "res/game/enemy";
    for (int k = 1; k <= 6; ++k)
        c.addStyle("Targets", "enemy_" + std::to_string(k) + ".png", [k](const Variant& v) { return drawTarget(k, v); });
    for (int var = 1; var <= 2; ++var)
        for (int k = 1; k <= 6; ++k)
            c.addStyle("Decoys", "enemy_int_" + std::to_string(var) + "_" + std::to_string(k) + ".png",
                       [var, k](const Variant& v) { return drawDecoy(var, k, v); });
    c.addStyle("Countdown rings", "circle.png", drawCountdownRing);
    for (int var = 1; var <= 2; ++var)
        c.addStyle("Countdown rings", "enemy_int_progress_" + std::to_string(var) + ".png",
                   [var](const Variant& v) { return drawDecoyCountdown(var, v); });
    c.addStyle("Target parts", "enemy_hp.png", drawHpMarker);
    c.addStyle("Target parts", "enemy_skull.png", drawSkull);
    c.addStyle("Target parts", "enemy_gun.png", drawGun);
    c.addCommon("Target parts", enemy, "enemy_bullet.png", drawBullet);
    c.addCommon("Hit effects", "res/game/effect", "combo_circle.png", drawComboCircle);
    c.addStyle("Hit effects", "circle_solid_350.png", drawSolidCircle);
    c.addStyle("Hit effects", "shoot_empty.png", drawBulletHole);
    c.addCommon("Hit effects", "res/game/effect", "enemy_particle.png", drawShard);
    c.addStyle("Obstacles", "enemy_obstacle.png", drawObstacle);
    c.addStyle("Obstacles", "enemy_car.png", drawCar);
    c.addStyle("Obstacles", "enemyboss_plate.png", drawBossPlate);
    c.addStyle("Obstacles", "arrow.png", drawArrow);
}

}  // namespace assetgen
