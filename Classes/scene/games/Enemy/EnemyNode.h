#pragma once
// One round target: rings scored from the bullseye out, hit points, a life
// cycle of pop-in, wait, red countdown ring and, when the ring runs out, a
// skull that fires four bullets at the player. A decoy cannot be hit and
// never attacks; it fades out when its ring runs out.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "run/RunRules.h"
#include "view/GLNode.h"

class GLSPrite;
class EnemyCreator;
namespace eng {
class ProgressTimer;
class Sprite;
}

class EnemyNode : public GLNode {
public:
    using DeadFunc = std::function<void(EnemyNode*)>;

    // A new target of kind 1..6, not yet placed.
    static EnemyNode* create(int kind, bool interference);
    ~EnemyNode() override;

    virtual void setDeadFunc(const DeadFunc& f) { deadFunc = f; }
    // The target no longer counts as live (killed, attacking, gone).
    virtual bool getDead() const { return isDead; }
    // The countdown ring has been shown.
    virtual bool getDanger() const { return danger; }

    // Starts the life cycle. waitTime <= 0: pop in and stay until shot.
    // Times in seconds.
    void runEnemyAction(float waitTime, float countdownTime);
    // Back and forth by `offset` (points), `duration` seconds each way, for ever.
    void runMoveAction(float duration, const eng::Vec2& offset);

    // The hit test with a shot at `shotPoint` (world coordinates): whether a
    // ring was hit, which one, a bullseye (shown on every hit of a kind above
    // 1), and whether it took the last hit point (the target then explodes).
    ShotOutcome shootedByGun(const eng::Vec2& shotPoint);
    // What a target tells its run: how long after its birth (ms) it
    // exploded, shot or not, and its attack beginning and landing.
    struct Hooks {
        std::function<void(int elapsedMs)> blasted;
        std::function<void()> attackStarted;
        std::function<void()> attackLanded;
    };
    void setHooks(const Hooks& h) { hooks = h; }
    // A paused run: the time it stood still is not the player's reaction time.
    void shiftBornTime(int ms) { bornTime += ms; }

    void addHP(int n);
    void refreshHPUI();
    // The picture's displayed size times this node's own scale.
    eng::Size getEnemySize() const;
    // New picture, same displayed width.
    void changeCircleTexture(const std::string& name);
    // Explodes and goes.
    void blast(bool bullseye);
    // Goes without an explosion: leaves the spawner's list and its parent,
    // then the dead callback runs.
    void dead();
    // Freezes the pop-in and the life cycle so no attack follows; the
    // countdown ring and any movement of this node go on.
    void stopAttacking();
    void showExpandCircle(bool bullseye);

    // Ring rates (fraction of the radius) and scores of slots 0..4, innermost
    // first, for this target's kind. Empty lists for a kind outside 1..6.
    void getRadiusRateAndScore(std::vector<float>& rates, std::vector<int>& scores) const;
    static void getRadiusRateAndScore(int kind, std::vector<float>& rates, std::vector<int>& scores);

    int getHp() const { return hp; }
    int getKind() const { return kind; }
    bool isInterference() const { return interference; }
    int getInterferenceVariant() const { return interferenceVariant; }
    bool getCanBeShot() const { return canBeShot; }
    GLSPrite* getPicture() const { return picture; }
    eng::ProgressTimer* getCountdownRing() const { return countdownRing; }
    const std::vector<eng::Sprite*>& getHpMarkers() const { return hpMarkers; }

    // The spawner that made this target; used to leave its list when no
    // session is running. Set by EnemyCreator, cleared when it goes.
    void setOwnerCreator(EnemyCreator* c) { ownerCreator = c; }
    EnemyCreator* getOwnerCreator() const { return ownerCreator; }

    // Inner ring tolerance in points: a shot just outside the bullseye still counts.
    static constexpr float kInnerTolerance = RunRules::kInnerTolerance;

protected:
    bool initEnemy(int kind, bool interference);
    void showCountdownRing(float countdownTime);
    void startAttack();
    void fire();

    int hp = 1;
    int maxHp = 4;
    std::vector<eng::Sprite*> hpMarkers;  // children; the scene graph owns them
    int kind = 1;
    bool interference = false;
    int interferenceVariant = 1;
    bool canBeShot = true;
    bool isDead = false;
    bool danger = false;
    GLSPrite* picture = nullptr;              // child, z 1
    eng::ProgressTimer* countdownRing = nullptr;  // child once shown
    DeadFunc deadFunc;
    Hooks hooks;
    int bornTime = 0;
    // Not retained: the spawner retains its targets and clears this in its destructor.
    EnemyCreator* ownerCreator = nullptr;
    bool gone = false;
};
