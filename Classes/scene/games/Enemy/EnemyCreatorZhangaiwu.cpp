/*
 * A repeating timer builds groups of one obstacle with targets hidden behind it that slide out and
 * back. createEnemyInfo sets the numbers for the rank, createGroup builds the group from them, and
 * onGroupCreated adds what the kind needs. obstacleOfTarget links each target to its obstacle;
 * when the last target of a group dies, the obstacle goes and groupCount frees a place for
 * another. The car kind uses the same path with three targets and a moving obstacle.
 */
#include "scene/games/Enemy/EnemyCreatorZhangaiwu.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/base/Random.h"
#include "engine/physics/PhysicsBody.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "util/PhysicsUtil.h"
#include "util/Util.h"

using namespace eng;

namespace {
const char* const kTickKey = "createObstacleGroup";

// `count` distinct directions out of 0..3, in random order.
std::vector<int> distinctDirections(int count) {
    std::vector<int> pool = {0, 1, 2, 3};
    std::vector<int> out;
    // Each drawn entry leaves the pool, so no direction repeats; a count above 4 yields just the
    // four there are.
    for (int i = 0; i < count && !pool.empty(); ++i) {
        const size_t k = static_cast<size_t>(randomInt(static_cast<long>(pool.size())));
        out.push_back(pool[k]);
        pool.erase(pool.begin() + static_cast<long>(k));
    }
    return out;
}
}  // namespace

EnemyCreatorZhangaiwu* EnemyCreatorZhangaiwu::create() {
    return createWith<EnemyCreatorZhangaiwu>(&EnemyCreatorZhangaiwu::init);
}

bool EnemyCreatorZhangaiwu::init() {
    if (!EnemyCreator::init()) return false;
    obstacleLayer = Node::create();
    addChild(obstacleLayer);
    return true;
}

void EnemyCreatorZhangaiwu::startTicks(float interval) {
    // The timer repeats by itself, so it goes on ticking while the spawner is stopped or full;
    // createGroup then returns null and the tick does nothing.
    schedule(
        [this](float) {
            if (ObstacleSprite* group = createGroup()) onGroupCreated(group);
        },
        interval, REPEAT_FOREVER, kFirstGroupDelay, kTickKey);
}

void EnemyCreatorZhangaiwu::startCreateEnemy() { startTicks(kGroupInterval); }

ObstacleSprite* EnemyCreatorZhangaiwu::getObstacleOf(EnemyNode* target) const {
    auto it = obstacleOfTarget.find(target);
    return it == obstacleOfTarget.end() ? nullptr : it->second.get();
}

EnemyInfo EnemyCreatorZhangaiwu::createEnemyInfo() {
    const int rank = currentRank();
    EnemyInfo info;
    info.count = 1;
    info.speed = 50.f * static_cast<float>(rank) + 150.f;
    info.distance = 320.f - 20.f * static_cast<float>(rank);
    // The wait lasts three trips out and back. Rank 1 has speed 200 and distance 300, so 600 / 200
    // * 3 = 9 seconds; rank 6 has 450 and 200, about 2.7 seconds.
    info.waitTime = info.distance * 2 / info.speed * 3;
    // Up to rank 3 the target peeks out on one side only. Above that, each of the four steps picks
    // one of two sides, for example "0220".
    const std::vector<int> dirs = distinctDirections(rank <= 3 ? 1 : 2);
    std::string pattern;
    for (int i = 0; i < 4; ++i)
        pattern += static_cast<char>('0' + dirs[static_cast<size_t>(randomInt(static_cast<long>(dirs.size())))]);
    info.movePatterns.push_back(pattern);
    return info;
}

ObstacleSprite* EnemyCreatorZhangaiwu::createGroup() {
    // The place is counted here and given back in the dead callback, so both must stay in step or
    // the limit is never freed.
    if (groupCount >= maxGroups || stopped) return nullptr;
    ++groupCount;
    ObstacleSprite* obstacle = ObstacleSprite::create(obstacleType);
    obstacleLayer->addChild(obstacle);
    obstacle->setPosition(createPointNearAim());
    obstacle->setScale(2.f);

    const EnemyInfo info = createEnemyInfo();
    for (int i = 0; i < info.count; ++i) {
        EnemyNode* enemy = createEnemyWithPoint(obstacle->getPosition(), false);
        if (!enemy) break;
        // The target is created in the spawner's coordinates first and then moved under the
        // obstacle, so that it travels with it. The order of -1 draws it behind the obstacle.
        Util::changeParent(enemy, obstacle);
        enemy->setLocalZOrder(-1);
        enemy->addHP(3);
        obstacleOfTarget[enemy] = obstacle;
        enemy->setDeadFunc([this](EnemyNode* e) {
            auto it = obstacleOfTarget.find(e);
            if (it == obstacleOfTarget.end()) return;
            // This reference keeps the obstacle alive after the map entry is erased, until it has
            // been removed from its parent.
            RefPtr<ObstacleSprite> mine = it->second;
            obstacleOfTarget.erase(it);
            // With three targets on one car, the first two deaths find others left and stop here;
            // the third removes the car.
            const bool others = std::any_of(obstacleOfTarget.begin(), obstacleOfTarget.end(),
                                            [&](const auto& kv) { return kv.second.get() == mine.get(); });
            if (others) return;
            mine->removeFromParent();
            --groupCount;
        });
        enemy->runEnemyAction(info.waitTime, 2);

        const std::string pattern = i < static_cast<int>(info.movePatterns.size()) ? info.movePatterns[i] : "";
        std::vector<FiniteTimeAction*> peeks;
        for (char c : pattern) {
            // '0' is right, '1' up, '2' left and '3' down. At rank 1 one way takes 300 / 200 = 1.5
            // seconds.
            const float a = static_cast<float>(c - '0') * kPI / 2;
            const Vec2 v = Vec2(std::cos(a), std::sin(a)) * info.distance;
            const float t = info.speed > 0 ? v.length() / info.speed : 0.f;
            peeks.push_back(MoveBy::create(t, v));
            // The exact reverse brings the target back to its start, so repeating the pattern
            // doesn't shift it. Each return adds one hit point.
            peeks.push_back(MoveBy::create(t, Vec2::ZERO - v));
            peeks.push_back(CallFunc::create([enemy] { enemy->addHP(1); }));
        }
        // An empty pattern leaves the target still; the check avoids repeating an empty sequence.
        if (!peeks.empty()) enemy->runAction(RepeatForever::create(Sequence::create(peeks)));
    }
    return obstacle;
}

EnemyCreatorSaoche* EnemyCreatorSaoche::create() {
    return createWith<EnemyCreatorSaoche>(&EnemyCreatorSaoche::init);
}

void EnemyCreatorSaoche::startCreateEnemy() {
    // The type must be set before the ticks start, since createGroup reads it for each obstacle.
    obstacleType = Car;
    startTicks(kCarInterval);
}

void EnemyCreatorSaoche::onGroupCreated(ObstacleSprite* car) {
    // The body is sized as the car is drawn (scaled), so it turns at the
    // map's edge rather than half past it.
    PhysicsUtil::instance()->tiePhysicsCircle(car, GLBitmask{16, 1, 1}, PhysicsUtil::kMovingObstacleTag,
                                              car->getFactSize().height / 2, true);
    PhysicsBody* body = car->getPhysicsBody();
    // Without a body the car stays in place, but the group and its targets remain.
    if (!body) return;
    body->setDynamic(true);
    const float a = random01() * 2 * kPI;
    const Vec2 v = Vec2(std::cos(a), std::sin(a)) * kCarSpeed;
    body->setVelocity(v);
    car->setMoveVelocity(v);
}

// Speed, distance and wait keep the rank's values; only the count and the patterns change. Each
// target gets a side of its own: directions 2, 0 and 3 give "2222", "0000" and "3333".
EnemyInfo EnemyCreatorSaoche::createEnemyInfo() {
    EnemyInfo info = EnemyCreatorZhangaiwu::createEnemyInfo();
    info.count = 3;
    info.movePatterns.clear();
    for (int d : distinctDirections(3)) info.movePatterns.push_back(std::string(4, static_cast<char>('0' + d)));
    return info;
}
