#pragma once
// At the debug level, a window run with mouse-look says where its aim is, so
// whoever moves the mouse from outside (a test, a script with xdotool) can
// check what the motion did and steer onto targets:
//
//   look: captured=1 paused=0 field=-12.0,30.5 sensitivity=1.00 shots=3 hits=2 kills=2 targets=120,-40 -300,22
//
// field is the map's offset from where the run began and targets are the
// live, shootable targets from the crosshair, both in window pixels, y down.
// A line is written whenever that changes, at most every kSampleSeconds.
#include <string>

namespace eng {
class GLView;
}
class GameLayerBase;

class LookReport {
public:
    // Samples the running scene from now on (once, however often it is called).
    static void install();
    // The report of `run` as `view` shows it now ("" without mouse-look).
    static std::string describe(GameLayerBase* run, const eng::GLView* view);

    static constexpr float kSampleSeconds = 0.05f;
};
