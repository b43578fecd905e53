/*
 * Draws one frame of a scene with the director's renderer, then swaps the view's buffers. The
 * scene is flushed before the optional statistics label is visited, so the label lands on top and
 * goes out in a flush of its own. The label and its two counters are file statics that last until
 * they are released.
 */
#include "engine/render/FrameDrawer.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/core/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {
// The --stats overlay, kept across frames.
RefPtr<Label> s_statsLabel;
// Large enough that the first frame passes the 0.25 second test and fills the label, which is
// created with empty text.
double s_statsAge = 1e9;
uint64_t s_statsFrames = 0;

void drawStats(Renderer* r, GLView* view) {
    Director* d = Director::getInstance();
    const RenderStats& st = r->getLastFrameStats();
    s_statsAge += d->getDeltaTime();
    ++s_statsFrames;
    if (!s_statsLabel) {
        s_statsLabel = Label::createWithSystemFont("", "DejaVu Sans Mono", 22);
        s_statsLabel->enableOutline(Color4B(0, 0, 0, 255), 2);
        s_statsLabel->setAnchorPoint(Vec2(0, 1));
    }
    if (s_statsAge >= 0.25) {
        s_statsAge = 0;
        char text[128];
        float dt = d->getDeltaTime();
        std::snprintf(text, sizeof(text), "draw calls %u  quads %u  %.0f fps", st.drawCalls, st.quads,
                      dt > 0 ? 1.0 / dt : 0.0);
        s_statsLabel->setString(text);
    }
    // The remainder is 1 at frames 1, 301, 601 and so on, so the very first frame is logged too.
    if (s_statsFrames % 300 == 1) log("stats: draw calls %u, quads %u", st.drawCalls, st.quads);
    Vec2 origin = view->getVisibleOrigin();
    Size vis = view->getVisibleSize();
    // The anchor is the top left corner: with origin (0, 0) and height 720 it sits at (8, 712).
    s_statsLabel->setPosition(origin.x + 8, origin.y + vis.height - 8);
    s_statsLabel->visit(r, AffineTransform::IDENTITY, 0);
    r->render(false);
}
}  // namespace

void drawSceneFrame(Scene* scene) {
    Director* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    Renderer* r = d->getRenderer();
    if (!view || !r || !view->isOpenGLReady() || !scene) return;
    r->beginFrame(view);
    scene->visit(r, AffineTransform::IDENTITY, 0);
    r->render();
    if (d->isDisplayStats()) drawStats(r, view);
    view->swapBuffers();
}

void drawSceneInto(Scene* scene) {
    Renderer* r = Director::getInstance()->getRenderer();
    if (!r || !scene) return;
    scene->visit(r, AffineTransform::IDENTITY, 0);
}

void releaseFrameDrawer() {
    s_statsLabel.reset();
    s_statsAge = 1e9;
    s_statsFrames = 0;
}

}  // namespace eng
