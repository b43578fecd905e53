#pragma once
// Solid and dashed lines made of the stretched "line.png". The results are
// not added to any parent.
#include "engine/base/Types.h"

namespace eng {
class Sprite;
class SpriteBatchNode;
}

class GLShapeDrawer {
public:
    // A line `width` points thick from `from` to `to`.
    static eng::Sprite* drawLine(const eng::Vec2& from, const eng::Vec2& to, float width);
    // Dashes 10 points thick along from..to. With `trimEnd` the dashes fill
    // each period but the gap; without, every dash is `dash` long and one
    // more dash closes the line.
    static eng::SpriteBatchNode* drawVirtualLine(const eng::Vec2& from, const eng::Vec2& to, bool trimEnd,
                                                 float dash);
};
