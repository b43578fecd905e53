/*
 * Draws a colour layer as one quad spanning its content size, tinted by its displayed colour and
 * opacity; the install call registers this routine with the layer class, so it must run before
 * layers can draw through it.
 */
#include "engine/render/LayerColorDraw.h"

#include "engine/core/Layer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"

namespace eng {

static void drawLayerColor(LayerColor* layer, Renderer* renderer, const AffineTransform& transform) {
    const uint8_t opacity = layer->getDisplayedOpacity();
    if (opacity == 0) return;
    const Size size = layer->getContentSize();
    Quad& q = *renderer->allocQuads(1);
    transformQuad(q, transform, 0, 0, size.width, size.height);
    setQuadColor(q, premultipliedColor(layer->getDisplayedColor(), opacity));
    // One shared uv keeps the sampled point constant across the quad.
    q.bl.uv = q.br.uv = q.tl.uv = q.tr.uv = Vec2(0.5f, 0.5f);
    renderer->addQuads(&q, 1, 0u,
                       layer->isBlendAdditive() ? BlendFunc{blend::ONE, blend::ONE} : BlendFunc::ALPHA_PREMULTIPLIED,
                       layer->getGlobalZOrder());
}

void installLayerColorDrawing() { LayerColor::setDrawFunction(drawLayerColor); }

}  // namespace eng
