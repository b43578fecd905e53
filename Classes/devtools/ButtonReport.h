#pragma once
// At the debug level, a window run says where the buttons of a settled
// screen are, in window pixels, so whoever drives the window from outside
// (a test, a script with xdotool) clicks them without redoing the layout:
//
//   buttons on home (960x540): btn_playmode.png@480,355 btn_trainmode.png@130,437 ...
//
// With a board open only the board's buttons are listed (it takes every
// touch). A line is written once the visible, enabled buttons have kept their places
// for kStableSeconds with input open, and again whenever that set changes.
#include <string>

namespace eng {
class GLView;
class Scene;
}

class ButtonReport {
public:
    // Samples the running scene from now on (once, however often it is called).
    static void install();
    // The report of `scene` as `view` shows it now ("" without buttons).
    static std::string describe(eng::Scene* scene, const eng::GLView* view);

    static constexpr float kStableSeconds = 0.25f;
};
