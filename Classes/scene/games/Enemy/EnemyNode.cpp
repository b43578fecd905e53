/*
 * Runs the life of one round target as a single action sequence on its picture, whose callbacks
 * move it from pop-in through countdown to attack and removal. A shot enters through shootedByGun;
 * the one that takes the last hit point goes to blast, which stops that sequence. Both routes
 * finish in dead, which detaches the node and reports once. The flags canBeShot and isDead tie the
 * two routes together: once the attack has begun, shots no longer register. The other methods use
 * the picture without checking it, so initEnemy must have succeeded first.
 */
#include "scene/games/Enemy/EnemyNode.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "effect/CircleFrame.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/ObstacleSprite.h"
#include "util/Util.h"
#include "view/GLSprite.h"

using namespace eng;

namespace {
constexpr EffectType kBlastSound = EffectType::Hit;

// The decoy name puts the variant before the kind: kind 3 gives enemy_3.png, while a decoy of kind
// 3 and variant 2 gives enemy_int_2_3.png.
std::string pictureName(int kind, bool interference, int variant) {
    char buf[64];
    if (interference)
        std::snprintf(buf, sizeof buf, "enemy_int_%d_%d.png", variant, kind);
    else
        std::snprintf(buf, sizeof buf, "enemy_%d.png", kind);
    return buf;
}

}  // namespace

EnemyNode* EnemyNode::create(int kind, bool interference) {
    return createWith<EnemyNode>(&EnemyNode::initEnemy, kind, interference);
}

EnemyNode::~EnemyNode() = default;

bool EnemyNode::initEnemy(int k, bool decoy) {
    if (!Node::init()) return false;
    kind = k;
    interference = decoy;
    maxHp = 4;
    hp = 1;
    countdownRing = nullptr;
    // Decoys start out unhittable; shootedByGun rejects them through this flag, not through a
    // check of interference.
    canBeShot = !interference;
    deadFunc = nullptr;
    isDead = false;
    danger = false;

    if (interference) interferenceVariant = 1 + static_cast<int>(randomInt(2));
    picture = GLSPrite::create(pictureName(kind, interference, interferenceVariant));
    if (!picture) return false;
    addChild(picture, 1);
    // The scale has to be set before halfWidth is measured below and before runEnemyAction, which
    // takes the current scale as the end of the pop-in.
    if (interference && interferenceVariant == 1) picture->setScale(0.9f);

    const float halfWidth = picture->getFactSize().width * 0.5f;
    for (int i = 1; i <= 3; ++i) {
        Sprite* marker = Sprite::create("enemy_hp.png");
        // An empty sprite stands in for a missing image, so the list keeps three entries and
        // refreshHPUI can match them to hit points by index.
        if (!marker) marker = Sprite::create();
        addChild(marker, 2);
        marker->setScale(0.25f);
        marker->setVisible(false);
        // The markers stack along the right edge of the picture at heights -70, -40 and -10.
        marker->setPosition(halfWidth, 30.f * static_cast<float>(i) - 100.f);
        hpMarkers.push_back(marker);
    }
    refreshHPUI();
    // blast subtracts this stamp to get the elapsed time, and shiftBornTime moves it forward by
    // the length of a pause.
    bornTime = Util::getMicroSecond();
    return true;
}

void EnemyNode::getRadiusRateAndScore(int k, std::vector<float>& rates, std::vector<int>& scores) {
    // Clearing comes before the range check, so a kind outside 1..6 leaves empty lists and not the
    // caller's old values.
    rates.clear();
    scores.clear();
    ENG_ASSERT_LOG(k >= 1 && k <= 6, "target kind outside 1..6");
    if (k < 1 || k > 6) return;
    for (int slot = 0; slot < 5; ++slot) {
        rates.push_back(RunRules::ringRate(k, slot));
        scores.push_back(RunRules::ringPoints(k, slot));
    }
}

void EnemyNode::getRadiusRateAndScore(std::vector<float>& rates, std::vector<int>& scores) const {
    getRadiusRateAndScore(kind, rates, scores);
}

void EnemyNode::runEnemyAction(float waitTime, float countdownTime) {
    std::vector<FiniteTimeAction*> steps;
    // Read before the picture shrinks to 0, because this is the scale the pop-in grows back to,
    // for example 0.9 for a decoy of variant 1.
    const float s = picture->getScale();
    picture->setScale(0.f);
    steps.push_back(EaseBackOut::create(ScaleTo::create(0.25f, s)));
    // With waitTime 2 and countdownTime 3 the ring appears at 2.25 s, the attack starts at 5.25 s,
    // the bullets fly at 5.75 s and the target goes at 6.75 s. A decoy fades at 5.25 s and goes at
    // 5.5 s.
    if (waitTime > 0) {
        steps.push_back(DelayTime::create(waitTime));
        steps.push_back(CallFunc::create([this, countdownTime] { showCountdownRing(countdownTime); }));
        steps.push_back(DelayTime::create(countdownTime));
        if (interference) {
            steps.push_back(FadeOut::create(0.25f));
            steps.push_back(CallFunc::create([this] { dead(); }));
        } else {
            steps.push_back(CallFunc::create([this] { startAttack(); }));
            steps.push_back(ScaleTo::create(0.2f, 0.7f));
            steps.push_back(CallFunc::create([this] {
                changeCircleTexture("enemy_skull.png");
                // This pulse runs beside the sequence and takes 0.2 s, so it is over before the
                // 0.3 s delay ends and fire sets the scale again for the next picture.
                picture->runAction(ScaleTo::create(0.2f, picture->getScale() * 1.25f));
            }));
            steps.push_back(DelayTime::create(0.3f));
            steps.push_back(CallFunc::create([this] { fire(); }));
            steps.push_back(CallFunc::create([this] { picture->setOpacity(255); }));
            steps.push_back(DelayTime::create(0.75f));
            steps.push_back(FadeOut::create(0.25f));
            steps.push_back(CallFunc::create([this] { dead(); }));
        }
    }
    picture->runAction(Sequence::create(steps));
}

void EnemyNode::showCountdownRing(float countdownTime) {
    // Set before the ring is built, so the target counts as dangerous even if the ring's image is
    // missing.
    danger = true;
    char name[64];
    if (interference)
        std::snprintf(name, sizeof name, "enemy_int_progress_%d.png", interferenceVariant);
    else
        std::snprintf(name, sizeof name, "circle.png");
    Sprite* ring = Sprite::create(name);
    if (!ring) return;
    ring->setColor(Color3B(255, 0, 0));
    ProgressTimer* timer = ProgressTimer::create(ring);
    if (!timer) return;
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setPercentage(100.f);
    const float w = ring->getContentSize().width;
    // The ring reaches 10 points past the picture on either side: a picture 100 wide and a ring
    // image 240 wide give a scale of 120 / 240 = 0.5.
    if (w > 0) timer->setScale((picture->getFactSize().width + 20.f) / w);
    addChild(timer);
    // These actions run on the ring itself, so stopping the picture's actions does not stop the
    // countdown display; blast removes the ring explicitly.
    timer->runAction(ProgressTo::create(countdownTime, 0.f));
    timer->setOpacity(0);
    timer->runAction(FadeIn::create(0.2f));
    countdownRing = timer;
}

void EnemyNode::startAttack() {
    // Both flags change before the hook is called, so a listener already sees a target that is no
    // longer live and cannot be shot.
    isDead = true;
    canBeShot = false;
    if (hooks.attackStarted) hooks.attackStarted();
}

void EnemyNode::fire() {
    if (hooks.attackLanded) hooks.attackLanded();
    changeCircleTexture("enemy_gun.png");
    for (int i = 0; i < 4; ++i) {
        // The bullets leave on the diagonals 45, 135, 225 and 315 degrees, starting 120 points
        // from the centre and ending at 240. They are children of this node and finish in 0.55 s,
        // well within the 1 s that remains before the sequence calls dead.
        const float degrees = static_cast<float>(i) * 90.f + 45.f;
        const float a = degreesToRadians(degrees);
        const Vec2 out = Vec2(std::cos(a), std::sin(a)) * 120.f;
        Sprite* bullet = Sprite::create("enemy_bullet.png");
        if (!bullet) continue;
        addChild(bullet, 3);
        bullet->setPosition(out);
        bullet->setOpacity(0);
        bullet->setScale(0.6f);
        bullet->setRotation(-degrees);
        bullet->runAction(Spawn::create(FadeIn::create(0.1f),
                                        Sequence::create(MoveBy::create(0.2f, out), DelayTime::create(0.25f),
                                                         FadeOut::create(0.1f), RemoveSelf::create())));
    }
}

void EnemyNode::runMoveAction(float duration, const Vec2& offset) {
    // The second move undoes the first, so the path does not drift. It runs on the node and not on
    // the picture, which carries the life cycle.
    runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(duration, offset), MoveBy::create(duration, Vec2::ZERO - offset))));
}

ShotOutcome EnemyNode::shootedByGun(const Vec2& shotPoint) {
    ShotOutcome out;
    out.kind = kind;
    // Attacking targets and decoys fail the first test, destroyed ones the second. The outcome
    // then carries just the kind, with hit left at its default.
    if (!canBeShot || hp <= 0) return out;
    const float d = shotPoint.distance(getWorldPosition());
    const int slot = RunRules::ringSlot(kind, d, picture->getFactSize().width);
    if (slot < 0) return out;
    out.hit = true;
    out.slot = slot;
    // A target of kind 1 never reports a bullseye, even when its innermost ring is hit.
    out.bullseye = kind > 1 && slot == RunRules::innermostSlot(kind);
    --hp;
    refreshHPUI();
    if (hp > 0) return out;
    out.killed = true;
    blast(out.bullseye);
    return out;
}

void EnemyNode::addHP(int n) {
    // Hit points stop at maxHp: adding 5 to a target with 1 gives 4.
    hp = std::min(hp + n, maxHp);
    refreshHPUI();
}

void EnemyNode::refreshHPUI() {
    // Markers stand for the hit points beyond the first: with hp 1 none shows, with hp 3 two, with
    // hp 4 all three.
    for (size_t i = 0; i < hpMarkers.size(); ++i) hpMarkers[i]->setVisible(static_cast<int>(i) + 1 < hp);
}

Size EnemyNode::getEnemySize() const {
    const Size f = picture->getFactSize();
    return Size(f.width * getScaleX(), f.height * getScaleY());
}

void EnemyNode::changeCircleTexture(const std::string& name) {
    // The displayed width must be measured before the texture changes. If it was 90 and the new
    // picture is 200 wide at scale factor 1, the scale becomes 0.45.
    const float width = picture->getFactSize().width;
    picture->setTexture(name);
    const float content = picture->getContentSize().width * picture->getScaleFactorX();
    if (content > 0) picture->setScale(width / content);
}

namespace {
// Where a target's hit effects go: its parent, unless that is an obstacle,
// which goes with its last target and would take the effects along.
Node* effectHost(Node* target) {
    Node* host = target->getParent();
    while (host && dynamic_cast<ObstacleSprite*>(host)) host = host->getParent();
    // Null when the target has no parent; the callers then skip the effects.
    return host;
}
}  // namespace

void EnemyNode::blast(bool bullseye) {
    MusicManager::getInstance()->playEffect(kBlastSound);
    isDead = true;
    if (hooks.blasted) hooks.blasted(Util::getMicroSecond() - bornTime);
    if (countdownRing) {
        countdownRing->removeFromParent();
        countdownRing = nullptr;
    }
    // Without this the pending steps of the life cycle could still start an attack after the
    // explosion.
    picture->stopAllActions();
    // The effects come before dead, because dead detaches the node and its host could no longer be
    // found.
    showExpandCircle(bullseye);
    if (Node* host = effectHost(this)) {
        const Vec2 at = host->convertToNodeSpace(getWorldPosition());
        EffectPlayer::getInstance()->showEnemyBlast(host, at);
    }
    dead();
}

void EnemyNode::dead() {
    // Both blast and the last step of the life cycle lead here; the guard keeps the list removal
    // and the callback from happening twice.
    if (gone) return;
    gone = true;
    isDead = true;
    // The list and the parent may hold the last references; stay alive until
    // the callback has run.
    RefPtr<EnemyNode> keep(this);
    // Only the spawner that made this target lists it.
    if (ownerCreator) ownerCreator->removeEnemy(this);
    ownerCreator = nullptr;
    removeFromParent();
    if (deadFunc) {
        // Runs a copy, since the callback may call setDeadFunc and so replace the stored function
        // while it is executing.
        DeadFunc f = deadFunc;
        f(this);
    }
}

void EnemyNode::stopAttacking() { picture->stopAllActions(); }

void EnemyNode::showExpandCircle(bool bullseye) {
    Node* host = effectHost(this);
    if (!host) return;
    const Vec2 at = host->convertToNodeSpace(getWorldPosition());
    const float r = picture->getFactSize().width * 0.5f;
    if (bullseye) {
        Sprite* ring = Sprite::create("combo_circle.png");
        if (ring && ring->getContentSize().width > 0) {
            // The ring starts 35 points outside the picture's edge: a radius of 50 gives a width
            // of 170, so an image 340 wide starts at 0.5 and grows to 0.85.
            const float s = (r + 35.f) * 2.f / ring->getContentSize().width;
            host->addChild(ring);
            ring->setPosition(at);
            ring->setScale(s);
            ring->runAction(Sequence::create(Spawn::create(ScaleTo::create(0.3f, 1.7f * s), FadeOut::create(0.3f)),
                                             RemoveSelf::create()));
        }
    }
    if (CircleFrame* frame = CircleFrame::create("circle_solid_350.png")) {
        host->addChild(frame);
        frame->setPosition(at);
        frame->setRadius(r);
        frame->runScaleAction(0.3f, 3.4f);
    }
}
