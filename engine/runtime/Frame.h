#pragma once
// The one per-frame sequence of the app, used by the program's loop and by
// whatever drives the app in-process (tests): the frame's length is settled
// (the frame-time source may replace it), a manual clock advances by it, the
// view's input is read, the director runs its frame and the audio engine
// follows (unless the frame loop is stopped).
#include <functional>

namespace eng {

// Returns the dt the frame used.
float runFrame(float dt);

// Asked for every frame's length with the one the loop measured (or the
// fixed step); what it returns is the frame's dt. Null: the measured one.
// A recorder notes each frame's length here, a player hands back the
// recorded ones.
using FrameTimeSource = std::function<float(float measured)>;
void setFrameTimeSource(FrameTimeSource source);

}  // namespace eng
