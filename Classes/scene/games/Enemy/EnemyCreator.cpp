/*
 * Keeps the run's list of targets and holds what the mode spawners share: placing, creating,
 * hitting, counting and clearing targets. A new target starts from a point, often picked by
 * createPointNearAim as a random step from lastSpawnPoint, and passes through
 * createEnemyWithPoint, which lists it and moves lastSpawnPoint there, so placements form a random
 * walk. A target can be dead and still listed until removeEnemy drops it, which is why counts and
 * bulk operations test getDead. The stopped flag gates creation, so a subclass must be ready for a
 * null target.
 */
#include "scene/games/Enemy/EnemyCreator.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "scene/games/Enemy/EnemyCreatorBoss.h"
#include "scene/games/Enemy/EnemyCreatorFangshoufanji.h"
#include "scene/games/Enemy/EnemyCreatorGanrao.h"
#include "scene/games/Enemy/EnemyCreatorJiChu.h"
#include "scene/games/Enemy/EnemyCreatorSensivity.h"
#include "scene/games/Enemy/EnemyCreatorSpeedBall.h"
#include "scene/games/Enemy/EnemyCreatorYali.h"
#include "scene/games/Enemy/EnemyCreatorYidong.h"
#include "scene/games/Enemy/EnemyCreatorZenMode.h"
#include "scene/games/Enemy/EnemyCreatorZhangaiwu.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/GameMap.h"

using namespace eng;

namespace {
// Far more than any reachable window position needs; only a broken map
// (one that accepts nothing) gets here.
constexpr int kMapRefusalLimit = 10000;
}  // namespace

// The queue and car spawners have no header of their own here; their classes come with the
// moving-target and obstacle headers.
EnemyCreator* EnemyCreator::createEnemyCreator(EnemyModeType type) {
    switch (type) {
        case JiChu: return EnemyCreatorJiChu::create();
        case Fangshoufanji: return EnemyCreatorFangshoufanji::create();
        case Yali: return EnemyCreatorYali::create();
        case Yidong: return EnemyCreatorYidong::create();
        case Duilie: return EnemyCreatorDuilie::create();
        case Ganrao: return EnemyCreatorGanrao::create();
        case Zhangaiwu: return EnemyCreatorZhangaiwu::create();
        case Saoche: return EnemyCreatorSaoche::create();
        case ZenMode: return EnemyCreatorZenMode::create();
        case Boss: return EnemyCreatorBoss::create();
        case Sensivity: return EnemyCreatorSensivity::create();
        case SpeedBall: return EnemyCreatorSpeedBall::create();
        case Main: return EnemyCreatorYali::create();
        // The finder's blocks are the basic drill's: one still target at a time near the last.
        case SensitivityFinder: return EnemyCreatorJiChu::create();
    }
    return EnemyCreatorJiChu::create();
}

// A target can outlive the spawner if something else holds a reference, so its back pointer is
// cleared. One already owned by another spawner is left alone.
EnemyCreator::~EnemyCreator() {
    for (auto& e : enemyNodes)
        if (e->getOwnerCreator() == this) e->setOwnerCreator(nullptr);
}

bool EnemyCreator::init() {
    if (!Node::init()) return false;
    stopped = false;
    lastSpawnPoint = Vec2::ZERO;
    return true;
}

// Clamping turns a rank of 0 into 1 and 9 into 6, so rank - 1 is never negative. It doesn't prove
// that a mode's table has that many entries; the callers check sizes.
int EnemyCreator::currentRank() {
    return std::clamp(GlobalData::getInstance()->getEnemyModeRank(), 1, 6);
}

Vec2 EnemyCreator::windowCentreInSpawner() const {
    const Size win = Director::getInstance()->getWinSize();
    return convertToNodeSpace(Vec2(win.width / 2, win.height / 2));
}

void EnemyCreator::stopCreateEnemy() { stopped = true; }

// The flag and the centre are set before startCreateEnemy because some modes spawn inside that
// call and would otherwise get null or a point near the old position.
void EnemyCreator::resumeCreateEnemy() {
    stopped = false;
    lastSpawnPoint = windowCentreInSpawner();
    startCreateEnemy();
}

GameMap* EnemyCreator::findGameMap() const {
    if (gameMap) return gameMap;
    return dynamic_cast<GameMap*>(getParent());
}

// Callers start the life cycle themselves. The hooks are those set at this moment; a later
// setTargetHooks doesn't reach targets already made.
EnemyNode* EnemyCreator::createEnemyWithPoint(const Vec2& point, bool interference) {
    if (stopped) return nullptr;
    EnemyNode* enemy = EnemyNode::create(GlobalData::getInstance()->getCurrentEnemyKindId(), interference);
    if (!enemy) return nullptr;
    addChild(enemy);
    enemy->setPosition(point);
    enemy->setOwnerCreator(this);
    enemy->setHooks(targetHooks);
    lastSpawnPoint = enemy->getPosition();
    enemyNodes.emplace_back(enemy);
    return enemy;
}

// Draws points until one passes. The map and screen tests use world coordinates, the crowding test
// spawner coordinates, hence the two conversions. The counters run over the whole call: after 50
// off-screen or 20 crowded rejections that wish is dropped, so a packed or cornered position still
// gets a point. Map refusals are retried far longer, and a point the map refuses gets past that
// test only from the 10000th refusal on.
Vec2 EnemyCreator::createPointNearAim() {
    const Size win = Director::getInstance()->getWinSize();
    const Rect screen(kScreenMargin, kScreenMargin, win.width - 2 * kScreenMargin, win.height - 2 * kScreenMargin);
    GameMap* map = findGameMap();
    const float rate = GlobalData::getInstance()->getCurrentEnemyDistanceRate();
    int offScreen = 0, crowded = 0, refused = 0;
    while (true) {
        const Vec2 c = convertToWorldSpace(lastSpawnPoint);
        const float a = random01() * (2 * kPI);
        // With a rate of 0.8 the step is 200 to 400 points; a draw of 0.5 gives (250 + 125) * 0.8
        // = 300.
        const float g = (kMinDistance + random01() * (kMaxDistance - kMinDistance)) * rate;
        const Vec2 q = c + Vec2(std::cos(a), std::sin(a)) * g;
        if (map && !map->isActivePointForEnemy(q)) {
            if (++refused < kMapRefusalLimit) continue;
            log("EnemyCreator: the play map accepted none of %d points near (%.0f, %.0f)", refused, c.x, c.y);
        }
        if (!screen.containsPoint(q) && offScreen <= 49) {
            ++offScreen;
            continue;
        }
        const Vec2 p = convertToNodeSpace(q);
        if (isIntersectOtherEnemys(p, kClearGap) && crowded <= 19) {
            ++crowded;
            continue;
        }
        return p;
    }
}

EnemyNode* EnemyCreator::createEnemyNearAim(bool interference) {
    return createEnemyWithPoint(createPointNearAim(), interference);
}

EnemyCreator::HitResult EnemyCreator::shootAt(const Vec2& worldPoint) {
    // The walk uses a copy with its own references, so a hit that changes enemyNodes can't
    // invalidate the iterator or free the target being tested.
    const EnemyList targets = enemyNodes;
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (!*it) continue;
        const ShotOutcome outcome = (*it)->shootedByGun(worldPoint);
        if (outcome.hit) return HitResult{*it, outcome};
    }
    return HitResult{};
}

bool EnemyCreator::isIntersectOtherEnemys(const Vec2& point, float gap) const {
    for (const auto& e : enemyNodes) {
        if (e->getDead()) continue;
        // Only the width counts, so a target is treated as a circle. With a width of 100 and a gap
        // of 120, points up to and including 170 from its centre are taken.
        if (point.distance(e->getPosition()) <= e->getEnemySize().width * 0.5f + gap) return true;
    }
    return false;
}

int EnemyCreator::getCurrentEnemyCount() const {
    int n = 0;
    for (const auto& e : enemyNodes)
        if (!e->getDead()) ++n;
    return n;
}

void EnemyCreator::removeEnemy(EnemyNode* enemy) {
    auto it = std::find_if(enemyNodes.begin(), enemyNodes.end(),
                           [enemy](const RefPtr<EnemyNode>& e) { return e.get() == enemy; });
    if (it == enemyNodes.end()) return;
    // The owner is cleared before the erase, since the list may hold the last reference to the
    // target.
    if ((*it)->getOwnerCreator() == this) (*it)->setOwnerCreator(nullptr);
    enemyNodes.erase(it);
}

void EnemyCreator::stopAllEnemysAttacking() {
    // This loop and the two below walk a copy, because what they call may lead to removeEnemy and
    // so change enemyNodes.
    for (const auto& e : EnemyList(enemyNodes))
        if (!e->getDead()) e->stopAttacking();
}

void EnemyCreator::blastAllEnemys() {
    for (const auto& e : EnemyList(enemyNodes))
        if (!e->getDead()) e->blast(false);
}

void EnemyCreator::removeAllEnemys() {
    for (const auto& e : EnemyList(enemyNodes))
        if (!e->getDead()) e->dead();
}
