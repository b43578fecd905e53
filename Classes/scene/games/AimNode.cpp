#include "scene/games/AimNode.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "data/UserData.h"
#include "scene/games/EffectPlayer.h"
#include "effect/MusicManager.h"
#include "engine/render/Sprite.h"
#include "scene/AimStyleSelector.h"
#include "scene/games/GameMap.h"

using namespace eng;

namespace {

constexpr EffectType kShotEffect = EffectType::Shoot;
constexpr float kBulletMarkScale = 0.125f;

}  // namespace

AimNode* AimNode::create(Context* context) {
    return createAutoreleased<AimNode>([context](AimNode* a) {
        a->context = context;
        return a->init();
    });
}

AimNode::~AimNode() {
    if (session && subscription) session->events.unsubscribe(subscription);
}

bool AimNode::init() {
    if (!GLNode::init()) return false;
    int style = UserData::getInstance()->getValue(AimStyle);
    if (style < 0 || style >= AimStyleSelector::kStyleCount) {
        log("AimNode: stored crosshair %d is out of range, using 0", style);
        style = 0;
    }
    char picture[32];
    std::snprintf(picture, sizeof picture, "aim_%d.png", style);
    aimSprite = Sprite::create(picture);
    addChild(aimSprite);
    if (context) session = context->getRunSession();
    if (session) subscription = session->events.subscribe([this](const RunEvent& e) { onRunEvent(e); });
    return true;
}

void AimNode::shoot() {
    if (context && context->isPaused()) return;
    MusicManager::getInstance()->playEffect(kShotEffect);

    stopActionByTag(kRecoilTag);
    Action* recoil = Sequence::create(ScaleTo::create(0.08f, 0.8f), ScaleTo::create(0.08f, 1.0f));
    recoil->setTag(kRecoilTag);
    runAction(recoil);

    if (context) context->shootAt(getWorldPosition());
}

void AimNode::onRunEvent(const RunEvent& e) {
    switch (e.type) {
        case RunEventType::Remark: {
            const Size win = Director::getInstance()->getWinSize();
            EffectPlayer::getInstance()->showRemark(e.ring, e.points, Vec2(win.width * 0.5f, 100), session->state.fever);
            break;
        }
        case RunEventType::Combo: EffectPlayer::getInstance()->showComboScore(e.value); break;
        case RunEventType::Miss: showBulletMark(); break;
        default: break;
    }
}

void AimNode::showBulletMark() {
    GameMap* map = context->getGameMap();
    if (!map) return;
    Sprite* mark = Sprite::create("shoot_empty.png");
    mark->setScale(kBulletMarkScale);
    mark->setPosition(map->convertToNodeSpace(getWorldPosition()));
    map->addChild(mark);
    mark->runAction(Sequence::create(DelayTime::create(kBulletMarkTime), RemoveSelf::create()));
}

void AimNode::move(const Vec2& delta) {
    const Size win = Director::getInstance()->getWinSize();
    Vec2 p = getPosition() + delta;
    p.x = std::clamp(p.x, kEdgeMargin, std::max(kEdgeMargin, win.width - kEdgeMargin));
    p.y = std::clamp(p.y, kEdgeMargin, std::max(kEdgeMargin, win.height - kEdgeMargin));
    setPosition(p);
}
