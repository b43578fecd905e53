#include "effect/CircleFrame.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "view/GLSprite.h"

using namespace eng;

CircleFrame* CircleFrame::create(const std::string&) {
    return eng::createAutoreleased<CircleFrame>([&](CircleFrame* f) { return f->initFrame(); });
}

bool CircleFrame::initFrame() {
    if (!Node::init()) return false;
    sprite = GLSPrite::create("circle_solid_350.png");
    if (!sprite) return false;
    strokeWidth = 10.f;
    stencilBaseRadius = sprite->getContentSize().width * 0.5f - strokeWidth;
    stencil = DrawNode::create(2.f);
    if (stencilBaseRadius > 0)
        stencil->drawSolidCircle(Vec2::ZERO, stencilBaseRadius, 0.f, 50, Color4F(1, 1, 1, 1));
    else
        log("CircleFrame: 'circle_solid_350.png' is too small for a ring; no hole cut");
    ClippingNode* clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->setPosition(Vec2::ZERO);
    clip->addChild(sprite);
    addChild(clip);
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
    sprite->setScale(2.f * r / w);
    updateStencil();
}

void CircleFrame::updateStencil() {
    if (stencilBaseRadius <= 0) return;
    // Below a 10-point radius the whole disc is ring.
    const float inner = std::max(0.f, sprite->getContentSize().width * sprite->getScaleX() * 0.5f - strokeWidth);
    stencil->setScale(inner / stencilBaseRadius);
}

void CircleFrame::runScaleAction(float, float factor) {
    const float target = sprite->getScaleX() * factor;
    sprite->stopAllActions();
    sprite->runAction(Sequence::create(
        Spawn::create(ScaleTo::create(kScaleTime, target), FadeOut::create(kScaleTime)),
        CallFunc::create([this] { removeFromParent(); })));
    scheduleUpdate();
}

void CircleFrame::update(float) { updateStencil(); }
