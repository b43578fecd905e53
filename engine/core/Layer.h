#pragma once
#include "engine/core/EventListener.h"
#include "engine/core/Node.h"

namespace eng {

// Window-sized node, origin at its position.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    // The virtual key handlers many screens override; wire them with
    // enableKeyboard().
    virtual void onKeyPressed(KeyCode code, Event* event) { (void)code; (void)event; }
    virtual void onKeyReleased(KeyCode code, Event* event) { (void)code; (void)event; }
    // Registers a keyboard listener calling the two handlers above.
    void enableKeyboard();
};

// Solid colour, window-sized unless given a size.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) override;
    void setBlendAdditive(bool a) { _additive = a; }
    bool isBlendAdditive() const { return _additive; }

    // Drawing is plugged in by the rendering module when a renderer starts,
    // so core does not depend on render.
    using DrawFunction = void (*)(LayerColor* layer, Renderer* renderer, const AffineTransform& transform);
    static void setDrawFunction(DrawFunction fn) { s_draw = fn; }

protected:
    bool _additive = false;

private:
    static DrawFunction s_draw;
};

}  // namespace eng
