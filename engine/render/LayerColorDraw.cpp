#include "engine/core/Layer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace eng {

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    if (!renderer || _displayedOpacity == 0) return;
    Quad& q = *renderer->allocQuads(1);
    transformQuad(q, transform, 0, 0, _contentSize.width, _contentSize.height);
    setQuadColor(q, premultipliedColor(_displayedColor, _displayedOpacity));
    q.bl.uv = q.br.uv = q.tl.uv = q.tr.uv = Vec2(0.5f, 0.5f);
    renderer->addQuads(&q, 1, 0u, _additive ? BlendFunc{blend::ONE, blend::ONE} : BlendFunc::ALPHA_PREMULTIPLIED,
                       _globalZOrder);
}

}  // namespace eng
