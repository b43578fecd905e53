#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "core/EventDispatcher.h"
#include "render/Sprite.h"
#include "render/Texture2D.h"

namespace eng {

Slider* Slider::create() {
    auto* s = new Slider();
    if (s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Slider* Slider::create(const std::string& bar, const std::string& progress, const std::string& ball) {
    Slider* s = create();
    if (!s) return nullptr;
    s->loadBarTexture(bar);
    s->loadProgressBarTexture(progress);
    s->loadSlidBallTextures(ball, ball, ball);
    return s;
}

bool Slider::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    _ball = Node::create();
    addChild(_ball, 2);
    return true;
}

static Sprite* replaceSprite(Node* parent, Sprite* old, const std::string& file, int z) {
    if (old) parent->removeChild(old, true);
    if (file.empty()) return nullptr;
    Sprite* s = Sprite::create(file);
    parent->addChild(s, z);
    return s;
}

void Slider::loadBarTexture(const std::string& file) {
    _bar = replaceSprite(this, _bar, file, 0);
    if (_bar) setContentSize(_bar->getContentSize());
    layout();
}

void Slider::loadProgressBarTexture(const std::string& file) {
    _progress = replaceSprite(this, _progress, file, 1);
    if (_progress) _progress->setAnchorPoint(Vec2(0, 0.5f));
    layout();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    _ballNormal = replaceSprite(_ball, _ballNormal, normal, 0);
    _ballPressed = replaceSprite(_ball, _ballPressed, pressed.empty() ? normal : pressed, 0);
    _ballDisabled = replaceSprite(_ball, _ballDisabled, disabled.empty() ? normal : disabled, 0);
    showBall(_pressed);
    layout();
}

void Slider::showBall(bool pressed) {
    if (_ballNormal) _ballNormal->setVisible(_enabled && !pressed);
    if (_ballPressed) _ballPressed->setVisible(_enabled && pressed);
    if (_ballDisabled) _ballDisabled->setVisible(!_enabled);
}

void Slider::setEnabled(bool e) {
    _enabled = e;
    showBall(_pressed);
}

void Slider::setPercent(int percent) {
    _percent = std::max(0, std::min(percent, _maxPercent));
    layout();
}

void Slider::layout() {
    const Size s = _contentSize;
    const float frac = _maxPercent > 0 ? static_cast<float>(_percent) / _maxPercent : 0.f;
    if (_bar) _bar->setPosition(s.width / 2, s.height / 2);
    if (_progress && _progress->getTexture()) {
        // The fill is the left part of the progress picture.
        const Size ps = _progress->getTexture()->getContentSize();
        const float scaleX = ps.width > 0 ? s.width / ps.width : 1.f;
        _progress->setScaleX(scaleX);
        _progress->setTextureRect(Rect(0, 0, ps.width * frac, ps.height));
        _progress->setPosition(0, s.height / 2);
    }
    _ball->setPosition(s.width * frac, s.height / 2);
}

int Slider::percentForWorldPoint(const Vec2& world) const {
    const Vec2 p = convertToNodeSpace(world);
    if (_contentSize.width <= 0) return 0;
    const float frac = std::max(0.f, std::min(1.f, p.x / _contentSize.width));
    return static_cast<int>(std::lround(frac * _maxPercent));
}

bool Slider::hit(const Vec2& world) const {
    const Vec2 p = convertToNodeSpace(world);
    // The ball may stand out of the bar; count its height as part of the target.
    float ballH = 0, ballW = 0;
    if (_ballNormal) {
        ballH = _ballNormal->getContentSize().height;
        ballW = _ballNormal->getContentSize().width;
    }
    const float h = std::max(_contentSize.height, ballH);
    const Rect area(-ballW / 2, _contentSize.height / 2 - h / 2, _contentSize.width + ballW, h);
    return area.containsPoint(p);
}

void Slider::onEnter() {
    Node::onEnter();
    if (_listener) return;
    _listener = EventListenerTouchOneByOne::create();
    _listener->setSwallowTouches(true);
    _listener->onTouchBegan = [this](Touch* t, Event*) {
        if (!_enabled || !_visible || !hit(t->getLocation())) return false;
        for (const Node* p = _parent; p; p = p->getParent())
            if (!p->isVisible()) return false;
        RefPtr<Slider> self(this);
        _pressed = true;
        showBall(true);
        setPercent(percentForWorldPoint(t->getLocation()));
        if (_touchCallback) _touchCallback(this, TouchEventType::BEGAN);
        if (_eventCallback) {
            _eventCallback(this, EventType::ON_SLIDEBALL_DOWN);
            _eventCallback(this, EventType::ON_PERCENTAGE_CHANGED);
        }
        return true;
    };
    _listener->onTouchMoved = [this](Touch* t, Event*) {
        RefPtr<Slider> self(this);
        const int before = _percent;
        setPercent(percentForWorldPoint(t->getLocation()));
        if (_touchCallback) _touchCallback(this, TouchEventType::MOVED);
        if (_eventCallback && before != _percent) _eventCallback(this, EventType::ON_PERCENTAGE_CHANGED);
    };
    _listener->onTouchEnded = [this](Touch*, Event*) {
        RefPtr<Slider> self(this);
        _pressed = false;
        showBall(false);
        if (_touchCallback) _touchCallback(this, TouchEventType::ENDED);
        if (_eventCallback) _eventCallback(this, EventType::ON_SLIDEBALL_UP);
    };
    _listener->onTouchCancelled = [this](Touch*, Event*) {
        RefPtr<Slider> self(this);
        _pressed = false;
        showBall(false);
        if (_touchCallback) _touchCallback(this, TouchEventType::CANCELED);
        if (_eventCallback) _eventCallback(this, EventType::ON_SLIDEBALL_CANCEL);
    };
    _eventDispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Slider::onExit() {
    if (_listener) {
        _eventDispatcher->removeEventListener(_listener);
        _listener = nullptr;
    }
    _pressed = false;
    Node::onExit();
}

}  // namespace eng
