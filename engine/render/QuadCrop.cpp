#include "engine/render/QuadCrop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace eng {

namespace {

// Exact at both ends, so uncut corners keep their values bit for bit.
float mix(float a, float b, float t) { return a * (1.f - t) + b * t; }

uint8_t mixByte(uint8_t a, uint8_t b, float t) {
    return static_cast<uint8_t>(std::lround(std::clamp(mix(a, b, t), 0.f, 255.f)));
}

bool sameColor(const Color4B& a, const Color4B& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

}  // namespace

bool cropQuadsToRect(const V2F_C4B_T2F* in, uint32_t quadCount, const Rect& keep, V2F_C4B_T2F* out) {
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
    const uint32_t untouched = firstOutside / 4 * 4;
    std::memcpy(out, in, untouched * sizeof(V2F_C4B_T2F));
    for (uint32_t q = untouched / 4; q < quadCount; ++q) {
        const V2F_C4B_T2F* v = in + q * 4;
        V2F_C4B_T2F* o = out + q * 4;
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
            const bool right = v[k].pos.x == maxX, top = v[k].pos.y == maxY;
            if ((!right && v[k].pos.x != minX) || (!top && v[k].pos.y != minY)) upright = false;
            else {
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
            const float s = (x - minX) / (maxX - minX), t = (y - minY) / (maxY - minY);
            o[k].pos = Vec2(x, y);
            const V2F_C4B_T2F &a = *corner[0], &b = *corner[1], &c = *corner[2], &d = *corner[3];
            o[k].uv = Vec2(mix(mix(a.uv.x, b.uv.x, s), mix(c.uv.x, d.uv.x, s), t),
                           mix(mix(a.uv.y, b.uv.y, s), mix(c.uv.y, d.uv.y, s), t));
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

}  // namespace eng
