#pragma once
// The application object: owns the frame loop. The game derives from it
// (AppDelegate) and the entry point calls run().
#include <string>

#include "engine/base/Types.h"

namespace eng {

struct AppOptions {
    bool headless = false;      // EGL offscreen rendering
    bool noRender = false;      // no GL context at all
    std::string dataDir;        // writable folder override
    std::string language;       // en | zh | ja | zh_TW (the game applies it at boot)
    long seed = -1;             // -1: from time
    std::string mode;           // start a run directly
    int rank = -1;
    bool autoplay = false;
    bool tour = false;          // walk every screen and board, then quit
    long frames = -1;           // quit after N frames
    double seconds = -1;        // quit after S seconds of game time
    std::string screenshotDir;  // PNG of every settled screen
    double screenshotAt = -1;   // one PNG at this game time
    bool stats = false;
    int windowWidth = 1920, windowHeight = 1080;
    // The sides a window or offscreen frame may ask for: SDL opens no larger
    // window, and GL drivers commonly draw into no larger target (each view
    // still checks its own driver's limits).
    static constexpr int kMinWindowSide = 64, kMaxWindowSide = 16384;
    // A window (not headless) sized to fit the desktop instead of the size above.
    bool fitWindowToDesktop = false;
    bool fullscreen = false;
    std::string demo;           // engine demo scene name
    std::string resRoot;        // resource root override
    bool manualClock = false;   // step game time per frame (headless default)
};

class Application {
public:
    static Application* getInstance() { return s_instance; }
    Application();
    virtual ~Application();

    // Game hooks.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The frame loop of run() has ended; the scene is still there.
    virtual void applicationWillTerminate() {}

    // Creates the view for the options, calls applicationDidFinishLaunching
    // and loops until the director ends or the frame/time limit is reached.
    // Returns the process exit code.
    int run(const AppOptions& options);
    const AppOptions& getOptions() const { return _options; }
    // The status run() returns once its loop ends (0 unless set): a scripted
    // run that could not do its job says so to whoever started it.
    void setExitStatus(int status) { _exitStatus = status; }
    int getExitStatus() const { return _exitStatus; }
    // Sets up view, clock and folders without looping (tests).
    bool setUp(const AppOptions& options);
    void tearDown();

protected:
    AppOptions _options;
    int _exitStatus = 0;
    static Application* s_instance;
};

}  // namespace eng
