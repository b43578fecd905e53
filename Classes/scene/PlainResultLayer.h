#pragma once
// Interim result screen of a run (main mode or drill): the run's figures as
// text, an "again" and a "home" button. Escape is "home".
#include <string>
#include <vector>

#include "scene/BaseLayer.h"

class RvTextButton;

class PlainResultLayer : public SceneBaseLayer {
public:
    static PlainResultLayer* create(bool training);
    bool initWithTraining(bool training);
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

    void again();
    // Training selection after a drill, home after the main mode.
    void home();

    RvTextButton* getAgainButton() const { return againButton; }
    RvTextButton* getHomeButton() const { return homeButton; }
    // The texts shown, top to bottom.
    const std::vector<std::string>& getLines() const { return lines; }

private:
    bool training = false;
    RvTextButton* againButton = nullptr;
    RvTextButton* homeButton = nullptr;
    std::vector<std::string> lines;
};
