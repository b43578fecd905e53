#pragma once
// Boots an application in-process the way the binary does (temp data folder,
// language, seed, manual clock, offscreen or no rendering) and drives it like
// a player: taps and drags as mouse events, keys, tilt, game time, screenshots.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Application.h"

namespace eng {
class Image;
}
class TempDir;

class AppHarness {
public:
    struct Options {
        std::string language = "en";
        long seed = 1;
        bool render = true;  // offscreen GL; false: no drawing at all
        int width = 1920, height = 1080;
        std::string dataDir;  // empty: a fresh temp folder, removed afterwards
        // Last word on the launch options (a run asked for, a replay's own).
        std::function<void(eng::AppOptions&)> adjust;
    };

    AppHarness();
    explicit AppHarness(const Options& options);
    ~AppHarness();
    AppHarness(const AppHarness&) = delete;
    AppHarness& operator=(const AppHarness&) = delete;

    // Starts `app` (which the harness then owns). False when set-up or the
    // app's launch fails.
    bool boot(std::unique_ptr<eng::Application> app);
    void shutdown();

    // Runs frames of 1/60 s of game time until `seconds` have passed.
    void advance(double seconds);
    void frames(int n);

    // Design points, y up; sent as left-mouse events through the SDL input path.
    void tap(const eng::Vec2& at);
    void press(const eng::Vec2& at);
    void moveTo(const eng::Vec2& to);
    void release(const eng::Vec2& at);
    void drag(const eng::Vec2& from, const eng::Vec2& to, int steps = 10);
    // The mouse pointer moving there with no button held (a desktop's hover).
    void hover(const eng::Vec2& at);
    // The mouse wheel turned with the pointer there: `notches` > 0 away from the player (up).
    void wheel(const eng::Vec2& at, int notches);
    // SDL key code, pressed then released (Escape is the back key), with
    // modifiers held (KMOD_SHIFT...).
    void key(int sdlKey, int mods = 0);
    // An acceleration reading in g, delivered to the game's listeners.
    void tilt(float x, float y, float z);

    // The running scene as drawn now (autoreleased); null without rendering.
    eng::Image* screenshot();
    bool saveScreenshot(const std::string& path);

    eng::Scene* scene() const;
    // The first child of the running scene that is a T (a screen or a board), or null.
    template <class T>
    T* find() const {
        return firstChildOf<T>(scene());
    }
    // The first child of `parent` that is a T, or null (also for no parent).
    template <class T>
    static T* firstChildOf(eng::Node* parent) {
        if (!parent) return nullptr;
        for (eng::Node* n : parent->getChildren())
            if (auto* t = dynamic_cast<T*>(n)) return t;
        return nullptr;
    }
    // Steps game time until `done` holds; false when `seconds` pass first.
    bool waitFor(const std::function<bool()>& done, double seconds);
    // A tap on the centre of a node (its position in its parent), through the window's input path.
    void tapNode(eng::Node* node);
    const std::string& dataDir() const { return _dataDir; }
    eng::Application* app() const { return _app.get(); }

private:
    eng::Vec2 toWindow(const eng::Vec2& design) const;
    void mouse(int type, const eng::Vec2& at);
    Options _options;
    std::string _dataDir;
    std::unique_ptr<TempDir> _ownDataDir;
    std::unique_ptr<eng::Application> _app;
    bool _running = false;
};
