#pragma once
// How a LayerColor is drawn: one quad of its colour. Installed as the
// layer's draw function when a renderer starts.
namespace eng {

void installLayerColorDrawing();

}  // namespace eng
