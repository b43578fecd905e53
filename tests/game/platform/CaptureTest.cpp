// The running scene captured for sharing, with a window whose pixels differ from the design size.
#include "engine/core/Layer.h"
#include "platform/DesktopHost.h"
#include "platform/PlatformUtil.h"
#include "support/GameTest.h"

namespace {

class CaptureTest : public gametest::GameGLTest {
protected:
    void SetUp() override {
        gametest::GameGLTest::SetUp();
        if (HasFatalFailure()) return;
        PlatformUtil::getInstance()->setHost(std::make_unique<DesktopHost>(""));
    }
};

}  // namespace

TEST_F(CaptureTest, WholeDesignAreaIsCaptured) {
    struct Row {
        float designW, designH;
    } rows[] = {{960, 540}, {1920, 1080}};
    for (const Row& r : rows) {
        view->setDesignResolutionSize(r.designW, r.designH, eng::ResolutionPolicy::EXACT_FIT);
        scene->removeAllChildren();
        scene->addChild(eng::LayerColor::create(eng::Color4B(255, 0, 0, 255), r.designW, r.designH));
        const std::string path = PlatformUtil::getInstance()->captrueRunningScene();
        ASSERT_FALSE(path.empty());
        eng::Image* image = eng::Image::createWithFile(path);
        ASSERT_NE(image, nullptr);
        const eng::Image& img = *image;
        EXPECT_EQ(img.getWidth(), static_cast<int>(r.designW)) << r.designW;
        EXPECT_EQ(img.getHeight(), static_cast<int>(r.designH)) << r.designW;
        // The far corner belongs to the scene, not to an empty border.
        const eng::Color4B corner = img.getPixel(img.getWidth() - 1, 0);
        EXPECT_GT(corner.r, 200) << r.designW;
        EXPECT_LT(corner.g, 60) << r.designW;
    }
}
