#pragma once
// The icon recipes drawn on buttons and boards.
#include <string>

#include "Art.h"

namespace assetgen {

// Each icon is drawn centred on (cx, cy) inside a square of half-size s, in
// colour c. Names are the keys used by the buttons.
void drawIcon(cairo_t* cr, const std::string& name, double cx, double cy, double s, RGBA c);

}  // namespace assetgen
