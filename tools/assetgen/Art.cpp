/*
 * Draws pictures with cairo and Pango and saves them as PNG or JPEG. Shape helpers add to the
 * context's current path and fill helpers then paint and consume that path, so a caller builds the
 * shape first and picks the paint second. Text turns from a TextStyle into a Pango layout, which
 * is either measured on a scratch context or painted as stroked and filled glyph outlines;
 * textPicture does both to get a canvas that fits its text. Colours are doubles from 0 to 1 with
 * alpha kept separate, while canvas pixels are premultiplied.
 */
#include "Art.h"

#include <jpeglib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
double clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

// Channels come in as 0..255 but alpha as 0..1. Nothing is clamped here; setColour does that when
// painting.
RGBA rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
RGBA withAlpha(RGBA c, double a) { c.a = a; return c; }
// t = 0 gives a and t = 1 gives b, alpha included; t itself is not limited.
RGBA mix(RGBA a, RGBA b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The white carries c's own alpha, so only the colour moves: a channel of 0.2 with t = 0.5 becomes
// 0.6.
RGBA lighten(RGBA c, double t) { return mix(c, {1, 1, 1, c.a}, t); }
RGBA darken(RGBA c, double t) { return mix(c, {0, 0, 0, c.a}, t); }

// Both palettes are built on the first call and live until the program ends, so the reference can
// be kept. The values are positional and must follow the field order of Palette.
const Palette& palette(bool night) {
    static const Palette day{rgb(244, 244, 244), rgb(38, 40, 44),    rgb(102, 102, 102),
                             rgb(255, 255, 255), rgb(214, 216, 220), rgb(44, 47, 52),
                             rgb(250, 250, 250), rgb(44, 47, 52)};
    static const Palette nightP{rgb(0, 0, 0),    rgb(238, 240, 242), rgb(148, 151, 152),
                                rgb(24, 25, 28), rgb(70, 72, 78),    rgb(22, 23, 26),
                                rgb(240, 242, 244), rgb(225, 228, 232)};
    return night ? nightP : day;
}

namespace accent {
// These are set by function calls, so static initialisers in other source files must not count on
// them being ready.
const RGBA orange = rgb(255, 106, 10);
const RGBA gold = rgb(254, 228, 0);
const RGBA red = rgb(232, 36, 36);
const RGBA green = rgb(32, 163, 3);
const RGBA blue = rgb(4, 58, 202);
const RGBA magenta = rgb(207, 3, 197);
const RGBA teal = rgb(0, 168, 160);
const RGBA white = rgb(255, 255, 255);
const RGBA black = rgb(0, 0, 0);
}  // namespace accent

// Ranks run from 1 to 6; anything outside takes the nearest end, so 0 gives the first colour and 9
// the sixth.
RGBA rankColour(int rank) {
    static const RGBA table[6] = {rgb(99, 127, 43), rgb(34, 107, 34), rgb(21, 97, 173),
                                  rgb(137, 9, 9),   rgb(109, 5, 77),  rgb(175, 119, 8)};
    if (rank < 1) rank = 1;
    if (rank > 6) rank = 6;
    return table[rank - 1];
}

// --- canvas ------------------------------------------------------------------

Canvas::Canvas(int w, int h) : _w(std::max(1, w)), _h(std::max(1, h)) {
    // ARGB32 keeps each pixel as one 32-bit value, alpha in the top byte and colours
    // premultiplied; pixel() and saveJpeg() rely on that layout.
    _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _w, _h);
    _cr = cairo_create(_surface);
    cairo_set_antialias(_cr, CAIRO_ANTIALIAS_BEST);
}

// The context holds a reference of its own to the surface, so the pixels go only when both have
// been released.
Canvas::~Canvas() {
    cairo_destroy(_cr);
    cairo_surface_destroy(_surface);
}

bool Canvas::savePng(const std::string& path) const {
    cairo_surface_flush(_surface);
    return cairo_surface_write_to_png(_surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Row 0 is the top. A point outside the canvas reads as fully transparent instead of failing.
RGBA Canvas::pixel(int x, int y) const {
    cairo_surface_flush(_surface);
    if (x < 0 || y < 0 || x >= _w || y >= _h) return {0, 0, 0, 0};
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    double a = ((p >> 24) & 0xff) / 255.0;
    // A transparent pixel has no colour to recover, and the division below would be by zero.
    if (a <= 0) return {0, 0, 0, 0};
    // Undoes the premultiplying: alpha 128 with a stored red of 64 gives 64/128 = 0.5.
    return {((p >> 16) & 0xff) / 255.0 / a, ((p >> 8) & 0xff) / 255.0 / a, (p & 0xff) / 255.0 / a, a};
}

bool Canvas::saveJpeg(const std::string& path, int quality) const {
    cairo_surface_flush(_surface);
    FILE* f = std::fopen(path.c_str(), "wb");
    // Returns before any libjpeg state exists, so there is nothing to release.
    if (!f) return false;
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager has to be in place before the compressor is created, since creating it can
    // already report errors.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, f);
    cinfo.image_width = _w;
    cinfo.image_height = _h;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set first; they also reset the
    // quality, so that is set after.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    const unsigned char* data = cairo_image_surface_get_data(_surface);
    int stride = cairo_image_surface_get_stride(_surface);
    std::vector<unsigned char> row(_w * 3);
    for (int y = 0; y < _h; ++y) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < _w; ++x) {
            uint32_t p = src[x];
            // A stored channel is never above its alpha, so adding the white share stays within
            // 255: alpha 128 with red 64 gives 64 + 127 = 191.
            int a = (p >> 24) & 0xff;
            // premultiplied over white
            row[x * 3 + 0] = static_cast<unsigned char>(((p >> 16) & 0xff) + (255 - a));
            row[x * 3 + 1] = static_cast<unsigned char>(((p >> 8) & 0xff) + (255 - a));
            row[x * 3 + 2] = static_cast<unsigned char>((p & 0xff) + (255 - a));
        }
        JSAMPROW rp = row.data();
        // Rows go in from the top, one per call; libjpeg needs all image_height of them before it
        // can finish.
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // Closing flushes the buffered bytes, so a full disk may only show up here.
    return std::fclose(f) == 0;
}

// --- paths ---------------------------------------------------------------------

void setColour(cairo_t* cr, RGBA c) { cairo_set_source_rgba(cr, clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)); }

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // The corners cannot exceed half the shorter side: 100x20 with r = 30 uses 10 and becomes a
    // pill.
    r = std::min({r, w / 2, h / 2});
    // Starts a separate piece, so no line is drawn from an earlier point to the first arc. The
    // arcs then run clockwise from the top right, and cairo joins them with the straight sides.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

// Values are x, y pairs. Fewer than two points add nothing, and an odd value at the end is
// ignored.
void polygonPath(cairo_t* cr, const std::vector<double>& xy) {
    if (xy.size() < 4) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, xy[0], xy[1]);
    for (size_t i = 2; i + 1 < xy.size(); i += 2) cairo_line_to(cr, xy[i], xy[i + 1]);
    cairo_close_path(cr);
}

// y grows downwards, so angles turn clockwise on screen and a startDeg of -90 puts the first
// corner at the top.
void regularPolygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double startDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < sides; ++i) {
        double a = (startDeg + 360.0 * i / sides) * kPi / 180;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Corners alternate between the radii, starting on the outer one: 5 points make 10 corners, 36
// degrees apart.
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double startDeg) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double a = (startDeg + 180.0 * i / points) * kPi / 180;
        double r = (i % 2 == 0) ? rOuter : rInner;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// Fills the whole current path, so a shape left unpainted on the context would be filled too.
void fillCircle(cairo_t* cr, double cx, double cy, double r, RGBA c) {
    circlePath(cr, cx, cy, r);
    setColour(cr, c);
    cairo_fill(cr);
}

void ringFill(cairo_t* cr, double cx, double cy, double rOuter, double rInner, RGBA c) {
    cairo_save(cr);
    // Both circles run the same way, so the default winding rule would fill the hole; even-odd
    // leaves it open. The save and restore keep the rule from leaking to the caller.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    circlePath(cr, cx, cy, rOuter);
    circlePath(cr, cx, cy, rInner);
    setColour(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, RGBA c) {
    roundRectPath(cr, x, y, w, h, r);
    setColour(cr, c);
    cairo_fill(cr);
}

void strokeRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, double lw, RGBA c) {
    // A stroke is centred on its path, so the path moves in by half the width to keep the line
    // inside the rectangle: lw = 4 on 100x40 draws along a 96x36 one.
    roundRectPath(cr, x + lw / 2, y + lw / 2, w - lw, h - lw, std::max(0.0, r - lw / 2));
    setColour(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

// Paints the path the caller has already built. Beyond y0 and y1 the end colours simply continue.
void verticalGradientFill(cairo_t* cr, double y0, double y1, RGBA top, RGBA bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so only ours is dropped.
    cairo_pattern_destroy(p);
}

// Only alpha changes along the radius: c.a at the centre, 55 percent of it at 0.35 r, and nothing
// at the rim, so the disc has no visible edge.
void glowDisc(cairo_t* cr, double cx, double cy, double r, RGBA c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, c.a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    circlePath(cr, cx, cy, r);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Needs a path already built, like verticalGradientFill: slightly lighter than c at y0 and
// slightly darker at y1.
void fillFlatSheen(cairo_t* cr, double y0, double y1, RGBA c) {
    verticalGradientFill(cr, y0, y1, lighten(c, 0.12), darken(c, 0.06));
}

// --- text ----------------------------------------------------------------------

TextStyle latinStyle(double size) {
    TextStyle st;
    st.family = "DejaVu Sans";
    st.weight = 700;
    st.size = size;
    return st;
}

TextStyle chineseStyle(double size) {
    TextStyle st;
    st.family = "WenQuanYi Micro Hei";
    st.weight = 400;
    st.size = size;
    // Size 40 gives a stroke 1.8 wide, which pushes each glyph edge out by 0.9.
    st.embolden = size * 0.045;  // the face has no bold cut
    return st;
}

TextStyle wordStyle(bool cn, double size) { return cn ? chineseStyle(size) : latinStyle(size); }

namespace {

// The caller owns the returned layout and must release it with g_object_unref.
PangoLayout* makeLayout(cairo_t* cr, const std::string& text, const TextStyle& st) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, st.family.c_str());
    pango_font_description_set_weight(fd, static_cast<PangoWeight>(st.weight));
    pango_font_description_set_style(fd, st.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    if (st.condensed) pango_font_description_set_stretch(fd, PANGO_STRETCH_CONDENSED);
    // An absolute size is in device units, not points, so the font does not depend on a resolution
    // setting.
    pango_font_description_set_absolute_size(fd, st.size * PANGO_SCALE);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    // This matters only for text of several lines, where it centres them against each other.
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    if (st.letterSpacing != 0 || st.lineSpacing != 1.0) {
        PangoAttrList* attrs = pango_attr_list_new();
        if (st.letterSpacing != 0)
            pango_attr_list_insert(attrs, pango_attr_letter_spacing_new(static_cast<int>(st.letterSpacing * PANGO_SCALE)));
        // The layout takes its own reference to the list, hence the unref that follows.
        pango_layout_set_attributes(layout, attrs);
        pango_attr_list_unref(attrs);
        if (st.lineSpacing != 1.0) pango_layout_set_line_spacing(layout, static_cast<float>(st.lineSpacing));
    }
    pango_layout_set_text(layout, text.c_str(), -1);
    return layout;
}

// One per drawing thread, freed when the thread ends.
struct Scratch {
    // Declared before cr, which is created from it; members are initialised in this order. Only
    // measuring happens here, so 4x4 is enough.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(s);
    ~Scratch() {
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
};

cairo_t* scratchContext() {
    thread_local Scratch scratch;
    return scratch.cr;
}

}  // namespace

// Gives the ink box grown by the strokes around it. The shadow is not included; textPicture adds
// room for that itself.
TextBox measureText(const std::string& text, const TextStyle& st) {
    cairo_t* cr = scratchContext();
    PangoLayout* layout = makeLayout(cr, text, st);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    g_object_unref(layout);
    TextBox b;
    // Outline widths count on both sides, while embolden is already a full stroke width: embolden
    // 2, outline 3 and a visible outer outline of 1 give 2 + 6 + 2 = 10, or 5 per side.
    double grow = st.embolden + std::max(0.0, st.outlineWidth) * 2 + (st.outerOutline.a > 0 ? st.outerWidth * 2 : 0);
    b.w = ink.width + grow;
    b.h = ink.height + grow;
    b.inkX = ink.x - grow / 2;
    b.inkY = ink.y - grow / 2;
    return b;
}

namespace {
// Paints from back to front: shadow, outer outline, outline, fill. Each layer covers the inner
// part of the strokes below it, so the order decides what stays visible. ox, oy is the layout's
// origin, and inkTop and inkBottom bound the fill gradient.
void paintLayout(cairo_t* cr, PangoLayout* layout, const TextStyle& st, double ox, double oy, double inkTop, double inkBottom) {
    // A plain stroke or fill consumes the path, so each layer builds the glyph outlines afresh.
    auto pathAt = [&](double dx, double dy) {
        cairo_new_path(cr);
        cairo_move_to(cr, ox + dx, oy + dy);
        pango_cairo_layout_path(cr, layout);
    };
    cairo_save(cr);
    // Wide strokes with mitred joins would grow spikes at the sharp corners of glyphs.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.shadow.a > 0) {
        pathAt(st.shadowDx, st.shadowDy);
        setColour(cr, st.shadow);
        if (st.outlineWidth > 0 || st.embolden > 0) {
            cairo_set_line_width(cr, std::max(st.outlineWidth * 2, st.embolden));
            cairo_stroke_preserve(cr);
        }
        cairo_fill(cr);
    }
    if (st.outerOutline.a > 0 && st.outerWidth > 0) {
        pathAt(0, 0);
        setColour(cr, st.outerOutline);
        // Only half a stroke lies outside the glyph. Outline 3, outer 2 and embolden 1 give a
        // width of 11, so 5.5 outside; the outline then covers 3.5 of that and leaves a ring of 2.
        cairo_set_line_width(cr, (st.outlineWidth + st.outerWidth) * 2 + st.embolden);
        cairo_stroke(cr);
    }
    if (st.outline.a > 0 && st.outlineWidth > 0) {
        pathAt(0, 0);
        setColour(cr, st.outline);
        cairo_set_line_width(cr, st.outlineWidth * 2 + st.embolden);
        cairo_stroke(cr);
    }
    pathAt(0, 0);
    cairo_pattern_t* grad = nullptr;
    if (st.fillGradient) {
        // Runs from gradTop at the top of the ink to the plain fill colour at its bottom.
        grad = cairo_pattern_create_linear(0, inkTop, 0, inkBottom);
        cairo_pattern_add_color_stop_rgba(grad, 0, st.gradTop.r, st.gradTop.g, st.gradTop.b, st.gradTop.a);
        cairo_pattern_add_color_stop_rgba(grad, 1, st.fill.r, st.fill.g, st.fill.b, st.fill.a);
        cairo_set_source(cr, grad);
    } else {
        setColour(cr, st.fill);
    }
    if (st.embolden > 0) {
        cairo_set_line_width(cr, st.embolden);
        // Thickens the glyphs with the fill's own paint and keeps the path for the fill that
        // follows.
        cairo_stroke_preserve(cr);
    }
    cairo_fill(cr);
    if (grad) cairo_pattern_destroy(grad);
    cairo_restore(cr);
}
}  // namespace

void drawText(cairo_t* cr, const std::string& text, const TextStyle& st, double cx, double cy) {
    PangoLayout* layout = makeLayout(cr, text, st);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // Centres the visible ink, not the line box: ink at x 2 and 40 wide with cx = 100 puts the
    // origin at 78, so the ink spans 80..120.
    double ox = cx - (ink.x + ink.width / 2.0);
    double oy = cy - (ink.y + ink.height / 2.0);
    paintLayout(cr, layout, st, ox, oy, oy + ink.y, oy + ink.y + ink.height);
    g_object_unref(layout);
}

void drawTextLeft(cairo_t* cr, const std::string& text, const TextStyle& st, double x, double cy) {
    PangoLayout* layout = makeLayout(cr, text, st);
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(layout, &ink, &logical);
    // The bare ink starts at x; outlines and emboldening reach further left.
    double ox = x - ink.x;
    double oy = cy - (ink.y + ink.height / 2.0);
    paintLayout(cr, layout, st, ox, oy, oy + ink.y, oy + ink.y + ink.height);
    g_object_unref(layout);
}

CanvasPtr textPicture(const std::string& text, const TextStyle& st, int padX, int padY) {
    TextBox b = measureText(text, st);
    double extraX = std::abs(st.shadowDx), extraY = std::abs(st.shadowDy);
    // With a box 50.5 wide, padX 4 and shadowDx -3 this is 61.5, rounded up to 62.
    int w = static_cast<int>(std::ceil(b.w + 2 * padX + extraX));
    int h = static_cast<int>(std::ceil(b.h + 2 * padY + extraY));
    auto c = std::make_unique<Canvas>(w, h);
    // The shadow's room goes on the side it falls to. In that example the centre is 59/2 + 3 =
    // 32.5, leaving the 3 extra pixels on the left.
    drawText(c->cr(), text, st, (w - extraX) / 2.0 + (st.shadowDx < 0 ? extraX : 0),
             (h - extraY) / 2.0 + (st.shadowDy < 0 ? extraY : 0));
    return c;
}

}  // namespace assetgen
