#include "platform/ViewFactory.h"

#include "base/Log.h"
#include "core/GLView.h"
#include "platform/Application.h"

namespace eng {

// Until the GL views land every mode runs without drawing.
GLView* createGLViewForOptions(const AppOptions& options) {
    if (!options.noRender) log("rendering is not available in this build; running without drawing");
    return GLViewNull::create(options.windowWidth, options.windowHeight);
}

void destroyRenderingForView(GLView* view) { (void)view; }

}  // namespace eng
