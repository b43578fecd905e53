#pragma once
// SceneBaseLayer, the base of every full screen, lives with BaseLayer; this
// header is the name screens include for it.
#include "scene/BaseLayer.h"
