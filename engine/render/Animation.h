#pragma once
// Frame animations: a list of sprite frames with delays, a named cache of
// them, and the Animate action that shows them on a sprite in turn.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Action.h"
#include "engine/base/Ref.h"

namespace eng {

class SpriteFrame;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits);
    ~AnimationFrame() override;
    SpriteFrame* getSpriteFrame() const { return _frame; }
    float getDelayUnits() const { return _delayUnits; }

private:
    AnimationFrame() = default;
    ENG_CREATE_FRIEND;
    SpriteFrame* _frame = nullptr;
    float _delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit = 0,
                                             unsigned int loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // Null frames (a missing picture) are skipped with a log line.
    void addSpriteFrameWithFile(const std::string& fileName);
    const std::vector<AnimationFrame*>& getFrames() const { return _frames; }
    void setDelayPerUnit(float d) { _delayPerUnit = d; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    float getTotalDelayUnits() const { return _totalDelayUnits; }
    // One loop.
    float getDuration() const { return _totalDelayUnits * _delayPerUnit; }
    void setLoops(unsigned int l) { _loops = l; }
    unsigned int getLoops() const { return _loops; }
    void setRestoreOriginalFrame(bool r) { _restoreOriginalFrame = r; }
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    Animation* clone() const;

private:
    Animation() = default;
    ENG_CREATE_FRIEND;
    std::vector<AnimationFrame*> _frames;
    float _delayPerUnit = 0;
    float _totalDelayUnits = 0;
    unsigned int _loops = 1;
    bool _restoreOriginalFrame = false;
};

class AnimationCache {
public:
    static AnimationCache* getInstance();
    void addAnimation(Animation* animation, const std::string& name);
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();

private:
    AnimationCache() = default;
    std::unordered_map<std::string, Animation*> _animations;
};

// Shows the animation's frames on its target (a Sprite) over
// duration x loops; other targets just run out the time.
class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    ~Animate() override;
    bool initWithAnimation(Animation* animation);
    Animation* getAnimation() const { return _animation; }
    Animate* clone() const override;
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    int getCurrentFrameIndex() const { return _currentFrame; }

private:
    Animate() = default;
    ENG_CREATE_FRIEND;
    Animation* _animation = nullptr;
    std::vector<float> _splitTimes;
    int _nextFrame = 0;
    int _currentFrame = -1;
    unsigned int _executedLoops = 0;
    SpriteFrame* _origFrame = nullptr;
};

}  // namespace eng
