#include "scene/games/AimNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/GlobalData.h"
#include "data/UserData.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "engine/render/Sprite.h"
#include "scene/AimStyleSelector.h"
#include "scene/games/Enemy/EnemyCreator.h"
#include "scene/games/Enemy/EnemyNode.h"
#include "scene/games/FeverEnergyBar.h"
#include "scene/games/GameData.h"
#include "scene/games/GameLayerBase.h"
#include "scene/games/GameMap.h"
#include "scene/games/ScoreNode.h"
#include "util/Util.h"

using namespace eng;

namespace {

constexpr EffectType kShotEffect = EffectType::Shoot;
constexpr float kBulletMarkScale = 0.125f;

GameLayerBase* session() { return GameLayerBase::instance; }

ScoreNode* scoreNode() { return session() ? session()->getScoreNode() : nullptr; }

FeverEnergyBar* feverBar() { return session() ? session()->getFeverEnergyBar() : nullptr; }

bool mainMode() { return !GlobalData::getInstance()->getTrainingMode(); }

}  // namespace

AimNode* AimNode::create() {
    return createWith<AimNode>(&AimNode::init);
}

bool AimNode::init() {
    if (!GLNode::init()) return false;
    lastHitTime = 0;
    int style = UserData::getInstance()->getValue(AimStyle);
    if (style < 0 || style >= AimStyleSelector::kStyleCount) {
        log("AimNode: stored crosshair %d is out of range, using 0", style);
        style = 0;
    }
    char picture[32];
    std::snprintf(picture, sizeof picture, "aim_%d.png", style);
    aimSprite = Sprite::create(picture);
    addChild(aimSprite);
    return true;
}

void AimNode::shoot() {
    MusicManager::getInstance()->playEffect(kShotEffect);

    stopActionByTag(kRecoilTag);
    Action* recoil = Sequence::create(ScaleTo::create(0.08f, 0.8f), ScaleTo::create(0.08f, 1.0f));
    recoil->setTag(kRecoilTag);
    runAction(recoil);

    const Vec2 p = getWorldPosition();
    EnemyCreator* creator = session() ? session()->getEnemyCreator() : nullptr;
    const EnemyCreator::EnemyList targets = creator ? creator->getEnemyNodes() : EnemyCreator::EnemyList();

    int score = 0;
    int remark = 0;
    bool bullseye = false;
    EnemyNode* hit = nullptr;
    // Newest first: a newer target is drawn over an older one.
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
        if (*it && (*it)->shootedByGun(p, score, remark, bullseye)) {
            hit = it->get();
            break;
        }
    }

    GameData* data = GameData::getInstance();
    data->shotCount += 1;
    if (!hit) {
        data->comboStreak = 0;
        shootEmpty();
        return;
    }
    // The sensitivity test books nothing beyond the shot.
    if (GlobalData::getInstance()->isTestingSensivity()) return;
    if (GlobalData::getInstance()->getTrainingMode()) score = 1;
    shootSuccess(hit, score, remark, bullseye);
    if (mainMode()) {
        if (bullseye)
            onHitCombo();
        else
            data->comboStreak = 0;
    }
}

void AimNode::shootSuccess(EnemyNode*, int score, int remark, bool) {
    GameData::getInstance()->hitCount += 1;
    bool lightning = false;
    if (mainMode()) {
        const int now = Util::getMicroSecond();
        // No earlier hit in this run: nothing to be quick after.
        if (lastHitTime != 0) {
            const float gap = static_cast<float>(now - lastHitTime) / 1000.f;
            if (gap <= GlobalData::getInstance()->getFeverLightDuration()) {
                lightning = true;
                if (FeverEnergyBar* bar = feverBar()) bar->createLighting(1.0f);
            }
        }
        // A clock reading of exactly 0 would look like "no hit yet".
        lastHitTime = now != 0 ? now : 1;
    }
    if (score <= 0) return;

    ScoreNode* display = scoreNode();
    if (!mainMode()) {
        if (display) display->addScore(score);
        return;
    }
    int s = score;
    if (lightning) s += GlobalData::getInstance()->getEnemyModeRank();
    if (FeverEnergyBar* bar = feverBar())
        if (bar->getFever()) s *= 2;
    if (score != 1) {
        const Size win = Director::getInstance()->getWinSize();
        EffectPlayer::getInstance()->showRemark(remark, s, Vec2(win.width * 0.5f, 100));
    }
    if (display) display->addScore(s);
}

void AimNode::onHitCombo() {
    GameData* data = GameData::getInstance();
    data->comboStreak += 1;
    if (data->comboStreak > 1) data->comboCount += 1;
    EffectPlayer::getInstance()->showComboScore(data->comboStreak);
    if (ScoreNode* display = scoreNode()) display->addScore(data->comboStreak);
}

void AimNode::shootEmpty() {
    if (FeverEnergyBar* bar = feverBar()) bar->lostEnergy();
    GameData::getInstance()->missCount += 1;

    if (GameMap* map = session() ? session()->getGameMap() : nullptr) {
        Sprite* mark = Sprite::create("shoot_empty.png");
        mark->setScale(kBulletMarkScale);
        mark->setPosition(map->convertToNodeSpace(getWorldPosition()));
        map->addChild(mark);
        mark->runAction(Sequence::create(DelayTime::create(kBulletMarkTime), RemoveSelf::create()));
    }
    if (GameLayerBase* layer = session()) layer->onHitEmpty();
}

void AimNode::move(const Vec2& delta) {
    const Size win = Director::getInstance()->getWinSize();
    Vec2 p = getPosition() + delta;
    p.x = std::clamp(p.x, kEdgeMargin, std::max(kEdgeMargin, win.width - kEdgeMargin));
    p.y = std::clamp(p.y, kEdgeMargin, std::max(kEdgeMargin, win.height - kEdgeMargin));
    setPosition(p);
}
