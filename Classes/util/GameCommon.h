#pragma once
// Small layout helpers shared by screens and effects.
#include <vector>

#include "engine/base/Types.h"

namespace eng { class Node; }

class GameCommon {
public:
    // Lays `nodes` out in a row centred on `center`: each node's displayed
    // width (content width x scale X) side by side, gaps[k] between node k
    // and node k + 1. An empty `gaps` packs them edge to edge.
    static void adjustNodesPointWithCenter(const std::vector<eng::Node*>& nodes, const std::vector<float>& gaps,
                                           const eng::Vec2& center);
};
