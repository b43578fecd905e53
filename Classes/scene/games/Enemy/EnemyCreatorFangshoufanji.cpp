/*
 * Each frame, update makes a new target when none is alive and then has updateArrow aim the arrow
 * at the first listed target. The target's place is found by casting a ray from the window centre
 * to a rectangle around the window, retrying until the map accepts the point. Points are worked
 * out in window coordinates and converted at the end, since both the target and the arrow are
 * children of the spawner.
 */
#include "scene/games/Enemy/EnemyCreatorFangshoufanji.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/GameMap.h"
#include "util/RvMathUtil.h"

using namespace eng;

namespace {
constexpr int kDirectionTries = 1000;
}  // namespace

ArrowSprite* ArrowSprite::create() {
    return createAutoreleased<ArrowSprite>([](ArrowSprite* s) {
        // If the picture can't be loaded, a plain empty sprite stands in; creation fails only when
        // that fails too.
        if (!s->initWithFile("arrow.png") && !s->init()) return false;
        s->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.25f), ScaleTo::create(0.5f, 1.f))));
        s->setVisible(false);
        return true;
    });
}

EnemyCreatorFangshoufanji* EnemyCreatorFangshoufanji::create() {
    return createWith<EnemyCreatorFangshoufanji>(&EnemyCreatorFangshoufanji::init);
}

void EnemyCreatorFangshoufanji::startCreateEnemy() {
    // A resumed run keeps its one arrow.
    if (!arrow) {
        arrow = ArrowSprite::create();
        addChild(arrow);
    }
    scheduleUpdate();
}

void EnemyCreatorFangshoufanji::update(float) {
    // While stopped the arrow isn't refreshed either, so it stays as it was last set.
    if (stopped) return;
    if (getCurrentEnemyCount() == 0) {
        const Size win = Director::getInstance()->getWinSize();
        // For a 1000 by 600 window this runs from (-500, -500) and measures 2000 by 1600.
        const Rect outer(-kBeyondEdge, -kBeyondEdge, win.width + 2 * kBeyondEdge, win.height + 2 * kBeyondEdge);
        const Vec2 centre(win.width / 2, win.height / 2);
        GameMap* map = findGameMap();
        Vec2 hit = centre;
        bool found = false;
        // A ray without an intersection and a point the map refuses both use up a try. If all
        // tries fail, the spawn goes ahead with the value left in hit.
        for (int tries = 0; tries < kDirectionTries && !found; ++tries) {
            Vec2 edgeStart, edgeEnd;
            const float a = random01() * 2 * kPI;
            if (!RvMathUtil::getInstance()->getRectIntersect(outer, centre, a, edgeStart, edgeEnd, hit)) continue;
            found = !map || map->isActivePointForEnemy(hit);
        }
        if (!found) log("EnemyCreatorFangshoufanji: no direction leads to the play field; target at the edge");
        createEnemyWithPoint(convertToNodeSpace(hit), false);
    }
    updateArrow();
}

void EnemyCreatorFangshoufanji::updateArrow() {
    if (!arrow) return;
    if (enemyNodes.empty()) {
        arrow->setVisible(false);
        return;
    }
    EnemyNode* first = enemyNodes.front();
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 p = first->getWorldPosition();
    const Size size = first->getEnemySize();
    const float hw = size.width / 2, hh = size.height / 2;
    // The window is widened by a quarter of the target's size on each side. For a target 100 wide
    // that is 25 points, so the arrow appears once no more than about a quarter of the target is
    // still in view.
    const Rect shown(-hw / 2, -hh / 2, win.width + hw, win.height + hh);
    if (shown.containsPoint(p)) {
        arrow->setVisible(false);
        return;
    }
    arrow->setVisible(true);
    // The angle is taken from the window centre, and the arrow sits 250 points out along it. It is
    // negated for setRotation: a target straight above gives 90 degrees here and a rotation of
    // -90.
    const float g = std::atan2(p.y - win.height / 2, p.x - win.width / 2);
    arrow->setPosition(windowCentreInSpawner() + Vec2(std::cos(g), std::sin(g)) * kArrowDistance);
    arrow->setRotation(radiansToDegrees(-g));
}
