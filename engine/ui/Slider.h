#pragma once
// A horizontal slider: bar picture, progress picture filling from the left,
// and a ball. Percent is an integer 0..max (100). Dragging reports every
// move; the end and a cancel are reported too.
#include <functional>
#include <string>

#include "engine/core/Node.h"

namespace eng {

class Sprite;

namespace ui {

class Slider : public Node {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using Callback = std::function<void(Ref*, EventType)>;
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;

    static Slider* create();
    static Slider* create(const std::string& barImage, const std::string& ballImage);
    static Slider* create(const std::string& barImage, const std::string& progressImage, const std::string& ballImage);
    bool init() override;

    // Missing pictures leave that part empty (logged by the sprite).
    void loadBarTexture(const std::string& file);
    void loadProgressBarTexture(const std::string& file);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");

    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int max);
    int getMaxPercent() const { return _maxPercent; }
    void setEnabled(bool e);
    bool isEnabled() const { return _enabled; }
    bool isPressed() const { return _pressed; }

    void addEventListener(const Callback& cb) { _callback = cb; }
    void addTouchEventListener(const TouchCallback& cb) { _touchCallback = cb; }

    // The percent a touch at this world point would set.
    int percentForWorldPoint(const Vec2& world) const;
    bool hitTest(const Vec2& world) const;

private:
    Slider() = default;
    ENG_CREATE_FRIEND;
    void layout();
    void updateBall();
    void emit(EventType e);
    void emitTouch(TouchEventType e);
    Sprite* _bar = nullptr;
    Sprite* _progress = nullptr;
    Sprite* _ballNormal = nullptr;
    Sprite* _ballPressed = nullptr;
    Sprite* _ballDisabled = nullptr;
    Node* _ball = nullptr;
    int _percent = 0;
    int _maxPercent = 100;
    bool _enabled = true;
    bool _pressed = false;
    Size _progressSize;
    Callback _callback;
    TouchCallback _touchCallback;
};

}  // namespace ui

// Also reachable as eng::Slider.
using ui::Slider;

}  // namespace eng
