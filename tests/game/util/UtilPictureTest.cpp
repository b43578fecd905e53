/*
 * Checks how Util looks up sprite frames by name and how it makes grey or lightened copies of a
 * sprite's texture. Pictures are written through the fixture first, then loaded back by file name.
 * The copy test runs once without a GL view and once with one; both passes check the size of the
 * copy and the state of the sprite, while colours are compared only in the second, because reading
 * pixels back goes through a render target. The view is shared through Director, so the GL pass
 * takes it out again when it is done.
 */
#include <gtest/gtest.h>

#include "game/data/DataFixture.h"
#include "engine/core/Director.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/ViewFactory.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Image.h"
#include "util/Util.h"

using namespace eng;

namespace {

class UtilPictureTest : public datatest::DataTest {};

// Reads the texture's pixels back by drawing it into a render target.
Color4B centrePixel(Texture2D* tex) {
    Sprite* s = Sprite::createWithTexture(tex);
    RenderTexture* rt = RenderTexture::create(tex->getPixelsWide(), tex->getPixelsHigh());
    // With its corner at the origin the sprite covers the whole target. Anchored at its middle it
    // would cover only a quarter, and the centre pixel would fall on its corner.
    s->setAnchorPoint(Vec2::ZERO);
    // The target starts fully transparent, so the alpha read back comes from the texture and not
    // from the background.
    rt->beginWithClear(0, 0, 0, 0);
    rt->visitNode(s);
    rt->end();
    Image* img = rt->newImage();
    return img->getPixel(img->getWidth() / 2, img->getHeight() / 2);
}

TEST_F(UtilPictureTest, FramesByNameOrFile) {
    writePicture("card.png", 30, 20);
    SpriteFrame* f = Util::getFrame("card.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getRect().size, Size(30, 20));
    EXPECT_EQ(Util::getFrame("no_such_picture.png"), nullptr);
    // A cached frame of the name wins over the file.
    SpriteFrame* cached = SpriteFrame::createWithTexture(f->getTexture(), Rect(0, 0, 5, 5));
    // The 5x5 frame shares the file's texture, so only the pointer comparison tells which source
    // answered.
    SpriteFrameCache::getInstance()->addSpriteFrame(cached, "card.png");
    EXPECT_EQ(Util::getFrame("card.png"), cached);
}

TEST_F(UtilPictureTest, GreyAndLightCopies) {
    writePicture("red.png", 16, 16);  // (200, 40, 40)
    // Drawn through the renderer when there is a context, read from the file otherwise.
    for (bool withGL : {false, true}) {
        GLView* view = nullptr;
        if (withGL) {
            AppOptions o;
            o.headless = true;
            o.windowWidth = o.windowHeight = 64;
            view = createGLViewForOptions(o);
            ASSERT_NE(view, nullptr);
            ASSERT_TRUE(view->isOpenGLReady());
            // The design size equals the window size, so one unit is one pixel.
            view->setDesignResolutionSize(64, 64, ResolutionPolicy::EXACT_FIT);
            Director::getInstance()->setOpenGLView(view);
        }
        Sprite* s = Sprite::create("red.png");
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        // The position lies well outside the 16x16 picture, so a copy that moved the sprite and
        // didn't put it back would fail the checks below.
        s->setPosition(100, 100);
        Texture2D* grey = Util::graylightWithSprite(s, false, 0);
        Texture2D* light = Util::graylightWithSprite(s, true, 100);
        ASSERT_NE(grey, nullptr);
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(grey->getContentSize(), Size(16, 16));
        // The sprite is left as it was.
        EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(s->getPosition(), Vec2(100, 100));
        if (withGL) {
            Color4B g = centrePixel(grey);
            EXPECT_NEAR(g.r, 68, 2);  // 0.2*200 + 0.4*40 + 0.3*40
            EXPECT_NEAR(g.g, 68, 2);
            EXPECT_NEAR(g.b, 68, 2);
            Color4B l = centrePixel(light);
            // Red is 200 + 100 = 300, capped at 255; green is 40 + 100 = 140. The offset leaves
            // alpha alone.
            EXPECT_NEAR(l.r, 255, 1);
            EXPECT_NEAR(l.g, 140, 2);
            EXPECT_EQ(l.a, 255);
            // A negative offset darkens: red is 200 - 100 = 100, while green would be 40 - 100 =
            // -60.
            Color4B dark = centrePixel(Util::graylightWithSprite(s, true, -100));
            EXPECT_NEAR(dark.r, 100, 2);
            EXPECT_EQ(dark.g, 0);  // floored, not wrapped
            destroyRenderingForView(view);
            Director::getInstance()->setOpenGLView(nullptr);
        }
    }
}

}  // namespace
