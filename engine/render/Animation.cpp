/*
 * Plays frame-by-frame animations on sprites: an Animation holds retained frames with relative
 * delays, and an Animate action turns progress from 0 to 1 into frame changes. initWithAnimation
 * converts the delays into start fractions of one loop, startWithTarget resets the playback
 * position, update walks forward through the fractions, and stop puts back the sprite's earlier
 * picture if the animation asks for it. AnimationCache keeps animations alive under names.
 * Ownership is by reference count: what is stored in a list, map or field is retained, and
 * released on replacement or destruction.
 */
#include "engine/render/Animation.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace eng {

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    return createAutoreleased<AnimationFrame>([&](AnimationFrame* f) {
        if (frame) frame->retain();
        f->_frame = frame;
        f->_delayUnits = delayUnits;
        return true;
    });
}

AnimationFrame::~AnimationFrame() {
    if (_frame) _frame->release();
}

Animation* Animation::create() {
    return createAutoreleased<Animation>();
}

// Null entries are dropped by addSpriteFrame, so the result may hold fewer frames than the input.
// Each kept frame lasts one unit, which makes the delay the time per frame.
Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delay, unsigned int loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->_delayPerUnit = delay;
    a->_loops = loops;
    return a;
}

Animation::~Animation() {
    for (AnimationFrame* f : _frames) f->release();
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: missing sprite frame skipped");
        return;
    }
    AnimationFrame* f = AnimationFrame::create(frame, 1);
    f->retain();
    _frames.push_back(f);
    _totalDelayUnits += 1;
}

void Animation::addSpriteFrameWithFile(const std::string& fileName) {
    Texture2D* t = TextureCache::getInstance()->addImage(fileName);
    if (!t) {
        log("Animation: picture '%s' unavailable; frame skipped", fileName.c_str());
        return;
    }
    addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(Vec2::ZERO, t->getContentSize())));
}

// The copy gets its own list but shares the AnimationFrame objects, which have no setters. Frames
// added to one animation later do not appear in the other.
Animation* Animation::clone() const {
    Animation* a = create();
    for (AnimationFrame* f : _frames) {
        f->retain();
        a->_frames.push_back(f);
    }
    a->_delayPerUnit = _delayPerUnit;
    a->_totalDelayUnits = _totalDelayUnits;
    a->_loops = _loops;
    a->_restoreOriginalFrame = _restoreOriginalFrame;
    return a;
}

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache* c = new AnimationCache();
    return c;
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Retaining before the old entry is released keeps the object alive when the same animation is
    // added again under its own name.
    animation->retain();
    auto it = _animations.find(name);
    if (it != _animations.end()) {
        it->second->release();
        it->second = animation;
    } else {
        _animations[name] = animation;
    }
}

// The returned pointer is borrowed from the cache: a caller that needs it after the entry is
// removed or replaced must retain it.
Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = _animations.find(name);
    if (it == _animations.end()) return;
    it->second->release();
    _animations.erase(it);
}

void AnimationCache::removeAllAnimations() {
    for (auto& kv : _animations) kv.second->release();
    _animations.clear();
}

Animate* Animate::create(Animation* animation) {
    return createAutoreleased<Animate>([&](Animate* a) { return a->initWithAnimation(animation); });
}

Animate::~Animate() {
    if (_animation) _animation->release();
    if (_origFrame) _origFrame->release();
}

bool Animate::initWithAnimation(Animation* animation) {
    if (!animation) {
        log("Animate: no animation given");
        return false;
    }
    const float one = animation->getDuration();
    // The action spans all loops, and zero loops count as one: 4 units of 0.1 with 3 loops give a
    // duration of 1.2.
    initWithDuration(one * static_cast<float>(animation->getLoops() ? animation->getLoops() : 1));
    animation->retain();
    _animation = animation;
    _splitTimes.clear();
    float acc = 0;
    const float total = animation->getTotalDelayUnits();
    for (AnimationFrame* f : animation->getFrames()) {
        // Stores where each frame starts within one loop: delays 1, 1 and 2 give 0, 0.25 and 0.5.
        // Without any delay all start at 0, which avoids a division by zero.
        _splitTimes.push_back(total > 0 ? acc / total : 0);
        acc += f->getDelayUnits();
    }
    return true;
}

Animate* Animate::clone() const { return create(_animation->clone()); }

Animate* Animate::reverse() const {
    Animation* a = Animation::create();
    const auto& frames = _animation->getFrames();
    for (auto it = frames.rbegin(); it != frames.rend(); ++it) a->addSpriteFrame((*it)->getSpriteFrame());
    a->setDelayPerUnit(_animation->getDelayPerUnit());
    a->setLoops(_animation->getLoops());
    a->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(a);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // A start without a stop in between may still hold the picture kept by the earlier run.
    if (_origFrame) _origFrame->release();
    _origFrame = nullptr;
    if (auto* s = dynamic_cast<Sprite*>(target)) {
        if (_animation->getRestoreOriginalFrame()) {
            _origFrame = s->getSpriteFrame();
            if (_origFrame) _origFrame->retain();
        }
    }
    _nextFrame = 0;
    _currentFrame = -1;
    _executedLoops = 0;
}

void Animate::stop() {
    if (_origFrame) {
        if (auto* s = dynamic_cast<Sprite*>(_target)) s->setSpriteFrame(_origFrame);
        _origFrame->release();
        _origFrame = nullptr;
    }
    ActionInterval::stop();
}

void Animate::update(float t) {
    const unsigned loops = _animation->getLoops() ? _animation->getLoops() : 1;
    // With 2 loops, 0.6 becomes 1.2: loop 1 at position 0.2. Exactly 1 is left unwrapped, since
    // wrapping it would land on the start of a loop instead of the last frame.
    if (t < 1.f) {
        t *= loops;
        unsigned loopNumber = static_cast<unsigned>(t);
        if (loopNumber > _executedLoops) {
            _nextFrame = 0;
            ++_executedLoops;
        }
        t = t - static_cast<float>(loopNumber);
    }
    const auto& frames = _animation->getFrames();
    auto* sprite = dynamic_cast<Sprite*>(_target);
    const int n = static_cast<int>(frames.size());
    // Resumes at the first frame not yet shown, so a long time step goes through the frames it
    // passed and leaves the latest due one on the sprite. At the end the break is disabled and the
    // walk reaches the last frame.
    for (int i = _nextFrame; i < n; ++i) {
        if (_splitTimes[static_cast<size_t>(i)] > t && t < 1.f) break;
        if (sprite && frames[static_cast<size_t>(i)]->getSpriteFrame())
            sprite->setSpriteFrame(frames[static_cast<size_t>(i)]->getSpriteFrame());
        _currentFrame = i;
        _nextFrame = i + 1;
    }
}

}  // namespace eng
