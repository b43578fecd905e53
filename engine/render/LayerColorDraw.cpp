#include "core/Layer.h"

namespace eng {

// Solid-colour quad; drawn by the renderer once it is in place.
void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)renderer;
    (void)transform;
    (void)flags;
}

}  // namespace eng
