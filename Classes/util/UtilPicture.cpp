// The picture helpers of Util: frames by name and lightened or grey copies.
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "util/Util.h"

using namespace eng;

SpriteFrame* Util::getFrame(const std::string& name) {
    // A cached frame takes precedence over a picture file of the same name. The fallback below
    // makes a new frame on each call and does not register it in the frame cache.
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) return f;
    Texture2D* tex = TextureCache::getInstance()->addImage(name);
    if (!tex) {
        log("Util::getFrame: no frame or picture named %s", name.c_str());
        return nullptr;
    }
    return SpriteFrame::createWithTexture(tex, Rect(Vec2::ZERO, tex->getContentSize()));
}

namespace {

// Pixels of the sprite as drawn: through a render target when there is a GL
// context, else straight from its picture file.
Image* spritePixels(Sprite* sprite) {
    const Size size = sprite->getContentSize();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    // Sizes are truncated to whole pixels, so a sprite less than one pixel wide or high yields
    // null.
    if (w <= 0 || h <= 0) return nullptr;
    GLView* view = Director::getInstance()->getOpenGLView();
    if (view && view->isOpenGLReady()) {
        RenderTexture* rt = RenderTexture::create(w, h);
        if (!rt) return nullptr;
        const Vec2 anchor = sprite->getAnchorPoint();
        const Vec2 pos = sprite->getPosition();
        // Anchor and position go to zero so that the sprite's corner lands on the target's origin.
        // Both are put back after drawing; the failure return above comes before the sprite is
        // touched.
        sprite->setAnchorPoint(Vec2::ZERO);
        sprite->setPosition(Vec2::ZERO);
        rt->beginWithClear(0, 0, 0, 0);
        rt->visitNode(sprite);
        rt->end();
        sprite->setAnchorPoint(anchor);
        sprite->setPosition(pos);
        return rt->newImage();
    }
    Texture2D* tex = sprite->getTexture();
    if (!tex || tex->getPath().empty()) return nullptr;
    // Reads the whole file, without cropping it to the sprite's content size.
    return Image::createWithFile(tex->getPath());
}

}  // namespace

// Takes a copy of the sprite's pixels, changes them in place and builds a texture from the result.
// Null comes back for a null sprite or when no pixels can be read.
Texture2D* Util::graylightWithSprite(Sprite* sprite, bool light, int amount) {
    if (!sprite) return nullptr;
    Image* img = spritePixels(sprite);
    if (!img || img->isEmpty()) {
        log("Util::graylightWithSprite: nothing to read from the sprite");
        return nullptr;
    }
    unsigned char* px = img->getData();
    // The cast makes the product a size_t, so large pictures do not overflow int.
    const size_t n = static_cast<size_t>(img->getWidth()) * img->getHeight();
    for (size_t i = 0; i < n; ++i) {
        // Pixels are taken as four bytes each; both branches change the first three and leave the
        // fourth alone.
        unsigned char* p = px + i * 4;
        if (light) {
            // Kept within a byte at both ends so a negative amount cannot wrap to bright.
            for (int c = 0; c < 3; ++c)
                p[c] = static_cast<unsigned char>(std::clamp<long long>(static_cast<long long>(p[c]) + amount, 0, 255));
        } else {
            // The weights add up to 0.9, so grey also darkens: white (255, 255, 255) gives 229.5,
            // cut to 229. No clamp is needed as the sum cannot exceed a byte, and amount plays no
            // part here.
            const double v = 0.2 * p[0] + 0.4 * p[1] + 0.3 * p[2];
            p[0] = p[1] = p[2] = static_cast<unsigned char>(v);
        }
    }
    return Texture2D::createWithImage(img);
}
