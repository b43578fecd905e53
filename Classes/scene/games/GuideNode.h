#pragma once
// First-run guide of the split-screen controls: drag on one half to aim,
// tap on the other to fire (with a mouse: drag with the left button, fire
// with the right one or the space bar). Any touch dismisses it, and is swallowed.
#include <functional>

#include "engine/core/Node.h"

namespace eng {
class Label;
class Sprite;
class Touch;
class Event;
}

class GuideNode : public eng::Node {
public:
    // `dismissed` runs on the touch that dismisses the guide.
    static GuideNode* create(std::function<void()> dismissed = nullptr);
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);

    // Places the two hints for the stored side of the shoot half.
    void refreshLogoPosition();

    eng::Sprite* getSlideSprite() const { return slideSprite; }
    eng::Sprite* getTouchSprite() const { return touchSprite; }

private:
    eng::Sprite* slideSprite = nullptr;  // child
    eng::Sprite* touchSprite = nullptr;  // child
    eng::Label* slideLabel = nullptr;    // child of slideSprite
    eng::Label* touchLabel = nullptr;    // child of touchSprite
    std::function<void()> dismissed;
};
