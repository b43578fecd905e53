#pragma once
// A horizontal slider: bar, progress fill and a ball, percent 0 to 100.
#include <functional>
#include <string>

#include "core/EventListener.h"
#include "core/Node.h"

namespace eng {

class Sprite;

class Slider : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using EventCallback = std::function<void(Ref*, EventType)>;

    static Slider* create();
    static Slider* create(const std::string& bar, const std::string& progress, const std::string& ball);
    bool init() override;

    void loadBarTexture(const std::string& file);
    void loadProgressBarTexture(const std::string& file);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "");

    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int max) { _maxPercent = max > 0 ? max : 100; }
    int getMaxPercent() const { return _maxPercent; }
    void setEnabled(bool e);
    bool isEnabled() const { return _enabled; }

    void addTouchEventListener(const TouchCallback& cb) { _touchCallback = cb; }
    void addEventListener(const EventCallback& cb) { _eventCallback = cb; }

    void onEnter() override;
    void onExit() override;

    // Percent for a point in world space (clamped to the bar).
    int percentForWorldPoint(const Vec2& world) const;

protected:
    void layout();
    void showBall(bool pressed);
    bool hit(const Vec2& world) const;

    Sprite* _bar = nullptr;
    Sprite* _progress = nullptr;
    Sprite* _ballNormal = nullptr;
    Sprite* _ballPressed = nullptr;
    Sprite* _ballDisabled = nullptr;
    Node* _ball = nullptr;  // holds the three ball pictures
    int _percent = 0;
    int _maxPercent = 100;
    bool _enabled = true;
    bool _pressed = false;
    TouchCallback _touchCallback;
    EventCallback _eventCallback;
    EventListenerTouchOneByOne* _listener = nullptr;
};

}  // namespace eng
