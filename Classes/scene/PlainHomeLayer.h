#pragma once
// Interim home screen: a plain list of text buttons for the main mode, the
// sensitivity test and every drill at every rank. Escape quits.
#include "scene/BaseLayer.h"
#include "data/EnemyModeType.h"

class RvTextButton;

class PlainHomeLayer : public SceneBaseLayer {
public:
    static PlainHomeLayer* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onKeyReleased(eng::KeyCode code, eng::Event* event) override;

    // Sets the session for that run and switches to the game screen.
    static void startRun(EnemyModeType mode, int rank);

    RvTextButton* getMainButton() const { return mainButton; }
    RvTextButton* getSensitivityButton() const { return sensitivityButton; }
    // The button of a drill at a rank (1..6), or nullptr.
    RvTextButton* getDrillButton(EnemyModeType mode, int rank) const;

private:
    RvTextButton* mainButton = nullptr;
    RvTextButton* sensitivityButton = nullptr;
    // Drills in the order of the table, six ranks each.
    RvTextButton* drillButtons[12][6] = {};
};
