#pragma once
// The run's spawner: owns the list of the run's targets and places new ones.
// The session adds it to the play map, so its coordinates are map
// coordinates. Each mode has its own subclass (createEnemyCreator).
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/Node.h"
#include "data/EnemyModeType.h"
#include "scene/games/Enemy/EnemyNode.h"

class GameMap;

class EnemyCreator : public eng::Node {
public:
    using EnemyList = std::vector<eng::RefPtr<EnemyNode>>;

    // The spawner of the mode; an unknown value gives the basic drill's.
    static EnemyCreator* createEnemyCreator(EnemyModeType type);
    ~EnemyCreator() override;

    // Begins spawning (each mode's own rules).
    virtual void startCreateEnemy() {}
    // No target is created while stopped; the timed spawners end their chains.
    virtual void stopCreateEnemy();
    // After an attack: spawning resumes, centred on the middle of the window.
    virtual void resumeCreateEnemy();
    // A copy of the targets in creation order (oldest first), holding its own
    // references so the caller can walk it while targets go.
    virtual EnemyList getEnemyNodes() const { return enemyNodes; }

    // A new target at `point` (spawner coordinates), of the current rank's
    // kind, added to this spawner and the list; null while stopped. No action
    // is started.
    EnemyNode* createEnemyWithPoint(const eng::Vec2& point, bool interference);
    // A random point 250..500 (times the kind's distance rate) from the last
    // spawn point, preferring points on screen and clear of live targets;
    // always inside the play map's active area.
    eng::Vec2 createPointNearAim();
    EnemyNode* createEnemyNearAim(bool interference);
    // A shot at `worldPoint` against the targets, newest first (a newer
    // target is drawn over an older one): the target hit, if any, and how.
    struct HitResult {
        eng::RefPtr<EnemyNode> target;
        ShotOutcome outcome;
    };
    HitResult shootAt(const eng::Vec2& worldPoint);
    // Given to every target made from now on.
    void setTargetHooks(const EnemyNode::Hooks& h) { targetHooks = h; }
    // The play map of the run (placement asks it); else the parent when that is a map.
    void setGameMap(GameMap* map) { gameMap = map; }

    // Whether a live target lies within its half width + gap of `point`.
    bool isIntersectOtherEnemys(const eng::Vec2& point, float gap) const;
    int getCurrentEnemyCount() const;
    // Drops the target from the list (nothing if absent).
    void removeEnemy(EnemyNode* enemy);
    // Every live target stops its life cycle (no attack follows).
    void stopAllEnemysAttacking();
    // Every live target explodes; an attacking one finishes its attack.
    void blastAllEnemys();
    // Every live target goes at once.
    void removeAllEnemys();

    bool isStopped() const { return stopped; }
    // Targets (or rounds) the spawner has made since it started; what counts
    // as one is each mode's own.
    int getSpawnCount() const { return spawnCount; }
    const eng::Vec2& getLastSpawnPoint() const { return lastSpawnPoint; }

    // The play map the placement asks: the run's, else this spawner's
    // parent when that is a map; null when there is none (every point is accepted).
    GameMap* findGameMap() const;

    // Margin of the on-screen rectangle and the placement distances, in points.
    static constexpr float kScreenMargin = 80.f;
    static constexpr float kMinDistance = 250.f;
    static constexpr float kMaxDistance = 500.f;
    static constexpr float kClearGap = 120.f;

protected:
    // The key of the one-shot call that makes the next target: scheduling it
    // again replaces a pending one, so there is only ever one chain.
    static constexpr const char* kNextEnemyTimerKey = "createNextEnemy";

    bool init() override;
    // The window centre in this spawner's coordinates.
    eng::Vec2 windowCentreInSpawner() const;
    // Current rank, 1..6.
    static int currentRank();

    EnemyList enemyNodes;
    bool stopped = false;
    int spawnCount = 0;
    eng::Vec2 lastSpawnPoint;
    EnemyNode::Hooks targetHooks;
    // Not retained: the run's map holds this spawner.
    GameMap* gameMap = nullptr;
};
