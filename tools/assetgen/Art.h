#pragma once
// Drawing helpers shared by every picture: a Cairo canvas, colours of the two
// looks (day and night), shapes and text set with Pango. Icons: Icons.h.
#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace assetgen {

struct RGBA {
    double r = 0, g = 0, b = 0, a = 1;
};
RGBA rgb(int r, int g, int b, double a = 1.0);
RGBA withAlpha(RGBA c, double a);
RGBA mix(RGBA a, RGBA b, double t);   // t = 0 gives a
RGBA lighten(RGBA c, double t);       // towards white
RGBA darken(RGBA c, double t);        // towards black

// Which copy of a picture is being drawn.
struct Variant {
    bool night = false;  // night look (light art on black) instead of day (dark art on grey)
    bool cn = false;     // Chinese wording instead of English
};

// The colours of one look.
struct Palette {
    RGBA bg;        // screen background
    RGBA ink;       // main foreground
    RGBA inkSoft;   // secondary text and lines
    RGBA panel;     // boards and cards
    RGBA panelEdge; // their rim
    RGBA button;    // round icon buttons
    RGBA buttonIcon;
    RGBA buttonRim;
};
const Palette& palette(bool night);

// Accent colours used in both looks.
namespace accent {
extern const RGBA orange, gold, red, green, blue, magenta, teal, white, black;
}
// Colours of the six ranks, rank 1 first.
RGBA rankColour(int rank);

class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int w() const { return _w; }
    int h() const { return _h; }
    cairo_t* cr() const { return _cr; }
    cairo_surface_t* surface() const { return _surface; }

    bool savePng(const std::string& path) const;
    bool saveJpeg(const std::string& path, int quality) const;  // composited over white
    // Straight (unpremultiplied) RGBA of one pixel, for checks.
    RGBA pixel(int x, int y) const;

private:
    int _w, _h;
    cairo_surface_t* _surface;
    cairo_t* _cr;
};
using CanvasPtr = std::unique_ptr<Canvas>;

// --- paths and fills -------------------------------------------------------
void setColour(cairo_t* cr, RGBA c);
void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void circlePath(cairo_t* cr, double cx, double cy, double r);
void polygonPath(cairo_t* cr, const std::vector<double>& xy);  // x0,y0,x1,y1,...
void regularPolygonPath(cairo_t* cr, double cx, double cy, double r, int sides, double startDeg);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double startDeg);
void fillCircle(cairo_t* cr, double cx, double cy, double r, RGBA c);
void ringFill(cairo_t* cr, double cx, double cy, double rOuter, double rInner, RGBA c);
void fillRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, RGBA c);
void strokeRoundRect(cairo_t* cr, double x, double y, double w, double h, double r, double lw, RGBA c);
void verticalGradientFill(cairo_t* cr, double y0, double y1, RGBA top, RGBA bottom);
// Soft glow: a blurred-looking disc made of a radial gradient.
void glowDisc(cairo_t* cr, double cx, double cy, double r, RGBA c);
// Fills the current path with a lightly lifted top half (flat look, gentle depth).
void fillFlatSheen(cairo_t* cr, double y0, double y1, RGBA c);

// --- text ------------------------------------------------------------------
struct TextStyle {
    std::string family = "DejaVu Sans";
    int weight = 800;            // Pango weight (400 normal, 700 bold, 800 heavy)
    bool italic = false;
    bool condensed = false;
    double size = 40;            // pixel size of the em box
    double letterSpacing = 0;    // extra pixels between letters
    RGBA fill = {1, 1, 1, 1};
    RGBA outline = {0, 0, 0, 0}; // drawn under the fill when alpha > 0
    double outlineWidth = 0;
    RGBA outerOutline = {0, 0, 0, 0};  // second rim outside the outline when alpha > 0
    double outerWidth = 0;
    RGBA shadow = {0, 0, 0, 0};  // drop shadow when alpha > 0
    double shadowDx = 0, shadowDy = 0;
    double embolden = 0;         // stroke of the fill colour to thicken thin faces
    double lineSpacing = 1.0;
    bool fillGradient = false;   // top-to-bottom from gradTop to fill
    RGBA gradTop = {1, 1, 1, 1};
};
// The font family for a language: Latin or Chinese wording.
TextStyle latinStyle(double size);
TextStyle chineseStyle(double size);
TextStyle wordStyle(bool cn, double size);

struct TextBox {
    double w = 0, h = 0;        // ink extents
    double inkX = 0, inkY = 0;  // ink offset from the layout origin
};
TextBox measureText(const std::string& text, const TextStyle& st);
// Draws text with its ink box centred on (cx, cy).
void drawText(cairo_t* cr, const std::string& text, const TextStyle& st, double cx, double cy);
// Draws text so that its ink box starts at x (left aligned), vertically centred on cy.
void drawTextLeft(cairo_t* cr, const std::string& text, const TextStyle& st, double x, double cy);
// A canvas that fits the text plus margins.
CanvasPtr textPicture(const std::string& text, const TextStyle& st, int padX, int padY);

}  // namespace assetgen
