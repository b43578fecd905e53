#pragma once
// The switch between screens (built from the registry of screens), the
// design resolution that follows the window's shape, and the ordered
// resource folders (style folder first, language folder last).
#include <memory>

#include "scene/SceneRegistry.h"
#include "scene/SceneRouter.h"

#include "util/Singleton.h"

namespace eng {
class Layer;
}

enum DesignResolutionType {
    // Design width 1920, height follows the window.
    FixedWidth = 0,
    // Design height 1080, width follows the window.
    FixedHeight = 1,
};

class SceneManager : public SceneRouter, public Singleton<SceneManager> {
public:
    SceneType getSceneType() const override { return sceneType; }
    SceneType getPreSceneType() const override { return preSceneType; }

    // New physics scene with the layer of that type, replacing the running
    // one at once.
    void gotoScene(SceneType type) override;
    // Language table, animations, sound effects, stored settings.
    void loadResource() override;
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
    void resetSearchPaths() override;
    // The window changed size: screens are rebuilt for the new shape; a run,
    // a result screen and a screen with a board open keep their layout, drawn
    // whole inside the new window, until the next switch.
    void onWindowResized();

    ~SceneManager() override = default;

private:
    // Made on first use: sets the search paths and asks the platform
    // bridge for the server data.
    SceneManager();
    friend class Singleton<SceneManager>;
    // Builds the screen of `type` and puts it on stage; false when it cannot be made.
    bool showScene(SceneType type);

    SceneRegistry screens;
    SceneType sceneType = Loading;
    SceneType preSceneType = Loading;
};
