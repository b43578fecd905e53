/*
 * Lays out a field of 121 by 68 cells centred on the node's own origin and limits the node's
 * position by the window size. Relative and absolute moves share one clamp. The background squares
 * become a sibling node, so they need the map's parent.
 */
#include "scene/games/GameMap.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "scene/games/GameMapSquares.h"

using namespace eng;

GameMap* GameMap::create() {
    return eng::createWith<GameMap>(&GameMap::init);
}

bool GameMap::init() {
    if (!BaseLayer::init()) return false;
    const float width = cellSize * static_cast<float>(columnCount);
    const float height = cellSize * static_cast<float>(rowCount);
    gameArea = Rect(-width / 2, -height / 2, width, height);
    const Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    return true;
}

void GameMap::createSpaceSquares() {
    if (squares) {
        log("GameMap: the squares already exist");
        return;
    }
    Node* parent = getParent();
    if (!parent) {
        log("GameMap: createSpaceSquares needs the map to have a parent");
        return;
    }
    GameMapSquares* made = GameMapSquares::create(this);
    if (!made) return;
    // Not an owning pointer: the parent keeps the squares alive, and their destructor resets it.
    squares = made;
    const Size win = Director::getInstance()->getWinSize();
    made->setPosition(win.width / 2, win.height / 2);
    parent->addChild(made, getLocalZOrder() - 1);
}

void GameMap::adjustPoint(Vec2& p) const {
    const Size win = Director::getInstance()->getWinSize();
    // The field is symmetric about its origin, so minX + win.width is where its right edge meets
    // the window's. The field is 121 * 88 = 10648 wide; with a 1000-wide window, x runs from -4324
    // to 5324.
    const float minX = gameArea.getMinX() + win.width, maxX = gameArea.getMaxX();
    const float minY = gameArea.getMinY() + win.height, maxY = gameArea.getMaxY();
    // A window larger than the field has no valid range; keep the field centred.
    p.x = minX <= maxX ? std::clamp(p.x, minX, maxX) : win.width / 2;
    p.y = minY <= maxY ? std::clamp(p.y, minY, maxY) : win.height / 2;
}

void GameMap::moveBy(const Vec2& delta) {
    Vec2 p = getPosition() + delta;
    adjustPoint(p);
    setPosition(p);
}

void GameMap::moveTo(const Vec2& offset) {
    const Size win = Director::getInstance()->getWinSize();
    Vec2 p = Vec2(win.width / 2, win.height / 2) + offset;
    adjustPoint(p);
    setPosition(p);
}

bool GameMap::isActivePointForEnemy(const Vec2& worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 margin(win.width + 210.f, win.height + 210.f);
    // Half the margin comes off each side: with a 1000-wide window, local x must lie within 5324 -
    // 605 = 4719 of the centre.
    const Rect active(gameArea.getMinX() + margin.x / 2, gameArea.getMinY() + margin.y / 2,
                      gameArea.size.width - margin.x, gameArea.size.height - margin.y);
    return active.containsPoint(local);
}
