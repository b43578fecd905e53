/*
 * Plays an effect as soon as the node is created, before show gives it a parent, and schedules the
 * replays and the node's own removal under fixed keys. Every play goes through MusicManager, so
 * switching effects off silences the replays without ending the schedule.
 */
#include "effect/RepeatSoundPlayer.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {
const char* const kReplayKey = "RepeatSound";
}  // namespace

RepeatSoundPlayer* RepeatSoundPlayer::create(int effectType, float interval, float duration, int /*flag*/) {
    return eng::createWith<RepeatSoundPlayer>(&RepeatSoundPlayer::initWithEffect, effectType, interval, duration);
}

bool RepeatSoundPlayer::initWithEffect(int type, float interval, float duration) {
    if (!Node::init()) return false;
    effectType = type;
    MusicManager::getInstance()->playEffect(static_cast<EffectType>(effectType), false);
    // An interval that is not positive would replay every frame: play once instead.
    const bool repeats = interval > 0;
    // -1 is exact in a float, so the comparison is reliable. No removal is scheduled in this case;
    // the node stays until stop or its parent removes it.
    if (duration == -1.f) {
        if (repeats) schedule([this](float dt) { replay(dt); }, interval, REPEAT_FOREVER, 0.f, kReplayKey);
        return true;
    }
    // Whole intervals in the duration; the removal below ends the replays in any case.
    float count = repeats ? std::floor(duration / interval) : 0.f;
    // A duration of 1 s at 0.4 s gives 2 replays; a duration shorter than the interval gives none.
    if (count > 0) {
        // Converting a float too large for unsigned is undefined behaviour, so counts from
        // 4294967040, the largest float below 2^32, become REPEAT_FOREVER.
        unsigned repeat = count < 4294967040.f ? static_cast<unsigned>(count) : REPEAT_FOREVER;
        schedule([this](float dt) { replay(dt); }, interval, repeat, 0.f, kReplayKey);
    }
    // Also scheduled when nothing repeats; a zero or negative duration gives no delay.
    scheduleOnce([this](float) { removeFromParent(); }, duration > 0 ? duration : 0.f, "DisappearDelay");
    return true;
}

void RepeatSoundPlayer::replay(float) { MusicManager::getInstance()->playEffect(static_cast<EffectType>(effectType), false); }

void RepeatSoundPlayer::show(eng::Node* parent) {
    if (!parent) parent = eng::Director::getInstance()->getRunningScene();
    if (!parent) {
        eng::log("@RepeatSoundPlayer: no scene to play in");
        return;
    }
    parent->addChild(this);
}

void RepeatSoundPlayer::stop() {
    unschedule(kReplayKey);
    unschedule("DisappearDelay");
    removeFromParent();
}
