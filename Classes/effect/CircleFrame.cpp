/*
 * Draws a ring by building its triangles directly from one disc picture held in a child sprite.
 * The sprite's scale is the only record of the ring's size: setRadius and runScaleAction change
 * it, and getSize and getInnerRadius derive from it. visit recomputes the hole on each draw, so
 * the stroke keeps its width while the ring grows. The sprite also supplies the texture, colour,
 * blending and program.
 */
#include "effect/CircleFrame.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "view/GLSprite.h"

using namespace eng;

CircleFrame* CircleFrame::create(const std::string&) {
    return eng::createWith<CircleFrame>(&CircleFrame::initFrame);
}

bool CircleFrame::initFrame() {
    if (!Node::init()) return false;
    sprite = GLSPrite::create("circle_solid_350.png");
    if (!sprite) return false;
    strokeWidth = 10.f;
    if (sprite->getContentSize().width * 0.5f - strokeWidth <= 0)
        log("CircleFrame: 'circle_solid_350.png' is too small for a ring; no hole cut");
    sprite->setPosition(Vec2::ZERO);
    addChild(sprite);
    return true;
}

Size CircleFrame::getSize() const {
    const Size& c = sprite->getContentSize();
    return Size(c.width * sprite->getScaleX(), c.height * sprite->getScaleY());
}

void CircleFrame::setRadius(float r) {
    const float w = sprite->getContentSize().width;
    if (w <= 0) {
        log("CircleFrame: no picture to size to radius %.1f", r);
        return;
    }
    // For a picture 200 wide, radius 50 gives scale 0.5; the size is then 100 and the inner radius
    // 40.
    sprite->setScale(2.f * r / w);
}

float CircleFrame::getInnerRadius() const {
    // Below a 10-point radius the whole disc is ring.
    return std::max(0.f, getSize().width * 0.5f - strokeWidth);
}

void CircleFrame::runScaleAction(float, float factor) {
    // The target is relative to the scale at this moment, so a call during an earlier run grows
    // from the size reached so far. Stopping the old actions also drops their pending removal.
    const float target = sprite->getScaleX() * factor;
    sprite->stopAllActions();
    sprite->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(kScaleTime, target), FadeOut::create(kScaleTime)),
        CallFunc::create([this] { removeFromParent(); })));
}

// Node::visit is not called: the sprite is drawn here by hand, and other children added to the
// ring would not be drawn.
void CircleFrame::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t) {
    if (!_visible || !sprite->isVisible() || sprite->getDisplayedOpacity() == 0) return;
    Texture2D* texture = sprite->getTexture();
    const Size size = getSize();
    if (!texture || !texture->getName() || size.width <= 0 || size.height <= 0) return;
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // The ring path takes only texture coordinates and colour from this quad; its positions are
    // worked out again from the ring's own transform.
    Quad picture;
    sprite->fillQuad(picture, world.concat(sprite->getNodeToParentTransform()));
    const float inner = getInnerRadius();
    if (inner <= 0) {
        Quad* q = renderer->allocQuads(1);
        *q = picture;
        renderer->addQuads(q, 1, texture, sprite->getBlendFunc(), sprite->getGlobalZOrder(), sprite->getProgram());
        return;
    }
    // In this node's space: the picture's square [-hx, hx] x [-hy, hy], the
    // disc's outline P, the points Q where rays from the centre through P
    // meet the square, and the square's corners. Each sector between two
    // rays is the convex P_i, Q_i, (corner), Q_i+1, P_i+1, fanned from P_i.
    const float hx = size.width * 0.5f, hy = size.height * 0.5f;
    constexpr int n = kSegments;
    // Slots 0..49 hold the hole's outline P, 50..99 the points Q on the square, 100..103 the
    // corners. Two triangles for each of 50 sectors plus one for each corner make at most 104
    // triangles, or 312 indices.
    V2F_C4B_T2F* v = renderer->allocVertices(2 * n + 4);
    uint16_t* idx = renderer->allocIndices((2 * n + 4) * 3);
    const Color4B color = picture.bl.color;
    auto vertex = [&](float x, float y) {
        V2F_C4B_T2F out;
        out.pos = world.apply(Vec2(x, y));
        // The picture's texture coordinates, across its square.
        const float s = (x + hx) / (2 * hx), t = (y + hy) / (2 * hy);
        // Stepping along the quad's own bottom and left edges keeps the mapping right even if the
        // picture lies turned in its texture.
        const Vec2 u0 = picture.bl.uv + (picture.br.uv - picture.bl.uv) * s;
        out.uv = u0 + (picture.tl.uv - picture.bl.uv) * t;
        out.color = color;
        return out;
    };
    const float step = 2 * kPI / n;
    for (int i = 0; i < n; ++i) {
        const float a = step * i, c = std::cos(a), sn = std::sin(a);
        v[i] = vertex(c * inner, sn * inner);
        // The ray stops at whichever side it meets first. With hx = hy = 100 at 36 degrees, the
        // limits are about 123.6 and 170.1, so Q is about (100, 72.7). The floor of 1e-6 avoids
        // dividing by zero on rays along an axis.
        const float reach = std::min(hx / std::max(std::fabs(c), 1e-6f), hy / std::max(std::fabs(sn), 1e-6f));
        v[n + i] = vertex(c * reach, sn * reach);
    }
    const float cornerAngle = std::atan2(hy, hx);
    // Same order as the four corner vertices below, so an index here is also the offset from 2 *
    // n.
    const float corners[4] = {cornerAngle, kPI - cornerAngle, kPI + cornerAngle, 2 * kPI - cornerAngle};
    v[2 * n + 0] = vertex(hx, hy);
    v[2 * n + 1] = vertex(-hx, hy);
    v[2 * n + 2] = vertex(-hx, -hy);
    v[2 * n + 3] = vertex(hx, -hy);
    uint32_t k = 0;
    auto tri = [&](int a, int b, int c) {
        idx[k++] = static_cast<uint16_t>(a);
        idx[k++] = static_cast<uint16_t>(b);
        idx[k++] = static_cast<uint16_t>(c);
    };
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        // a1 uses i + 1, not the wrapped j, so the last sector runs from 352.8 to 360 degrees
        // instead of ending at 0.
        const float a0 = step * i, a1 = step * (i + 1);
        int corner = -1;
        for (int c = 0; c < 4; ++c)
            if (corners[c] > a0 && corners[c] < a1) corner = c;
        // A straight edge from Q_i to Q_i+1 would slice off the square's corner. On a square, 45
        // degrees falls in sector 6, between 43.2 and 50.4. A corner exactly on a ray needs no
        // extra triangle, as Q is already there.
        if (corner >= 0) {
            tri(i, n + i, 2 * n + corner);
            tri(i, 2 * n + corner, n + j);
        } else {
            tri(i, n + i, n + j);
        }
        tri(i, n + j, j);
    }
    // k counts the indices really written, which is below the reserved number when a corner lies
    // on a ray.
    renderer->addTriangles(v, 2 * n + 4, idx, k, texture, sprite->getBlendFunc(), sprite->getGlobalZOrder(),
                           sprite->getProgram());
}
