/*
 * Draws small symbols with cairo, picked by name. drawIcon moves the origin to the icon's centre,
 * scales so that one unit is the half-size, sets the colour and calls the matching function from
 * its table. The icon functions therefore work in a square of about -1 to 1 with y pointing down,
 * and their line widths use the same units, so strokes grow with the icon. They may change line
 * width, caps and joins freely, because drawIcon's save and restore undo that afterwards.
 */
#include "Icons.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

namespace {

// The box runs from -0.45 to 0.7, so its middle is off centre, but the triangle's centroid is at
// about -0.07, which makes it look balanced.
void iconPlay(cairo_t* cr) {
    polygonPath(cr, {-0.45, -0.65, 0.7, 0, -0.45, 0.65});
    cairo_fill(cr);
}

void iconTarget(cairo_t* cr) {
    cairo_set_line_width(cr, 0.16);
    circlePath(cr, 0, 0, 0.78);
    cairo_stroke(cr);
    circlePath(cr, 0, 0, 0.42);
    cairo_stroke(cr);
    circlePath(cr, 0, 0, 0.14);
    cairo_fill(cr);
}

void iconControls(cairo_t* cr) {  // a game pad
    cairo_save(cr);
    // Under even-odd, the d-pad and buttons lie inside the body and become holes. The d-pad must
    // be one outline: two crossed bars would overlap in the middle, and that third layer would be
    // filled again.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRectPath(cr, -0.9, -0.42, 1.8, 0.92, 0.42);
    // d-pad
    polygonPath(cr, {-0.58, -0.08, -0.46, -0.08, -0.46, -0.2, -0.34, -0.2, -0.34, -0.08, -0.22, -0.08,
                     -0.22, 0.04, -0.34, 0.04, -0.34, 0.16, -0.46, 0.16, -0.46, 0.04, -0.58, 0.04});
    circlePath(cr, 0.36, -0.1, 0.085);
    circlePath(cr, 0.56, 0.08, 0.085);
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconChart(cairo_t* cr) {
    cairo_set_line_width(cr, 0.14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, -0.75, -0.75);
    cairo_line_to(cr, -0.75, 0.72);
    cairo_line_to(cr, 0.8, 0.72);
    cairo_stroke(cr);
    cairo_move_to(cr, -0.5, 0.32);
    cairo_line_to(cr, -0.12, -0.08);
    cairo_line_to(cr, 0.18, 0.14);
    cairo_line_to(cr, 0.62, -0.45);
    cairo_stroke(cr);
    circlePath(cr, 0.62, -0.45, 0.13);
    cairo_fill(cr);
}

void iconGauge(cairo_t* cr) {  // sensitivity dial
    cairo_set_line_width(cr, 0.15);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Angles grow clockwise on screen because y points down, so pi to 2 pi is the upper half.
    cairo_arc(cr, 0, 0.2, 0.78, kPi * 1.0, kPi * 2.0);
    cairo_stroke(cr);
    // Five ticks, 45 degrees apart; the middle one, i = 2, runs from (0, -0.32) to (0, -0.42).
    // They gather in one path and take the width set just before the stroke.
    for (int i = 0; i <= 4; ++i) {
        double a = kPi + kPi * i / 4;
        cairo_move_to(cr, 0.52 * std::cos(a), 0.2 + 0.52 * std::sin(a));
        cairo_line_to(cr, 0.62 * std::cos(a), 0.2 + 0.62 * std::sin(a));
    }
    cairo_set_line_width(cr, 0.09);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.13);
    cairo_move_to(cr, 0, 0.2);
    cairo_line_to(cr, 0.38, -0.22);
    cairo_stroke(cr);
    circlePath(cr, 0, 0.2, 0.14);
    cairo_fill(cr);
    cairo_rectangle(cr, -0.7, 0.5, 1.4, 0.14);
    cairo_fill(cr);
}

void iconGear(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    const int teeth = 8;
    // Four points per tooth, 11.25 degrees apart: two on the outer radius, then two on the inner.
    // The half-step offset puts the first tooth's top at 5.6 to 16.9 degrees.
    for (int i = 0; i < teeth * 4; ++i) {
        double a = 2 * kPi * i / (teeth * 4) + kPi / (teeth * 4);
        double r = (i % 4 == 0 || i % 4 == 1) ? 0.86 : 0.64;
        double x = r * std::cos(a), y = r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    circlePath(cr, 0, 0, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconStar(cairo_t* cr) {
    starPath(cr, 0, 0.06, 0.88, 0.38, 5, -90);
    cairo_fill(cr);
}

void iconShare(cairo_t* cr) {
    cairo_set_line_width(cr, 0.14);
    cairo_move_to(cr, 0.5, -0.55);
    cairo_line_to(cr, -0.45, 0);
    cairo_line_to(cr, 0.5, 0.55);
    cairo_stroke(cr);
    circlePath(cr, 0.5, -0.55, 0.24);
    circlePath(cr, -0.45, 0, 0.24);
    circlePath(cr, 0.5, 0.55, 0.24);
    cairo_fill(cr);
}

void iconInfo(cairo_t* cr) {
    circlePath(cr, 0, -0.58, 0.15);
    cairo_fill(cr);
    roundRectPath(cr, -0.13, -0.3, 0.26, 0.95, 0.06);
    cairo_fill(cr);
    cairo_rectangle(cr, -0.3, -0.3, 0.2, 0.13);
    cairo_rectangle(cr, -0.3, 0.55, 0.6, 0.13);
    cairo_fill(cr);
}

void iconMusic(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, -0.1, 0);
    // two beamed eighth notes
    cairo_save(cr);
    // The scale acts on the circle first and the rotation second, giving a tilted oval. The
    // restore drops the transform but keeps the path, so both heads are filled together below.
    cairo_translate(cr, -0.3, 0.5);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.3, 1.0);
    circlePath(cr, 0, 0, 0.2);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.55, 0.35);
    cairo_rotate(cr, -0.35);
    cairo_scale(cr, 1.3, 1.0);
    circlePath(cr, 0, 0, 0.2);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_rectangle(cr, -0.12, -0.6, 0.12, 1.1);
    cairo_rectangle(cr, 0.72, -0.75, 0.12, 1.1);
    cairo_fill(cr);
    polygonPath(cr, {-0.12, -0.6, 0.84, -0.8, 0.84, -0.56, -0.12, -0.36});
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconSpeaker(cairo_t* cr) {
    polygonPath(cr, {-0.8, -0.25, -0.45, -0.25, -0.05, -0.65, -0.05, 0.65, -0.45, 0.25, -0.8, 0.25});
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.12);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // An arc is joined by a line to any current point, so the cone has to be filled, which empties
    // the path, before the waves start.
    cairo_arc(cr, -0.05, 0, 0.38, -0.8, 0.8);
    cairo_stroke(cr);
    cairo_arc(cr, -0.05, 0, 0.68, -0.8, 0.8);
    cairo_stroke(cr);
}

void iconVibrate(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    roundRectPath(cr, -0.32, -0.72, 0.64, 1.44, 0.14);
    roundRectPath(cr, -0.2, -0.56, 0.4, 1.0, 0.04);
    cairo_fill(cr);
    cairo_restore(cr);
    circlePath(cr, 0, 0.58, 0.06);
    cairo_fill(cr);
    cairo_set_line_width(cr, 0.1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int side = -1; side <= 1; side += 2) {
        double x = side * 0.5;
        cairo_move_to(cr, x, -0.4);
        cairo_line_to(cr, x + side * 0.12, -0.2);
        cairo_line_to(cr, x, 0.0);
        cairo_line_to(cr, x + side * 0.12, 0.2);
        cairo_line_to(cr, x, 0.4);
        cairo_stroke(cr);
        double x2 = side * 0.76;
        cairo_move_to(cr, x2, -0.26);
        cairo_line_to(cr, x2 + side * 0.1, -0.08);
        cairo_line_to(cr, x2, 0.1);
        cairo_line_to(cr, x2 + side * 0.1, 0.28);
        cairo_stroke(cr);
    }
}

void iconMoon(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    // Even-odd clips to the area inside exactly one circle, and filling the first circle then
    // leaves only the crescent. Clipping empties the path, so the circle is added again.
    circlePath(cr, -0.05, 0.02, 0.7);
    circlePath(cr, 0.32, -0.22, 0.58);
    cairo_clip(cr);
    circlePath(cr, -0.05, 0.02, 0.7);
    cairo_fill(cr);
    cairo_restore(cr);
    // Drawn after the restore because the star's centre lies inside both circles, where the clip
    // would hide it.
    starPath(cr, 0.5, 0.32, 0.2, 0.07, 4, -90);
    cairo_fill(cr);
}

void iconBack(cairo_t* cr) {
    cairo_set_line_width(cr, 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 0.7, 0);
    cairo_line_to(cr, -0.6, 0);
    cairo_stroke(cr);
    cairo_move_to(cr, -0.1, -0.55);
    cairo_line_to(cr, -0.65, 0);
    cairo_line_to(cr, -0.1, 0.55);
    cairo_stroke(cr);
}

void iconSwap(cairo_t* cr) {
    cairo_set_line_width(cr, 0.15);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -0.7, -0.3);
    cairo_line_to(cr, 0.45, -0.3);
    cairo_stroke(cr);
    polygonPath(cr, {0.35, -0.62, 0.82, -0.3, 0.35, 0.02});
    cairo_fill(cr);
    cairo_move_to(cr, 0.7, 0.35);
    cairo_line_to(cr, -0.45, 0.35);
    cairo_stroke(cr);
    polygonPath(cr, {-0.35, 0.03, -0.82, 0.35, -0.35, 0.67});
    cairo_fill(cr);
}

void iconPlus(cairo_t* cr) {
    // Both bars turn the same way, so the winding rule fills their overlap; under even-odd the
    // middle would be a hole.
    roundRectPath(cr, -0.7, -0.13, 1.4, 0.26, 0.08);
    roundRectPath(cr, -0.13, -0.7, 0.26, 1.4, 0.08);
    cairo_fill(cr);
}

void iconMinus(cairo_t* cr) {
    // Same bar as the horizontal one in iconPlus; change both together so the pair matches.
    roundRectPath(cr, -0.7, -0.13, 1.4, 0.26, 0.08);
    cairo_fill(cr);
}

void iconClose(cairo_t* cr) {
    cairo_set_line_width(cr, 0.24);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -0.55, -0.55);
    cairo_line_to(cr, 0.55, 0.55);
    cairo_move_to(cr, 0.55, -0.55);
    cairo_line_to(cr, -0.55, 0.55);
    cairo_stroke(cr);
}

void iconCheck(cairo_t* cr) {
    cairo_set_line_width(cr, 0.24);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, -0.62, 0.02);
    cairo_line_to(cr, -0.18, 0.45);
    cairo_line_to(cr, 0.65, -0.45);
    cairo_stroke(cr);
}

void iconChat(cairo_t* cr) {  // a speech bubble with three dots
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_save(cr);
    cairo_translate(cr, 0, -0.1);
    cairo_scale(cr, 1.0, 0.78);
    circlePath(cr, 0, 0, 0.86);
    cairo_restore(cr);
    for (int i = -1; i <= 1; ++i) circlePath(cr, i * 0.36, -0.1, 0.11);
    cairo_fill(cr);
    cairo_restore(cr);
    // The tail overlaps the bubble, so it is filled separately after the even-odd rule is gone;
    // inside the same path the overlap would be cut out.
    polygonPath(cr, {-0.5, 0.38, -0.66, 0.86, -0.08, 0.56});
    cairo_fill(cr);
}

void iconAperture(cairo_t* cr) {  // a camera shutter: the public feed
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circlePath(cr, 0, 0, 0.82);
    circlePath(cr, 0, 0, 0.66);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_set_line_width(cr, 0.09);
    // Each blade edge runs from radius 0.3 to the ring's inner edge at 0.66, turning 60 degrees
    // plus 0.6 radians, about 94 degrees in all. The first goes from (0.3, 0) to about (-0.05,
    // 0.66).
    for (int i = 0; i < 6; ++i) {
        double a = i * kPi / 3;
        double x0 = 0.3 * std::cos(a), y0 = 0.3 * std::sin(a);
        double a2 = a + kPi / 3 + 0.6;
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, 0.66 * std::cos(a2), 0.66 * std::sin(a2));
    }
    cairo_stroke(cr);
    regularPolygonPath(cr, 0, 0, 0.3, 6, 0);
    cairo_set_line_width(cr, 0.09);
    cairo_stroke(cr);
}

void iconStopwatch(cairo_t* cr) {
    cairo_set_line_width(cr, 0.14);
    circlePath(cr, 0, 0.12, 0.7);
    cairo_stroke(cr);
    roundRectPath(cr, -0.2, -0.92, 0.4, 0.16, 0.05);
    cairo_rectangle(cr, -0.07, -0.8, 0.14, 0.2);
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.62, -0.5);
    cairo_rotate(cr, 0.75);
    roundRectPath(cr, -0.1, -0.08, 0.2, 0.16, 0.04);
    cairo_fill(cr);
    cairo_restore(cr);
    // Starting at the centre makes the arc a wedge, from twelve o'clock clockwise to just past
    // three.
    cairo_move_to(cr, 0, 0.12);
    cairo_arc(cr, 0, 0.12, 0.5, -kPi / 2, 0.1);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// Builds the outline from the bottom tip, up the left side to the notch at -0.45 and down the
// mirrored right side. It only adds the path, so the caller sets any clip beforehand and fills
// afterwards.
void heartPath(cairo_t* cr) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 0, 0.78);
    cairo_curve_to(cr, -0.35, 0.5, -0.95, 0.12, -0.9, -0.3);
    cairo_curve_to(cr, -0.86, -0.72, -0.3, -0.88, 0, -0.45);
    cairo_curve_to(cr, 0.3, -0.88, 0.86, -0.72, 0.9, -0.3);
    cairo_curve_to(cr, 0.95, 0.12, 0.35, 0.5, 0, 0.78);
    cairo_close_path(cr);
}

void iconHeart(cairo_t* cr) {
    heartPath(cr);
    cairo_fill(cr);
}

void iconHeartBroken(cairo_t* cr) {
    cairo_save(cr);
    cairo_translate(cr, -0.08, 0.04);
    cairo_rotate(cr, -0.12);
    cairo_rectangle(cr, -2, -2, 2.08, 4);
    cairo_clip(cr);
    polygonPath(cr, {0.08, -0.5, -0.08, -0.15, 0.1, 0.12, -0.05, 0.4, 0.05, 0.9, -2, 2, -2, -2});
    cairo_clip(cr);
    heartPath(cr);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.08, 0.04);
    cairo_rotate(cr, 0.12);
    polygonPath(cr, {0.08, -0.5, -0.08, -0.15, 0.1, 0.12, -0.05, 0.4, 0.05, 0.9, 2, 2, 2, -2});
    cairo_clip(cr);
    heartPath(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconSkull(cairo_t* cr) {
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -0.12, 0.72, kPi * 0.82, kPi * 2.18);
    cairo_line_to(cr, 0.42, 0.5);
    cairo_line_to(cr, 0.42, 0.78);
    cairo_line_to(cr, -0.42, 0.78);
    cairo_line_to(cr, -0.42, 0.5);
    cairo_close_path(cr);
    // eyes and nose
    cairo_save(cr);
    // Eye sockets, nose and teeth gaps are further parts of one path, so even-odd makes them
    // holes; the gaps reach the jaw's lower edge at 0.78 and stay open there.
    cairo_translate(cr, -0.3, -0.05);
    cairo_scale(cr, 1.0, 1.1);
    circlePath(cr, 0, 0, 0.19);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0.3, -0.05);
    cairo_scale(cr, 1.0, 1.1);
    circlePath(cr, 0, 0, 0.19);
    cairo_restore(cr);
    polygonPath(cr, {0, 0.2, -0.1, 0.38, 0.1, 0.38});
    // teeth gaps
    cairo_rectangle(cr, -0.17, 0.56, 0.07, 0.22);
    cairo_rectangle(cr, 0.1, 0.56, 0.07, 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconBolt(cairo_t* cr) {
    polygonPath(cr, {0.18, -0.95, -0.55, 0.12, -0.06, 0.12, -0.22, 0.95, 0.55, -0.18, 0.06, -0.18});
    cairo_fill(cr);
}

void iconReplay(cairo_t* cr) {
    cairo_set_line_width(cr, 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Sweeps 1.7 pi, or 306 degrees, leaving a 54 degree gap centred at the top.
    cairo_arc(cr, 0, 0.05, 0.62, -kPi * 0.35, kPi * 1.35);
    cairo_stroke(cr);
    // The arrowhead is placed around the arc's starting point, about (0.28, -0.50), so a changed
    // start angle must be changed here too.
    double a = -kPi * 0.35;
    double x = 0.62 * std::cos(a), y = 0.05 + 0.62 * std::sin(a);
    polygonPath(cr, {x - 0.35, y - 0.22, x + 0.22, y - 0.32, x + 0.05, y + 0.26});
    cairo_fill(cr);
}

void iconNext(cairo_t* cr) {
    polygonPath(cr, {-0.8, -0.6, 0.05, 0, -0.8, 0.6});
    polygonPath(cr, {-0.05, -0.6, 0.8, 0, -0.05, 0.6});
    cairo_fill(cr);
}

void iconCrosshair(cairo_t* cr) {
    cairo_set_line_width(cr, 0.13);
    circlePath(cr, 0, 0, 0.6);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 0, -0.92); cairo_line_to(cr, 0, -0.3);
    cairo_move_to(cr, 0, 0.92); cairo_line_to(cr, 0, 0.3);
    cairo_move_to(cr, -0.92, 0); cairo_line_to(cr, -0.3, 0);
    cairo_move_to(cr, 0.92, 0); cairo_line_to(cr, 0.3, 0);
    cairo_stroke(cr);
    circlePath(cr, 0, 0, 0.1);
    cairo_fill(cr);
}

void iconHand(cairo_t* cr) {  // a pointing finger, tip at the top
    cairo_save(cr);
    cairo_new_sub_path(cr);
    // Goes clockwise from the fingertip: three short curves for the folded fingers, then the wrist
    // and the thumb. Each segment starts where the last one ended, so moving a point changes two
    // segments.
    cairo_move_to(cr, -0.12, -0.85);
    cairo_curve_to(cr, -0.12, -0.98, 0.12, -0.98, 0.12, -0.85);
    cairo_line_to(cr, 0.12, -0.18);
    cairo_curve_to(cr, 0.14, -0.3, 0.36, -0.3, 0.37, -0.15);
    cairo_curve_to(cr, 0.4, -0.26, 0.6, -0.24, 0.6, -0.08);
    cairo_curve_to(cr, 0.64, -0.16, 0.8, -0.12, 0.8, 0.02);
    cairo_line_to(cr, 0.8, 0.38);
    cairo_curve_to(cr, 0.8, 0.66, 0.6, 0.92, 0.28, 0.92);
    cairo_line_to(cr, 0.0, 0.92);
    cairo_curve_to(cr, -0.22, 0.92, -0.36, 0.78, -0.46, 0.6);
    cairo_line_to(cr, -0.74, 0.12);
    cairo_curve_to(cr, -0.84, -0.04, -0.62, -0.18, -0.5, -0.04);
    cairo_line_to(cr, -0.12, 0.3);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconBullet(cairo_t* cr) {  // pointing right
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -0.85, -0.32);
    cairo_line_to(cr, 0.25, -0.32);
    cairo_curve_to(cr, 0.6, -0.32, 0.85, -0.12, 0.9, 0);
    cairo_curve_to(cr, 0.85, 0.12, 0.6, 0.32, 0.25, 0.32);
    cairo_line_to(cr, -0.85, 0.32);
    cairo_close_path(cr);
    cairo_fill(cr);
}

}  // namespace

// A stroke of 0.14 drawn with s = 50 becomes 7 units wide. s must not be zero: cairo rejects such
// a scale and the context stays in an error state. Call it with no path pending, since cairo_save
// does not put the current path aside.
void drawIcon(cairo_t* cr, const std::string& name, double cx, double cy, double s, RGBA c) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    setColour(cr, c);
    static const std::vector<std::pair<std::string, void (*)(cairo_t*)>> icons = {
        {"play", iconPlay},         {"target", iconTarget},     {"controls", iconControls},
        {"chart", iconChart},       {"gauge", iconGauge},       {"gear", iconGear},
        {"star", iconStar},         {"share", iconShare},       {"info", iconInfo},
        {"music", iconMusic},       {"speaker", iconSpeaker},   {"vibrate", iconVibrate},
        {"moon", iconMoon},         {"back", iconBack},         {"swap", iconSwap},
        {"plus", iconPlus},         {"minus", iconMinus},       {"close", iconClose},
        {"check", iconCheck},       {"chat", iconChat},         {"aperture", iconAperture},
        {"stopwatch", iconStopwatch}, {"heart", iconHeart},     {"heartBroken", iconHeartBroken},
        {"skull", iconSkull},       {"bolt", iconBolt},         {"replay", iconReplay},
        {"next", iconNext},         {"crosshair", iconCrosshair}, {"hand", iconHand},
        {"bullet", iconBullet},
    };
    bool found = false;
    // A linear search with exact, case-sensitive matching; a new icon needs a row in this table as
    // well as its function.
    for (const auto& [n, fn] : icons) {
        if (n == name) {
            fn(cr);
            found = true;
            break;
        }
    }
    // An unknown name draws nothing and only logs; control still reaches the restore, so the
    // caller's state is balanced either way.
    if (!found) std::fprintf(stderr, "assetgen: unknown icon '%s'\n", name.c_str());
    cairo_restore(cr);
}

}  // namespace assetgen
