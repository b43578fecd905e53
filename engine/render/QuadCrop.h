#pragma once
// Quads reshaped before GL sees them, for the same pixels at less cost to a
// software rasteriser. Mesa's sends a whole draw down its slow clipping path
// as soon as one vertex lies outside the viewport, and there draws quads as
// two triangles rather than as rectangles on its fast span path; and it
// blends every pixel a quad covers, see-through or not.
#include <cstdint>

#include "engine/base/Types.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// Writes `quadCount` quads from `in` to `out`, each upright quad cut to
// `keep` (texture coordinates and colours follow the cut), each quad wholly
// outside collapsed onto one point inside `keep`, any other quad as it is.
// False, and nothing written, when every vertex is already inside `keep`.
bool cropQuadsToRect(const V2F_C4B_T2F* in, uint32_t quadCount, const Rect& keep, V2F_C4B_T2F* out);

// One quad cut in place exactly as cropQuadsToRect cuts it, for a node that
// cuts its quads while it writes them (Renderer::addCutQuads). The test for
// the common case, a quad inside, stays inline.
class QuadCutter {
public:
    // An empty `keep` cuts nothing, as the renderer does not cut then.
    explicit QuadCutter(const Rect& keep)
        : _keep(keep), _x0(keep.getMinX()), _x1(keep.getMaxX()), _y0(keep.getMinY()), _y1(keep.getMaxY()),
          _active(keep.size.width > 0) {}
    void operator()(Quad& q) const {
        if (_active && !(inside(q.bl.pos) && inside(q.br.pos) && inside(q.tl.pos) && inside(q.tr.pos))) cut(q);
    }

private:
    bool inside(const Vec2& p) const { return p.x >= _x0 && p.x <= _x1 && p.y >= _y0 && p.y <= _y1; }
    void cut(Quad& q) const;
    Rect _keep;
    float _x0, _x1, _y0, _y1;
    bool _active;
};

// The middle of a picture (RGBA, straight alpha, top row first) that looks
// the same everywhere: a rectangle, in texture coordinates, grown from the
// centre while every sample in it, nearest or bilinear, is the centre texel.
struct PictureMiddle {
    Rect area;             // zero size: none worth the trouble
    bool clear = false;    // the texel is fully see-through
    Vec2 texel;            // texture coordinates of the texel's centre
};
PictureMiddle findUniformMiddle(const unsigned char* rgba, int width, int height);

// Writes to `out` five quads covering `q` (below, above, left and right of
// the part showing the picture's `middle`, then that part itself) and
// returns 5; or q as it is and 1 unless q is upright with its picture
// upright on it, in one colour, and shows all of `middle`.
int splitAroundMiddle(const Quad& q, const Rect& middle, Quad out[5]);

}  // namespace eng
