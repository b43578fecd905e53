/*
 * Draws one PNG that shows the rendered pictures with their names and sizes, grouped under
 * headings. writeContactSheet first turns each item into a cell of tiles, then runs a layout pass
 * that only records positions, because the sheet's height must be known before its canvas can be
 * created. A second pass paints headings and cells at those positions. Canvases are borrowed
 * through pointers, so they must live until the function returns.
 */
#include "ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace assetgen {

namespace {

constexpr int kSheetW = 2400;
constexpr int kThumbW = 180, kThumbH = 140;
constexpr int kGap = 6, kPad = 10, kLabelH = 40;
constexpr int kHeadingH = 56;

struct Tile {
    const Canvas* canvas;
    bool nightBg;
    std::string tag;  // "day", "night", "en", "cn" ...
};

struct Cell {
    std::string name;
    std::string sizeText;
    std::vector<Tile> tiles;
    // Two tiles give 20 + 360 + 6 = 386. The casts keep the subtraction signed, as size() - 1
    // would wrap when there are no tiles.
    int width() const { return kPad * 2 + static_cast<int>(tiles.size()) * kThumbW + (static_cast<int>(tiles.size()) - 1) * kGap; }
};

// A Style copy gets one tile on its own background, while Language and Common copies get two, so a
// Language asset with both copies makes four tiles.
Cell makeCell(const RenderedAsset& r) {
    Cell cell;
    cell.name = r.asset->name;
    for (const auto& [variant, canvas] : r.copies) {
        switch (r.asset->place) {
        case Place::Style:
            cell.tiles.push_back({canvas, variant.night, variant.night ? "night" : "day"});
            break;
        case Place::Language:
            cell.tiles.push_back({canvas, false, variant.cn ? "cn / day" : "en / day"});
            cell.tiles.push_back({canvas, true, variant.cn ? "cn / night" : "en / night"});
            break;
        case Place::Common:
            cell.tiles.push_back({canvas, false, "day"});
            cell.tiles.push_back({canvas, true, "night"});
            break;
        }
    }
    if (!r.copies.empty()) {
        const Canvas* first = r.copies.front().second;
        cell.sizeText = std::to_string(first->w()) + " x " + std::to_string(first->h());
    }
    return cell;
}

void drawTile(cairo_t* cr, const Tile& t, double x, double y) {
    const Palette& pal = palette(t.nightBg);
    cairo_rectangle(cr, x, y, kThumbW, kThumbH);
    setColour(cr, pal.bg);
    cairo_fill(cr);
    const Canvas* c = t.canvas;
    // Fits the picture into 172 x 118 but enlarges it to double at most: a 344 x 118 canvas gives
    // min(0.5, 1, 2) = 0.5. The bottom 14 units stay free for the tag.
    double s = std::min({(kThumbW - 8.0) / c->w(), (kThumbH - 22.0) / c->h(), 2.0});
    double dw = c->w() * s, dh = c->h() * s;
    double dx = x + (kThumbW - dw) / 2, dy = y + (kThumbH - 14 - dh) / 2;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, kThumbW, kThumbH);
    cairo_clip(cr);
    cairo_translate(cr, dx, dy);
    cairo_scale(cr, s, s);
    cairo_set_source_surface(cr, c->surface(), 0, 0);
    // The filter belongs to the source pattern, so it must be set after the source is.
    cairo_pattern_set_filter(cairo_get_source(cr), s < 1 ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    TextStyle st = latinStyle(11);
    st.weight = 400;
    st.fill = pal.inkSoft;
    drawText(cr, t.tag, st, x + kThumbW / 2.0, y + kThumbH - 8);
}

}  // namespace

bool writeContactSheet(const std::vector<RenderedAsset>& items, const std::string& path) {
    // Flow layout: group headings, then cells left to right.
    struct Placed {
        const Cell* cell;
        int x, y;
    };
    // Placed keeps pointers into cells, so cells must be complete before the layout loop starts.
    std::vector<Cell> cells;
    cells.reserve(items.size());
    for (const auto& r : items) cells.push_back(makeCell(r));

    std::vector<std::pair<std::string, int>> headings;
    std::vector<Placed> placed;
    int x = 0, y = 0, rowH = 0;
    std::string group;
    const int cellH = kPad * 2 + kThumbH + kLabelH;
    for (size_t i = 0; i < cells.size(); ++i) {
        const std::string& g = items[i].asset->group;
        // Only the previous group is compared, so a group whose items are not adjacent gets a
        // second heading.
        if (i == 0 || g != group) {
            if (i != 0) y += rowH + kGap * 3;
            headings.push_back({g, y});
            y += kHeadingH;
            x = 0;
            rowH = 0;
            group = g;
        }
        int w = cells[i].width();
        // Cells with two tiles advance by 392, so the seventh would end at 2352 + 386 = 2738, past
        // 2380, and wraps. The x > 0 test stops a cell wider than the sheet from leaving an empty
        // row.
        if (x > 0 && x + w > kSheetW - 2 * kPad) {
            x = 0;
            y += rowH + kGap;
            rowH = 0;
        }
        placed.push_back({&cells[i], kPad + x, y});
        x += w + kGap;
        rowH = std::max(rowH, cellH);
    }
    int sheetH = y + rowH + kPad * 2 + 90;

    Canvas sheet(kSheetW, sheetH + 90);
    cairo_t* cr = sheet.cr();
    setColour(cr, rgb(200, 202, 206));
    cairo_paint(cr);
    TextStyle title = latinStyle(40);
    title.fill = rgb(30, 32, 36);
    drawTextLeft(cr, "Veyrant art: " + std::to_string(items.size()) + " pictures", title, kPad * 2, 45);
    // Layout positions start at zero; top shifts them below the title.
    const int top = 90;
    for (const auto& [name, hy] : headings) {
        TextStyle st = latinStyle(28);
        st.fill = rgb(30, 32, 36);
        drawTextLeft(cr, name, st, kPad * 2, top + hy + kHeadingH / 2.0);
    }
    for (const Placed& p : placed) {
        double cx = p.x, cy = top + p.y;
        int w = p.cell->width();
        fillRoundRect(cr, cx, cy, w, cellH, 10, rgb(255, 255, 255));
        double tx = cx + kPad;
        for (const Tile& t : p.cell->tiles) {
            drawTile(cr, t, tx, cy + kPad);
            tx += kThumbW + kGap;
        }
        TextStyle st = latinStyle(15);
        st.fill = rgb(20, 20, 24);
        drawText(cr, p.cell->name, st, cx + w / 2.0, cy + kPad + kThumbH + 14);
        TextStyle sz = latinStyle(12);
        sz.weight = 400;
        sz.fill = rgb(110, 110, 116);
        drawText(cr, p.cell->sizeText, sz, cx + w / 2.0, cy + kPad + kThumbH + 32);
    }
    if (!sheet.savePng(path)) {
        std::fprintf(stderr, "assetgen: cannot write the contact sheet %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace assetgen
