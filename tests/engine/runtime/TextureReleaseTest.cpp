// Pictures of screens gone leave the texture cache once the next screen is
// up, and are read again from their files, the same, when wanted later;
// pictures something still holds stay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Screenshots.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Frame.h"
#include "RuntimeApp.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// Window and design size are the same, so scene positions and view pixels match one to one.
constexpr int W = 64, H = 48;

// A picture file of one colour.
std::string writePicture(const std::string& path, Color4B c) {
    // 16 by 16 pixels of four bytes each, 1024 in all, in the order red, green, blue, alpha.
    std::vector<unsigned char> px(16 * 16 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    Image* img = Image::create();
    img->initWithRawData(px.data(), 16, 16);
    EXPECT_TRUE(img->saveToFile(path));
    return path;
}

class TextureReleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, so without a directory no pictures are
        // written or looked for.
        ASSERT_FALSE(dir.path().empty());
        AppOptions o;
        o.headless = true;
        o.windowWidth = W;
        o.windowHeight = H;
        o.dataDir = dir.path() + "/";
        ASSERT_TRUE(app.setUp(o));
        Director::getInstance()->getOpenGLView()->setDesignResolutionSize(W, H, ResolutionPolicy::EXACT_FIT);
        // The cache is shared by the whole process; pictures left by earlier tests must not count
        // here.
        TextureCache::getInstance()->removeAllTextures();
        red = writePicture(dir.path() + "/red.png", Color4B(255, 0, 0, 255));
        green = writePicture(dir.path() + "/green.png", Color4B(0, 255, 0, 255));
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        app.tearDown();
    }

    // A screen showing the picture over the whole frame.
    static Scene* screenOf(const std::string& file) {
        Scene* s = Scene::create();
        // Creating the sprite also puts its picture in the cache under the file's path. The 16
        // pixel square is scaled by 4 and 3 to fill 64 by 48.
        if (Sprite* sprite = Sprite::create(file)) {
            sprite->setScale(W / 16.f, H / 16.f);
            sprite->setPosition(W / 2.f, H / 2.f);
            s->addChild(sprite);
        }
        return s;
    }
    // The first scene has to be started; later ones replace the running one.
    static void show(Scene* s) {
        Director* d = Director::getInstance();
        if (d->getRunningScene()) d->replaceScene(s);
        else d->runWithScene(s);
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) runFrame(1.f / 60);
    }
    // With no pixels to read it gives transparent black, so a check for 255 fails instead of the
    // test crashing.
    static Color4B middle() {
        Image* img = readViewPixels(Director::getInstance()->getOpenGLView());
        return img ? img->getPixel(W / 2, H / 2) : Color4B(0, 0, 0, 0);
    }
    // A plain lookup that doesn't load what is missing; otherwise the checks that a picture is
    // gone could not pass.
    static bool cached(const std::string& file) { return TextureCache::getInstance()->getTextureForKey(file); }

    TempDir dir;
    TestApp app;
    std::string red, green;
};

TEST_F(TextureReleaseTest, APictureOfAScreenGoneLeavesTheCacheAndIsReadAgainTheSame) {
    show(screenOf(red));
    frames(3);
    ASSERT_TRUE(cached(red));
    const Color4B before = middle();
    EXPECT_EQ(before.r, 255);
    EXPECT_EQ(before.g, 0);

    show(screenOf(green));
    frames(3);
    EXPECT_FALSE(cached(red));
    EXPECT_TRUE(cached(green));
    EXPECT_EQ(middle().g, 255);

    // Back to the first screen: its picture comes from the file again.
    show(screenOf(red));
    frames(3);
    EXPECT_TRUE(cached(red));
    const Color4B again = middle();
    EXPECT_EQ(again.r, before.r);
    EXPECT_EQ(again.g, before.g);
    EXPECT_EQ(again.b, before.b);
    // The release works in this direction too: green's screen is now the one that is gone.
    EXPECT_FALSE(cached(green));
}

TEST_F(TextureReleaseTest, APictureSomethingStillHoldsStaysThroughScreenChanges) {
    show(screenOf(red));
    frames(2);
    // This reference alone keeps red once its screen has been replaced.
    RefPtr<Texture2D> kept = TextureCache::getInstance()->getTextureForKey(red);
    ASSERT_TRUE(kept);
    // Made for a screen still to come, and held meanwhile.
    RefPtr<Sprite> later = Sprite::create(green);
    // Three empty screens in a row, none showing either picture, give the cache repeated chances
    // to drop them.
    for (int i = 0; i < 3; ++i) {
        show(Scene::create());
        frames(3);
    }
    // Compares the pointer, so red read again into a new texture would not pass.
    EXPECT_EQ(TextureCache::getInstance()->getTextureForKey(red), kept.get());
    EXPECT_TRUE(cached(green));
    Scene* s = Scene::create();
    later->setScale(W / 16.f, H / 16.f);
    later->setPosition(W / 2.f, H / 2.f);
    // The sprite made before the changes still draws green, which shows its texture stayed usable
    // and not just listed.
    s->addChild(later.get());
    show(s);
    frames(2);
    EXPECT_EQ(middle().g, 255);
}

}  // namespace
