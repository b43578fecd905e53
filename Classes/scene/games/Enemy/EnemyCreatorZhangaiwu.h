#pragma once
// Obstacle drill: every few seconds (up to four groups) a block appears near
// the crosshair with targets hidden behind it that peek out and back. The car
// sweep drill puts three targets on a car that drives around the map.
#include <map>
#include <string>
#include <vector>

#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/ObstacleSprite.h"

struct EnemyInfo {
    int count = 0;
    float waitTime = 0;   // seconds
    float speed = 0;      // points per second
    float distance = 0;   // points
    // One per target; each character a direction 0..3 in steps of 90 degrees.
    std::vector<std::string> movePatterns;
};

class EnemyCreatorZhangaiwu : public EnemyCreator {
public:
    static EnemyCreatorZhangaiwu* create();
    void startCreateEnemy() override;
    virtual EnemyInfo createEnemyInfo();

    int getGroupCount() const { return groupCount; }
    ObstacleType getObstacleType() const { return obstacleType; }
    eng::Node* getObstacleLayer() const { return obstacleLayer; }
    // The obstacle a target hides behind, or null.
    ObstacleSprite* getObstacleOf(EnemyNode* target) const;

    static constexpr float kGroupInterval = 5.f;
    static constexpr float kFirstGroupDelay = 1.f;

protected:
    bool init() override;
    // One group; the obstacle made, or null when none was (full or stopped).
    ObstacleSprite* createGroup();
    // Calls createGroup every `interval` seconds after kFirstGroupDelay.
    void startTicks(float interval);
    // Each group the ticks made, right after it was made.
    virtual void onGroupCreated(ObstacleSprite*) {}

    int groupCount = 0;
    int maxGroups = 4;
    ObstacleType obstacleType = Obstacle;
    eng::Node* obstacleLayer = nullptr;  // child
    std::map<EnemyNode*, eng::RefPtr<ObstacleSprite>> obstacleOfTarget;
};

class EnemyCreatorSaoche : public EnemyCreatorZhangaiwu {
public:
    static EnemyCreatorSaoche* create();
    void startCreateEnemy() override;
    EnemyInfo createEnemyInfo() override;

    static constexpr float kCarSpeed = 100.f;
    static constexpr float kCarInterval = 6.f;

protected:
    void onGroupCreated(ObstacleSprite* car) override;
};
