#pragma once
// The auto-player: picks the attacking target, else the one nearest the
// crosshair (decoys, which cannot be hit, are left alone), swings the map
// onto a random point inside it at 1200 units per second, fires, waits a
// human-like moment and goes again. It leaves the sensitivity test, which
// has no end of its own, after kSensitivityTestSeconds. Used by headless runs,
// screenshots and benchmarks.
#include "engine/core/Node.h"

class AimNode;
class EnemyCreator;
class GameMap;

class AIPlayer : public eng::Node {
public:
    // What the auto-player needs of its run.
    class Context {
    public:
        virtual ~Context() = default;
        virtual GameMap* getGameMap() = 0;
        virtual EnemyCreator* getEnemyCreator() = 0;
        virtual AimNode* getAimNode() = 0;
        // The run has no end of its own: leave it with its figures.
        virtual void leaveAsAutoPlayer() = 0;
        // Off the stage the run is over for the auto-player.
        virtual bool isOnStage() const = 0;
    };

    static AIPlayer* create(Context* context);
    bool init() override;

    void start();

    static constexpr float kSwingSpeed = 1200.f;
    // Targets this far or farther from the crosshair are never chosen.
    static constexpr float kMaxDistance = 10000.f;
    // Seconds of game time the auto-player spends in the sensitivity test.
    static constexpr float kSensitivityTestSeconds = 30.f;

private:
    void step();

    Context* context = nullptr;
};
