#pragma once
// The screens by type, and what a screen may ask of the switch between them.
// SceneManager implements the router; screens reach it through sceneRouter()
// and never see the manager, which in turn builds them through the registry.

enum SceneType {
    Test = 0,
    Loading = 1,
    Home = 2,
    Game = 3,
    GameOver = 4,
    TrainingGameOver = 5,
    TrainingMode = 6,
};

// Every type once, in the enum's order.
constexpr SceneType kSceneTypes[] = {Test, Loading, Home, Game, GameOver, TrainingGameOver, TrainingMode};
constexpr int kSceneTypeCount = static_cast<int>(sizeof(kSceneTypes) / sizeof(kSceneTypes[0]));

class SceneRouter {
public:
    virtual ~SceneRouter() = default;

    // New scene with the screen of that type, replacing the running one at
    // once. A type without a screen is refused with a log line; the current
    // screen stays.
    virtual void gotoScene(SceneType type) = 0;
    virtual SceneType getSceneType() const = 0;
    // The screen shown before the current one.
    virtual SceneType getPreSceneType() const = 0;
    // Rebuilds the folder list from the stored night flag and the language.
    virtual void resetSearchPaths() = 0;
    // Language table, animations, sound effects, stored settings.
    virtual void loadResource() = 0;
};

// The router screens switch through; made on first use.
SceneRouter* sceneRouter();
