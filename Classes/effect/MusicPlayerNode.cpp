/*
 * Asks MusicManager for one track again and again on a timer until the engine reports it playing,
 * then removes itself.
 */
#include "effect/MusicPlayerNode.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"

MusicPlayerNode* MusicPlayerNode::create(MusicType type) {
    return eng::createWith<MusicPlayerNode>(&MusicPlayerNode::initWithType, type);
}

bool MusicPlayerNode::initWithType(MusicType type) {
    if (!Node::init()) return false;
    musicType = type;
    updateTimes = 0;
    schedule([this](float dt) { check(dt); }, 0.5f, REPEAT_FOREVER, 0.1f, "MusicPlayerCheck");
    return true;
}

void MusicPlayerNode::check(float) {
    MusicManager* music = MusicManager::getInstance();
    // Both tests are needed: MusicManager records the type even when it refuses to play, and the
    // music now playing may be another track.
    if (music->getCurrentMusicType() == musicType && eng::AudioEngine::getInstance()->isBackgroundMusicPlaying()) {
        removeFromParent();
        return;
    }
    music->playBackgroundMusic(musicType, true);
    ++updateTimes;
    eng::log("*_updateTimes:%d", updateTimes);
    // The sixth attempt is the last, whether or not it worked.
    if (updateTimes >= 6) removeFromParent();
}
