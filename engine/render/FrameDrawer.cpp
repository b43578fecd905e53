#include "render/FrameDrawer.h"

#include "core/Director.h"
#include "core/GLView.h"
#include "core/Scene.h"
#include "render/Renderer.h"

namespace eng {

void drawSceneFrame(Scene* scene) {
    Director* d = Director::getInstance();
    GLView* view = d->getOpenGLView();
    Renderer* r = d->getRenderer();
    if (!view || !r || !view->isOpenGLReady() || !scene) return;
    r->beginFrame(view);
    scene->visit(r, AffineTransform::IDENTITY, 0);
    r->render();
    view->swapBuffers();
}

void drawSceneInto(Scene* scene) {
    Renderer* r = Director::getInstance()->getRenderer();
    if (!r || !scene) return;
    scene->visit(r, AffineTransform::IDENTITY, 0);
}

void releaseFrameDrawer() {}

}  // namespace eng
