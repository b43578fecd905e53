#pragma once
// The --screenshot-dir / --screenshot-at service of the app.
namespace eng {

struct AppOptions;

// With --screenshot-dir, saves "screen_NNN[_name].png" once each new scene
// has been shown for SCREENSHOT_SETTLE_SECONDS of game time; with
// --screenshot-at S, saves "at_S.SSs.png" (in the screenshot folder, else
// the current folder) at that game time. Uses an after-draw hook; does
// nothing without a GL view.
void installScreenshots(const AppOptions& options);
constexpr double SCREENSHOT_SETTLE_SECONDS = 1.2;

}  // namespace eng
