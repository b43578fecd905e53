#pragma once
// Frame animations over the engine's frame and animation caches. A model
// names the frames "<prefix><index>.png" from the first to the last index.
#include <memory>
#include <string>
#include <vector>
#include "util/Singleton.h"

namespace eng {
class Animate;
class Animation;
class RepeatForever;
class SpriteFrame;
}

// No animation types are defined yet; every type maps to the empty model.
enum AnimType : int {};

struct AnimModel {
    std::string prefix;
    int firstIndex = 0;
    int lastIndex = 0;
    float fps = 0;
};

class AnimManager : public Singleton<AnimManager> {
public:
    // Start-up hook; there is nothing to preload.
    void load();

    AnimModel getAnimModel(AnimType type, int index);

    // Builds the model's animation and caches it under "<prefix><first>".
    eng::Animation* addAnimationToCache(const AnimModel& model);
    eng::Animation* addAnimationToCache(AnimType type, int index);
    // The cached animation, built on first use.
    eng::Animation* getAnimation(const AnimModel& model);
    eng::Animation* getAnimation(AnimType type, int index);
    eng::Animate* getAnimate(const AnimModel& model);
    eng::Animate* getAnimate(AnimType type, int index);
    eng::RepeatForever* getRepeatForever(const AnimModel& model);
    eng::RepeatForever* getRepeatForever(AnimType type, int index);
    // The model's frames, loading missing ones into the frame cache.
    std::vector<eng::SpriteFrame*> getAnimationFrame(const AnimModel& model);
    std::vector<eng::SpriteFrame*> getAnimationFrame(AnimType type, int index);
    // A new animation of frames from..to (1-based) of the cached one, played once.
    eng::Animation* getRangeAnimation(const AnimModel& model, int from, int to);
    eng::Animation* getRangeAnimation(AnimType type, int index, int from, int to);

    static std::string cacheName(const AnimModel& model);

private:
    AnimManager() = default;
    friend class Singleton<AnimManager>;
};
