/*
 * Turns shapes into coloured triangles and keeps them in node space until clear. The public calls
 * reduce to three builders: fans around a centre, quads along edges, and indexed polygons cut into
 * triangles. These append to chunks obtained from reserve, small enough for 16-bit indices, and
 * draw transforms and tints a copy of each used chunk for the renderer. The scratch vectors are
 * members shared between calls, so a shape must finish with one before calling a method that
 * refills it.
 */
#include "engine/render/DrawNode.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

// Indices are uint16_t, so a full chunk ends at index 65534 and each one still fits.
static constexpr size_t kChunkVertices = 65535;

DrawNode* DrawNode::create(float defaultLineWidth) {
    return createAutoreleased<DrawNode>([&](DrawNode* d) {
        if (!d->init()) return false;
        d->_lineWidth = defaultLineWidth;
        return true;
    });
}

bool DrawNode::init() { return Node::init(); }

// Opens another chunk when n more vertices would not fit, so one shape is not split over two.
// Chunks left over from before clear are reused first. The reference holds until the next reserve,
// because growing _chunks may move its elements.
DrawNode::Chunk& DrawNode::reserve(size_t n) {
    if (_usedChunks == 0 || _chunks[_usedChunks - 1].verts.size() + n > kChunkVertices) {
        if (_usedChunks == _chunks.size()) _chunks.emplace_back();
        ++_usedChunks;
    }
    return _chunks[_usedChunks - 1];
}

void DrawNode::addVertex(Chunk& c, const Vec2& p, const Color4B& col) {
    // The texture coordinate is the same for all vertices, as draw submits the shapes without a
    // texture.
    c.verts.push_back(V2F_C4B_T2F{p, col, Vec2(0.5f, 0.5f)});
}

size_t DrawNode::getVertexCount() const {
    size_t n = 0;
    for (size_t i = 0; i < _usedChunks; ++i) n += _chunks[i].verts.size();
    return n;
}

// Joins the centre to each pair of neighbouring ring points. With base 10 and four ring points the
// triangles are 10-11-12, 10-12-13 and 10-13-14. The ring is not closed here: for a full disc the
// caller must repeat the first point at the end.
void DrawNode::fan(const Vec2& center, const Vec2* ring, size_t count, const Color4B& col) {
    if (count < 2) return;
    Chunk& c = reserve(count + 1);
    uint16_t base = static_cast<uint16_t>(c.verts.size());
    addVertex(c, center, col);
    for (size_t i = 0; i < count; ++i) addVertex(c, ring[i], col);
    const uint16_t n = static_cast<uint16_t>(count);
    for (uint16_t i = 0; i + 1 < n; ++i) {
        c.indices.push_back(base);
        c.indices.push_back(static_cast<uint16_t>(base + 1 + i));
        c.indices.push_back(static_cast<uint16_t>(base + 2 + i));
    }
}

void DrawNode::quadStrip(const Vec2& a, const Vec2& b, float hw, const Color4B& col) {
    Vec2 d = b - a;
    float len = d.length();
    // A zero length would divide by zero in the next step, so coinciding points add nothing.
    if (len <= 0 || hw <= 0) return;
    // The edge direction turned by 90 degrees and scaled to the half width. From (0,0) to (10,0)
    // with half width 2 it is (0,2), giving corners at y -2 and 2 on both ends.
    Vec2 n(-d.y / len * hw, d.x / len * hw);
    Chunk& c = reserve(4);
    uint16_t base = static_cast<uint16_t>(c.verts.size());
    addVertex(c, a - n, col);
    addVertex(c, a + n, col);
    addVertex(c, b - n, col);
    addVertex(c, b + n, col);
    const uint16_t idx[6] = {0, 1, 2, 2, 1, 3};
    for (uint16_t k : idx) c.indices.push_back(static_cast<uint16_t>(base + k));
}

void DrawNode::drawDot(const Vec2& pos, float radius, const Color4F& color) {
    // Larger dots get more segments: radius 50 gives 30, radius 10 would give 6 and is raised to
    // 12.
    unsigned seg = static_cast<unsigned>(clampf(radius * 0.6f, 12.f, 64.f));
    drawSolidCircle(pos, radius, 0, seg, 1, 1, color);
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float sx,
                               float sy, const Color4F& color) {
    if (segments < 3) segments = 3;
    if (segments > 4096) segments = 4096;
    _ring.clear();
    const float step = 2 * kPI / segments;
    // One point more than there are segments, so the last repeats the first and closes the fan. At
    // the limit of 4096 segments that makes 4098 vertices with the centre, well within a chunk.
    for (unsigned i = 0; i <= segments; ++i) {
        float a = angle + step * i;
        _ring.emplace_back(center.x + std::cos(a) * radius * sx, center.y + std::sin(a) * radius * sy);
    }
    fan(center, _ring.data(), _ring.size(), premultipliedColor(color));
}

void DrawNode::drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments,
                               const Color4F& color) {
    drawSolidCircle(center, radius, angle, segments, 1, 1, color);
}

void DrawNode::drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool toCenter,
                          const Color4F& color) {
    if (segments < 3) segments = 3;
    // The outline has its own buffer because drawPoly refills _ring for the joints while it is
    // still reading these points.
    _outline.clear();
    const float step = 2 * kPI / segments;
    for (unsigned i = 0; i < segments; ++i)
        _outline.emplace_back(center.x + std::cos(angle + step * i) * radius,
                              center.y + std::sin(angle + step * i) * radius);
    drawPoly(_outline.data(), static_cast<unsigned>(_outline.size()), true, color);
    if (toCenter) drawLine(center, _outline[0], color);
}

// Ear clipping; any simple polygon in either winding. `idx` is scratch.
static bool triangulate(const Vec2* p, size_t n, std::vector<uint16_t>& idx, std::vector<uint16_t>& out) {
    if (n < 3) return false;
    // The sign of the summed cross products tells the winding, which decides below which corners
    // are convex.
    double area = 0;
    for (size_t i = 0; i < n; ++i) area += p[i].cross(p[(i + 1) % n]);
    const bool ccw = area > 0;
    idx.resize(n);
    for (size_t i = 0; i < n; ++i) idx[i] = static_cast<uint16_t>(i);
    size_t guard = 0;
    // Each pass cuts off one corner or gives up, so n points take n - 3 cuts. A square cuts corner
    // 0 first as triangle 3-0-1 and leaves 1-2-3.
    while (idx.size() > 3 && guard++ < n * n) {
        bool cut = false;
        for (size_t i = 0; i < idx.size(); ++i) {
            uint16_t a = idx[(i + idx.size() - 1) % idx.size()], b = idx[i], c = idx[(i + 1) % idx.size()];
            float cr = (p[b] - p[a]).cross(p[c] - p[b]);
            // Reflex corners turn against the winding and cannot be ears; straight ones would give
            // a triangle without area.
            if ((cr > 0) != ccw || cr == 0) continue;
            bool inside = false;
            for (uint16_t k : idx) {
                if (k == a || k == b || k == c) continue;
                float d1 = (p[b] - p[a]).cross(p[k] - p[a]);
                float d2 = (p[c] - p[b]).cross(p[k] - p[b]);
                float d3 = (p[a] - p[c]).cross(p[k] - p[c]);
                bool hasNeg = d1 < 0 || d2 < 0 || d3 < 0, hasPos = d1 > 0 || d2 > 0 || d3 > 0;
                // Mixed signs mean the point lies outside the candidate triangle. Points on its
                // border count as inside and block the cut.
                if (!(hasNeg && hasPos)) {
                    inside = true;
                    break;
                }
            }
            if (inside) continue;
            out.insert(out.end(), {a, b, c});
            idx.erase(idx.begin() + static_cast<long>(i));
            cut = true;
            break;
        }
        // Triangles already written stay in out, so the caller has to clear it before using
        // another method.
        if (!cut) return false;
    }
    if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
    return true;
}

void DrawNode::drawSolidPoly(const Vec2* points, unsigned int count, const Color4F& color) {
    if (!points || count < 3) return;
    if (count > 4096) {
        log("DrawNode: polygon of %u points is too large; drawn as a fan", count);
    }
    std::vector<uint16_t>& tri = _triangles;
    tri.clear();
    if (count > 4096 || !triangulate(points, count, _ears, tri)) {
        // Not simple: a fan is the best guess.
        tri.clear();
        for (unsigned i = 1; i + 1 < count; ++i) tri.insert(tri.end(), {0, uint16_t(i), uint16_t(i + 1)});
    }
    Chunk& c = reserve(count);
    uint16_t base = static_cast<uint16_t>(c.verts.size());
    Color4B col = premultipliedColor(color);
    for (unsigned i = 0; i < count; ++i) addVertex(c, points[i], col);
    for (uint16_t k : tri) c.indices.push_back(static_cast<uint16_t>(base + k));
}

void DrawNode::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                           const Color4F& borderColor) {
    if (!points || count < 2) return;
    if (count >= 3 && fill.a > 0) drawSolidPoly(points, static_cast<unsigned>(count), fill);
    if (borderWidth > 0 && borderColor.a > 0) {
        float old = _lineWidth;
        // drawPoly takes its width from the member, so the border width is swapped in and the
        // node's own width put back afterwards.
        _lineWidth = borderWidth;
        drawPoly(points, static_cast<unsigned>(count), true, borderColor);
        _lineWidth = old;
    }
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    Color4B col = premultipliedColor(color);
    // If both ends coincide this adds nothing, and the caps below still leave a dot.
    quadStrip(from, to, radius, col);
    // Round caps.
    const unsigned seg = static_cast<unsigned>(clampf(radius * 0.5f, 8.f, 32.f));
    // The caps are full discs around both ends. A radius of 20 gives them 10 segments.
    for (const Vec2& c : {from, to}) {
        _ring.clear();
        for (unsigned i = 0; i <= seg; ++i) {
            float a = 2 * kPI * i / seg;
            _ring.emplace_back(c.x + std::cos(a) * radius, c.y + std::sin(a) * radius);
        }
        fan(c, _ring.data(), _ring.size(), col);
    }
}

void DrawNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    quadStrip(from, to, std::max(0.5f, _lineWidth * 0.5f), premultipliedColor(color));
}

void DrawNode::drawPoly(const Vec2* points, unsigned int count, bool closed, const Color4F& color) {
    if (!points || count < 2) return;
    // Widths below 1 are drawn as 1, so thin lines do not vanish.
    const float hw = std::max(0.5f, _lineWidth * 0.5f);
    Color4B col = premultipliedColor(color);
    unsigned edges = closed ? count : count - 1;
    for (unsigned i = 0; i < edges; ++i) quadStrip(points[i], points[(i + 1) % count], hw, col);
    // Fill the joints so corners stay closed.
    if (hw > 1)
        for (unsigned i = closed ? 0 : 1; i < (closed ? count : count - 1); ++i) {
            // An octagon of the half width covers the wedge between two edges. An open line gets
            // one at its inner points, a closed one at each corner; k runs to 8 to repeat the
            // first point.
            _ring.clear();
            for (unsigned k = 0; k <= 8; ++k)
                _ring.emplace_back(points[i].x + std::cos(2 * kPI * k / 8) * hw,
                                   points[i].y + std::sin(2 * kPI * k / 8) * hw);
            fan(points[i], _ring.data(), _ring.size(), col);
        }
}

void DrawNode::drawRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    // o and d are opposite corners, not an origin and a size; the points go round the outline in
    // order.
    const Vec2 pts[4] = {o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)};
    drawPoly(pts, 4, true, color);
}

void DrawNode::drawSolidRect(const Vec2& o, const Vec2& d, const Color4F& color) {
    const Vec2 pts[4] = {o, Vec2(d.x, o.y), d, Vec2(o.x, d.y)};
    drawSolidPoly(pts, 4, color);
}

void DrawNode::drawTriangle(const Vec2& p1, const Vec2& p2, const Vec2& p3, const Color4F& color) {
    const Vec2 pts[3] = {p1, p2, p3};
    drawSolidPoly(pts, 3, color);
}

void DrawNode::clear() {
    // Chunks are emptied but not freed. reserve relies on those beyond _usedChunks being empty
    // when it takes them up again.
    for (Chunk& c : _chunks) {
        c.verts.clear();
        c.indices.clear();
    }
    _usedChunks = 0;
}

void DrawNode::draw(Renderer* renderer, const AffineTransform& t, uint32_t flags) {
    (void)flags;
    if (_usedChunks == 0 || _displayedOpacity == 0) return;
    const bool tint = _displayedOpacity != 255 || _displayedColor != Color3B::WHITE;
    for (size_t ci = 0; ci < _usedChunks; ++ci) {
        const Chunk& c = _chunks[ci];
        if (c.indices.empty()) continue;
        V2F_C4B_T2F* out = renderer->allocVertices(c.verts.size());
        for (size_t i = 0; i < c.verts.size(); ++i) {
            const V2F_C4B_T2F& v = c.verts[i];
            out[i].pos = t.apply(v.pos);
            out[i].uv = v.uv;
            if (tint) {
                // The stored colours are premultiplied, so opacity must scale red, green and blue
                // as well as alpha. Red 200 with node red 128 and opacity 128 goes to 100, then
                // 50, as each division rounds down.
                unsigned o = _displayedOpacity;
                out[i].color = Color4B(static_cast<uint8_t>(v.color.r * _displayedColor.r / 255 * o / 255),
                                       static_cast<uint8_t>(v.color.g * _displayedColor.g / 255 * o / 255),
                                       static_cast<uint8_t>(v.color.b * _displayedColor.b / 255 * o / 255),
                                       static_cast<uint8_t>(v.color.a * o / 255));
            } else {
                out[i].color = v.color;
            }
        }
        // Indices count from the start of their own chunk, hence a separate call for each.
        renderer->addTriangles(out, static_cast<uint32_t>(c.verts.size()), c.indices.data(),
                               static_cast<uint32_t>(c.indices.size()), nullptr, _blendFunc, _globalZOrder);
    }
}

}  // namespace eng
