#pragma once
// The auto-player: picks the attacking target, else the one nearest the
// crosshair (decoys, which cannot be hit, are left alone), swings the map
// onto a random point inside it at 1200 units per second, fires, waits a
// human-like moment and goes again. It leaves the sensitivity test, which
// has no end of its own, after kSensitivityTestSeconds. Used by headless runs,
// screenshots and benchmarks.
//
// In the sensitivity finder only, its swing depends on the sensitivity the run
// aims with (s), as a player's flick does: it covers (1 + e) of the way to its
// point, e = kOvershootPerLog x ln(s / kPreferredSensitivity), kept within
// +-kMaxAimError, and the swing takes (1 + kSettlePerError x |e|) times as
// long (a hand that does not trust the speed slows down). Above its preferred
// sensitivity it overshoots, below it falls short, by more the further s is
// from it; a miss is followed by another swing from where it landed. Every
// other mode aims as above, unchanged.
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
        // The sensitivity the run's input applies now (0: none).
        virtual float getAimSensitivity() { return 0.f; }
    };

    static AIPlayer* create(Context* context);
    bool init() override;

    void start();

    static constexpr float kSwingSpeed = 1200.f;
    // Targets this far or farther from the crosshair are never chosen.
    static constexpr float kMaxDistance = 10000.f;
    // Seconds of game time the auto-player spends in the sensitivity test.
    static constexpr float kSensitivityTestSeconds = 30.f;
    // The finder's aim error (see above).
    static constexpr float kPreferredSensitivity = 1.6f;
    static constexpr float kOvershootPerLog = 0.5f;
    static constexpr float kMaxAimError = 0.9f;
    static constexpr float kSettlePerError = 3.f;
    // e for sensitivity s; 0 for s not positive.
    static float finderAimError(float sensitivity);

private:
    void step();

    Context* context = nullptr;
};
