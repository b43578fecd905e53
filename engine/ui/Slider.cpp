/*
 * Maps a touch position to an integer percent and draws that percent as a ball position and a
 * cropped progress picture. Init builds the child nodes empty and installs a touch listener; the
 * loaders fill in textures and call layout, which sizes the slider and reapplies the percent.
 * Touches, layout and callers all change the value through setPercent, which clamps it and moves
 * the pictures but reports nothing. The listener does the reporting, through two separate
 * callbacks.
 */
#include "engine/ui/Slider.h"

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace eng {
namespace ui {
Slider* Slider::create() {
    return createAutoreleased<Slider>([&](Slider* s) { return s->init(); });
}

// With no progress texture loaded, setPercent skips the progress part.
Slider* Slider::create(const std::string& bar, const std::string& ball) {
    Slider* s = create();
    if (s) {
        s->loadBarTexture(bar);
        s->loadSlidBallTextures(ball);
    }
    return s;
}

Slider* Slider::create(const std::string& bar, const std::string& progress, const std::string& ball) {
    Slider* s = create();
    if (s) {
        s->loadBarTexture(bar);
        s->loadProgressBarTexture(progress);
        s->loadSlidBallTextures(ball);
    }
    return s;
}

bool Slider::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _bar = Sprite::create();
    _progress = Sprite::create();
    // One parent node carries the three ball pictures, so setPercent moves them together.
    _ball = Node::create();
    _ballNormal = Sprite::create();
    _ballPressed = Sprite::create();
    _ballDisabled = Sprite::create();
    // Back to front: bar, progress, ball.
    addChild(_bar, -1);
    addChild(_progress, 0);
    addChild(_ball, 1);
    _ball->addChild(_ballNormal);
    _ball->addChild(_ballPressed);
    _ball->addChild(_ballDisabled);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(true);
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!_enabled || !_running || !hitTest(t->getLocation())) return false;
        // Touches are refused when the slider or an ancestor is hidden.
        for (const Node* n = this; n; n = n->getParent())
            if (!n->isVisible()) return false;
        // State and value are updated before the callbacks, so these read the new percent. A jump
        // to the pressed spot is reported as ON_SLIDEBALL_DOWN, not as a percentage change.
        _pressed = true;
        updateBall();
        setPercent(percentForWorldPoint(t->getLocation()));
        emit(EventType::ON_SLIDEBALL_DOWN);
        emitTouch(TouchEventType::BEGAN);
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        int p = percentForWorldPoint(t->getLocation());
        // Compared before setPercent overwrites the old value. A move within the same percent
        // sends MOVED alone.
        bool changed = p != _percent;
        setPercent(p);
        if (changed) emit(EventType::ON_PERCENTAGE_CHANGED);
        emitTouch(TouchEventType::MOVED);
    };
    // The position of the release isn't read; the value from the last press or move stands.
    l->onTouchEnded = [this](Touch* t, Event*) {
        (void)t;
        _pressed = false;
        updateBall();
        emit(EventType::ON_SLIDEBALL_UP);
        emitTouch(TouchEventType::ENDED);
    };
    // A cancel keeps the dragged value too and differs from an end only in the events sent.
    l->onTouchCancelled = [this](Touch* t, Event*) {
        (void)t;
        _pressed = false;
        updateBall();
        emit(EventType::ON_SLIDEBALL_CANCEL);
        emitTouch(TouchEventType::CANCELED);
    };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(l, this);
    return true;
}

void Slider::emit(EventType e) {
    if (!_callback) return;
    // Holds a reference so the slider outlives the call even if the callback removes it.
    retain();
    _callback(this, e);
    release();
}

void Slider::emitTouch(TouchEventType e) {
    if (!_touchCallback) return;
    retain();
    _touchCallback(this, e);
    release();
}

void Slider::loadBarTexture(const std::string& file) {
    _bar->setTexture(file);
    layout();
}

void Slider::loadProgressBarTexture(const std::string& file) {
    _progress->setTexture(file);
    // The full picture size is stored apart because setPercent crops the sprite to part of it.
    if (Texture2D* t = _progress->getTexture()) _progressSize = t->getContentSize();
    layout();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    _ballNormal->setTexture(normal);
    // Looks without a file of their own reuse the normal picture, so the ball doesn't vanish when
    // pressed or disabled.
    _ballPressed->setTexture(pressed.empty() ? normal : pressed);
    _ballDisabled->setTexture(disabled.empty() ? normal : disabled);
    updateBall();
    layout();
}

void Slider::layout() {
    // Without a bar texture the progress picture gives the slider its size.
    Size bar = _bar->getTexture() ? _bar->getContentSize() : _progressSize;
    setContentSize(bar);
    _bar->setPosition(bar.width / 2, bar.height / 2);
    _progress->setAnchorPoint(Vec2(0, 0.5f));
    _progress->setPosition(0, bar.height / 2);
    // Ball position and crop depend on the content size, so they are worked out again.
    setPercent(_percent);
}

// Exactly one ball picture shows, and disabled wins over pressed.
void Slider::updateBall() {
    _ballNormal->setVisible(_enabled && !_pressed);
    _ballPressed->setVisible(_enabled && _pressed);
    _ballDisabled->setVisible(!_enabled);
}

// Crops the progress picture, then stretches it to the bar's scale. With a bar 200 wide, a
// progress picture 100 wide and 25 of 100, the ball sits at x 50 and a 25 wide crop is drawn at
// scale 2, ending at 50 as well.
void Slider::setPercent(int percent) {
    _percent = clampf(percent, 0, _maxPercent);
    const float f = _maxPercent > 0 ? static_cast<float>(_percent) / _maxPercent : 0.f;
    const float w = _contentSize.width;
    _ball->setPosition(w * f, _contentSize.height / 2);
    if (_progress->getTexture()) {
        // Show the left part of the progress picture.
        float pw = _progressSize.width * f;
        _progress->setTextureRect(Rect(0, 0, pw, _progressSize.height));
        _progress->setScaleX(_progressSize.width > 0 && w > 0 ? w / _progressSize.width : 1.f);
        _progress->setVisible(pw > 0);
    }
}

void Slider::setMaxPercent(int max) {
    // At least 1, so the fraction has a valid divisor. The percent is clamped, not rescaled: 80
    // with a new maximum of 50 becomes 50.
    _maxPercent = max > 0 ? max : 1;
    setPercent(_percent);
}

void Slider::setEnabled(bool e) {
    _enabled = e;
    updateBall();
}

int Slider::percentForWorldPoint(const Vec2& world) const {
    Vec2 local = convertToNodeSpace(world);
    const float w = _contentSize.width;
    if (w <= 0) return 0;
    float f = clampf(local.x / w, 0.f, 1.f);
    // Adding 0.5 rounds to the nearest step: x 75 on a width of 200 is 37.5 and gives 38. Points
    // beyond either end were clamped above.
    return static_cast<int>(f * _maxPercent + 0.5f);
}

bool Slider::hitTest(const Vec2& world) const {
    Vec2 local = convertToNodeSpace(world);
    // The ball may stick out of the bar.
    float ballW = _ballNormal->getContentSize().width, ballH = _ballNormal->getContentSize().height;
    float h = std::max(_contentSize.height, ballH);
    // Half a ball is added at each end, since the ball is centred on the ends at 0 and the
    // maximum. A 200 by 10 bar with a 30 by 30 ball accepts x from -15 to 215 and y from -10 to
    // 20.
    Rect r(-ballW / 2, _contentSize.height / 2 - h / 2, _contentSize.width + ballW, h);
    return r.containsPoint(local);
}

}  // namespace ui
}  // namespace eng
