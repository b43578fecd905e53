#pragma once
// The director's draw function for GL views: one frame of the running
// scene into the view, the --stats overlay, then the swap.
namespace eng {

class Scene;
class GLView;

void drawSceneFrame(Scene* scene);
// Draws `scene` into the current target as the main frame would (screenshots).
void drawSceneInto(Scene* scene);
// Frees what the frame drawing keeps between frames (before the context goes).
void releaseFrameDrawer();

}  // namespace eng
