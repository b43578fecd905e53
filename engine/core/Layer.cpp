/*
 * Provides window-sized nodes, plain or filled with a colour. Key events travel from a listener
 * bound to the layer to its virtual handlers, and colour drawing goes through a function installed
 * from outside.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"

namespace eng {

Layer* Layer::create() {
    return createAutoreleased<Layer>([&](Layer* l) { return l->init(); });
}

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::enableKeyboard() {
    auto* l = EventListenerKeyboard::create();
    // The lambdas hold a plain pointer to the layer. Binding the listener to this node makes the
    // node's destructor remove it in time.
    l->onKeyPressed = [this](KeyCode c, Event* e) { onKeyPressed(c, e); };
    l->onKeyReleased = [this](KeyCode c, Event* e) { onKeyReleased(c, e); };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(l, this);
}

LayerColor* LayerColor::create() { return create(Color4B(0, 0, 0, 0)); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createAutoreleased<LayerColor>([&](LayerColor* l) { return l->initWithColor(color, width, height); });
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init, which sets the window size.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    // The colour's alpha applies to the fill alone and does not fade children.
    setCascadeOpacityEnabled(false);
    return true;
}

LayerColor::DrawFunction LayerColor::s_draw = nullptr;

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {
    (void)flags;
    // Without a renderer or an installed function nothing is drawn.
    if (renderer && s_draw) s_draw(this, renderer, transform);
}

}  // namespace eng
