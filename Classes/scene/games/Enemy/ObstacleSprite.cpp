#include "scene/games/Enemy/ObstacleSprite.h"

using namespace eng;

const char* ObstacleSprite::getPictureName(ObstacleType type) {
    return type == Car ? "enemy_car.png" : "enemy_obstacle.png";
}

ObstacleSprite* ObstacleSprite::create(ObstacleType type) {
    return createAutoreleased<ObstacleSprite>([type](ObstacleSprite* s) {
        s->type = type;
        // A missing picture leaves an empty block (the engine logs it).
        return s->initWithFile(getPictureName(type)) || s->init();
    });
}
