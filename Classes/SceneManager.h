#pragma once
#include <memory>
// The single list of screens and the switch between them, the design
// resolution that follows the window's shape, and the ordered resource
// folders (style folder first, language folder last).

#include "util/Singleton.h"

namespace eng {
class Layer;
}

enum SceneType {
    Test = 0,
    Loading = 1,
    Home = 2,
    Game = 3,
    GameOver = 4,
    TrainingGameOver = 5,
    TrainingMode = 6,
};

enum DesignResolutionType {
    // Design width 1920, height follows the window.
    FixedWidth = 0,
    // Design height 1080, width follows the window.
    FixedHeight = 1,
};

class SceneManager : public Singleton<SceneManager> {
public:
    virtual SceneType getSceneType() { return sceneType; }
    virtual SceneType getPreSceneType() { return preSceneType; }

    // New physics scene with the layer of that type, replacing the running
    // one at once.
    void gotoScene(SceneType type);
    // Language table, animations, sound effects, stored settings.
    void loadResource();
    // The initialised layer of that type (autoreleased), or nullptr for an
    // unknown type or a failed initialisation.
    eng::Layer* getLayer(SceneType type);

    // "home", "game", "training_mode"...: the running scene's name, so
    // screenshots and logs say which screen they show.
    static const char* sceneTypeName(SceneType type);

    void changeDesignResolution(DesignResolutionType type);
    // FixedHeight for windows wider than 16:9, FixedWidth otherwise.
    void adaptScreen();
    // Drops cached textures and frames and rebuilds the folder list from the
    // stored night flag and the language.
    void resetSearchPaths();
    // The window changed size: screens are rebuilt for the new shape; a run,
    // a result screen and a screen with a board open keep their layout, drawn
    // whole inside the new window, until the next switch.
    void onWindowResized();

    virtual ~SceneManager() = default;

private:
    // Made on first use: sets the search paths and asks the platform
    // bridge for the server data.
    SceneManager();
    friend class Singleton<SceneManager>;
    // Builds the screen of `type` and puts it on stage; false when it cannot be made.
    bool showScene(SceneType type);

    SceneType sceneType = Loading;
    SceneType preSceneType = Loading;
};
