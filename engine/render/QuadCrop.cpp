/*
 * Reshapes quads on the CPU before they are drawn, in two independent ways that share the small
 * helpers at the top. Cropping clamps upright quads to a rectangle and interpolates texture
 * coordinates and colours to match; the renderer applies it to a whole batch, QuadCutter to a
 * single quad. Splitting takes two steps: findUniformMiddle turns a picture's pixels into an area
 * in texture coordinates, and splitAroundMiddle cuts a quad along the edges of such an area. No
 * state is kept between calls.
 */
#include "engine/render/QuadCrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Exact at both ends, so uncut corners keep their values bit for bit.
float mix(float a, float b, float t) { return a * (1.f - t) + b * t; }

// Rounds to nearest rather than truncating: 10 and 20 at t = 0.25 give 12.5, stored as 13.
uint8_t mixByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(mix(a, b, t), 0.f, 255.f)));
}

bool sameColor(const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

bool cropQuadsToRect(const V2F_C4B_T2F* in, uint32_t quadCount, const Rect& keep, V2F_C4B_T2F* out) {
    // The edges count as inside, so a quad clamped to them passes this same test afterwards.
    const float kx0 = keep.getMinX(), kx1 = keep.getMaxX(), ky0 = keep.getMinY(), ky1 = keep.getMaxY();
    auto inside = [&](const Vec2& p) { return p.x >= kx0 && p.x <= kx1 && p.y >= ky0 && p.y <= ky1; };
    const uint32_t vertexCount = quadCount * 4;
    uint32_t firstOutside = vertexCount;
    for (uint32_t i = 0; i < vertexCount; ++i)
        if (!inside(in[i].pos)) {
            firstOutside = i;
            break;
        }
    if (firstOutside == vertexCount) return false;
    // Rounds down to a whole quad: if vertex 6 is the first outside, 6 / 4 * 4 = 4, so quad 0 is
    // copied as it is and the work starts at quad 1.
    const uint32_t untouched = firstOutside / 4 * 4;
    std::memcpy(out, in, untouched * sizeof(V2F_C4B_T2F));
    for (uint32_t q = untouched / 4; q < quadCount; ++q) {
        const V2F_C4B_T2F* v = in + q * 4;
        V2F_C4B_T2F* o = out + q * 4;
        // Copied whole first, so the branches below overwrite only what changes and a quad skipped
        // by `continue` is already complete. `in` and `out` must not overlap.
        std::memcpy(o, v, 4 * sizeof(V2F_C4B_T2F));
        if (inside(v[0].pos) && inside(v[1].pos) && inside(v[2].pos) && inside(v[3].pos)) continue;
        float minX = v[0].pos.x, maxX = minX, minY = v[0].pos.y, maxY = minY;
        for (int k = 1; k < 4; ++k) {
            minX = std::min(minX, v[k].pos.x);
            maxX = std::max(maxX, v[k].pos.x);
            minY = std::min(minY, v[k].pos.y);
            maxY = std::max(maxY, v[k].pos.y);
        }
        if (!(maxX > kx0 && minX < kx1 && maxY > ky0 && minY < ky1)) {
            // Nothing of it shows: zero area, and no vertex outside.
            const Vec2 p(std::clamp(v[0].pos.x, kx0, kx1), std::clamp(v[0].pos.y, ky0, ky1));
            for (int k = 0; k < 4; ++k) o[k].pos = p;
            continue;
        }
        // Upright: the four corners of its bounding box, one vertex each.
        const V2F_C4B_T2F* corner[4] = {nullptr, nullptr, nullptr, nullptr};
        bool upright = minX < maxX && minY < maxY;
        for (int k = 0; k < 4 && upright; ++k) {
            // Exact comparison is enough, since minX to maxY were taken from these same four
            // values.
            const bool right = v[k].pos.x == maxX, top = v[k].pos.y == maxY;
            if ((!right && v[k].pos.x != minX) || (!top && v[k].pos.y != minY)) upright = false;
            else {
                // Bit 0 is right and bit 1 is top, so 0 to 3 mean bottom-left, bottom-right,
                // top-left, top-right. A corner met twice means another is missing, and the
                // interpolation below needs all four.
                const int c = (right ? 1 : 0) | (top ? 2 : 0);
                if (corner[c]) upright = false;
                corner[c] = &v[k];
            }
        }
        if (!upright) continue;  // GL clips it
        const bool oneColor = sameColor(v[0].color, v[1].color) && sameColor(v[0].color, v[2].color) &&
                              sameColor(v[0].color, v[3].color);
        for (int k = 0; k < 4; ++k) {
            const float x = std::clamp(v[k].pos.x, kx0, kx1), y = std::clamp(v[k].pos.y, ky0, ky1);
            // Fractions across the uncut quad. With x from 0 to 200 and `keep` ending at 100, the
            // right vertices move to 100 and get s = 0.5, so their texture coordinate lands
            // halfway too. The division is sound because `upright` required a non-zero width and
            // height.
            const float s = (x - minX) / (maxX - minX), t = (y - minY) / (maxY - minY);
            o[k].pos = Vec2(x, y);
            // Taken by position, not by vertex order, so flipped quads, whose first vertex is not
            // at the bottom left, interpolate correctly.
            const V2F_C4B_T2F &a = *corner[0], &b = *corner[1], &c = *corner[2], &d = *corner[3];
            o[k].uv = Vec2(mix(mix(a.uv.x, b.uv.x, s), mix(c.uv.x, d.uv.x, s), t),
                           mix(mix(a.uv.y, b.uv.y, s), mix(c.uv.y, d.uv.y, s), t));
            // With a single colour, the one copied above is already right.
            if (!oneColor) {
                auto ch = [&](uint8_t Color4B::*m) {
                    return mixByte(mixByte(a.color.*m, b.color.*m, s), mixByte(c.color.*m, d.color.*m, s), t);
                };
                o[k].color = Color4B(ch(&Color4B::r), ch(&Color4B::g), ch(&Color4B::b), ch(&Color4B::a));
            }
        }
    }
    return true;
}

void QuadCutter::cut(Quad& q) const {
    // The copy is needed because cropQuadsToRect must not read and write the same memory. Passing
    // &in.bl treats the quad as four consecutive vertices; if nothing is cut, q keeps its value.
    const Quad in = q;
    cropQuadsToRect(&in.bl, 1, _keep, &q.bl);
}

PictureMiddle findUniformMiddle(const unsigned char* rgba, int width, int height) {
    PictureMiddle none;
    // The minimum size also protects the area test at the end: a single alike texel gives spans of
    // -1 by -1, whose product 1 is below the 16 that an 8x8 picture requires.
    if (!rgba || width < 8 || height < 8) return none;
    auto texel = [&](int x, int y) { return rgba + (static_cast<size_t>(y) * width + x) * 4; };
    const unsigned char* centre = texel(width / 2, height / 2);
    // Alike once premultiplied: every clear texel is (0, 0, 0, 0).
    auto alike = [&](int x, int y) {
        const unsigned char* p = texel(x, y);
        return centre[3] == 0 ? p[3] == 0 : std::memcmp(p, centre, 4) == 0;
    };
    // Texels [x0, x1] x [y0, y1], all alike, grown one side at a time.
    int x0 = width / 2, x1 = x0, y0 = height / 2, y1 = y0;
    // Only rows y0 to y1 are checked, since the rectangle grows by exactly this strip.
    auto columnAlike = [&](int x) {
        for (int y = y0; y <= y1; ++y)
            if (!alike(x, y)) return false;
        return true;
    };
    auto rowAlike = [&](int y) {
        for (int x = x0; x <= x1; ++x)
            if (!alike(x, y)) return false;
        return true;
    };
    // A side that is blocked now stays blocked, as later strips are only longer; the loop ends
    // after a round in which no side moved.
    for (bool grew = true; grew;) {
        grew = false;
        if (x0 > 0 && columnAlike(x0 - 1)) --x0, grew = true;
        if (x1 < width - 1 && columnAlike(x1 + 1)) ++x1, grew = true;
        if (y0 > 0 && rowAlike(y0 - 1)) --y0, grew = true;
        if (y1 < height - 1 && rowAlike(y1 + 1)) ++y1, grew = true;
    }
    // A bilinear sample at texel coordinate c reads texels floor(c - 0.5)
    // and the next: within [x0 + 1, x1] both are alike, half a texel to spare.
    const float u0 = static_cast<float>(x0 + 1), u1 = static_cast<float>(x1);
    // In a 100x100 picture with texels 20 to 79 alike both ways, the edges are 21 and 79: 58 * 58
    // = 3364 passes the limit of 2500.
    const float v0 = static_cast<float>(y0 + 1), v1 = static_cast<float>(y1);
    // Less than a quarter of the picture: five quads would cost more than they save.
    if ((u1 - u0) * (v1 - v0) < 0.25f * width * height) return none;
    PictureMiddle m;
    m.area = Rect(u0 / width, v0 / height, (u1 - u0) / width, (v1 - v0) / height);
    m.clear = centre[3] == 0;
    m.texel = Vec2((width / 2 + 0.5f) / width, (height / 2 + 0.5f) / height);
    return m;
}

int splitAroundMiddle(const Quad& q, const Rect& middle, Quad out[5]) {
    // Set first, so each early return of 1 already leaves a valid result.
    out[0] = q;
    if (middle.size.width <= 0 || middle.size.height <= 0) return 1;
    // Upright, the picture's u along x and v along y.
    if (q.bl.pos.x != q.tl.pos.x || q.br.pos.x != q.tr.pos.x || q.bl.pos.y != q.br.pos.y ||
        q.tl.pos.y != q.tr.pos.y || q.bl.pos.x == q.br.pos.x || q.bl.pos.y == q.tl.pos.y)
        return 1;
    if (q.bl.uv.x != q.tl.uv.x || q.br.uv.x != q.tr.uv.x || q.bl.uv.y != q.br.uv.y || q.tl.uv.y != q.tr.uv.y)
        return 1;
    if (!sameColor(q.bl.color, q.br.color) || !sameColor(q.bl.color, q.tl.color) || !sameColor(q.bl.color, q.tr.color))
        return 1;
    const float xl = q.bl.pos.x, xr = q.br.pos.x, yb = q.bl.pos.y, yt = q.tl.pos.y;
    const float ul = q.bl.uv.x, ur = q.br.uv.x, vb = q.bl.uv.y, vt = q.tl.uv.y;
    // Would divide by zero below.
    if (ul == ur || vb == vt) return 1;
    // The middle's edges as fractions across the quad, left to right and bottom to top.
    float s0 = (middle.getMinX() - ul) / (ur - ul), s1 = (middle.getMaxX() - ul) / (ur - ul);
    float t0 = (middle.getMinY() - vb) / (vt - vb), t1 = (middle.getMaxY() - vb) / (vt - vb);
    // A picture mirrored on the quad gives its edges in reverse: u from 1 to 0 turns 0.25 and 0.75
    // into 0.75 and 0.25.
    if (s0 > s1) std::swap(s0, s1);
    if (t0 > t1) std::swap(t0, t1);
    if (!(s0 > 0.f && s1 < 1.f && t0 > 0.f && t1 < 1.f)) return 1;
    // Neighbouring parts pass the same s and t, so their shared edges get identical coordinates
    // and leave no gap.
    auto corner = [&](float s, float t) {
        V2F_C4B_T2F v;
        v.pos = Vec2(mix(xl, xr, s), mix(yb, yt, t));
        v.uv = Vec2(mix(ul, ur, s), mix(vb, vt, t));
        v.color = q.bl.color;
        return v;
    };
    auto part = [&](float sa, float sb, float ta, float tb) {
        Quad p;
        p.bl = corner(sa, ta);
        p.br = corner(sb, ta);
        p.tl = corner(sa, tb);
        p.tr = corner(sb, tb);
        return p;
    };
    out[0] = part(0, 1, 0, t0);   // below
    out[1] = part(0, 1, t1, 1);   // above
    out[2] = part(0, s0, t0, t1); // left
    out[3] = part(s1, 1, t0, t1); // right
    out[4] = part(s0, s1, t0, t1);
    return 5;
}

}  // namespace eng
