#pragma once
// An obstacle block or a car that targets hide behind. A car also has a
// nominal velocity that the session restores after each bounce.
#include "view/GLSprite.h"

enum ObstacleType {
    Obstacle = 0,  // "enemy_obstacle.png"
    Car = 1,       // "enemy_car.png"
};

class ObstacleSprite : public GLSPrite {
public:
    static ObstacleSprite* create(ObstacleType type);
    static const char* getPictureName(ObstacleType type);

    virtual eng::Vec2 getMoveVelocity() const { return moveVelocity; }
    virtual void setMoveVelocity(const eng::Vec2& v) { moveVelocity = v; }
    ObstacleType getObstacleType() const { return type; }

protected:
    eng::Vec2 moveVelocity;  // points per second
    ObstacleType type = Obstacle;
};
