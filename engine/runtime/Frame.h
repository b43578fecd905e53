#pragma once
// The one per-frame sequence of the app, used by the program's loop and by
// whatever drives the app in-process (tests): a manual clock first advances
// by dt, then the view's input is read, the director runs its frame and the
// audio engine follows (unless the frame loop is stopped).
namespace eng {

void runFrame(float dt);

}  // namespace eng
