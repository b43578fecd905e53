#pragma once
// Cutting quads to the viewport before GL sees them. Mesa's software
// rasteriser sends a whole draw down its slow clipping path as soon as one
// vertex lies outside the viewport, and there draws quads as two triangles
// rather than as rectangles on its fast span path.
#include <cstdint>

#include "engine/base/Types.h"
#include "engine/render/RenderTypes.h"

namespace eng {

// Writes `quadCount` quads from `in` to `out`, each upright quad cut to
// `keep` (texture coordinates and colours follow the cut), each quad wholly
// outside collapsed onto one point inside `keep`, any other quad as it is.
// False, and nothing written, when every vertex is already inside `keep`.
bool cropQuadsToRect(const V2F_C4B_T2F* in, uint32_t quadCount, const Rect& keep, V2F_C4B_T2F* out);

}  // namespace eng
