#pragma once
// What both result screens share: the background, the bottom menu (back,
// share, replay or next), the banner while on stage, fireworks, the rating
// prompt or full-page advert check, and a share action set by each screen.
#include <functional>

#include "scene/BaseLayer.h"

namespace eng {
class Menu;
}
class RvScaleButton;

class GameOverLayerBase : public SceneBaseLayer {
public:
    bool init() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void showFires(int count);
    void checkRateAndAD();
    // After a rating check counted with the run's result: `ratingCount` is the stored count.
    void checkRateAndAD(int ratingCount);
    void initMenu(float y, bool replay);

    RvScaleButton* getShareButton() const { return shareButton; }
    RvScaleButton* getSecondButton() const { return secondButton; }
    // Runs `capture` with the screen's own buttons (back, share, replay or
    // next) hidden, so a shared picture shows the result and not them.
    void withoutOwnButtons(const std::function<void()>& capture);

    // The text colour of the style: white by night, black by day.
    static eng::Color4B textColor();

protected:
    void advertUnlessAsked(bool asked);

    std::function<void()> shareAction;
    RvScaleButton* shareButton = nullptr;
    RvScaleButton* secondButton = nullptr;
};
