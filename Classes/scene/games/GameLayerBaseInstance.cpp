// On its own so that parts reaching the run through `instance` link without
// the whole session layer.
#include "scene/games/GameLayerBase.h"

GameLayerBase* GameLayerBase::instance = nullptr;
