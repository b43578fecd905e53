// Frames larger than the GL driver draws into are refused before any GL
// storage is asked for; the run goes on without drawing.
#include <algorithm>
#include <climits>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/render/GL.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

using namespace eng;

namespace {

GLView* headlessView(int w, int h) {
    AppOptions o;
    o.headless = true;
    o.windowWidth = w;
    o.windowHeight = h;
    GLView* view = createGLViewForOptions(o);
    if (view) view->retain();
    return view;
}

void close(GLView* view) {
    destroyRenderingForView(view);
    view->release();
}

TEST(FrameSizeTest, AFrameBeyondTheDriversLimitsIsRefusedWithItsLimits) {
    const TempDir dir("veyrant-frame-size");
    const std::string logPath = dir / "log.txt";
    setLogFile(logPath);
    GLView* probe = headlessView(64, 64);
    ASSERT_NE(probe, nullptr);
    ASSERT_TRUE(probe->isOpenGLReady());
    GLint texture = 0, viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    close(probe);
    ASSERT_GT(texture, 0);
    const int maxSide = std::min({texture, viewport[0], viewport[1]});

    struct Case {
        int w, h;
    };
    // 2^30 used to smash the driver's stack.
    const Case cases[] = {{maxSide + 1, 64}, {64, maxSide + 1}, {1 << 30, 64}, {64, 1 << 30}, {INT_MAX, INT_MAX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const int before = testsupport::countLogLines(logPath, "beyond what the GL driver draws into");
        GLView* view = headlessView(c.w, c.h);
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->isOpenGLReady());
        EXPECT_EQ(testsupport::countLogLines(logPath, "beyond what the GL driver draws into"), before + 1);
        close(view);
    }
    // A frame at the limit is still drawn into.
    GLView* edge = headlessView(maxSide, 64);
    ASSERT_NE(edge, nullptr);
    EXPECT_TRUE(edge->isOpenGLReady());
    close(edge);
    setLogFile("");
}

}  // namespace
