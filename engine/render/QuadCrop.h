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

// The middle of a picture (RGBA, top row first) where every sample, nearest
// or bilinear, is fully see-through, in texture coordinates: a rectangle
// grown from the centre while its edges stay clear. Zero size when the
// centre shows, or the clear part is too small to be worth leaving out.
Rect findClearInterior(const unsigned char* rgba, int width, int height);

// Writes to `out` up to four quads covering `q` except where it shows the
// picture's `clear` part (texture coordinates), and returns their number:
// 1 (q as it is) unless q is upright with its picture upright on it, in one
// colour, and shows all of `clear`.
int splitAroundClear(const Quad& q, const Rect& clear, Quad out[4]);

}  // namespace eng
