#include "effect/RepeatSoundPlayer.h"

#include <cmath>

#include "base/Log.h"
#include "core/Director.h"
#include "core/Scene.h"

namespace {
const char* const kReplayKey = "RepeatSound";
}  // namespace

RepeatSoundPlayer* RepeatSoundPlayer::create(int effectType, float interval, float duration, int /*flag*/) {
    auto* player = new RepeatSoundPlayer();
    if (player->initWithEffect(effectType, interval, duration)) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

bool RepeatSoundPlayer::initWithEffect(int type, float interval, float duration) {
    if (!Node::init()) return false;
    effectType = type;
    MusicManager::getInstance()->playEffect(effectType, false);
    if (duration == -1.f) {
        schedule([this](float dt) { replay(dt); }, interval, REPEAT_FOREVER, 0.f, kReplayKey);
        return true;
    }
    // Whole replays that fit in the duration; a bad interval gets none.
    float count = interval > 0 ? std::floor(duration / interval) : 0.f;
    unsigned repeat = (count > 0 && count < 1e6f) ? static_cast<unsigned>(count) : 0u;
    if (count > 0) schedule([this](float dt) { replay(dt); }, interval, repeat, 0.f, kReplayKey);
    scheduleOnce([this](float) { removeFromParent(); }, duration > 0 ? duration : 0.f, "DisappearDelay");
    return true;
}

void RepeatSoundPlayer::replay(float) { MusicManager::getInstance()->playEffect(effectType, false); }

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
