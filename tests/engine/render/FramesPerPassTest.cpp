// An offscreen view hands its frames to the driver a few at a time; however
// many, every frame is drawn and read back as it was drawn.
#include <cstdlib>
#include <string>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "engine/runtime/GLViewOffscreen.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

// Gives a new 64 by 32 headless view with a reference held for the caller, or null if the created
// view is no offscreen one. Each view got here is given back through close().
GLViewOffscreen* offscreenView() {
    AppOptions o;
    o.headless = true;
    o.windowWidth = 64;
    o.windowHeight = 32;
    auto* view = dynamic_cast<GLViewOffscreen*>(createGLViewForOptions(o));
    if (view) view->retain();
    return view;
}

void close(GLView* view) {
    // Rendering goes first, while the view it belongs to is still held; the release then gives up
    // the reference taken in offscreenView().
    destroyRenderingForView(view);
    view->release();
}

TEST(FramesPerPassTest, EveryFrameIsReadBackWhateverTheFramesPerPass) {
    struct Case {
        int asked, kept;
    };
    // Values outside 1 to 16 are brought to the nearer end: -3 becomes 1 and 1000 becomes 16.
    const Case cases[] = {{1, 1}, {2, 2}, {4, 4}, {16, 16}, {0, 1}, {-3, 1}, {17, 16}, {1000, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE("asked " + std::to_string(c.asked));
        GLViewOffscreen* view = offscreenView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isOpenGLReady());
        EXPECT_EQ(view->getFramesPerPass(), OffscreenFrame::kDefaultFramesPerPass);
        view->setFramesPerPass(c.asked);
        EXPECT_EQ(view->getFramesPerPass(), c.kept);
        constexpr int kFrames = 40;
        for (int f = 0; f < kFrames; ++f) {
            view->makeCurrent();
            // A colour of its own per frame.
            const int red = 40 + 5 * f;
            glClearColor(static_cast<float>(red) / 255.f, 0.f, 1.f, 1.f);
            glClear(GL_COLOR_BUFFER_BIT);
            view->swapBuffers();
            // Only full passes count, hence the integer division: with 4 kept, frame 2 still gives
            // 0 and frame 3 gives 1. Reading pixels in mid-pass must not change the count.
            EXPECT_EQ(view->getPassCount(), (f + 1) / c.kept) << "frame " << f;
            // Reads at 0, 3, 6 and 9 fall on each place within a pass of 4, so early and late
            // frames are both looked at.
            if (f % 3 != 0) continue;
            Image* img = readViewPixels(view);
            ASSERT_NE(img, nullptr);
            const Color4B px = img->getPixel(10, 10);
            EXPECT_NEAR(px.r, red, 1) << "frame " << f;
            EXPECT_EQ(px.b, 255) << "frame " << f;
        }
        close(view);
    }
}

TEST(FramesPerPassTest, TheEnvironmentSetsANewViewsFramesPerPass) {
    const TempDir dir("veyrant-frames-per-pass");
    const std::string logPath = dir / "log.txt";
    setLogFile(logPath);
    struct Case {
        const char* value;
        int kept;
        bool logged;
    };
    const int standard = OffscreenFrame::kDefaultFramesPerPass;
    // A number out of range is refused here, not clamped: 17 gives the default and one log line,
    // where setFramesPerPass(17) gives 16. Trailing letters, as in 4x, spoil the whole value.
    const Case cases[] = {{"4", 4, false},         {"1", 1, false},         {"16", 16, false},
                          {"0", standard, true},   {"17", standard, true},  {"-2", standard, true},
                          {"four", standard, true}, {"4x", standard, true}, {"", standard, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.value + "'");
        setenv("VEYRANT_FRAMES_PER_PASS", c.value, 1);
        // The cases share one log file, so only its growth during this case tells anything.
        const int before = testsupport::countLogLines(logPath, "VEYRANT_FRAMES_PER_PASS");
        GLViewOffscreen* view = offscreenView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->getFramesPerPass(), c.kept);
        EXPECT_EQ(testsupport::countLogLines(logPath, "VEYRANT_FRAMES_PER_PASS"), before + (c.logged ? 1 : 0));
        close(view);
    }
    // From here the default must apply again, and later tests in this process find no leftover
    // value.
    unsetenv("VEYRANT_FRAMES_PER_PASS");
    GLViewOffscreen* view = offscreenView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFramesPerPass(), standard);
    close(view);
    setLogFile("");
}

}  // namespace
