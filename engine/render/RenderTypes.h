#pragma once
// Value types shared by everything that submits geometry to the renderer.
#include <cstdint>

#include "engine/base/Types.h"

namespace eng {

// GL blend factors as plain numbers, so callers need no GL header.
struct BlendFunc {
    uint32_t src;
    uint32_t dst;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    static const BlendFunc DISABLE;                  // ONE, ZERO
    static const BlendFunc ALPHA_PREMULTIPLIED;      // ONE, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // SRC_ALPHA, ONE_MINUS_SRC_ALPHA
    static const BlendFunc ADDITIVE;                 // SRC_ALPHA, ONE
};

namespace blend {
constexpr uint32_t ZERO = 0;
constexpr uint32_t ONE = 1;
constexpr uint32_t SRC_COLOR = 0x0300;
constexpr uint32_t ONE_MINUS_SRC_COLOR = 0x0301;
constexpr uint32_t SRC_ALPHA = 0x0302;
constexpr uint32_t ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr uint32_t DST_ALPHA = 0x0304;
constexpr uint32_t ONE_MINUS_DST_ALPHA = 0x0305;
constexpr uint32_t DST_COLOR = 0x0306;
constexpr uint32_t ONE_MINUS_DST_COLOR = 0x0307;
}  // namespace blend

// One vertex in design points (world space), premultiplied colour, texture coordinate.
struct V2F_C4B_T2F {
    Vec2 pos;
    Color4B color;
    Vec2 uv;
};
static_assert(sizeof(V2F_C4B_T2F) == 20, "vertex layout is uploaded as is");

// Four corners in the order bottom-left, bottom-right, top-left, top-right.
struct Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

// Premultiplied vertex colour from a node colour and opacity.
inline Color4B premultipliedColor(const Color3B& c, uint8_t opacity) {
    return Color4B(static_cast<uint8_t>(c.r * opacity / 255), static_cast<uint8_t>(c.g * opacity / 255),
                   static_cast<uint8_t>(c.b * opacity / 255), opacity);
}
inline Color4B premultipliedColor(const Color4F& c) {
    float a = clampf(c.a, 0.f, 1.f);
    auto u = [](float v) { return static_cast<uint8_t>(clampf(v, 0.f, 1.f) * 255.f + 0.5f); };
    return Color4B(u(c.r * a), u(c.g * a), u(c.b * a), u(a));
}

}  // namespace eng

namespace eng {

// Corners of the local rectangle (x0, y0)-(x1, y1) through `t` into `q`.
inline void transformQuad(Quad& q, const AffineTransform& t, float x0, float y0, float x1, float y1) {
    const float ax0 = t.a * x0, bx0 = t.b * x0, ax1 = t.a * x1, bx1 = t.b * x1;
    const float cy0 = t.c * y0 + t.tx, dy0 = t.d * y0 + t.ty, cy1 = t.c * y1 + t.tx, dy1 = t.d * y1 + t.ty;
    q.bl.pos = Vec2(ax0 + cy0, bx0 + dy0);
    q.br.pos = Vec2(ax1 + cy0, bx1 + dy0);
    q.tl.pos = Vec2(ax0 + cy1, bx0 + dy1);
    q.tr.pos = Vec2(ax1 + cy1, bx1 + dy1);
}

inline void setQuadColor(Quad& q, const Color4B& c) { q.bl.color = q.br.color = q.tl.color = q.tr.color = c; }

}  // namespace eng
