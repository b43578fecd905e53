/*
 * Draws lines by stretching one picture between two points: a single sprite for a solid line, or a
 * batch of sprites sharing the batch's texture for a dashed one. Both turn the picture along the
 * line by the negated atan2 angle and divide by the texture size to get the scale, so a picture
 * without a size ends the work early.
 */
#include "util/GLShapeDrawer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "engine/render/Texture2D.h"

using namespace eng;

namespace {
const char* const kLineImage = "line.png";
constexpr float kDashThickness = 10.f;
constexpr uint8_t kDashOpacity = 120;
}  // namespace

Sprite* GLShapeDrawer::drawLine(const Vec2& from, const Vec2& to, float width) {
    Sprite* line = Sprite::create(kLineImage);
    const Size tex = line->getContentSize();
    line->setPosition(from.getMidpoint(to));
    line->setRotation(-radiansToDegrees(std::atan2(to.y - from.y, to.x - from.x)));
    if (tex.width <= 0 || tex.height <= 0) {
        log("GLShapeDrawer: '%s' has no size; the line stays empty", kLineImage);
        return line;
    }
    // Scale is wanted length over picture length: 300 points with a picture 30 wide gives 10.
    line->setScaleX(from.distance(to) / tex.width);
    line->setScaleY(width / tex.height);
    return line;
}

SpriteBatchNode* GLShapeDrawer::drawVirtualLine(const Vec2& from, const Vec2& to, bool trimEnd, float dash) {
    SpriteBatchNode* batch = SpriteBatchNode::create(kLineImage, SpriteBatchNode::DEFAULT_CAPACITY);
    const float L = from.distance(to) - dash;
    // Written as negated comparisons so that a NaN length or dash also ends here.
    if (!(dash > 0) || !(L > 0)) {
        log("GLShapeDrawer: no room for dashes of %.2f between (%.1f, %.1f) and (%.1f, %.1f)", dash, from.x, from.y,
            to.x, to.y);
        return batch;
    }
    // Rounding up keeps the period below two dashes. A distance of 110 with dash 10 leaves L =
    // 100, so count is 6 and the period about 16.7.
    const int count = static_cast<int>(L / (2 * dash)) + 1;
    const float period = L / count;
    ENG_ASSERT_LOG(!(2 * dash < period), "dash shorter than half its period");

    Texture2D* texture = batch->getTexture();
    const Size tex = texture ? texture->getContentSize() : Size::ZERO;
    if (tex.width <= 0 || tex.height <= 0) {
        log("GLShapeDrawer: '%s' has no size; no dashes drawn", kLineImage);
        return batch;
    }
    const Vec2 d = (to - from).getNormalized();
    const float rotation = -radiansToDegrees(std::atan2(d.y, d.x));
    // With count 6 this makes six sprites when trimmed and seven otherwise, the seventh placed at
    // distance L.
    const int last = trimEnd ? count - 1 : count;
    for (int i = 0; i <= last; ++i) {
        Sprite* s = Sprite::createWithTexture(texture);
        if (!s) continue;
        s->setAnchorPoint(Vec2(0.5f, 0.f));
        s->setRotation(rotation);
        s->setScaleY(kDashThickness / tex.height);
        s->setOpacity(kDashOpacity);
        if (trimEnd) {
            s->setScaleX((period - dash) / tex.width);
            s->setPosition(from + d * (period * i + dash));
        } else {
            s->setScaleX(dash / tex.width);
            s->setPosition(from + d * (period * i));
        }
        batch->addChild(s);
    }
    return batch;
}
