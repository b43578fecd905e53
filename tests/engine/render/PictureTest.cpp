/*
 * Follows pictures through the engine: encoded files and raw pixels become images and textures,
 * are cached, cut into sprite frames, drawn, read back and saved. The RenderTest cases use the
 * fixture's view and scene and judge the result by single pixels or by the coverage of a region;
 * the RenderContextTest cases build and dismantle views of their own. Input files are written by
 * the tests themselves, some of them damaged on purpose, and a refusal shows as null or false and
 * in places as a counted log line. The writable path, the log file and the stats overlay are not
 * owned by the fixture, so tests that change them set them again at their end.
 */
#include <cstring>
#include <fstream>
#include <iterator>

#include <SDL.h>
#include <SDL_image.h>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "support/LogLines.h"
#include "engine/core/Layer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Animation.h"
#include "engine/render/Label.h"
#include "engine/runtime/ScreenshotHook.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/actions/IntervalActions.h"

using namespace eng;

namespace rt {

TEST_F(RenderTest, RenderedImageSavedAsPngAndJpegLoadsBackWithTheSameSize) {
    FileUtils::getInstance()->setWritablePath(tempDir() + "/writable");
    RenderTexture* rtex = RenderTexture::create(200, 120);
    ASSERT_NE(rtex, nullptr);
    Sprite* s = Sprite::createWithTexture(solidTexture(100, 60, Color4B(255, 0, 0, 255)));
    s->setAnchorPoint(Vec2(0, 0));
    rtex->beginWithClear(0, 0, 1, 1);
    rtex->visitNode(s);
    rtex->end();
    Image* img = rtex->newImage();
    ASSERT_EQ(img->getWidth(), 200);
    ASSERT_EQ(img->getHeight(), 120);
    // The sprite sits at the bottom-left; rows are top first.
    EXPECT_TRUE(isRed(img->getPixel(20, 110)));
    EXPECT_TRUE(isBlue(img->getPixel(150, 20)));
    for (const char* name : {"capture.png", "capture.jpg"}) {
        ASSERT_TRUE(rtex->saveToFile(name)) << name;
        EXPECT_EQ(rtex->getLastSavedPath(), FileUtils::getInstance()->getWritablePath() + name);
        Image* back = Image::createWithFile(rtex->getLastSavedPath());
        ASSERT_NE(back, nullptr) << name;
        EXPECT_EQ(back->getWidth(), 200);
        EXPECT_EQ(back->getHeight(), 120);
        // JPEG is lossy, so the colour read back is held to bounds instead of an exact value.
        Color4B c = back->getPixel(20, 110);
        EXPECT_GT(c.r, 200) << name;
        EXPECT_LT(c.b, 60) << name;
    }
    FileUtils::getInstance()->setWritablePath("");
}

TEST_F(RenderTest, ARenderTextureLetGoOfEarlyKeepsThePictureReadAndDrawsNothingMore) {
    RenderTexture* rtex = RenderTexture::create(40, 30);
    ASSERT_NE(rtex, nullptr);
    rtex->beginWithClear(1, 0, 0, 1);
    rtex->end();
    Image* before = rtex->newImage();
    ASSERT_TRUE(isRed(before->getPixel(20, 15)));
    rtex->releaseBuffers();
    // The texture object outlives its GL texture: getTexture still returns it, with the name 0.
    // The image read earlier has pixels of its own and stays red.
    EXPECT_EQ(rtex->getTexture()->getName(), 0u);
    EXPECT_TRUE(isRed(before->getPixel(20, 15)));
    // Drawing into it or reading it back now is harmless and empty.
    rtex->beginWithClear(0, 0, 1, 1);
    rtex->end();
    // Reading back after the release still gives an image, not null, but with alpha 0: the clear
    // to opaque blue just above must leave no trace.
    EXPECT_EQ(rtex->newImage()->getPixel(20, 15).a, 0);
    // Two captures of the same scene in one frame are the same picture.
    Sprite* s = Sprite::createWithTexture(solidTexture(100, 60, Color4B(255, 0, 0, 255)));
    s->setPosition(100, 100);
    scene->addChild(s);
    frame();
    Image* one = captureScene(scene);
    Image* two = captureScene(scene);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(one->getDataLen(), two->getDataLen());
    EXPECT_EQ(std::memcmp(one->getData(), two->getData(), one->getDataLen()), 0);
    // Scene y counts from the bottom and image rows from the top, so the sprite's centre at y =
    // 100 is found in row 320 - 100 = 220.
    EXPECT_TRUE(isRed(one->getPixel(100, H - 100)));
}

TEST_F(RenderTest, BrokenOrMissingPicturesAreLoggedAndReplacedByNothing) {
    std::string junk = tempDir() + "/junk.png";
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before anything reads it.
    std::ofstream(junk) << "this is not a picture";
    EXPECT_EQ(Image::createWithFile(junk), nullptr);
    EXPECT_EQ(Image::createWithFile(tempDir() + "/none.png"), nullptr);
    // Other formats SDL_image could read are refused too: the game ships PNG and JPEG only.
    SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(bmp, nullptr);
    // The BMP gets a .png name, so the refusal has to come from the content and not from the
    // extension.
    const std::string bmpPath = tempDir() + "/other.png";
    ASSERT_EQ(SDL_SaveBMP(bmp, bmpPath.c_str()), 0);
    SDL_FreeSurface(bmp);
    EXPECT_EQ(Image::createWithFile(bmpPath), nullptr);
    EXPECT_EQ(TextureCache::getInstance()->addImage(junk), nullptr);
    // Where the image and cache calls above give null, a sprite is still created for a broken
    // file. It has no texture and zero size, and drawing it must not cost a draw call.
    Sprite* s = Sprite::create(junk);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getContentSize(), Size::ZERO);
    scene->addChild(s);
    frame();
    EXPECT_EQ(stats().drawCalls, 0u);
}

// A PNG whose chunk claims more bytes than the file holds is refused before
// libpng would read (and checksum) the missing gigabyte.
TEST_F(RenderTest, APngChunkLongerThanTheFileIsRefusedUpFront) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 4, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const std::string good = tempDir() + "/good.png";
    ASSERT_EQ(IMG_SavePNG(surface, good.c_str()), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 45u);
    RefPtr<Image> ok(Image::create());
    // The untouched bytes must decode first; only then can the refusal below be put down to the
    // one byte that is changed.
    EXPECT_TRUE(ok->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    // The chunk after IHDR (8 + 25 bytes in) now claims 1.2 GB.
    std::string bad = bytes;
    // A PNG chunk begins with its length in four bytes, highest first. Setting the top byte to
    // 0x4c makes the length at least 0x4c000000 = 1275068416, far beyond the end of this small
    // file.
    bad[33] = 0x4c;
    const std::string logPath = tempDir() + "/log.txt";
    setLogFile(logPath);
    RefPtr<Image> refused(Image::create());
    // The log is redirected around this one call, so the single line counted below stems from it
    // and not from the good picture decoded before.
    const bool decoded = refused->initWithImageData(reinterpret_cast<const unsigned char*>(bad.data()), bad.size());
    setLogFile("");
    EXPECT_FALSE(decoded);
    EXPECT_EQ(testsupport::countLogLines(logPath, "chunk runs past its end"), 1);
}

// A small file whose header claims a gigantic picture is refused from the
// header, before the decoder asks for gigabytes.
TEST_F(RenderTest, APictureClaimingMoreThanTheLargestSideIsRefusedFromItsHeader) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    const std::string path = tempDir() + "/small.jpg";
    ASSERT_EQ(IMG_SaveJPG(surface, path.c_str(), 90), 0);
    SDL_FreeSurface(surface);
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // FF C0 marks a baseline JPEG frame header. After the marker's 2 bytes come a 2-byte length
    // and 1 byte of precision, which puts the height at offset 5 and the width at offset 7.
    const size_t sof = bytes.find("\xFF\xC0");
    ASSERT_NE(sof, std::string::npos);
    for (size_t i : {sof + 5, sof + 7}) {  // height, then width: 60000
        // High byte first: 0xEA * 256 + 0x60 = 59904 + 96 = 60000.
        bytes[i] = static_cast<char>(0xEA);
        bytes[i + 1] = 0x60;
    }
    int w = 0, h = 0;
    // Reading the size succeeds even for this claim, as it only reports what the header says;
    // turning the size down is left to initWithImageData.
    ASSERT_TRUE(Image::readPictureSize(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), w, h));
    EXPECT_EQ(w, 60000);
    const std::string logPath = tempDir() + "/log.txt";
    setLogFile(logPath);
    RefPtr<Image> refused(Image::create());
    EXPECT_FALSE(refused->initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
    setLogFile("");
    EXPECT_EQ(testsupport::countLogLines(logPath, "60000x60000 is not one to decode"), 1);
}

TEST_F(RenderTest, TextureCacheKeysByResolvedPath) {
    std::string file = writePng(tempDir() + "/cached.png", 16, 8, [](int, int) { return Color4B(1, 2, 3, 255); });
    TextureCache* tc = TextureCache::getInstance();
    tc->removeAllTextures();
    Texture2D* t = tc->addImage(file);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 16);
    // The path is spelled differently but leads to the same file, so the same texture object must
    // come back and the count below must stay at 1.
    EXPECT_EQ(tc->addImage(tempDir() + "/./cached.png"), t);
    EXPECT_EQ(tc->getTextureForKey(file), t);
    EXPECT_EQ(tc->getTextureCount(), 1u);
    tc->removeTextureForKey(file);
    EXPECT_EQ(tc->getTextureForKey(file), nullptr);
    Texture2D* again = tc->addImage(file);
    ASSERT_NE(again, nullptr);
    tc->removeTexture(again);
    EXPECT_EQ(tc->getTextureCount(), 0u);
    tc->addImage(file);
    tc->removeAllTextures();
    EXPECT_EQ(tc->getTextureCount(), 0u);
}

TEST_F(RenderTest, AtlasFramesIncludingRotatedOnesShowTheirRegion) {
    // 64 x 32 atlas: a red 32x32 frame at the left; a 16 x 32 green frame
    // stored rotated (32 wide, 16 high) at the top right; blue below it.
    std::string png = writePng(tempDir() + "/atlas.png", 64, 32, [](int x, int y) {
        if (x < 32) return Color4B(255, 0, 0, 255);
        return y < 16 ? Color4B(0, 255, 0, 255) : Color4B(0, 0, 255, 255);
    });
    (void)png;
    // A rotated entry states its size before rotation: {16,32} at (32,0) takes up x 32 to 64 and y
    // 0 to 16 of the atlas. Read without the rotation it would cover x 32 to 48 and y 0 to 32,
    // whose lower half is blue, which the isBlue check further down would notice.
    std::ofstream(tempDir() + "/atlas.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>frames</key><dict>
  <key>red.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>
  <key>green.png</key><dict><key>frame</key><string>{{32,0},{16,32}}</string><key>offset</key><string>{0,0}</string>
    <key>rotated</key><true/><key>sourceSize</key><string>{16,32}</string></dict>
</dict>
<key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>atlas.png</string></dict>
</dict></plist>)";
    SpriteFrameCache* fc = SpriteFrameCache::getInstance();
    ASSERT_TRUE(fc->addSpriteFramesWithFile(tempDir() + "/atlas.plist"));
    ASSERT_NE(fc->getSpriteFrameByName("green.png"), nullptr);
    EXPECT_TRUE(fc->getSpriteFrameByName("green.png")->isRotated());
    Sprite* red = Sprite::createWithSpriteFrameName("red.png");
    Sprite* green = Sprite::createWithSpriteFrameName("green.png");
    ASSERT_NE(red, nullptr);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->getContentSize(), Size(16, 32));
    red->setScale(3);
    green->setScale(3);
    // At scale 3 the red frame is 96 x 96 and covers x 52 to 148, y 112 to 208; the green one is
    // 48 x 96 and covers x 276 to 324. The red and green rectangles measured below lie a few
    // pixels inside these edges.
    red->setPosition(100, 160);
    green->setPosition(300, 160);
    scene->addChild(red);
    scene->addChild(green);
    Image* img = frame();
    EXPECT_GT(measure(img, Rect(60, 120, 80, 80), isRed).coverage, 0.95);
    EXPECT_GT(measure(img, Rect(280, 120, 40, 80), isGreen).coverage, 0.95);
    EXPECT_LT(measure(img, Rect(250, 100, 100, 120), isBlue).coverage, 0.02);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);
    EXPECT_FALSE(fc->addSpriteFramesWithFile(tempDir() + "/junk.plist"));
    // The frame cache is shared, so its entries are dropped here to keep these names from reaching
    // other tests.
    fc->removeSpriteFrames();
}

TEST_F(RenderTest, FlippedSpritesMirrorTheirPicture) {
    // The condition runs first, so the file is written before addImage loads it; writePng returns
    // the path it was given, which is not empty here.
    RefPtr<Texture2D> t = writePng(tempDir() + "/halves.png", 40, 40, [](int x, int y) {
        (void)y;
        return x < 20 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    }).empty() ? nullptr : TextureCache::getInstance()->addImage(tempDir() + "/halves.png");
    ASSERT_TRUE(t);
    struct Case {
        bool flipX;
        bool leftRed;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        Sprite* s = Sprite::createWithTexture(t.get());
        s->setFlippedX(c.flipX);
        s->setScale(4);
        s->setPosition(240, 160);  // x 160..320
        scene->addChild(s);
        Region left = measure(frame(), Rect(170, 130, 60, 60), isRed);
        // One comparison serves both cases: unflipped, the left half must be almost wholly red;
        // flipped, it shows the green half, the coverage test is false and so is leftRed.
        EXPECT_EQ(left.coverage > 0.95, c.leftRed) << c.flipX;
        s->removeFromParent();
    }
}

TEST_F(RenderTest, AnimateShowsTheFramesInTurn) {
    RefPtr<Texture2D> red = solidTexture(20, 20, Color4B(255, 0, 0, 255));
    RefPtr<Texture2D> green = solidTexture(20, 20, Color4B(0, 255, 0, 255));
    // Two frames of 0.5 s make a pass of 1 s: red up to 0.5 s, green up to 1 s, then RepeatForever
    // starts again. The checks below fall at 6, 36 and 66 steps of 1/60 s, well away from the
    // changes.
    Animation* anim = Animation::createWithSpriteFrames(
        {SpriteFrame::createWithTexture(red.get(), Rect(0, 0, 20, 20)),
         SpriteFrame::createWithTexture(green.get(), Rect(0, 0, 20, 20))},
        0.5f);
    AnimationCache::getInstance()->addAnimation(anim, "test_blink");
    ASSERT_EQ(AnimationCache::getInstance()->getAnimation("test_blink"), anim);
    // The sprite starts out blue, a colour of neither frame, so red at the first check proves that
    // the animation has replaced its picture.
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, Color4B(0, 0, 255, 255)));
    s->setScale(4);
    s->setPosition(240, 160);
    scene->addChild(s);
    s->runAction(RepeatForever::create(Animate::create(AnimationCache::getInstance()->getAnimation("test_blink"))));
    EXPECT_GT(measure(frame(6), Rect(220, 140, 40, 40), isRed).coverage, 0.95);    // 0.1 s
    EXPECT_GT(measure(frame(30), Rect(220, 140, 40, 40), isGreen).coverage, 0.95); // 0.6 s
    EXPECT_GT(measure(frame(30), Rect(220, 140, 40, 40), isRed).coverage, 0.95);   // 1.1 s: looped
    AnimationCache::getInstance()->removeAnimation("test_blink");
    EXPECT_EQ(AnimationCache::getInstance()->getAnimation("test_blink"), nullptr);
}

TEST_F(RenderTest, ScreenshotsAreSavedWhenScenesSettleAndAtTheGivenTime) {
    AppOptions o;
    o.screenshotDir = tempDir() + "/shots";
    o.screenshotAt = 0.5;
    installScreenshots(o);
    scene->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    frame(40);  // 0.67 s
    Image* at = Image::createWithFile(o.screenshotDir + "/at_0.50s.png");
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->getWidth(), W);
    EXPECT_EQ(at->getHeight(), H);
    EXPECT_GT(measure(at, Rect(0, 0, W, H), isRed).coverage, 0.99);
    EXPECT_EQ(Image::createWithFile(o.screenshotDir + "/screen_001.png"), nullptr);  // not settled yet
    // This makes 80 frames, 1.33 s in all, by which time the scene must count as settled and its
    // picture be on disk.
    frame(40);
    ASSERT_NE(Image::createWithFile(o.screenshotDir + "/screen_001.png"), nullptr);
    Scene* next = Scene::create();
    next->setName("second");
    next->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Director::getInstance()->replaceScene(next);
    frame(90);
    // The scene's name is appended after the running number; the first scene was given no name,
    // hence plain screen_001.png above.
    Image* second = Image::createWithFile(o.screenshotDir + "/screen_002_second.png");
    ASSERT_NE(second, nullptr);
    EXPECT_GT(measure(second, Rect(0, 0, W, H), isBlue).coverage, 0.99);
}

TEST_F(RenderTest, StatsOverlayKeepsTheFramesFigures) {
    Director::getInstance()->setDisplayStats(true);
    Sprite* s = Sprite::createWithTexture(solidTexture(20, 20, Color4B(255, 0, 0, 255)));
    s->setPosition(100, 100);
    scene->addChild(s);
    Image* img = frame(2);
    // One sprite is one quad in one draw call. The overlay's text is drawn as well, as the
    // coverage check below shows, but must not be counted in these figures.
    EXPECT_EQ(stats().drawCalls, 1u);
    EXPECT_EQ(stats().quads, 1u);
    // The overlay's text is at the top left.
    EXPECT_GT(measure(img, Rect(0, H - 40, 200, 40), isBright).coverage, 0.01);
    Director::getInstance()->setDisplayStats(false);
}

TEST(RenderContextTest, OffscreenContextsComeAndGoRepeatedly) {
    // A picture and a label made in the first context are drawn in the later ones too.
    std::string file = writePng(tempDir() + "/kept.png", 16, 16, [](int, int) { return Color4B(255, 0, 0, 255); });
    // References held outside the loop keep the sprite and the label alive when the scene that
    // showed them goes away at the end of a round.
    RefPtr<Sprite> kept;
    RefPtr<Label> text;
    for (int round = 0; round < 3; ++round) {
        AppOptions o;
        o.headless = true;
        o.windowWidth = 64;
        o.windowHeight = 48;
        GLView* view = createGLViewForOptions(o);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isOpenGLReady()) << round;
        view->retain();
        Director* d = Director::getInstance();
        d->setOpenGLView(view);
        Scene* sc = Scene::create();
        sc->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
        if (!kept) {
            kept = Sprite::create(file);
            kept->setPosition(8, 8);
            text = Label::createWithSystemFont("WW", "DejaVu Sans", 16);
            text->setTextColor(Color4B(0, 0, 255, 255));
            text->setPosition(48, 24);
        }
        sc->addChild(kept.get());
        sc->addChild(text.get());
        d->runWithScene(sc);
        d->mainLoop(1.f / 60);
        Image* img = readViewPixels(view);
        ASSERT_NE(img, nullptr);
        EXPECT_TRUE(isGreen(img->getPixel(32, 24))) << round;
        // After the first round this sprite comes from a context that has since been torn down, so
        // red here shows that its picture outlived that context.
        EXPECT_TRUE(isRed(img->getPixel(8, 40))) << round;  // (8, 8) from the bottom
        EXPECT_GT(measure(img, text->getBoundingBox(), isBlue).coverage, 0.04) << round;
        // Both nodes leave the old scene before the reset, so they have no parent when the next
        // round adds them to a new one.
        kept->removeFromParent();
        text->removeFromParent();
        d->reset();
        destroyRenderingForView(view);
        d->setOpenGLView(nullptr);
        EXPECT_EQ(Renderer::current(), nullptr);
        view->release();
    }
}

TEST(RenderContextTest, NoRenderDecodesPicturesButNeverTouchesGL) {
    std::string file = writePng(tempDir() + "/nr.png", 30, 20, [](int, int) { return Color4B(9, 9, 9, 255); });
    AppOptions o;
    o.noRender = true;
    GLView* view = createGLViewForOptions(o);
    ASSERT_NE(view, nullptr);
    view->retain();
    EXPECT_FALSE(view->isOpenGLReady());
    EXPECT_EQ(Renderer::current(), nullptr);
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    EXPECT_FALSE(d->hasDrawFunction());
    Sprite* s = Sprite::create(file);
    // The file is still decoded, which gives the right size, while the texture name below stays 0
    // because there is no GL to create one.
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    EXPECT_EQ(s->getTexture()->getName(), 0u);
    Label* l = Label::createWithSystemFont("sizes still right", "DejaVu Sans", 20);
    EXPECT_GT(l->getContentSize().width, 50);
    RenderTexture* rtex = RenderTexture::create(10, 10);
    ASSERT_NE(rtex, nullptr);
    rtex->beginWithClear(1, 0, 0, 1);
    rtex->visitNode(s);
    rtex->end();
    // Clearing, drawing and ending were accepted without GL, and the image read back still has the
    // requested width.
    EXPECT_EQ(rtex->newImage()->getWidth(), 10);
    Scene* sc = Scene::create();
    sc->addChild(s);
    d->runWithScene(sc);
    d->mainLoop(1.f / 60);
    d->reset();
    destroyRenderingForView(view);
    d->setOpenGLView(nullptr);
    view->release();
    // The cache outlives the view, so entries made without GL are dropped before later tests run.
    TextureCache::getInstance()->removeAllTextures();
}

}  // namespace rt
