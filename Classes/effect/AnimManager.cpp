/*
 * Turns a model, a run of numbered picture names with a frame rate, into animations and
 * ready-to-run actions. Requests pass down a chain: the action getters ask for the animation,
 * which comes from the animation cache or is built from frames looked up one by one. The overloads
 * taking a type and index first convert them with getAnimModel and then follow the same path.
 */
#include "effect/AnimManager.h"

#include <algorithm>
#include <cstdio>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "util/Util.h"

using namespace eng;

void AnimManager::load() {}

AnimModel AnimManager::getAnimModel(AnimType, int) { return AnimModel(); }

// The key leaves out lastIndex and fps. Models "run_" 1..4 and "run_" 1..8 share "run_1", so
// getAnimation gives both whichever was cached first.
std::string AnimManager::cacheName(const AnimModel& model) {
    return model.prefix + std::to_string(model.firstIndex);
}

std::vector<SpriteFrame*> AnimManager::getAnimationFrame(const AnimModel& model) {
    std::vector<SpriteFrame*> frames;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    // Both ends are included; a last index below the first gives an empty list.
    for (int i = model.firstIndex; i <= model.lastIndex; ++i) {
        const std::string name = model.prefix + std::to_string(i) + ".png";
        SpriteFrame* f = cache->getSpriteFrameByName(name);
        if (!f) {
            f = Util::getFrame(name);
            // A missing picture closes the gap: with 2 missing from 1..4, the list holds 1, 3, 4,
            // so a position need not match a file number.
            if (!f) continue;  // logged by getFrame
            cache->addSpriteFrame(f, name);
        }
        frames.push_back(f);
    }
    return frames;
}

Animation* AnimManager::addAnimationToCache(const AnimModel& model) {
    float delay = 0;
    // 12.5 fps gives 0.08 s a frame; a rate of zero or less keeps the delay at 0 and avoids the
    // division.
    if (model.fps > 0)
        delay = 1.f / model.fps;
    else
        log("AnimManager: '%s' has no frame rate; its frames get no time", cacheName(model).c_str());
    Animation* animation = Animation::createWithSpriteFrames(getAnimationFrame(model), delay);
    if (animation) AnimationCache::getInstance()->addAnimation(animation, cacheName(model));
    return animation;
}

Animation* AnimManager::getAnimation(const AnimModel& model) {
    if (Animation* a = AnimationCache::getInstance()->getAnimation(cacheName(model))) return a;
    return addAnimationToCache(model);
}

Animate* AnimManager::getAnimate(const AnimModel& model) {
    Animation* a = getAnimation(model);
    return a ? Animate::create(a) : nullptr;
}

RepeatForever* AnimManager::getRepeatForever(const AnimModel& model) {
    Animate* a = getAnimate(model);
    return a ? RepeatForever::create(a) : nullptr;
}

Animation* AnimManager::getRangeAnimation(const AnimModel& model, int from, int to) {
    Animation* cached = getAnimation(model);
    Animation* range = Animation::create();
    // With no cached animation the caller gets an empty one, not null.
    if (!cached || !range) return range;
    const int count = static_cast<int>(cached->getFrames().size());
    // Asking for 3..9 of 6 frames gives 3..6; asking for 8..9 gives first 8 and last 6, so the
    // loop adds nothing.
    const int first = std::max(from, 1), last = std::min(to, count);
    if (first != from || last != to)
        log("AnimManager: frames %d..%d asked of '%s', which has %d", from, to, cacheName(model).c_str(), count);
    for (int i = first; i <= last; ++i) range->addSpriteFrame(cached->getFrames()[i - 1]->getSpriteFrame());
    range->setDelayPerUnit(cached->getDelayPerUnit());
    range->setLoops(1);
    return range;
}

Animation* AnimManager::addAnimationToCache(AnimType type, int index) {
    return addAnimationToCache(getAnimModel(type, index));
}
Animation* AnimManager::getAnimation(AnimType type, int index) { return getAnimation(getAnimModel(type, index)); }
Animate* AnimManager::getAnimate(AnimType type, int index) { return getAnimate(getAnimModel(type, index)); }
RepeatForever* AnimManager::getRepeatForever(AnimType type, int index) {
    return getRepeatForever(getAnimModel(type, index));
}
std::vector<SpriteFrame*> AnimManager::getAnimationFrame(AnimType type, int index) {
    return getAnimationFrame(getAnimModel(type, index));
}
Animation* AnimManager::getRangeAnimation(AnimType type, int index, int from, int to) {
    return getRangeAnimation(getAnimModel(type, index), from, to);
}
